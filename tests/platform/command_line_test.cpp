// The command line's rules as both programs share them: options with an argument, and switches,
// which take none.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velmarin {
namespace {

// Optional members keep an option that was not given (nullopt) apart from a switch that was, which
// holds an empty string.
struct ToyOptions {
    std::optional<std::string> keys;
    std::optional<std::string> png;
    std::optional<std::string> notes;
};

// Each row ties a name to the member that receives its value. The last false of --notes makes it a
// switch; the other rows leave that field at its default and take an argument.
constexpr std::array<OptionName<ToyOptions>, 3> toy_names{{
    {"--keys", &ToyOptions::keys, false},
    {"--png", &ToyOptions::png},
    {"--notes", &ToyOptions::notes, false, false},
}};

struct Case {
    std::vector<std::string> args;
    CommandLineOutcome outcome;
    // Expected after a usage error or help too, where both are nullopt: "--notes --notes" leaves
    // notes unset although its first word was good.
    std::optional<std::string> keys;
    std::optional<std::string> notes;
    std::string error;
};

TEST(CommandLine, SwitchesTakeNoWordAndOptionsTakeTheNext) {
    using enum CommandLineOutcome;
    // A word after a switch is read afresh: "--notes yes" fails on the stray "yes", while "--notes
    // --keys ab" goes on to set keys.
    const std::vector<Case> cases = {
        {{}, run, std::nullopt, std::nullopt, ""},
        {{"--notes"}, run, std::nullopt, "", ""},
        {{"--notes", "--keys", "ab"}, run, "ab", "", ""},
        {{"--keys", "ab", "--notes"}, run, "ab", "", ""},
        // An option's argument is the next word, even a switch's name.
        {{"--keys", "--notes"}, run, "--notes", std::nullopt, ""},
        {{"--notes", "--notes"},
         usage_error,
         std::nullopt,
         std::nullopt,
         "option '--notes' given more than once"},
        {{"--notes", "yes"}, usage_error, std::nullopt, std::nullopt, "unexpected argument 'yes'"},
        {{"--notes", "--keys"}, usage_error, std::nullopt, std::nullopt, "option '--keys' needs an argument"},
        {{"--notes", "--help"}, help, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // The words label each failure, as all cases share these expectations.
        const std::string shown = testing::PrintToString(c.args);
        const ParsedCommandLine<ToyOptions> line = parse_command_line(c.args, toy_names);
        EXPECT_EQ(line.outcome, c.outcome) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
        EXPECT_EQ(line.options.keys, c.keys) << shown;
        EXPECT_EQ(line.options.notes, c.notes) << shown;
    }
}

}  // namespace
}  // namespace velmarin
