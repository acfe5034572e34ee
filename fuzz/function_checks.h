// The function fuzzer's check: any text the line editor can produce, translated in both notations
// and evaluated at the 641 columns of a curve, as the curve pass sets the variables up; where the
// pass-wide evaluation takes the function, it must give what the plain evaluator gives, bit for
// bit, in both builds of its block loops: every value and failure, and the registers, memories
// and cells it leaves. Input: one byte choosing the window, then the text; bytes the editor
// refuses are dropped.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "aos/translate_function.h"
#include "core/evaluate_columns.h"
#include "core/evaluator.h"
#include "fuzz/fuzz_verdict.h"
#include "graph/graph_window.h"
#include "platform/virtual_screen.h"
#include "settings/program.h"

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

// One pass over the columns: its values and failures, and the machine it leaves.
struct CurveRun {
    std::array<double, graph_columns + 1> values{};
    std::array<std::uint8_t, graph_columns + 1> failed{};
    CodeTable code;
    RegisterStack stack;
    Memories memories;
};

// The columns of a curve at n = 1 on the plain evaluator. A failed evaluation says so in both
// ways at once: connect_flag cleared and the fallback value min_y - 1 returned.
inline std::string evaluate_curve(Program& p, const GraphWindow& w, const std::string& input, CurveRun& run) {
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
        run.values[static_cast<std::size_t>(i)] = f;
        run.failed[static_cast<std::size_t>(i)] = p.plot.connect_flag ? 0 : 1;
    }
    run.code = p.code;
    run.stack = p.stack;
    run.memories = p.memories;
    return {};
}

inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The first difference between the pass-wide run and the plain one, or nothing.
inline std::string first_difference(const CurveRun& fast, const CurveRun& plain, const std::string& input) {
    for (std::size_t i = 0; i < plain.values.size(); ++i) {
        if (!same_bits(fast.values[i], plain.values[i]) || fast.failed[i] != plain.failed[i]) {
            return fault_text("the pass-wide evaluation gave another value or failure", input,
                              fast.values[i]);
        }
    }
    for (int r = 1; r <= register_count; ++r) {
        if (!same_bits(fast.stack[r], plain.stack[r])) {
            return fault_text("the pass-wide evaluation left another register", input, fast.stack[r]);
        }
    }
    for (int m = 1; m <= 3; ++m) {
        const auto k = static_cast<std::size_t>(m);
        if (!same_bits(fast.memories.memory[k], plain.memories.memory[k])) {
            return fault_text("the pass-wide evaluation left another memory", input, fast.memories.memory[k]);
        }
    }
    for (std::size_t c = 1; c <= cell_count; ++c) {
        if (!same_bits(fast.code.cells[c], plain.code.cells[c])) {
            return fault_text("the pass-wide evaluation left another cell", input, fast.code.cells[c]);
        }
    }
    return {};
}

// The same columns evaluated together, from the machine as the plain run found it, with each
// build of the block loops; nothing to compare where the function is not taken.
inline std::string compare_pass_wide(const CurveRun& start, const CurveRun& plain, const GraphWindow& w,
                                     const std::string& input) {
    std::array<double, graph_columns + 1> xs{};
    std::array<double, graph_columns + 1> columns{};
    for (int i = 0; i <= graph_columns; ++i) {
        xs[static_cast<std::size_t>(i)] = column_to_x(w, i);
        columns[static_cast<std::size_t>(i)] = i;
    }
    for (const BlockLoops loops : {BlockLoops::avx2, BlockLoops::portable}) {
        if (loops == BlockLoops::avx2 && !avx2_loops_run_here()) continue;  // it would run the portable ones
        PassFunction pass = prepare_pass(start.code);
        if (!pass.compiled) return {};
        pass.compiled->loops = loops;
        auto fast = std::make_unique<CurveRun>(start);
        if (!evaluate_columns(pass, fast->code, fast->stack, fast->memories, w.min_y, xs, columns,
                              fast->values, fast->failed)) {
            return fault_text("a compiled function was refused", input, 0.0);
        }
        if (std::string fault = first_difference(*fast, plain, input); !fault.empty()) {
            return fault + (loops == BlockLoops::avx2 ? " (avx2 loops)" : " (portable loops)");
        }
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
        auto start = std::make_unique<CurveRun>();
        start->code = program->code;
        start->stack = program->stack;
        start->memories = program->memories;
        auto plain = std::make_unique<CurveRun>();
        if (std::string fault = evaluate_curve(*program, window, input, *plain); !fault.empty())
            return {false, fault};
        if (std::string fault = compare_pass_wide(*start, *plain, window, input); !fault.empty())
            return {false, fault};
    }
    return {};
}

}  // namespace velmarin
