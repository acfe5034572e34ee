// The pieces of a function text, cut as the aos tokenizer and the rpn translator cut theirs.
#include "aos/function_words.h"

#include "core/opcode_names.h"
#include "platform/number_text.h"

namespace velmarin {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The digits from `at` on; gives where they end.
std::size_t skip_digits(std::string_view word, std::size_t at) {
    while (at < word.size() && is_digit(word[at])) ++at;
    return at;
}

}  // namespace

// The pieces are views into text, so the caller's characters must outlive them. A blank leaves no
// piece.
std::vector<TextPiece> text_pieces(std::string_view text, Notation notation) {
    std::vector<TextPiece> pieces;
    std::size_t word_start = 0;  // the current word is text[word_start, i)
    // The step at i == text.size() stands in for a closing blank, so the last word is cut even
    // when text has no trailing blank.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const std::string_view word = text.substr(word_start, i - word_start);
        const bool at_end = i == text.size();
        const char c = at_end ? ' ' : text[i];
        // Skipping on leaves word_start alone, so the sign falls inside the word: 2.5e-3 stays one
        // piece, while cube-1 gives cube, - and 1.
        if ((c == '+' || c == '-') && word.ends_with('e') && !word.ends_with("be")) continue;
        const bool operation = opcode_of_symbol(c, notation).has_value();
        if (c != ' ' && !operation) continue;
        // Two delimiters in a row, as in ")*", leave an empty word between them, which makes no
        // piece.
        if (!word.empty()) pieces.push_back({word, true});
        if (operation) pieces.push_back({text.substr(i, 1), false});
        word_start = i + 1;
    }
    return pieces;
}

bool is_name(std::string_view word, Notation notation) {
    return opcode_of_word(word, notation).has_value();
}

std::string_view number_prefix(std::string_view word) {
    std::size_t at = skip_digits(word, 0);
    bool digits = at > 0;
    if (at < word.size() && word[at] == '.') {
        const std::size_t fraction = skip_digits(word, at + 1);
        // One digit on either side of the point is enough: "5." and ".5" are numbers, "." alone is
        // not.
        digits = digits || fraction > at + 1;
        at = fraction;
    }
    if (!digits) return {};
    if (at < word.size() && std::string_view("EeDd").find(word[at]) != std::string_view::npos) {
        std::size_t exponent = at + 1;
        if (exponent < word.size() && (word[exponent] == '+' || word[exponent] == '-')) ++exponent;
        const std::size_t exponent_end = skip_digits(word, exponent);
        // The exponent counts only once it has a digit. In 2exp the letter after e is no digit, so
        // at stays 1 and the prefix is 2, leaving exp as the rest.
        if (exponent_end > exponent) at = exponent_end;
    }
    return word.substr(0, at);
}

bool is_number_word(std::string_view word) {
    // An empty word has an empty prefix of equal size, so without the first test it would pass as
    // a number.
    return !word.empty() && number_prefix(word).size() == word.size();
}

std::string word_value_text(std::string_view word) {
    std::string text = number_text(text_value(word));
    if (text.starts_with(' ')) text.erase(0, 1);
    return text;
}

std::string typed_number_text(std::string_view word) {
    const std::string_view number = number_prefix(word);
    return number.empty() ? std::string("0") : std::string(number);
}

}  // namespace velmarin
