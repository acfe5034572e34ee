// The pass-wide evaluation against the plain evaluator: which functions take the compiled form,
// the exact powers, and random functions in both notations on random windows and steps, where
// the two must agree bit for bit in every value and in the whole machine left behind.
#include "core/evaluate_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "aos/translate_function.h"
#include "code_builder.h"
#include "core/compiled_function.h"
#include "core/evaluator.h"
#include "core/exact_power.h"
#include "platform/virtual_screen.h"

namespace velmarin {
namespace {

using testing::make_code;
using testing::op;

bool translate(const std::string& text, Notation notation, CodeTable& code) {
    VirtualScreen screen;
    return translate_function(text + " ", notation, code, screen);
}

void expect_same_bits(double a, double b, const std::string& what) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b))
        << what << ": " << a << " vs " << b;
}

// The pass-wide evaluation with each build of the block loops, whatever this processor would
// pick; the AVX2 one is skipped where it cannot run (run_compiled would take the portable one).
class EvaluateColumns : public ::testing::TestWithParam<BlockLoops> {
protected:
    void SetUp() override {
        if (GetParam() == BlockLoops::avx2 && !avx2_loops_run_here()) {
            GTEST_SKIP() << "no AVX2 and FMA on this processor, or no AVX2 build of the loops";
        }
    }
};

std::string loops_name(const ::testing::TestParamInfo<BlockLoops>& loops) {
    return loops.param == BlockLoops::avx2 ? "avx2" : "portable";
}

INSTANTIATE_TEST_SUITE_P(Loops, EvaluateColumns, ::testing::Values(BlockLoops::avx2, BlockLoops::portable),
                         loops_name);

// The pass function of code, running the given loops.
PassFunction pass_with(const CodeTable& code, BlockLoops loops) {
    PassFunction pass = prepare_pass(code);
    if (pass.compiled) pass.compiled->loops = loops;
    return pass;
}

TEST(CompileFunction, TakesOnlyFunctionsOfXAndU) {
    struct Case {
        std::string text;
        Notation notation;
        bool compiled;
    };
    const Case cases[] = {
        {"x", Notation::aos, true},
        {"5", Notation::aos, true},
        {"t", Notation::aos, true},
        {"u/640", Notation::aos, true},
        {"sin x^2", Notation::aos, true},
        {"(x+1)*(x-1)", Notation::aos, true},  // a cell stored, then pushed
        {"x sto1 sin rcl1 *", Notation::rpn, true},
        {"x 1 exch -", Notation::rpn, true},
        {"x x x x x x x x x x x + + + + + + + + + +", Notation::rpn, true},  // eleven pushes
        {"x ln x", Notation::rpn, true},  // the logarithm's check still counts
        {"v+1", Notation::aos, false},
        {"y", Notation::aos, false},
        {"", Notation::aos, false},     // returns what R1 held
        {"2 +", Notation::rpn, false},  // an operand below its own pushes
        {"x exch", Notation::rpn, false},
        {"sin", Notation::rpn, false},
        {"sto1 x", Notation::rpn, false},
        {"rcl1 x *", Notation::rpn, false},  // a memory recalled before it is stored
        {"x rcl2 sto2 +", Notation::rpn, false},
        {"(", Notation::aos, false},  // a code that is no opcode
        {"x+", Notation::aos, true},  // stops at the end code before its add
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CodeTable code;
        ASSERT_TRUE(translate(c.text, c.notation, code));
        EXPECT_EQ(compile_function(code).has_value(), c.compiled);
    }

    // A cell pushed before the code stores it holds the previous evaluation's value.
    const CodeTable stored_later =
        make_code({op(Opcode::x), push_cell_code(3), op(Opcode::add), store_cell_code(3)});
    EXPECT_FALSE(compile_function(stored_later).has_value());
    const CodeTable unknown = make_code({op(Opcode::x), 50});
    EXPECT_FALSE(compile_function(unknown).has_value());
}

