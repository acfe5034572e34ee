// A number as a cell of the runner's CSV tables (--data, --points): after its comma, in the
// shortest form that reads back exactly, blank for NaN and the infinities, which no spreadsheet
// reads as numbers.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

namespace velmarin {

// Float and double each in their own shortest form.
template <typename Number>
void write_csv_cell(std::ostream& out, Number value) {
    out << ',';
    if (!std::isfinite(value)) return;
    std::array<char, 32> text{};
    const std::to_chars_result result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.write(text.data(), result.ptr - text.data());
}

}  // namespace velmarin
