// Translates an aos text into the code table: groups innermost first, seven passes each, then tidying.
#pragma once

#include <string_view>

#include "core/code_table.h"
#include "platform/screen_services.h"

namespace velmarin {

// text is the function with one blank appended. False after "error in function" has been
// printed: the program then ends.
bool translate_aos(std::string_view text, CodeTable& code, ScreenServices& screen);

}  // namespace velmarin