// VELMARIN_BLOCK_LOOPS=portable makes any processor run the portable loops; compile_function
// takes the ones of the environment the tests started in (they run again with the setting).
TEST(BlockLoops, TheEnvironmentChoosesThePortableLoops) {
    const BlockLoops here = avx2_loops_run_here() ? BlockLoops::avx2 : BlockLoops::portable;
    struct Case {
        const char* setting;
        BlockLoops loops;
    };
    const Case cases[] = {{nullptr, here}, {"portable", BlockLoops::portable}, {"avx2", here}, {"", here}};
    for (const Case& c : cases)
        EXPECT_EQ(block_loops_for(c.setting), c.loops) << (c.setting ? c.setting : "unset");

    EXPECT_EQ(preferred_block_loops(), block_loops_for(std::getenv("VELMARIN_BLOCK_LOOPS")));
    CodeTable code;
    ASSERT_TRUE(translate("sin x", Notation::aos, code));
    EXPECT_EQ(compile_function(code)->loops, preferred_block_loops());
}

// Over the whole range taken and, more densely, near 1, where the products are trusted closer
// to the halfway points between doubles: every claim is pow's own result.
TEST(ExactPower, ProductsAgreeWithPowWheneverTheyClaimTo) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-4.0, 4.0);
    // Read at run time: a compiler that sees pow(x, 2.0) writes x * x, which is not always
    // what the library's pow returns.
    volatile double two = 2.0;
    volatile double three = 3.0;
    struct Range {
        int lowest_exponent;
        int exponents;
        int claimed_per_thousand;  // at least; the shortcut is the rule, pow the exception
    };
    for (const Range range : {Range{-240, 480, 800}, Range{-14, 28, 950}}) {
        SCOPED_TRACE("x from 2^" + std::to_string(range.lowest_exponent));
        int squares = 0;
        int cubes = 0;
        constexpr int samples = 400000;
        for (int k = 0; k < samples; ++k) {
            const int exponent = range.lowest_exponent + static_cast<int>(random() % range.exponents);
            const double x = std::ldexp(mantissa(random), exponent);
            bool ok = false;
            const double square = square_as_pow(x, ok);
            if (ok) {
                ++squares;
                ASSERT_EQ(square, std::pow(x, two)) << x;
            }
            // The exact errors from fused multiply-adds: the same claims and values.
            bool fused_ok = false;
            const double fused_square = square_as_pow<true>(x, fused_ok);
            ASSERT_EQ(fused_ok, ok) << x;
            if (ok) {
                ASSERT_EQ(fused_square, square) << x;
            }
            const double cube = cube_as_pow(x, ok);
            if (ok) {
                ++cubes;
                ASSERT_EQ(cube, std::pow(x, three)) << x;
            }
            const double fused_cube = cube_as_pow<true>(x, fused_ok);
            ASSERT_EQ(fused_ok, ok) << x;
            if (ok) {
                ASSERT_EQ(fused_cube, cube) << x;
            }
        }
        EXPECT_GT(squares, samples / 1000 * range.claimed_per_thousand);
        EXPECT_GT(cubes, samples / 1000 * range.claimed_per_thousand);
    }
    bool ok = true;
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double x : {0.0, -0.0, 1.0, 2.0, 0.5, 0x1p-300, 0x1p+300, inf, nan}) {
        square_as_pow(x, ok);
        EXPECT_FALSE(ok) << x;  // zeros, powers of two, the far ranges and the specials go to pow
    }
}

