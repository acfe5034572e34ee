// The title screen and the notation help page that open every run of the program (and every
// return to the opening menu), each ended by any key.
#include "settings/opening_screens.h"

#include <array>
#include <string_view>

#include "platform/pc_colors.h"

namespace velmarin {
namespace {

using pc_color::blue;
using pc_color::light_cyan;
using pc_color::yellow;

// One line of an opening screen: printed from column 1 of its row and ended by a new line.
struct ScreenLine {
    int row;
    std::string_view text;
};

void print_lines(ScreenServices& screen, const auto& lines) {
    for (const ScreenLine& line : lines) {
        screen.move_cursor(line.row, 1);
        screen.print_text(line.text);
        screen.new_line();
    }
}

constexpr ScreenLine welcome{2, "   Welcome to"};
constexpr ScreenLine title{5, "                       VELMARIN"};  // 23 blanks, then the title

// 50 blanks before each credit, so that the four lines stand at the right of the screen.
constexpr std::array<ScreenLine, 5> credits_and_version{{
    {8, "                                                  A program for teaching"},
    {9, "                                                  calculus with graphs:"},
    {10, "                                                  functions, derivatives"},
    {11, "                                                  and integrals"},
    {12, "   ver. 1.01"},
}};

constexpr ScreenLine title_prompt{19, "Hit any key to continue... "};

constexpr std::array<ScreenLine, 14> notation_help{{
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
}};

constexpr std::array<ScreenLine, 1> help_prompt{{{22, "Hit any key to continue..."}}};

}  // namespace

void show_opening_screens(ScreenServices& screen, ScreenRecord& record) {
    reset_text_display(screen);
    screen.set_text_color(light_cyan, blue);
    screen.clear_screen();
    print_lines(screen, std::array{welcome});
    screen.set_text_color(yellow);
    print_lines(screen, std::array{title});
    screen.set_text_color(light_cyan);
    print_lines(screen, credits_and_version);
    // The prompt keeps the cursor just after it, on its own row.
    screen.move_cursor(title_prompt.row, 1);
    screen.print_text(title_prompt.text);
    record.screen = ShownScreen::title;
    record.version = credits_and_version.back().text;
    wait_for_key(screen);

    screen.clear_screen();  // still light cyan on blue
    screen.set_text_color(light_cyan);
    print_lines(screen, notation_help);
    print_lines(screen, help_prompt);
    record.screen = ShownScreen::help;
    wait_for_key(screen);
}

}  // namespace velmarin
