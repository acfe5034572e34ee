// The wording both native programs give their command line's faults, --version and usage errors.
#include "platform/command_line.h"

#include "platform/quoted_text.h"

namespace velmarin {

// A typed word is shown short and escaped: it may be megabytes long or hold control characters.
std::string unexpected_word(const std::string& word) {
    return word.starts_with("-") ? "unknown option '" + excerpt(word, "'")
                                 : "unexpected argument '" + excerpt(word, "'");
}

std::string repeated_option(std::string_view name) {
    return "option '" + std::string(name) + "' given more than once";
}

std::string missing_argument(std::string_view name) {
    return "option '" + std::string(name) + "' needs an argument";
}

std::string version_text(std::string_view program) {
    return std::string(program) + ' ' + VELMARIN_VERSION + '\n';
}

std::string usage_error_text(std::string_view program, std::string_view error, std::string_view usage) {
    std::string text(program);
    text += ": ";
    text += error;
    text += "\n\n";
    text += usage;
    return text;
}

}  // namespace velmarin
