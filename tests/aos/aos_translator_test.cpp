// The aos translator: the codes of small texts, the tidying rules, the errors and the limits,
// a few values that show the binding of the operators, and random texts that must stay in bounds.
#include "aos/aos_translator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "aos/translate_function.h"
#include "core/disassemble.h"
#include "core/evaluator.h"
#include "core/opcode.h"
#include "platform/virtual_screen.h"

namespace velmarin {
namespace {

using Codes = std::array<std::int16_t, code_positions + 1>;

// Positions 1 up to the last non-zero one, codes after an end included.
std::string all_codes(const Codes& codes) {
    int last = code_positions;
    while (last > 0 && codes.at(last) == 0) --last;
    std::string text;
    for (int p = 1; p <= last; ++p) {
        if (p > 1) text += ' ';
        text += code_name(codes.at(p));
    }
    return text;
}

// A virtual screen that also lists the text calls, to show exactly what an error prints.
class TextCallScreen : public VirtualScreen {
public:
    void print_text(std::string_view text) override {
        calls.push_back("print_text:" + std::string(text));
        VirtualScreen::print_text(text);
    }
    void new_line() override {
        calls.push_back("new_line");
        VirtualScreen::new_line();
    }
    std::vector<std::string> calls;
};

struct Translated {
    bool ok = false;
    CodeTable code;
    TextCallScreen screen;
};

// The function as the settings hold it; the blank is added as translate_function's caller does.
std::unique_ptr<Translated> translate(std::string_view function) {
    auto t = std::make_unique<Translated>();
    t->code.codes.fill(code_of(Opcode::x));  // what an earlier function left
    t->code.cells.fill(7.0);
    t->ok = translate_function(std::string(function) + " ", Notation::aos, t->code, t->screen);
    return t;
}

std::string repeated(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// n + 1 operands joined by n copies of op.
std::string chain(std::string_view operand, std::string_view op, int n) {
    return std::string(operand) + repeated(std::string(op) + std::string(operand), n);
}

TEST(AosTranslator, CodesOfTexts) {
    struct Case {
        std::string text;
        std::string codes;
    };
    const Case cases[] = {
        {"x", "x"},
        {"5", "push_cell:1"},
        {"2*x", "push_cell:1 x mul"},
        {"x^2", "x push_cell:1 pow"},
        {"-x^2", "x push_cell:1 pow chs"},
        {"3-x", "push_cell:1 x sub"},
        {"x-(x+1)", "x push_cell:1 add x exch sub"},
        {"1-x*2", "x push_cell:2 mul push_cell:1 exch sub"},
        {"x/2*x", "push_cell:1 x mul x exch div"},
        {"(x+1)*(x-1)", "x push_cell:1 add store_cell:3 x push_cell:2 sub push_cell:3 mul"},
        {"abs(x)*sgn x", "x abs store_cell:1 x sgn push_cell:1 mul"},
        {"x^(1/2)", "push_cell:1 push_cell:2 div store_cell:3 x push_cell:3 pow"},
        {"2^3^2", "push_cell:1 push_cell:2 pow push_cell:3 pow"},
        {"sin(cos x)", "x cos sin"},
        {"sqrt(x)^2", "x push_cell:1 pow sqrt"},
        {"(sqrt x)^2", "x sqrt push_cell:1 pow"},
        {"x sqr + 1", "x sqr push_cell:1 add"},
        {"x^2 sqr", "x push_cell:1 pow sqr"},
        {"sqr x", "x sqr"},
        {"exp(-x)", "x chs exp"},
        {"-(x)", "x chs"},
        {"-sin x", "x sin chs"},
        // Malformed texts translate without complaint, into what the passes make of them.
        {"sin cos x", "cos sin"},
        {"2*sqr x", "mul sqr"},
        {"exp -x", "sub exp"},
        {"x^-1", "x sub pow"},
        {"2*-x", "push_cell:1 sub mul"},
        {"x+", "x end add store_cell:1"},
        {"(x+1", "x push_cell:1 add"},
        {"(x)", ""},
        {"((x))", ""},
        {"(x", ""},
        {"+x", ""},
        {"x y", ""},
        // A single token is copied unchecked.
        {"sin", "sin"},
        {")", "close_paren"},
        {"(", "open_paren"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        const auto t = translate(c.text);
        EXPECT_TRUE(t->ok);
        EXPECT_EQ(all_codes(t->code.codes), c.codes);
        EXPECT_TRUE(t->screen.calls.empty());
    }
}

TEST(AosTranslator, LiteralsFillTheFirstCellsInTextOrder) {
    const auto t = translate("(1.5+2)*3-0.25");
    ASSERT_TRUE(t->ok);
    EXPECT_EQ(t->code.cells.at(1), 1.5);
    EXPECT_EQ(t->code.cells.at(2), 2.0);
    EXPECT_EQ(t->code.cells.at(3), 3.0);
    EXPECT_EQ(t->code.cells.at(4), 0.25);
    EXPECT_EQ(t->code.cells.at(5), 0.0);  // the first intermediate result, written when the code runs
}

TEST(AosTranslator, ParenthesesThatDoNotPairEndTheProgram) {
    for (const std::string text : {"x)", "()", "x+( )", "2*(x", "(x))", "sin(x+(1)"}) {
        SCOPED_TRACE("text '" + text + "'");
        const auto t = translate(text);
        EXPECT_FALSE(t->ok);
        const std::vector<std::string> calls{"print_text:error in function", "print_text:" + text + " ",
                                             "new_line"};
        EXPECT_EQ(t->screen.calls, calls);
        const std::string shown = "error in function" + text + " ";
        EXPECT_EQ(t->screen.model().text_row(1), shown + std::string(80 - shown.size(), ' '));
    }
}

// 100 emitted codes, 100 tokens and 50 cells fit; one more of any is refused with the same
// error, before anything is written past a table. The codes are counted as emitted, before
// tidying shortens them.
// The text with blanks after its first character, up to the editor's 56 characters.
std::string widened(const std::string& text) {
    return text.substr(0, 1) + std::string(56 - text.size(), ' ') + text.substr(1);
}

TEST(AosTranslator, TextsBeyondTheTablesAreRefused) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {chain("x", "+", 25), true},  // 25 reductions of 4 codes: positions 1 to 100
        // The worst texts the editor allows, widened with blanks to its 56 characters:
        {widened(chain("x", "+", 26)), false},  // 26 two-operand operators: 104 codes
        {widened(chain("x", "^", 26)), false},
        {widened(chain("1", "*", 27)), false},  // 28 literals and 27 results: 55 cells
        {"sin " + chain("1", "+", 24), true},   // 25 literals and 25 results: cells 1 to 50
        {chain("1", "+", 25), false},           // 26 literals and 25 results: 51 cells
        {repeated("x ", 100), true},            // 100 tokens and no operation
        {repeated("x ", 101), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        const auto t = translate(c.text);
        EXPECT_EQ(t->ok, c.ok);
        EXPECT_EQ(t->screen.calls.empty(), c.ok);
        if (c.text.size() == 56) {
            ASSERT_EQ(t->screen.calls.size(), 3u);
            EXPECT_EQ(t->screen.calls.at(1), "print_text:" + c.text + " ");
        }
    }
    // Exactly 100 emitted codes leave no end anywhere: each removed store-and-push pair shifts
    // the codes down while positions 99 and 100 keep theirs, and the final store stays because
    // positions 1 to 99 hold no 0. The leftover adds then fold in what lies below in the stack.
    const auto sum = translate(chain("x", "+", 25));
    EXPECT_EQ(all_codes(sum->code.codes),
              "x x add" + repeated(" x add", 24) + " store_cell:25" + repeated(" add store_cell:25", 24));
    RegisterStack stack;
    Memories memories;
    PlotState plot{.x = 1.0};
    EXPECT_EQ(evaluate(sum->code, stack, memories, plot), 26.0);         // registers all 0
    EXPECT_EQ(evaluate(sum->code, stack, memories, plot), 26.0 + 26.0);  // R2 held the last value
}

TEST(TidyCode, ShiftsAsWritten) {
    constexpr std::int16_t x = 22, y = 23, t = 24, add = 16, sub = 17, div = 18, pow = 20;
    constexpr std::int16_t s1 = 201, s2 = 202, p1 = 101, p2 = 102;
    struct Case {
        const char* what;
        std::vector<std::int16_t> head;  // from position 1
        std::vector<std::int16_t> tail;  // ending at position 100
        std::string expected;
    };
    const std::string xs97 = repeated("x ", 96) + "x";
    const Case cases[] = {
        {"pair removed, the scan goes on past it", {s1, p1, s2, p2}, {}, "store_cell:2 push_cell:2"},
        {"pair at the end: 99 and 100 keep their codes", {}, {s1, p1, y, t}, repeated("x ", 96) + "y t y t"},
        {"add: operand and add", {s1, x, p1, add, y}, {}, "x add y"},
        {"div: operand, exch, div", {s1, x, p1, div, y}, {}, "x exch div y"},
        {"pow: unchanged", {y, s1, x, p1, pow}, {}, "y store_cell:1 x push_cell:1 pow"},
        {"sub at the end: 100 keeps its code", {}, {s1, x, p1, sub}, xs97 + " exch sub sub"},
        {"final store dropped", {x, y, add, s1}, {}, "x y add"},
        {"final store dropped before a later end", {x, s1, 0, add, s2}, {}, "x end end add store_cell:2"},
        {"a lone store", {s1}, {}, ""},
        {"no end in 1 to 99: the store at 99 stays", {}, {s1, 0}, repeated("x ", 98) + "store_cell:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Codes codes{};
        if (!c.tail.empty()) {
            for (int p = 1; p <= code_positions; ++p) codes.at(p) = x;
            for (std::size_t i = 0; i < c.tail.size(); ++i) {
                codes.at(code_positions + 1 - c.tail.size() + i) = c.tail[i];
            }
        }
        for (std::size_t i = 0; i < c.head.size(); ++i) codes.at(1 + i) = c.head[i];
        tidy_code(codes);
        EXPECT_EQ(all_codes(codes), c.expected);
    }
}

// The values show how tightly the operators bind.
TEST(AosTranslator, EvaluatedPrecedence) {
    struct Case {
        std::string text;
        double x;
        double value;
    };
    const Case cases[] = {
        {"2^3^2", 0.0, 64.0},      {"x/2*x", 3.0, 0.5},
        {"2*3/4*5", 0.0, 0.3},     {"-x^2", 3.0, -9.0},
        {"x-1-1", 5.0, 3.0},       {"1-x*2", 5.0, -9.0},
        {"x-(x+1)", 5.0, -1.0},    {"x+", 4.0, 4.0},
        {"(x+1)*(x-1)", 3.0, 8.0}, {chain("x", "+", 25), 1.0, 26.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        const auto t = translate(c.text);
        ASSERT_TRUE(t->ok);
        RegisterStack stack;
        Memories memories;
        PlotState plot;
        plot.x = c.x;
        EXPECT_DOUBLE_EQ(evaluate(t->code, stack, memories, plot), c.value);
    }
}

// Random texts of the editor's characters: each translates or is refused with the error, and no
// index leaves a table (the tables are read with at(), and the suite runs under AddressSanitizer).
TEST(AosTranslator, RandomTextsStayInBounds) {
    // Pieces weighted toward operators, parentheses and short names, so that deep groups,
    // long chains and the limits are reached; single characters cover the rest.
    const std::vector<std::string> pieces{"+",  "-",   "*",   "/",    "^",   "+",        "-", "*",   "^",
                                          "(",  "(",   ")",   ")",    "x",   "x",        "1", "2.5", "e",
                                          "e-", "sin", "sqr", "cube", "exp", "cuberoot", " ", " ",   "y"};
    const std::string alphabet = " ()*+-./0123456789^abcdefghijklmnopqrstuvwxyz";
    std::mt19937 random(20240611u);  // the raw engine: the same texts on every library
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };

    std::vector<std::string> texts{chain("x", "+", 26), chain("1", "+", 27), chain("x", "^", 26),
                                   repeated("(", 56),   repeated(")", 56),   repeated("+", 56),
                                   repeated("(x", 28),  repeated("x)", 28),  repeated("-(", 28)};
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        const std::size_t length = 1 + pick(56);
        while (text.size() < length) {
            text +=
                i % 4 == 0 ? std::string(1, alphabet[pick(alphabet.size())]) : pieces[pick(pieces.size())];
        }
        text.resize(length);
        texts.push_back(text);
    }

    int refused = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE("text '" + text + "'");
        const auto t = translate(text);
        if (!t->ok) {
            ++refused;
            ASSERT_EQ(t->screen.calls.size(), 3u);
            EXPECT_EQ(t->screen.calls.at(1), "print_text:" + text + " ");
            continue;
        }
        EXPECT_TRUE(t->screen.calls.empty());
        for (int p = 1; p <= code_positions; ++p) {
            const int c = t->code.codes.at(p);
            EXPECT_TRUE((c >= 0 && c <= code_of(Opcode::exch)) || is_push_cell(c) || is_store_cell(c))
                << "code " << c << " at " << p;
        }
        RegisterStack stack;
        Memories memories;
        PlotState plot;
        plot.x = 0.5;
        evaluate(t->code, stack, memories, plot);
    }
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, static_cast<int>(texts.size()));
}

}  // namespace
}  // namespace velmarin
