// An aos text read by the usual order of operations, for comparison with the program's reading.
#pragma once

#include <optional>
#include <string_view>

#include "aos/formula.h"

namespace velmarin {

// Functions take the bracket right after them, or else their operand with its powers (sin x^2 is
// sin(x^2), sin(x)^2 is (sin x)^2); sqr and cube follow their operand (or precede it, as a
// function); ^ groups from the right above a sign; * and / from the left, and so do + and -;
// two operands side by side are a product. Words that are no names are numbers, as in the
// program. Nothing for a text that does not read as one formula this way.
std::optional<Formula> usual_reading(std::string_view function_text);

}  // namespace velmarin