// Every operation on the values at the edges of the doubles (signed zeros, subnormals, the
// ends of the range, infinities, NaNs with any payload) and on random bit patterns: the
// pass-wide evaluation gives the plain evaluator's bits and its domain errors.
TEST_P(EvaluateColumns, EdgeValuesGiveThePlainEvaluatorsBits) {
    const BlockLoops loops = GetParam();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> xs{-0.0,          0.0,      -0.5,      0.5,     -2.5,    2.5,   0x1p52 + 0.5,
                           -0x1p52 - 1.0, 0x1p-250, 0x1p-251,  0x1p250, 0x1p251, 1e300, -1e300,
                           5e-324,        -5e-324,  0x1p-1022, inf,     -inf,    nan,   -nan};
    std::mt19937_64 random(11);
    while (xs.size() < 2000) xs.push_back(std::bit_cast<double>(random()));
    const std::vector<double> us(xs.size(), 3.0);
    constexpr double lower_limit = -6.0;
    for (const char* text :
         {"int x", "sgn x",   "abs x",  "-x",     "cuberoot x", "sqrt x", "ln x",   "log x",
          "exp x", "sin x",   "cos x",  "tan x",  "arctan x",   "x/u",    "u/x",    "x^x",
          "x^u",   "u^x",     "x^2",    "x^3",    "x^0.5",      "x sqr",  "x cube", "x*x-x",
          "x+u",   "x+abs x", "x*(-x)", "x^1e999"}) {  // an infinite exponent is not whole: a negative base
                                                       // fails
        CodeTable code;
        ASSERT_TRUE(translate(text, Notation::aos, code));
        ASSERT_TRUE(compile_function(code).has_value());
        SCOPED_TRACE(text);
        std::vector<double> values(xs.size());
        std::vector<std::uint8_t> failed(xs.size());
        RegisterStack stack;
        Memories memories;
        ASSERT_TRUE(evaluate_columns(pass_with(code, loops), code, stack, memories, lower_limit, xs, us,
                                     values, failed));
        for (std::size_t k = 0; k < xs.size(); ++k) {
            RegisterStack plain_stack;
            Memories plain_memories;
            PlotState plot{.x = xs[k], .column = us[k], .connect_flag = true, .lower_limit = lower_limit};
            const double plain = evaluate(code, plain_stack, plain_memories, plot);
            expect_same_bits(values[k], plain, "x = " + std::to_string(xs[k]));
            EXPECT_EQ(failed[k], plot.connect_flag ? 0 : 1) << xs[k];
        }
    }
}

// ---- random functions ----

struct MachineState {
    RegisterStack stack;
    Memories memories;
    CodeTable code;
};

void expect_same_machine(const MachineState& a, const MachineState& b) {
    for (int r = 1; r <= register_count; ++r)
        expect_same_bits(a.stack[r], b.stack[r], std::string("R").append(std::to_string(r)));
    for (int m = 1; m <= 3; ++m) expect_same_bits(a.memories.memory.at(m), b.memories.memory.at(m), "memory");
    for (int c = 1; c <= cell_count; ++c)
        expect_same_bits(a.code.cells.at(c), b.code.cells.at(c), "cell " + std::to_string(c));
}

class RandomText {
public:
    explicit RandomText(std::uint32_t seed) : random_(seed) {}

