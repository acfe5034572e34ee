// Rpn text to code: words, operation characters, the exponent sign and the number cells.
#include "core/rpn_translator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/disassemble.h"
#include "core/opcode.h"

namespace velmarin {
namespace {

struct Case {
    std::string_view text;  // with the blank the caller appends
    std::string_view code;
    std::vector<double> cells;
};

TEST(RpnTranslator, TextToCodeAndCells) {
    const Case cases[] = {
        {"x 2 + ", "x next_literal add", {2.0}},
        {"x 2^ ", "x next_literal pow", {2.0}},
        {"x 2 ^ ", "x next_literal pow", {2.0}},
        {"   x    sin   ", "x sin", {}},
        {"2.5e-2 x * ", "next_literal x mul", {0.025}},
        {"2e+1 ", "next_literal", {20.0}},
        {"x x cube+ ", "x x cube add", {}},
        {"x x cube- ", "x x cube sub", {}},
        {"x -2 * ", "x sub next_literal mul", {2.0}},
        {"2 chs ", "next_literal chs", {2.0}},
        {"x2 * ", "next_literal mul", {0.0}},
        {"x sto1 sin rcl1 * ", "x sto1 sin rcl1 mul", {}},
        {"", "", {}},
        {"      ", "", {}},
        {"x+-*/^ ", "x add sub mul div pow", {}},
        {"1 2.5 .5 3. ", "next_literal next_literal next_literal next_literal", {1.0, 2.5, 0.5, 3.0}},
        // Not a name: the leading number, or 0. Parentheses are part of words; names are lower case.
        {"pi 2x (x ) SIN ",
         "next_literal next_literal next_literal next_literal next_literal",
         {0.0, 2.0, 0.0, 0.0, 0.0}},
        // After a word ending in e (not be) a sign joins the word.
        {"e-1 sine+x ", "next_literal next_literal", {0.0, 0.0}},
        {"sin cos tan arctan sqr sqrt cube cuberoot abs sgn int ln log exp ",
         "sin cos tan arctan sqr sqrt cube cuberoot abs sgn int ln log exp",
         {}},
        {"x y t u v chs exch sto1 sto2 sto3 rcl1 rcl2 rcl3 ",
         "x y t u v chs exch sto1 sto2 sto3 rcl1 rcl2 rcl3",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + std::string(c.text) + "\"");
        CodeTable code;
        code.codes.fill(code_of(Opcode::sin));  // nothing of an earlier table survives
        translate_rpn(c.text, code);
        EXPECT_EQ(disassemble(code), c.code);
        for (std::size_t k = 0; k < c.cells.size(); ++k)
            EXPECT_DOUBLE_EQ(code.cells[k + 1], c.cells[k]) << "cell " << k + 1;
        const std::size_t written =
            c.code.empty() ? 0 : static_cast<std::size_t>(std::count(c.code.begin(), c.code.end(), ' ')) + 1;
        for (std::size_t p = written + 1; p <= code_positions; ++p)
            EXPECT_EQ(code.codes[p], 0) << "position " << p;
    }
}

TEST(RpnTranslator, CellsItDoesNotFillKeepTheirValues) {
    CodeTable code;
    translate_rpn("1 2 3 + + ", code);
    translate_rpn("7 x * ", code);
    EXPECT_EQ(disassemble(code), "next_literal x mul");
    EXPECT_EQ(code.cells[1], 7.0);
    EXPECT_EQ(code.cells[2], 2.0);
    EXPECT_EQ(code.cells[3], 3.0);
}

TEST(RpnTranslator, LongTextsStopAtTheTable) {
    // 150 numbers: only 50 have cells, and only those are written.
    std::string numbers;
    for (int k = 1; k <= 150; ++k) numbers += std::to_string(k) + " ";
    CodeTable code;
    code.cells.fill(-1.0);
    translate_rpn(numbers, code);
    for (int p = 1; p <= 50; ++p)
        EXPECT_EQ(code.codes[static_cast<std::size_t>(p)], code_of(Opcode::next_literal));
    EXPECT_EQ(code.codes[51], 0);
    EXPECT_EQ(code.cells[50], 50.0);
    EXPECT_EQ(code.cells[0], -1.0);

    // 200 operations: the first 100 fill the table, the rest are dropped.
    std::string operations = "x ";
    for (int k = 0; k < 100; ++k) operations += "sin+";
    translate_rpn(operations, code);
    EXPECT_EQ(code.codes[1], code_of(Opcode::x));
    EXPECT_EQ(code.codes[99], code_of(Opcode::add));
    EXPECT_EQ(code.codes[100], code_of(Opcode::sin));
}

}  // namespace
}  // namespace velmarin
