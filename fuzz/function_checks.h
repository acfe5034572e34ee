// The function fuzzer's check: any text the line editor can produce, translated in both notations
// and evaluated at the 641 columns of a curve, as the curve pass sets the variables up.
// Input: one byte choosing the window, then the text; bytes the editor refuses are dropped.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "aos/translate_function.h"
#include "core/evaluator.h"
#include "fuzz/fuzz_verdict.h"
#include "graph/graph_window.h"
#include "graph/program.h"
#include "platform/virtual_screen.h"

namespace velmarin {
namespace function_fuzz {

// Windows a student can type, from the default to the degenerate ones; 1e999 reads as infinity.
inline constexpr std::array<GraphWindow, 8> windows{{
    {0, 1, 0, 1},
    {-10, 10, -10, 10},
    {-6.28, 6.28, -2, 2},
    {-1e300, 1e300, -1e300, 1e300},
    {0, 1e-300, 0, 1e-300},
    {0, HUGE_VAL, -HUGE_VAL, HUGE_VAL},
    {-1e308, 1e308, -1e308, 1e308},  // max - min overflows
    {1.5, 1.65, -1000, 1000},        // tan's pole at pi / 2
}};

// The characters the line editor accepts: blank, ( ) * + - . / and the digits, ^, a to z.
inline bool accepted(unsigned char c) {
    return c == ' ' || (c >= '(' && c <= '9' && c != ',') || c == '^' || (c >= 'a' && c <= 'z');
}

// The function text as the form stores it: at most 56 accepted characters, no trailing blank.
inline std::string function_text(const std::uint8_t* data, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && text.size() < function_text_width; ++i) {
        if (accepted(data[i])) text.push_back(static_cast<char>(data[i]));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

inline bool same_value(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The columns of a curve at n = 1. A failed evaluation says so in both ways at once:
// connect_flag cleared and the fallback value min_y - 1 returned.
inline std::string evaluate_curve(Program& p, const GraphWindow& w, const std::string& input) {
    for (int i = 0; i <= graph_columns; ++i) {
        p.plot.x = column_to_x(w, i);
        p.plot.lower_limit = w.min_y;
        p.plot.column = i;
        p.plot.connect_flag = true;
        const double f = evaluate(p.code, p.stack, p.memories, p.plot);
        if (!p.plot.connect_flag && !same_value(f, w.min_y - 1)) {
            return fault_text("a failed evaluation did not return min_y - 1", input, f);
        }
        p.plot.last_value = f;
        p.plot.last_row = value_to_row(w, f);
    }
    return {};
}

}  // namespace function_fuzz

inline FuzzVerdict check_function_input(const std::uint8_t* data, std::size_t size) {
    using namespace function_fuzz;
    if (size == 0) return {true, {}};
    const GraphWindow& window = windows[data[0] % windows.size()];
    const std::string input = function_text(data + 1, size - 1) + " ";  // the translator input

    VirtualScreen screen;
    auto program = std::make_unique<Program>(screen);  // the sample table alone is 46 kB
    // Like the program, both translations share one code table, stack and memories, never cleared.
    for (const Notation notation : {Notation::aos, Notation::rpn}) {
        if (!translate_function(input, notation, program->code, screen)) continue;
        if (std::string fault = evaluate_curve(*program, window, input); !fault.empty())
            return {false, fault};
    }
    return {};
}

}  // namespace velmarin
