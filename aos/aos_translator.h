// Translates an aos text into the code table: groups innermost first, seven passes each, then tidying.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/code_table.h"
#include "platform/screen_services.h"

namespace velmarin {

// text is the function with one blank appended. False after "error in function" has been
// printed: the program then ends. The error stands for parentheses that do not pair, an
// unclosed "(" taken as an operand, and a text whose translation would not fit the tables
// (more than 100 tokens, more than 50 cells, or more than 100 codes emitted before tidying).
bool translate_aos(std::string_view text, CodeTable& code, ScreenServices& screen);

// The four tidying passes over code positions 1 to 100, run on the emitted codes: store-and-push
// pairs, store-operand-push, the final store, none of which changes the value left in R1.
// The fourth pass, the check for an emitted "(", is the caller's (it reports an error).
void tidy_code(std::array<std::int16_t, code_positions + 1>& codes);

// "error in function" followed by the text as passed in, then a new line.
void report_function_error(ScreenServices& screen, std::string_view text);

}  // namespace velmarin
