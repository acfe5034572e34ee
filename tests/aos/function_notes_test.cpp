// The notes on a function text: words that read as numbers, a number against a name, and the
// program's order of operations where it gives other values than the usual order.
#include "aos/function_notes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "aos/formula.h"
#include "aos/program_reading.h"
#include "aos/usual_reading.h"
#include "core/evaluator.h"

namespace velmarin {
namespace {

std::vector<std::string> notes_of(std::string_view text, Notation notation = Notation::aos,
                                  double min_x = 0.0, double max_x = 1.0) {
    Settings s;
    s.function_text = std::string(text);
    s.notation = notation;
    s.min_x = min_x;
    s.max_x = max_x;
    return function_notes(s);
}

struct Case {
    std::string_view text;
    std::vector<std::string> notes;
};

TEST(FunctionNotes, AosTexts) {
    const std::vector<Case> cases = {
        // Read as meant.
        {"x", {}},
        {"sin x", {}},
        {"x^3-2*x", {}},
        {"1/x", {}},
        {"exp x", {}},
        {"-x^2+2.5e-1*x", {}},
        {"sqr x+x cube", {}},
        {"x*(-1)+2^(-x)", {}},
        {"(x+1)/(x-1)", {}},
        {"x/2", {}},
        {"ln x", {}},  // undefined at x = 0 in both readings
        // Words that are no names.
        {"pi*x", {"'pi' is not a name: it reads as 0"}},
        {"sinx", {"'sinx' is not a name: it reads as 0"}},
        {"X", {"'X' is not a name: it reads as 0"}},
        {"2x", {"'2x' reads as 2: write 2*x"}},
        {"3.5sin(x)",
         {"'3.5sin' reads as 3.5: write 3.5*sin",
          "'3.5sin(x)' does not read as one formula: it takes a value left over from before"}},
        {"2pi", {"'2pi' is not a name: it reads as 2"}},
        {"0.5.5*x", {"'0.5.5' is not a name: it reads as .5"}},
        {"2e3x", {"'2e3x' reads as 2000: write 2e3*x"}},
        {"pi+pi", {"'pi' is not a name: it reads as 0"}},
        // The program's order of operations.
        {"x/2*x", {"'x/2*x' reads as x/(2*x)"}},
        {"sin(x)^2", {"'sin(x)^2' reads as sin(x^2)"}},
        {"2^x^2", {"'2^x^2' reads as (2^x)^2"}},
        {"x-1+x", {}},
        {"1-x-x", {}},
        {"sin(x) sqr", {"'sin(x) sqr' reads as sin(x sqr)"}},
        {"2(x+1)", {"'2(x+1)' reads as x+1"}},
        {"1/2*x", {"'1/2*x' reads as 1/(2*x)"}},
        {"cos(2*x)^3", {"'cos(2*x)^3' reads as cos((2*x)^3)"}},
        {"sin x cos x", {"'sin x cos x' reads as cos(x)"}},
        // Codes that take an operand the text does not give: a sign after an operator, a
        // name in an operand's place, two operands with nothing between them.
        {"2^-x", {"'2^-x' does not read as one formula: it takes a value left over from before"}},
        {"x^sin x", {"'x^sin x' does not read as one formula: it takes a value left over from before"}},
        {"x sqr+sqr x",
         {"'x sqr+sqr x' does not read as one formula: it takes a value left over from before"}},
        {"2 x", {"'2 x' does not read as one formula: it takes a value left over from before"}},
        {"pi*x/2*x", {"'pi' is not a name: it reads as 0", "'pi*x/2*x' reads as 0*x/(2*x)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(notes_of(c.text), c.notes) << c.text;
}

// Only where the readings differ at a column of the window: at x = 0 alone 2^x^2 is 1 both ways.
TEST(FunctionNotes, ComparesInTheWindow) {
    EXPECT_EQ(notes_of("2^x^2", Notation::aos, 0.0, 0.0), std::vector<std::string>{});
    EXPECT_EQ(notes_of("2^x^2", Notation::aos, 0.0, 1.0),
              std::vector<std::string>{"'2^x^2' reads as (2^x)^2"});
    EXPECT_EQ(notes_of("", Notation::aos), std::vector<std::string>{});
}

// The value of the program's codes at x, by the evaluator, as the graph computes it.
std::optional<double> evaluated(CodeTable code, double x) {
    RegisterStack stack;
    Memories memories;
    PlotState plot;
    plot.x = x;
    plot.connect_flag = true;
    const double value = evaluate(code, stack, memories, plot);
    if (!plot.connect_flag || std::isnan(value)) return std::nullopt;
    return value;
}

// The formula rebuilt from the codes computes what the codes do, and written out it reads back,
// by the usual order, to the same values.
TEST(FunctionNotes, WrittenReadingReadsBack) {
    constexpr std::array texts = {"x/2*x",        "sin(x)^2",    "2^x^2+1",     "cos(2*x)^3",  "-(x+1)^2*x",
                                  "1-(x-2)-x",    "x^2 sqr/x",   "sin(x) cube", "-x^2^2",      "x/(x/(x/2))",
                                  "abs(-x)*(-1)", "sqrt(x)^2^x", "x*(-x)^3",    "ln(x+1)/2*x", "(x-1)^(x+1)"};
    for (const std::string_view text : texts) {
        const ProgramReading program = program_reading(text);
        ASSERT_EQ(program.kind, ProgramReading::Kind::formula) << text;
        const std::string written = formula_text(program.formula);
        const std::optional<Formula> again = usual_reading(written);
        ASSERT_TRUE(again) << text << " -> " << written;
        for (const double x : {-0.5, 0.25, 1.5, 3.0}) {
            const FormulaInputs in{x, 0.0, 0.0, 0.0};
            const std::optional<double> codes = evaluated(program.code, x);
            EXPECT_EQ(formula_value(program.formula, in), codes) << text << " at " << x;
            EXPECT_EQ(formula_value(*again, in), codes) << text << " -> " << written << " at " << x;
        }
    }
}

// Random texts of the form's length, of names, numbers, operators and brackets: whenever the
// program's reading is a formula, it computes what the codes do, and its text reads back to it.
TEST(FunctionNotes, RandomTextsReadBackToTheCodes) {
    constexpr std::array parts = {"x", "2", "0.5", "sin", "sqr", "cube", "ln",  "pi", "(",   ")",
                                  "+", "-", "*",   "/",   "^",   " ",    "abs", "u",  "3e-1"};
    std::mt19937 random(20270105);
    int formulas = 0;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(1, 14)(random);
        for (int i = 0; i < count; ++i) {
            const std::string_view part =
                parts[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(random)];
            if (text.size() + part.size() > function_text_width) break;
            text += part;
        }
        (void)notes_of(text);
        const ProgramReading program = program_reading(text);
        if (program.kind != ProgramReading::Kind::formula) continue;
        ++formulas;
        const std::string written = formula_text(program.formula);
        const std::optional<Formula> again = usual_reading(written);
        ASSERT_TRUE(again) << text << " -> " << written;
        for (const double x : {-0.5, 0.25, 3.0}) {
            const std::optional<double> codes = evaluated(program.code, x);
            ASSERT_EQ(formula_value(program.formula, {x, 0.0, 0.0, 0.0}), codes) << text << " at " << x;
            ASSERT_EQ(formula_value(*again, {x, 0.0, 0.0, 0.0}), codes) << text << " -> " << written;
        }
    }
    EXPECT_GT(formulas, 500);  // the test reaches the formulas, not only the faults
}

TEST(FunctionNotes, RpnTexts) {
    const std::vector<Case> cases = {
        {"x sin", {}},
        {"x 3 ^ 2 x * -", {}},
        {"x pi *", {"'pi' is not a name: it reads as 0"}},
        {"2x", {"'2x' reads as 2: write 2 x *"}},
        {"x 2 / x *", {}},  // no order to misread
        {"x 1e-3 +", {}},
        {"x (2) *", {"'(2)' is not a name: it reads as 0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(notes_of(c.text, Notation::rpn), c.notes) << c.text;
}

}  // namespace
}  // namespace velmarin
