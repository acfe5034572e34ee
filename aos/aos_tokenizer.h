// Cuts an aos text into the token row, storing every number in a cell of the code table.
#pragma once

#include <array>
#include <string_view>

#include "core/code_table.h"

namespace velmarin {

inline constexpr int token_positions = 100;

// Token codes at positions 0 to 100; position 0 and every position after the last token hold 0.
// Names and operators carry their opcode number, "(" 15 and ")" 21, a number 100 + its cell.
struct AosTokenRow {
    std::array<int, token_positions + 1> tokens{};
};

struct AosTokens {
    AosTokenRow row;
    int next_cell = 1;      // L + 1, where the translator goes on counting
    bool overflow = false;  // the text needed more token positions or cells than there are
};

// text is the function with one blank appended: only a delimiter ends a word, so a word still
// open when the text runs out makes no token. Clears cells 1 to 50 and stores the L numbers of
// the text in cells 1 to L. Nothing is written past the row or the cells: a text that would
// need it comes back with overflow set.
AosTokens tokenize_aos(std::string_view text, CodeTable& code);

}  // namespace velmarin
