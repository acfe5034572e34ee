// Hand-built code tables for the function machine tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/code_table.h"
#include "core/opcode.h"

namespace velmarin::testing {

// Codes from position 1 on, and cells from cell 1 on; everything else 0.
inline CodeTable make_code(std::initializer_list<int> codes, std::initializer_list<double> cells = {}) {
    CodeTable table;
    std::size_t position = 1;
    for (const int c : codes) table.codes[position++] = static_cast<std::int16_t>(c);
    std::size_t cell = 1;
    for (const double value : cells) table.cells[cell++] = value;
    return table;
}

inline constexpr int op(Opcode o) {
    return code_of(o);
}

}  // namespace velmarin::testing
