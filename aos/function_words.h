// The pieces of a function text as the translators cut it: words and operation characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/notation.h"

namespace velmarin {

struct TextPiece {
    std::string_view text;  // a word, or one operation character
    bool is_word = true;
};

// Cut by the translators' rules: a blank or an operation character of the notation ends a word,
// and a + or - right after a word ending in e (but not in be) joins it as an exponent's sign.
std::vector<TextPiece> text_pieces(std::string_view text, Notation notation);

// A word the notation does not know as a name reads as the number text_value finds at its start.
bool is_name(std::string_view word, Notation notation);

// The start of a word that text_value reads: digits with at most one point, then an exponent
// (E, e, D or d, perhaps a sign, digits) where it has its digits; "" when no digit comes first.
std::string_view number_prefix(std::string_view word);

// A number written out whole, which reads as the student meant.
bool is_number_word(std::string_view word);

// What a word that is no name reads as, in the program's number text without its sign blank.
std::string word_value_text(std::string_view word);

// The number a word reads as, in its own digits, to stand in a formula: its number prefix, or 0
// when it has none.
std::string typed_number_text(std::string_view word);

}  // namespace velmarin
