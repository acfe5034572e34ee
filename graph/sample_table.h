// What the curve pass computed at each pixel column, which the derivative and integral passes read.
#pragma once

#include <array>

namespace velmarin {

inline constexpr int sample_rows = 641;  // columns 0 to 640

// Every field but the last is a double; the flags hold 1 or 0.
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
    // Set by the curve pass where f is undefined, so that f_value holds only the fallback value
    // there; the integral and the data outputs leave such columns out.
    bool f_undefined = false;
};

// The step of the passes that read the table: the pixel step, or 1 for a finer one, whose
// curve pass still samples each whole column once.
inline double table_step(double pixel_step) {
    return pixel_step < 1 ? 1.0 : pixel_step;
}

struct SampleTable {
    std::array<SampleRow, sample_rows> rows{};
};

}  // namespace velmarin
