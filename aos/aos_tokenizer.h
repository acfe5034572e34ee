// Cuts an aos text into the token row, storing every number in a cell of the code table.
#pragma once

#include <array>
#include <string_view>

#include "core/code_table.h"

namespace velmarin {

inline constexpr int token_positions = 100;

// Token codes at positions 0 to 100; position 0 and every position after the last token hold 0.
struct AosTokenRow {
    std::array<int, token_positions + 1> tokens{};
};

struct AosTokens {
    AosTokenRow row;
    int next_cell = 1;     // L + 1, where the translator goes on counting
    bool overflow = false; // the text needed more token positions or cells than there are
};

// text is the function with one blank appended.
AosTokens tokenize_aos(std::string_view text, CodeTable& code);

}  // namespace velmarin
