// The compiled function: code positions 1 to 100 and number cells 1 to 50 (index 0 unused).
#pragma once

#include <array>
#include <cstdint>

namespace velmarin {

inline constexpr int code_positions = 100;
inline constexpr int cell_count = 50;

struct CodeTable {
    std::array<std::int16_t, code_positions + 1> codes{};  // codes[1..100]; 0 is end
    std::array<double, cell_count + 1> cells{};            // cells[1..50]
};

}  // namespace velmarin
