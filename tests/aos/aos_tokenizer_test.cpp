// The aos tokenizer: token rows and literal cells of small texts, and its limits.
#include "aos/aos_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmarin {
namespace {

// The tokens from position 1 up to the first empty position.
std::vector<int> tokens_of(const AosTokens& t) {
    std::vector<int> out;
    for (int p = 1; p <= token_positions && t.row.tokens.at(p) != 0; ++p) out.push_back(t.row.tokens.at(p));
    return out;
}

TEST(AosTokenizer, TokensAndCells) {
    struct Case {
        std::string text;  // as translate_function passes it, with the trailing blank
        std::vector<int> tokens;
        std::vector<double> cells;  // cells 1 to L
    };
    const Case cases[] = {
        {"sin x ", {1, 22}, {}},
        {"sin(x) ", {1, 15, 22, 21}, {}},
        {"sin cos tan arctan sqr sqrt cube cuberoot abs sgn int ln log exp x y t u v ",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 23, 24, 25, 26},
         {}},
        {"2.5e-3*x ", {101, 19, 22}, {0.0025}},
        {"1e+2 ", {101}, {100.0}},
        // After cube, the one name ending in e, a sign is an operator; after be too.
        {"x cube-1 ", {22, 7, 17, 101}, {1.0}},
        {"x cube+1 ", {22, 7, 16, 101}, {1.0}},
        {"be-1 ", {101, 17, 102}, {0.0, 1.0}},
        // Words that are not names are numbers, worth what they start with.
        {"2x ", {101}, {2.0}},
        {"sin2 ", {101}, {0.0}},
        {"Sin x ", {101, 22}, {0.0}},
        {"e ", {101}, {0.0}},
        {"e+x ", {101}, {0.0}},
        {"2E+3 ", {101, 16, 102}, {2.0, 3.0}},
        {"y = x ", {23, 101, 22}, {0.0}},
        {"(1+2)*3 ", {15, 101, 16, 102, 21, 19, 103}, {1.0, 2.0, 3.0}},
        // Blanks make no tokens; only a delimiter ends a word, so a word the text ends in is lost.
        {"   x  +  1   ", {22, 16, 101}, {1.0}},
        {"", {}, {}},
        {"    ", {}, {}},
        {"x", {}, {}},
        {"x+2", {22, 16}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        CodeTable code;
        code.cells.fill(7.0);  // what an earlier function left
        const AosTokens t = tokenize_aos(c.text, code);
        EXPECT_FALSE(t.overflow);
        EXPECT_EQ(tokens_of(t), c.tokens);
        EXPECT_EQ(t.next_cell, static_cast<int>(c.cells.size()) + 1);
        for (int k = 1; k <= cell_count; ++k) {
            const double expected = k <= static_cast<int>(c.cells.size()) ? c.cells.at(k - 1) : 0.0;
            EXPECT_EQ(code.cells.at(k), expected) << "cell " << k;
        }
        EXPECT_EQ(t.row.tokens.at(0), 0);
    }
}

std::string repeated(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Longer than the editor allows, but the tables must still hold: 100 tokens and 50 numbers fit.
TEST(AosTokenizer, RefusesWhatTheRowOrTheCellsCannotHold) {
    struct Case {
        std::string text;
        bool overflow;
        std::size_t tokens;  // when it fits
    };
    const Case cases[] = {
        {repeated("+", 100) + " ", false, 100},
        {repeated("+", 101) + " ", true, 0},
        {repeated("1 ", 50), false, 50},
        {repeated("1 ", 51), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CodeTable code;
        const AosTokens t = tokenize_aos(c.text, code);
        EXPECT_EQ(t.overflow, c.overflow);
        if (!c.overflow) {
            EXPECT_EQ(tokens_of(t).size(), c.tokens);
        }
    }
}

}  // namespace
}  // namespace velmarin
