// Translates a function in reverse Polish notation into the code table, word by word.
#pragma once

#include <string_view>

#include "core/code_table.h"

namespace velmarin {

// text is the function with one blank appended. Reports nothing: unknown words are numbers.
void translate_rpn(std::string_view text, CodeTable& code);

}  // namespace velmarin