    std::string aos() {
        static const std::vector<std::string> pieces{"x",    "x",     "x",     "u",       "2",
                                                     "3",    "0.5",   "1e2",   "(",       "(",
                                                     ")",    ")",     "+",     "-",       "*",
                                                     "/",    "^",     "^2",    "^3",      "^0.5",
                                                     "sin ", "cos ",  "tan ",  "arctan ", "sqr ",
                                                     " sqr", "sqrt ", "cube ", " cube",   "cuberoot ",
                                                     "abs ", "sgn ",  "int ",  "ln ",     "log ",
                                                     "exp ", " ",     "v",     "y",       "t",
                                                     "0",    "1e999"};  // a zero and an infinity among the
                                                                        // literals
        return text(pieces, " ()*+-./0123456789^abcdefghijklmnopqrstuvwxyz");
    }
    std::string rpn() {
        static const std::vector<std::string> pieces{
            " x",        " x",    " x",    " u",    " 2",    " 3",   " 0.5",    " -1",  "+",     "-",
            "*",         "/",     "^",     " sin",  " cos",  " tan", " arctan", " sqr", " sqrt", " cube",
            " cuberoot", " abs",  " sgn",  " int",  " ln",   " log", " exp",    " chs", " exch", " sto1",
            " sto2",     " sto3", " rcl1", " rcl2", " rcl3", " t",   " v",      " y",   " 0",    " 1e999"};
        return text(pieces, " ()*+-./0123456789^abcdefghijklmnopqrstuvwxyz");
    }
    // A well-formed aos function, cut to 56 characters (which may leave it malformed).
    std::string aos_expression() {
        std::string t = expression(0);
        if (t.size() > 56) t.resize(56);
        return t;
    }
    // Rpn that never reads below its own pushes: operators only with two values on the stack.
    std::string rpn_program() {
        static const std::vector<std::string> pushes{" x", " x", " u", " 2",    " 0.5",
                                                     " 3", " t", " 0", " 1e999"};
        static const std::vector<std::string> unary{" sin",      " cos",    " sqr", " sqrt", " cube",
                                                    " ln",       " exp",    " abs", " chs",  " int",
                                                    " cuberoot", " arctan", " sgn"};
        static const std::vector<std::string> binary{"+", "-", "*", "/", "^"};
        std::string t;
        int depth = 0;
        bool stored = false;
        while (t.size() < 50) {
            const std::size_t choice = pick(10);
            if (depth < 1 || (choice < 3 && depth < 10)) {
                t += stored && pick(4) == 0 ? " rcl1" : pushes[pick(pushes.size())];
                ++depth;
            } else if (choice < 6 && depth >= 2) {
                t += binary[pick(binary.size())];
                --depth;
            } else if (choice < 8) {
                t += unary[pick(unary.size())];
            } else if (choice == 8) {
                t += " sto1";
                stored = true;
            } else if (depth >= 2) {
                t += " exch";
            } else if (pick(3) == 0) {
                break;
            }
        }
        if (t.size() > 56) t.resize(56);
        return t;
    }
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

private:
    std::string expression(int depth) {
        static const std::vector<std::string> atoms{"x", "x",    "u", "2", "0.5",
                                                    "3", "1e-1", "t", "0", "1e999"};
        static const std::vector<std::string> functions{"sin ",    "cos ",  "sqrt ", "ln ",  "exp ", "abs ",
                                                        "arctan ", "cube ", "sqr ",  "int ", "log ", "sgn "};
        static const std::vector<std::string> operators{"+", "-", "*", "/", "^", "^2", "^3"};
        std::string t;
        const std::size_t terms = 1 + pick(depth == 0 ? 4 : 2);
        for (std::size_t k = 0; k < terms; ++k) {
            if (k > 0) {
                const std::string& o = operators[pick(operators.size())];
                t += o;
                if (o.size() > 1) continue;  // a power with its exponent
            }
            const std::size_t shape = depth < 2 ? pick(4) : 0;
            if (shape == 1) t += functions[pick(functions.size())];
            if (shape == 2) t += "-";
            if (shape == 3) {
                t += '(';
                t += expression(depth + 1);
                t += ')';
            } else {
                t += atoms[pick(atoms.size())];
            }
        }
        return t;
    }

    // Mostly pieces of well-formed functions, one text in eight from single characters.
    std::string text(const std::vector<std::string>& pieces, std::string_view alphabet) {
        const std::size_t length = 1 + pick(56);
        const bool characters = pick(8) == 0;
        std::string t;
        while (t.size() < length) {
            t += characters ? std::string(1, alphabet[pick(alphabet.size())]) : pieces[pick(pieces.size())];
        }
        t.resize(length);
        return t;
    }
    std::mt19937 random_;
};

// One pass as the curve takes it, column by column on the plain evaluator; v and y follow the
// values, as the curve pass makes them.
std::vector<double> plain_pass(MachineState& m, const std::vector<double>& xs,
                               const std::vector<double>& columns, double lower_limit,
                               std::vector<std::uint8_t>& failed) {
    std::vector<double> values;
    PlotState plot{.lower_limit = lower_limit};
    for (std::size_t k = 0; k < xs.size(); ++k) {
        plot.x = xs[k];
        plot.column = columns[k];
        plot.connect_flag = true;
        values.push_back(evaluate(m.code, m.stack, m.memories, plot));
        failed.push_back(plot.connect_flag ? 0 : 1);
        plot.last_value = values.back();
    }
    return values;
}

// A whole pass a batch at a time with one pass function, as the curve takes it. False when the
// function is refused, which must leave the machine and the values untouched.
bool batched_pass(MachineState& m, BlockLoops loops, const std::vector<double>& xs,
                  const std::vector<double>& columns, double lower_limit, std::vector<double>& values,
                  std::vector<std::uint8_t>& failed) {
    const PassFunction pass = pass_with(m.code, loops);
    for (std::size_t first = 0; first < xs.size(); first += batch_columns) {
        const std::size_t n = std::min<std::size_t>(batch_columns, xs.size() - first);
        if (!evaluate_columns(pass, m.code, m.stack, m.memories, lower_limit, std::span(xs).subspan(first, n),
                              std::span(columns).subspan(first, n), std::span(values).subspan(first, n),
                              std::span(failed).subspan(first, n))) {
            EXPECT_EQ(first, 0u) << "refused after the first batch";
            return false;
        }
    }
    return true;
}

