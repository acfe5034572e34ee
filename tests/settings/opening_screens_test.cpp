// The title screen and the help page: every text on its row, in its colours, and the keys that
// end them.
#include "settings/opening_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/virtual_screen.h"

namespace velmarin {
namespace {

struct RowText {
    int row;
    std::string_view text;
};

// Runs the opening screens with the keys given; the run stops at the wait the keys do not reach.
void run_opening(VirtualScreen& screen) {
    ScreenRecord shown;
    try {
        show_opening_screens(screen, shown);
    } catch (const ScreenGone&) {
    }
}

// Every row of the text layer: the listed ones hold their text padded to 80 columns, the others
// are blank.
void expect_rows(const DisplayModel& model, const std::vector<RowText>& rows) {
    for (int row = 1; row <= 25; ++row) {
        std::string expected(80, ' ');
        for (const RowText& r : rows)
            if (r.row == row) expected.replace(0, r.text.size(), r.text);
        EXPECT_EQ(model.text_row(row), expected) << "row " << row;
    }
}

// Every cell in fg on bg, except the cells of one row listed in `other_fg_row` printed in `other_fg`.
void expect_colours(const DisplayModel& model, int fg, int bg, int other_fg_row = 0, int other_fg = 0) {
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const TextCell& cell = model.cell(row, col);
            EXPECT_EQ(cell.bg, bg) << row << "," << col;
            if (cell.ch == ' ') continue;  // blanks show no foreground
            EXPECT_EQ(cell.fg, row == other_fg_row ? other_fg : fg) << row << "," << col;
        }
    }
}

TEST(OpeningScreens, TitleScreen) {
    VirtualScreen screen;
    run_opening(screen);
    const DisplayModel& model = screen.model();
    EXPECT_EQ(model.mode(), 0);
    const std::string credit_indent(50, ' ');
    expect_rows(model, {
                           {2, "   Welcome to"},
                           {5, "                       VELMARIN"},
                           {8, credit_indent + "A program for teaching"},
                           {9, credit_indent + "calculus with graphs:"},
                           {10, credit_indent + "functions, derivatives"},
                           {11, credit_indent + "and integrals"},
                           {12, "   ver. 1.01"},
                           {19, "Hit any key to continue... "},
                       });
    expect_colours(model, 11, 1, 5, 14);
    // The prompt's trailing blank is written, and the cursor waits after it.
    EXPECT_EQ(model.cell(19, 27).bg, 1);
    EXPECT_EQ(model.cursor_row(), 19);
    EXPECT_EQ(model.cursor_col(), 28);
}

TEST(OpeningScreens, HelpPageAfterAnyKey) {
    for (const std::string& key : {std::string("a"), std::string("\r"), keys::extended(keys::scan_down)}) {
        VirtualScreen screen({key});
        run_opening(screen);
        const DisplayModel& model = screen.model();
        expect_rows(model,
                    {
                        {2, "Enter the function in AOS notation using lower case letters only."},
                        {3, "Standard operations include +, -, *, /, and ^.   Standard functions"},
                        {4, "include abs, sgn, sqrt, cuberoot, sin, cos, tan, arctan, ln, log,"},
                        {5, "exp, int, all of which precede the variable.  Also we have the"},
                        {6, "functions sqr and cube, which follow the variable.  Delimiters are spaces"},
                        {7, "or '(' or ')' or a standard operation.  Enter function all on one line."},
                        {10, "Enter the function in reverse Polish notation using lower case letters"},
                        {11, "only.  The stack is ten levels high.  Standard operations include +, -,"},
                        {12, "*, /, and ^.  Then 'a b -' produces a - b.  Standard functions include"},
                        {13, "sgn, sqrt, cuberoot, sqr, cube, sin, cos, tan, arctan, ln, log, exp, int,"},
                        {14, "abs, chs (to change sign), exch (to exchange registers 1 and 2), and the"},
                        {15, "memory functions sto1, sto2, sto3, rcl1, rcl2, rcl3.  The delimiter is a"},
                        {16, "space or a standard operation.  Enter function all on one line."},
                        {19, "The graph aspect ratio x to y is 1.6 to 1."},
                        {22, "Hit any key to continue..."},
                    });
        expect_colours(model, 11, 1);
        // The prompt is followed by a new line.
        EXPECT_EQ(model.cursor_row(), 23);
        EXPECT_EQ(model.cursor_col(), 1);
    }
}

TEST(OpeningScreens, TwoKeysEndThemAndNoMoreAreRead) {
    VirtualScreen screen({"x", "y", "z"});
    ScreenRecord shown;
    show_opening_screens(screen, shown);
    EXPECT_EQ(shown.screen, ShownScreen::help);
    EXPECT_EQ(shown.version, "   ver. 1.01");
    EXPECT_EQ(screen.keys_left(), 1u);
}

}  // namespace
}  // namespace velmarin
