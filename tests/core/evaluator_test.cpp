// The function machine: opcodes with their domain checks, stack movements, the exits of an
// evaluation and what carries over from one evaluation to the next.
#include "core/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

#include "code_builder.h"
#include "core/disassemble.h"
#include "core/rpn_translator.h"

namespace velmarin {
namespace {

using testing::make_code;
using testing::op;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double lower_limit = -2.0;
// What an evaluation returns on a domain error: one below the lower limit, here -3.0.
constexpr double fallback = lower_limit - 1.0;

// Registers, memories and plot state live as long as the Machine, so consecutive runs on one
// instance see what the earlier run left. Tests that need a clean start make a new one.
struct Machine {
    RegisterStack stack;
    Memories memories;
    PlotState plot{.lower_limit = lower_limit};

    // The table is passed by mutable reference because store_cell codes write into its own cells.
    double run(CodeTable& code) { return evaluate(code, stack, memories, plot); }
    // Each call translates into a fresh table, so cells never carry over between calls, while
    // registers and memories do.
    double run_rpn(std::string_view text, double x) {
        CodeTable code;
        translate_rpn(text, code);
        plot.x = x;
        return run(code);
    }
};

struct OpCase {
    Opcode op;
    double r2;  // left operand; for an in-place opcode it just sits below R1
    double r1;
    double expected;  // NaN: a domain error
    double tolerance = 0.0;
};

// NaN works as the marker because no row expects it as a real result. It equals nothing, itself
// included, so the loop has to look for it with std::isnan.
constexpr double error = std::numeric_limits<double>::quiet_NaN();

TEST(Evaluator, OpcodesAndDomainChecks) {
    // Overflow and domain errors are kept apart: 0 to the power -1 is infinite, yet 5 / 0 is an
    // error. A negative base needs a whole exponent, so -8 to the -1 gives -0.125 and -8 to the
    // 0.5 fails.
    const OpCase cases[] = {
        {Opcode::sin, 0, std::numbers::pi / 2, 1.0},
        {Opcode::cos, 0, 0.0, 1.0},
        {Opcode::tan, 0, std::numbers::pi / 4, 1.0, 1e-15},
        {Opcode::tan, 0, std::numbers::pi / 2, 1.633123935319537e16, 1e2},  // no check: just large
        {Opcode::arctan, 0, 1.0, std::numbers::pi / 4},
        {Opcode::sqr, 0, -3.0, 9.0},
        {Opcode::sqrt, 0, 0.0, 0.0},
        {Opcode::sqrt, 0, 2.25, 1.5},
        {Opcode::sqrt, 0, -1e-300, error},
        {Opcode::cube, 0, -2.0, -8.0},
        {Opcode::cuberoot, 0, 8.0, 2.0, 1e-15},
        {Opcode::cuberoot, 0, 0.0, 0.0},
        {Opcode::cuberoot, 0, -8.0, error},
        {Opcode::abs, 0, -2.5, 2.5},
        {Opcode::sgn, 0, 0.0, 0.0},
        {Opcode::sgn, 0, -0.0, 0.0},
        {Opcode::sgn, 0, -1e-300, -1.0},
        {Opcode::sgn, 0, 7.0, 1.0},
        {Opcode::int_, 0, -2.5, -3.0},
        {Opcode::int_, 0, 2.5, 2.0},
        {Opcode::int_, 0, -3.0, -3.0},
        {Opcode::ln, 0, 1.0, 0.0},
        {Opcode::ln, 0, 0.0, error},
        {Opcode::ln, 0, -1.0, error},
        {Opcode::log, 0, 1000.0, 3.0},
        {Opcode::log, 0, 0.0, error},
        {Opcode::exp, 0, 1.0, std::numbers::e},
        {Opcode::chs, 0, 4.0, -4.0},
        {Opcode::add, 5.0, 3.0, 8.0},
        {Opcode::sub, 5.0, 3.0, 2.0},  // R2 - R1
        {Opcode::div, 6.0, 3.0, 2.0},  // R2 / R1
        {Opcode::div, 5.0, 0.0, error},
        {Opcode::div, 0.0, 0.0, error},
        {Opcode::div, 5.0, -0.0, error},
        {Opcode::mul, -2.0, 3.0, -6.0},
        {Opcode::pow, 2.0, 3.0, 8.0},  // R2 is the base
        {Opcode::pow, -8.0, 3.0, -512.0},
        {Opcode::pow, -8.0, 0.5, error},
        {Opcode::pow, -8.0, -1.0, -0.125},
        {Opcode::pow, 0.0, 0.5, 0.0},
        {Opcode::pow, 0.0, 0.0, 1.0},
        // Results too large for a double are infinite, never a trap or a domain error.
        {Opcode::exp, 0, 1000.0, inf},
        {Opcode::sqr, 0, 1e200, inf},
        {Opcode::cube, 0, -1e200, -inf},
        {Opcode::mul, 1e200, 1e200, inf},
        {Opcode::pow, 10.0, 400.0, inf},
        {Opcode::pow, -10.0, 401.0, -inf},
        {Opcode::pow, 0.0, -1.0, inf},
        {Opcode::div, 1e300, 1e-300, inf},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(code_name(op(c.op)) + " with R2 = " + std::to_string(c.r2) +
                     ", R1 = " + std::to_string(c.r1));
        Machine m;
        m.plot.connect_flag = true;
        // R2 is pushed first and lifted by the second push. For sub with 5 and 3, cell 1 puts 5 in
        // R1, cell 2 moves it to R2 and puts 3 in R1, and the result is 5 - 3 = 2.
        CodeTable code = make_code({push_cell_code(1), push_cell_code(2), op(c.op)}, {c.r2, c.r1});
        const double result = m.run(code);
        if (std::isnan(c.expected)) {
            EXPECT_EQ(result, fallback);
            EXPECT_FALSE(m.plot.connect_flag);
            // The failing opcode moves nothing.
            EXPECT_EQ(m.stack[1], c.r1);
            EXPECT_EQ(m.stack[2], c.r2);
        } else {
            // A tolerance of zero asks for the exact value, infinities included. The comparison
            // treats 0.0 and -0.0 as equal, so the sign of a zero is not checked here.
            if (c.tolerance > 0.0) {
                EXPECT_NEAR(result, c.expected, c.tolerance);
            } else {
                EXPECT_EQ(result, c.expected);
            }
            EXPECT_TRUE(m.plot.connect_flag);
            EXPECT_EQ(m.stack[1], result);
        }
    }
}

TEST(Evaluator, InPlaceAndTwoOperandMovements) {
    Machine m;
    // R10..R1 = 1..10, then chs (only R1 changes) and add.
    CodeTable code;
    // The last push lands in R1, so the value 10 ends there and the 1 pushed first has been lifted
    // up to R10.
    for (int k = 1; k <= 10; ++k) {
        code.codes[static_cast<std::size_t>(k)] = push_cell_code(k);
        code.cells[static_cast<std::size_t>(k)] = k;
    }
    code.codes[11] = op(Opcode::chs);
    code.codes[12] = op(Opcode::add);
    // chs turns R1 into -10, and add combines it with the 9 in R2 to give -1. The registers above
    // then move down one place, and R10 keeps its 1.
    EXPECT_EQ(m.run(code), -10.0 + 9.0);
    const double after_add[] = {-1, 8, 7, 6, 5, 4, 3, 2, 1, 1};  // R9 = R10 after the drop
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(m.stack[r], after_add[r - 1]) << "R" << r;

    // This runs on the registers the add left behind, since an evaluation does not clear them.
    // Exchanging twice must restore R1 and R2, with R3 untouched.
    CodeTable swap = make_code({op(Opcode::exch)});
    m.run(swap);
    EXPECT_EQ(m.stack[1], 8.0);
    EXPECT_EQ(m.stack[2], -1.0);
    EXPECT_EQ(m.stack[3], 7.0);
    m.run(swap);
    EXPECT_EQ(m.stack[1], -1.0);
    EXPECT_EQ(m.stack[2], 8.0);
}

TEST(Evaluator, ElevenPushesLoseTheFirst) {
    Machine m;
    CodeTable code;
    // Each next_literal takes the next cell, so 10, 20, up to 110 are pushed. Ten registers hold
    // 110 in R1 down to 20 in R10, and the 10 is lifted out of the top.
    for (int k = 1; k <= 11; ++k) {
        code.codes[static_cast<std::size_t>(k)] = op(Opcode::next_literal);
        code.cells[static_cast<std::size_t>(k)] = 10.0 * k;
    }
    EXPECT_EQ(m.run(code), 110.0);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(m.stack[r], 10.0 * (12 - r)) << "R" << r;
}

TEST(Evaluator, EmptyFunctionReturnsR1AsLeft) {
    Machine m;
    CodeTable empty;
    EXPECT_EQ(m.run(empty), 0.0);
    // Leaves 9 in R1, which the empty table then returns without computing anything.
    EXPECT_EQ(m.run_rpn("x sqr ", 3.0), 9.0);
    EXPECT_EQ(m.run(empty), 9.0);
}

TEST(Evaluator, FullTableRunsAllHundredPositions) {
    Machine m;
    CodeTable code;
    // No 0 remains to end the run. Stopping one position early would make 98 sign changes, an even
    // number, and return +2.0 instead.
    code.codes.fill(op(Opcode::chs));
    code.codes[1] = op(Opcode::x);
    m.plot.x = 2.0;
    EXPECT_EQ(m.run(code), -2.0);  // 99 sign changes: position 100 ran
}

TEST(Evaluator, CodeThatIsNoOpcodeEndsWithZeroAfterLift) {
    // 15 and 21 are parenthesis tokens; 100 and 200 name no cell; 151 and 251 lie past cell 50.
    for (const int unknown : {15, 21, 36, 50, 99, 100, 151, 199, 200, 251, 32767, -1, -32768}) {
        SCOPED_TRACE(unknown);
        Machine m;
        m.plot.x = 4.0;
        m.plot.connect_flag = true;
        CodeTable code = make_code({op(Opcode::x), unknown, op(Opcode::sqr)});
        // The returned 0 is not R1's value: the unknown code lifts the stack, which copies the 4
        // into R2 and leaves it in R1 too. A sqr that still ran would have made R1 16. The flag
        // stays set, as this exit is no domain error.
        EXPECT_EQ(m.run(code), 0.0);
        EXPECT_EQ(m.stack[1], 4.0);
        EXPECT_EQ(m.stack[2], 4.0);
        EXPECT_TRUE(m.plot.connect_flag);
    }
}

TEST(Evaluator, DomainErrorGivesFallbackAndClearsFlag) {
    Machine m;
    m.plot.connect_flag = true;
    EXPECT_EQ(m.run_rpn("x ln 5 + ", 0.0), -3.0);  // the code after the failure does not run
    EXPECT_FALSE(m.plot.connect_flag);
    // R1 still holds the operand of ln, so the 5 was never pushed.
    EXPECT_EQ(m.stack[1], 0.0);

    // The failure above cleared the flag and no evaluation sets it again, so the caller must do so
    // before each run.
    m.plot.connect_flag = true;
    EXPECT_EQ(m.run_rpn("x ln ", 1.0), 0.0);
    EXPECT_TRUE(m.plot.connect_flag);
    m.plot.connect_flag = false;
    EXPECT_EQ(m.run_rpn("x ln ", 1.0), 0.0);
    EXPECT_FALSE(m.plot.connect_flag);  // success never sets it

    EXPECT_EQ(m.run_rpn("1 x / ", 0.0), fallback);
    // A failed evaluation does not block the next one on the same machine.
    EXPECT_EQ(m.run_rpn("1 x / ", 0.5), 2.0);
}

TEST(Evaluator, VariablesReadThePlotState) {
    Machine m;
    // Every field read has its own value, so a variable that read the wrong one would show in the
    // registers.
    m.plot = PlotState{.x = 1.5, .column = 7.0, .last_value = -4.0, .last_row = 200.0};
    // Pushed in this order, v ends in R1 and x in R5. t pushes a plain 0, y reads last_row and u
    // reads column.
    CodeTable code = make_code({op(Opcode::x), op(Opcode::y), op(Opcode::t), op(Opcode::u), op(Opcode::v)});
    EXPECT_EQ(m.run(code), -4.0);
    const double expected[] = {-4.0, 7.0, 0.0, 200.0, 1.5};  // v u t y x
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(m.stack[r], expected[r - 1]) << "R" << r;
}

TEST(Evaluator, CarriesRegistersMemoriesAndCellsAcrossEvaluations) {
    Machine m;
    EXPECT_EQ(m.run_rpn("x ", 5.0), 5.0);
    // The text pushes just one operand, so add takes the 5 left by the previous run as its other
    // one: 5 + 2 = 7, then 7 + 2 = 9.
    EXPECT_EQ(m.run_rpn("2 + ", 0.0), 7.0);  // combines with the previous value
    EXPECT_EQ(m.run_rpn("2 + ", 0.0), 9.0);

    // A store copies R1 without dropping it, so sto2 and sto3 both receive -3, while memory 1
    // keeps the 3 from before the chs.
    EXPECT_EQ(m.run_rpn("x sto1 x chs sto2 sto3 ", 3.0), -3.0);
    EXPECT_EQ(m.run_rpn("rcl1 rcl2 rcl3 ", 0.0), -3.0);
    EXPECT_EQ(m.stack[2], -3.0);
    EXPECT_EQ(m.stack[3], 3.0);  // three distinct memories, kept from the last evaluation

    CodeTable code = make_code({op(Opcode::x), store_cell_code(50)});
    m.plot.x = 6.0;
    m.run(code);
    // Only the codes are replaced. Assigning a whole new table would also reset cell 50 and lose
    // the stored 6.
    code.codes = make_code({push_cell_code(50)}).codes;  // the same table's cells
    EXPECT_EQ(m.run(code), 6.0);
}

TEST(Evaluator, LiteralsCountFromCellOneEveryEvaluation) {
    Machine m;
    CodeTable code;
    translate_rpn("2 3 - x * ", code);
    m.plot.x = 10.0;
    EXPECT_EQ(m.run(code), -10.0);
    // (2 - 3) * 10 again: the literal count restarts at cell 1. Had it gone on, the second run
    // would have read the cells after the two literals.
    EXPECT_EQ(m.run(code), -10.0);

    // Literals past the 50th cell have no cell to read: like push_cell of cell 51.
    CodeTable many;
    for (int k = 1; k <= 51; ++k) many.codes[static_cast<std::size_t>(k)] = op(Opcode::next_literal);
    // With every cell at 1.0, the result 0 can only come from the exit at the 51st literal, not
    // from a cell that was read.
    many.cells.fill(1.0);
    EXPECT_EQ(m.run(many), 0.0);
    EXPECT_EQ(m.stack[1], 1.0);
    EXPECT_EQ(m.stack[2], 1.0);
}

TEST(Evaluator, RpnExamples) {
    struct Case {
        std::string_view text;
        double x;
        double expected;
    };
    // In "x 1 exch - " the exchange puts 1 in R2 and 0.25 in R1, so the subtraction gives 0.75.
    // The "cube+" and "2^" texts show that an operator needs no space before it.
    const Case cases[] = {
        {"x ", 0.75, 0.75},          {"x 2 + ", 1.5, 3.5}, {"x x cube+ ", 2.0, 10.0},
        {"2.5e-2 x * ", 4.0, 0.1},   {"x 2^ ", -3.0, 9.0}, {"x sto1 sin rcl1 * ", 0.5, 0.5 * std::sin(0.5)},
        {"x 1 exch - ", 0.25, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new machine for each case keeps registers and memories of the earlier texts out of the
        // result.
        Machine m;
        EXPECT_DOUBLE_EQ(m.run_rpn(c.text, c.x), c.expected);
    }
}

}  // namespace
}  // namespace velmarin