TEST_P(EvaluateColumns, AgreesBitForBitWithThePlainEvaluator) {
    const BlockLoops loops = GetParam();
    RandomText random(20261222u);
    constexpr int texts = 12000;
    constexpr double steps[] = {1.0, 1.0, 2.0, 3.0, 7.0, 10.0, 64.0, 320.0, 0.75, 5.5, 0.25};
    int compiled = 0;
    int state_in_slots = 0;
    for (int t = 0; t < texts; ++t) {
        const Notation notation = t % 2 == 0 ? Notation::aos : Notation::rpn;
        const bool structured = t % 4 < 2;  // half of each notation well-formed, half pieces
        const std::string text = notation == Notation::aos
                                     ? (structured ? random.aos_expression() : random.aos())
                                     : (structured ? random.rpn_program() : random.rpn());
        SCOPED_TRACE((notation == Notation::aos ? "aos '" : "rpn '") + text + "'");

        // The machine as an earlier graph might have left it.
        MachineState plain;
        if (!translate(text, notation, plain.code)) continue;
        for (int r = 1; r <= register_count; ++r) plain.stack[r] = random.uniform(-100.0, 100.0);
        for (int k = 1; k <= 3; ++k) plain.memories.memory.at(k) = random.uniform(-10.0, 10.0);
        for (int c = 1; c <= cell_count; ++c) {
            if (plain.code.cells.at(c) == 0.0) plain.code.cells.at(c) = random.uniform(-5.0, 5.0);
        }
        const MachineState before = plain;
        // A value an earlier evaluation left has always moved down: what reading the registers
        // from the slots leans on.
        if (const std::optional<CompiledFunction> f = compile_function(plain.code); f && f->leaves_in_slots) {
            ++state_in_slots;
            for (const RegisterOrigin& origin : f->registers) {
                for (int i = 0; i < origin.back; ++i) {
                    EXPECT_LT(origin.path.at(static_cast<std::size_t>(i + 1)),
                              origin.path.at(static_cast<std::size_t>(i)));
                }
            }
        }

        const double min_x = random.uniform(-10.0, 5.0);
        const double max_x = min_x + random.uniform(0.001, 20.0);
        const double lower_limit = random.uniform(-5.0, 1.0);
        const double n = steps[random.pick(std::size(steps))];
        std::vector<double> xs;
        std::vector<double> columns;
        for (double i = 0; i <= 640; i += n) {
            columns.push_back(i);
            xs.push_back(min_x + i * (max_x - min_x) / 640);
        }

        std::vector<std::uint8_t> plain_failed;
        const std::vector<double> plain_values = plain_pass(plain, xs, columns, lower_limit, plain_failed);
        MachineState fast = before;
        std::vector<double> values(xs.size(), -7.0);
        std::vector<std::uint8_t> failed(xs.size(), 9);
        if (!batched_pass(fast, loops, xs, columns, lower_limit, values, failed)) {
            expect_same_machine(fast, before);  // refused: nothing done
            EXPECT_EQ(values, std::vector<double>(xs.size(), -7.0));
            continue;
        }
        ++compiled;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            expect_same_bits(values[k], plain_values[k], "column " + std::to_string(columns[k]));
            EXPECT_EQ(failed[k], plain_failed[k]) << "column " << columns[k];
        }
        expect_same_machine(fast, plain);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(compiled, texts / 2);
    // The plain evaluator rebuilds the state only after functions that leave a value nothing else
    // reads, which random rpn often does.
    EXPECT_GT(state_in_slots, compiled * 2 / 3);
}

