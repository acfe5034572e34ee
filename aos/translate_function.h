// The one translation entry: aos text to the aos translator, rpn text to the rpn translator.
#pragma once

#include <string>
#include <string_view>

#include "core/code_table.h"
#include "core/notation.h"
#include "platform/screen_services.h"

namespace velmarin {

// What the translators read and the graph's legend shows: the function text with one blank
// appended.
std::string translator_input(std::string_view function_text);

// False after the aos translator has reported "error in function".
bool translate_function(std::string_view text, Notation notation, CodeTable& code, ScreenServices& screen);

}  // namespace velmarin
