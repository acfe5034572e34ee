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

// A number written out whole: digits with at most one point, then perhaps an exponent
// (E, e, D or d, a sign, digits). Such a word reads as the student meant.
bool is_number_word(std::string_view word);

// What a word that is no name reads as, in the program's number text without its sign blank.
std::string word_value_text(std::string_view word);

}  // namespace velmarin