// Passes of one to twelve columns ending at each edge value (the NaNs of both signs among
// them), with functions that leave values of their own in registers, memories and cells: the
// machine left behind is the plain evaluator's to the bit, NaN signs and payloads included.
TEST_P(EvaluateColumns, EdgeValuesLeaveThePlainEvaluatorsMachine) {
    const BlockLoops loops = GetParam();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> edges{-0.0, 0.0,  -2.5, 0x1p-251, 1e300, -1e300, 5e-324, inf,  -inf,
                                    nan,  -nan, 0.5,  nan,      -nan,  nan,    -2.5,   -nan, 3.0};
    struct Case {
        const char* text;
        Notation notation;
    };
    const Case cases[] = {
        {"x*(-x)", Notation::aos},
        {"x+(-x)", Notation::aos},
        {"(x+1)*(x-1)", Notation::aos},
        {"sqrt x*(-x)+x", Notation::aos},
        {"ln x-(-x)^2", Notation::aos},
        {"x chs x + x chs", Notation::rpn},
        {"x sto1 chs rcl1 *", Notation::rpn},
        {"x x chs + x chs x -", Notation::rpn},
        {"x chs sto2 x + sqrt", Notation::rpn},
    };
    for (const Case& c : cases) {
        MachineState start;
        ASSERT_TRUE(translate(c.text, c.notation, start.code));
        for (int r = 1; r <= register_count; ++r) start.stack[r] = -nan + r;  // NaNs before the pass
        const PassFunction pass = pass_with(start.code, loops);
        ASSERT_TRUE(pass.compiled.has_value()) << c.text;
        for (std::size_t end = 1; end <= edges.size(); ++end) {
            SCOPED_TRACE(std::string(c.text) + ", pass ending at column " + std::to_string(end - 1));
            const std::size_t first = end > 12 ? end - 12 : 0;
            const std::vector<double> xs(edges.begin() + static_cast<std::ptrdiff_t>(first),
                                         edges.begin() + static_cast<std::ptrdiff_t>(end));
            std::vector<double> columns(xs.size());
            for (std::size_t k = 0; k < xs.size(); ++k) columns[k] = static_cast<double>(first + k);
            MachineState plain = start;
            std::vector<std::uint8_t> plain_failed;
            const std::vector<double> plain_values = plain_pass(plain, xs, columns, -1.0, plain_failed);
            MachineState fast = start;
            std::vector<double> values(xs.size());
            std::vector<std::uint8_t> failed(xs.size());
            ASSERT_TRUE(evaluate_columns(pass, fast.code, fast.stack, fast.memories, -1.0, xs, columns,
                                         values, failed));
            for (std::size_t k = 0; k < xs.size(); ++k) {
                expect_same_bits(values[k], plain_values[k], "column " + std::to_string(columns[k]));
                EXPECT_EQ(failed[k], plain_failed[k]);
            }
            expect_same_machine(fast, plain);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// The curve's road: a batch, then the columns' values one by one with the flag as evaluate
// leaves it; a function that reads v goes column by column and sees each previous value.
TEST(ColumnBatch, ValuesAndFlagsAsEvaluateGivesThem) {
    struct Case {
        std::string text;
        bool evaluated;
        std::vector<double> values;  // at x = -1, 0, 1, 4
    };
    const Case cases[] = {
        {"sqrt x", true, {-3.0, 0.0, 1.0, 2.0}},
        {"v+1", false, {1.0, 2.0, 3.0, 4.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CodeTable code;
        ASSERT_TRUE(translate(c.text, Notation::aos, code));
        RegisterStack stack;
        Memories memories;
        ColumnBatch batch;
        for (const double x : {-1.0, 0.0, 1.0, 4.0}) batch.add(x, batch.count);
        evaluate_batch(batch, prepare_pass(code), code, stack, memories, -2.0);
        EXPECT_EQ(batch.evaluated, c.evaluated);
        PlotState plot{.lower_limit = -2.0};
        for (int k = 0; k < batch.count; ++k) {
            plot.x = batch.x.at(static_cast<std::size_t>(k));
            plot.connect_flag = true;
            const double f = batch_value(batch, k, code, stack, memories, plot);
            EXPECT_EQ(f, c.values.at(static_cast<std::size_t>(k))) << "column " << k;
            EXPECT_EQ(plot.connect_flag, f != -3.0) << "column " << k;
            plot.last_value = f;
        }
    }
}

}  // namespace
}  // namespace velmarin
