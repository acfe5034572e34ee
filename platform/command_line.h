// The command line of both native programs, read by one set of rules: an option takes the next
// word as its argument unless it is a switch, --help and --version answer at once, and anything
// else is a usage error.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmarin {

enum class CommandLineOutcome { run, help, version, usage_error };

// An option of a program and the member of its options record that keeps the argument; a
// switch, which takes none, keeps an empty text there when it is given.
template <typename Options>
struct OptionName {
    std::string_view name;
    std::optional<std::string> Options::*field;
    bool names_a_file = true;  // the others give a value or the keys themselves
    bool takes_argument = true;
};

template <typename Options>
struct ParsedCommandLine {
    CommandLineOutcome outcome = CommandLineOutcome::run;
    Options options{};
    std::string error;  // for usage_error: what is wrong, without the program's name
};

// The complaints about a word of the command line, in both programs' wording.
std::string unexpected_word(const std::string& word);
std::string repeated_option(std::string_view name);
std::string missing_argument(std::string_view name);

// An option's argument is always the next word, even one that starts with "--": a key script
// may well begin with minus signs. A switch takes no word. The first fault ends the reading.
template <typename Options, std::size_t N>
ParsedCommandLine<Options> parse_command_line(const std::vector<std::string>& args,
                                              const std::array<OptionName<Options>, N>& names) {
    constexpr auto fault = [](std::string error) {
        return ParsedCommandLine<Options>{CommandLineOutcome::usage_error, {}, std::move(error)};
    };
    ParsedCommandLine<Options> line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help") return {CommandLineOutcome::help, {}, {}};
        if (word == "--version") return {CommandLineOutcome::version, {}, {}};
        const OptionName<Options>* option = nullptr;
        for (const OptionName<Options>& candidate : names) {
            if (word == candidate.name) option = &candidate;
        }
        if (option == nullptr) return fault(unexpected_word(word));
        std::optional<std::string>& value = line.options.*(option->field);
        if (value) return fault(repeated_option(option->name));
        if (!option->takes_argument) {
            value.emplace();
            continue;
        }
        if (i + 1 == args.size()) return fault(missing_argument(option->name));
        value = args[++i];
    }
    return line;
}

// What the program prints for --version, and on standard error for a usage error: the complaint,
// then the usage text.
std::string version_text(std::string_view program);
std::string usage_error_text(std::string_view program, std::string_view error, std::string_view usage);

}  // namespace velmarin
