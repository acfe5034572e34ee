// What the curve pass computed at each pixel column, which the derivative and integral passes read.
#pragma once

#include <array>

namespace velmarin {

inline constexpr int sample_rows = 641;  // columns 0 to 640

// Every field is a double; the flags hold 1 or 0.
struct SampleRow {
    double f_value = 0.0;
    double connect = 0.0;
    double d1_valid = 0.0;
    double d1 = 0.0;
    double d2_valid = 0.0;
    double d2 = 0.0;
    double d3_valid = 0.0;
    double d3 = 0.0;
    double x = 0.0;
};

struct SampleTable {
    std::array<SampleRow, sample_rows> rows{};
};

}  // namespace velmarin
