// The decimal text of numbers as the program shows them, and the reading of typed numbers.
#pragma once

#include <string>
#include <string_view>

namespace velmarin {

// A sign position (blank or minus) and up to 16 significant digits, plain or with E+nn.
// Infinities and NaN read " inf", "-inf" and " nan".
std::string number_text(double x);
// A single-precision value shows the digits of its exact stored value.
std::string number_text(float x);

// The text print_formatted writes for "###.####", "-#.####^^^^" or "-#.##^^^^". A value that
// does not fit the field (also an exponent beyond two digits, an infinity or NaN) is written as
// "%", number_text(x) without its blank, and one blank. Any other format gives number_text(x).
std::string formatted_text(std::string_view format, double x);

// The number at the start of s (blanks and tabs skipped, exponent E, e, D or d); 0 when none.
// Too large reads as an infinity, too small as 0; never a negative zero.
double text_value(std::string_view s);

}  // namespace velmarin
