// The settings form: its first picture, the highlight's road, toggles, the typing-mode indicator,
// ignored keys and the 10-character number texts.
#include "settings/settings_form.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "platform/trace_screen.h"
#include "settings_test_support.h"

namespace velmarin {
namespace {

using testing::downs;
using testing::downs_to;
using testing::FormRun;
using testing::highlighted_entry;
using testing::text_at;

// A row of blanks comes back empty: find_last_not_of then gives npos, and npos + 1 wraps to 0, so
// the erase starts at the first character. The text is taken by value, so the caller's row keeps
// its blanks.
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Every cell's character and colours alike.
void expect_same_screen(const DisplayModel& actual, const DisplayModel& expected, std::string_view what) {
    // Characters are compared a whole row at a time and a mismatch lets the loop go on, while the
    // first colour difference ends the function. A wrong background over a large area thus gives
    // one failure instead of one for each cell, but the rows below it are then not compared.
    for (int row = 1; row <= text_rows; ++row) {
        EXPECT_EQ(actual.text_row(row), expected.text_row(row)) << what << ", row " << row;
        for (int col = 1; col <= text_columns; ++col) {
            const TextCell& a = actual.cell(row, col);
            const TextCell& e = expected.cell(row, col);
            if (a.fg != e.fg || a.bg != e.bg) {
                ADD_FAILURE() << what << ": colours differ at row " << row << ", column " << col;
                return;
            }
        }
    }
}

TEST(SettingsForm, FirstDrawnWithTheDefaults) {
    // The form as the student first sees it, from the program's start.
    const auto run = testing::run_program_with("");
    // Screen rows count from 1 and this array from 0, hence expected[row - 1] below. The texts
    // stand without trailing blanks because the rows are trimmed before the comparison. An array
    // initialised with too few rows would still compile and be filled up with empty strings, which
    // match blank rows.
    const std::array<std::string, text_rows> expected{
        "               Coordinate system is 2-dimensional rectangular",
        "",
        "Curve",
        " function: y = f(x) = x",
        "Integration                                                     aos logic",
        "    limits: a =  0               b =  1                         insert mode",
        "                                                                derivative",
        "Limits: min x =  0           max x =  1",
        "        min y =  0           max y =  1",
        "There are 640 pixels across                           Use up and down cursor",
        " the screen in EGA mode.                              keys to move between en-",
        "Plot every nth pixel for n =  1                       tries.  Typing then pro-",
        "                                                      duces new entry.  Use",
        "When you are in the DERIVATIVE mode...                left and right keys to",
        "After plotting function or derivative,                edit characters.  Then",
        "hit q to return to this menu; hit t to                typing overwrites or",
        "see tangent lines for 1st derivative; hit             inserts (^V toggles).",
        "any other key to plot derivative(s).                  ^G deletes character.",
        "                                                      ^T deletes to end of line.",
        "                                                      <RETURN> toggles choices.",
        "                                                      <ESC> when done.",
        "",
        "Return to opening menu?  no                 quit?  no",
        "",
        "",
    };
    const DisplayModel& model = run->model();
    EXPECT_EQ(model.mode(), 0);
    for (int row = 1; row <= text_rows; ++row) {
        EXPECT_EQ(trimmed(model.text_row(row)), expected[row - 1]) << "row " << row;
    }
    // Light cyan on red everywhere but the function entry, yellow on blue over all 56 cells of it.
    for (int row = 1; row <= text_rows; ++row) {
        for (int col = 1; col <= text_columns; ++col) {
            // The function field covers columns 23 to 78, which is 78 - 23 + 1 = 56 cells, though
            // its text is the single character x.
            const bool in_function = row == 4 && col >= 23 && col <= 78;
            const TextCell& cell = model.cell(row, col);
            const TextColors want = in_function ? highlight_colors : normal_colors;
            ASSERT_EQ(cell.bg, want.bg) << "row " << row << ", column " << col;
            // A blank on the normal background shows no foreground, so its value is left open
            // there. Inside the highlighted field the foreground of the blanks is checked too,
            // since the highlight must be printed over the full width.
            if (cell.ch != ' ' || in_function) {
                ASSERT_EQ(cell.fg, want.fg) << "row " << row << ", column " << col;
            }
        }
    }
}

TEST(SettingsForm, HighlightVisitsTheEntriesInOrderBothWays) {
    constexpr int count = static_cast<int>(form_entries.size());
    // Going up to count + 1 presses takes the highlight once round the ring and one entry further,
    // so both the wrap and the step after it are covered. A new form is run for each number of
    // presses, always starting on the function entry.
    for (int presses = 0; presses <= count + 1; ++presses) {
        const FormRun down(downs(presses), Settings{});
        EXPECT_EQ(highlighted_entry(down.model()), form_entries[presses % count].id) << presses << " x Down";

        std::string ups;
        for (int i = 0; i < presses; ++i) ups += "{up}";
        const FormRun up(ups, Settings{});
        // Up walks the list backwards from index 0. One press gives (count - 1) % count, the last
        // entry. After count presses the inner remainder is 0 and the sum is count itself, which
        // the outer remainder brings back to 0 instead of an index past the end.
        EXPECT_EQ(highlighted_entry(up.model()), form_entries[(count - presses % count) % count].id)
            << presses << " x Up";
    }
}

TEST(SettingsForm, KeyEndingTheEditorMovesTheHighlight) {
    struct Case {
        std::string script;
        FormEntryId expected;
    };
    // The last key in each script does two things in one press: it ends the edit and moves the
    // highlight from the entry that was edited. In the last case three Ups from the function wrap
    // to quit, then the opening-menu toggle, then n; 7 opens the editor there and Down goes back
    // to the toggle.
    const Case cases[] = {
        {"{right}{down}", FormEntryId::limit_a},
        {"sin x{down}", FormEntryId::limit_a},
        {"{down}5{up}", FormEntryId::function},
        {"{up}{up}{up}7{down}", FormEntryId::return_to_opening_menu},  // from n
    };
    for (const Case& c : cases) {
        const FormRun run(c.script, Settings{});
        EXPECT_EQ(highlighted_entry(run.model()), c.expected) << c.script;
        // The whole screen is searched, not just the entry that was left, so a cursor cell drawn
        // in a wrong place is found as well. This relies on cursor_colors having a background that
        // neither the normal nor the highlight colours share.
        for (int row = 1; row <= text_rows; ++row) {
            for (int col = 1; col <= text_columns; ++col) {
                ASSERT_NE(run.model().cell(row, col).bg, cursor_colors.bg)
                    << c.script << ": a cursor cell is left";
            }
        }
    }
}

TEST(SettingsForm, EnterFlipsTheTogglesAndStoresThem) {
    struct Case {
        std::string script;
        FormEntryId entry;
        // Texts are given with their trailing blanks because the size of this string sets how many
        // cells are compared. The blanks matter: "no " has to cover the last letter of "yes", and
        // "integral  " all ten letters of "derivative".
        std::string shown;
        std::function<void(Settings&)> change;
    };
    const Case cases[] = {
        {"{up}{enter}", FormEntryId::quit, "yes", [](Settings& s) { s.quit_requested = true; }},
        {"{up}{enter}{enter}", FormEntryId::quit, "no ", [](Settings&) {}},
        {"{up}{up}{enter}", FormEntryId::return_to_opening_menu, "yes",
         [](Settings& s) { s.return_to_opening_menu = true; }},
        {downs_to(FormEntryId::notation) + "{enter}", FormEntryId::notation, "rpn",
         [](Settings& s) { s.notation = Notation::rpn; }},
        {downs_to(FormEntryId::notation) + "{enter}{enter}", FormEntryId::notation, "aos", [](Settings&) {}},
        {downs_to(FormEntryId::calculus_mode) + "{enter}", FormEntryId::calculus_mode, "integral  ",
         [](Settings& s) { s.calculus_mode = CalculusMode::integral; }},
        {downs_to(FormEntryId::calculus_mode) + "{enter}{enter}", FormEntryId::calculus_mode, "derivative",
         [](Settings&) {}},
    };
    // None of the scripts presses Esc or leaves the entry, so the settings must change with the
    // Enter itself, unlike a typed value, which is stored when its edit ends. Comparing the whole
    // Settings also catches a toggle that changes some other field.
    for (const Case& c : cases) {
        const FormRun run(c.script, Settings{});
        const FormEntry& entry = form_entry(c.entry);
        Settings expected;
        c.change(expected);
        EXPECT_EQ(run.settings, expected) << c.script;
        EXPECT_EQ(text_at(run.model(), entry.row, entry.column, static_cast<int>(c.shown.size())), c.shown)
            << c.script;
        for (int i = 0; i < static_cast<int>(c.shown.size()); ++i) {
            const TextCell& cell = run.model().cell(entry.row, entry.column + i);
            EXPECT_EQ(cell.fg, highlight_colors.fg) << c.script;
            EXPECT_EQ(cell.bg, highlight_colors.bg) << c.script;
        }
        // A toggle is drawn again without the number entries' clearing: its neighbours stay.
        std::string row = FormRun("", Settings{}).model().text_row(entry.row);
        // Columns count from 1 and string positions from 0. For the notation entry at column 65
        // the replacement starts at index 64, so "rpn" takes the place of "aos" and the remaining
        // 77 characters must equal those of a newly drawn form.
        row.replace(static_cast<std::size_t>(entry.column - 1), c.shown.size(), c.shown);
        EXPECT_EQ(run.model().text_row(entry.row), row) << c.script;
    }
}

TEST(SettingsForm, TypingModeIndicatorFollowsCtrlVAndIns) {
    struct Case {
        std::string script;
        TypingMode mode;
        std::string shown;  // row 6 from column 65
    };
    // Ctrl-V and Ins flip the same mode, so one after the other gives insert mode again. The three
    // blanks after "insert mode" wipe the end of the longer "overwrite mode".
    const Case cases[] = {
        {"{^v}", TypingMode::overwrite, "overwrite mode"},
        {"{ins}", TypingMode::overwrite, "overwrite mode"},
        {"{^v}{ins}", TypingMode::insert, "insert mode   "},
        {"{up}{^v}", TypingMode::overwrite, "overwrite mode"},     // on a toggle as well
        {"{right}{^v}", TypingMode::overwrite, "overwrite mode"},  // in the editor
        {"{right}{^v}{ins}", TypingMode::insert, "insert mode   "},
    };
    for (const Case& c : cases) {
        const FormRun run(c.script, Settings{});
        EXPECT_EQ(run.settings.typing_mode, c.mode) << c.script;
        // Sixteen columns from 65 reach the right edge of the screen at column 80, so leftovers
        // after the 14-character text would also fail here.
        EXPECT_EQ(text_at(run.model(), typing_mode_row, typing_mode_column, 16), testing::padded(c.shown, 16))
            << c.script;
        EXPECT_EQ(run.model().cell(typing_mode_row, typing_mode_column).bg, normal_colors.bg) << c.script;
    }
    // Drawn afresh in overwrite mode, the indicator reads "overwrite mode   ".
    Settings overwrite;
    overwrite.typing_mode = TypingMode::overwrite;
    EXPECT_EQ(text_at(FormRun("", overwrite).model(), 6, 65, 16), "overwrite mode  ");
}

TEST(SettingsForm, KeysWithoutMeaningForTheEntryChangeNothing) {
    struct Case {
        std::string script;
        std::string same_as;  // the same road without the ignored keys
    };
    const Case cases[] = {
        {"A,=X", ""},                 // upper case, comma, equals
        {"{enter}", ""},              // on the function
        {"{down}{enter}", "{down}"},  // on a number
        {downs_to(FormEntryId::pixel_step) + "{enter}", downs_to(FormEntryId::pixel_step)},
        {"{up}x1 {left}{right}{bs}{^g}{^t}{del}", "{up}"},  // on a toggle
    };
    // Each script is measured against a second run instead of a fixed picture, because the
    // highlight stands on a different entry from case to case. A key that wrongly opened the
    // editor would leave a cursor cell, which the colour comparison finds even if the text is the
    // same.
    for (const Case& c : cases) {
        const FormRun run(c.script, Settings{});
        const FormRun reference(c.same_as, Settings{});
        EXPECT_EQ(run.settings, reference.settings) << c.script;
        expect_same_screen(run.model(), reference.model(), c.script);
    }
}

// Right opens the editor on a, and the single Esc that follows must both end the edit and leave
// the form. In the last line the script is used up while the form still waits for a key, so
// left_form stays false.
TEST(SettingsForm, EscLeavesTheForm) {
    EXPECT_TRUE(FormRun("{esc}", Settings{}).left_form);
    EXPECT_TRUE(FormRun("{down}{right}{esc}", Settings{}).left_form);  // from the editor, same press
    EXPECT_FALSE(FormRun("{down}{up}", Settings{}).left_form);
}

TEST(SettingsForm, LaterTextsOverwriteEarlierOnes) {
    // Long texts of min x and min y run under "max x = " and "max y = ", drawn after them.
    Settings s;
    // The value starts at column 17 and "max x = " at column 30, so 13 characters survive: the
    // sign place, the point and eleven digits. The last digit of min y is 6, not 7, which shows
    // that the number is overprinted and not rounded to fit.
    s.min_x = 1.0 / 3.0;
    s.min_y = -2.0 / 3.0;
    const FormRun run("", s);
    EXPECT_EQ(trimmed(run.model().text_row(8)), "Limits: min x =  .33333333333max x =  1");
    EXPECT_EQ(trimmed(run.model().text_row(9)), "        min y = -.66666666666max y =  1");
}

// The screen calls of one move of the highlight, read from the trace after the last key.
TEST(SettingsForm, MoveShowsTheOldEntryNormalAndClearsOnlyNumberEntries) {
    struct Case {
        std::string script;
        std::string calls;
    };
    const std::string normal = "set_text_color 11 4\n";
    const std::string highlight = "set_text_color 14 1\n";
    // A move has a fixed order: the old entry in normal colours, ten blanks if the new entry is a
    // number, the new entry highlighted, and normal colours set again for whatever is printed
    // next. The cursor is placed a second time after the blanks because printing them moved it on.
    const Case cases[] = {
        {"{down}",  // function to a: ten blanks first
         "move_cursor 4 23\n" + normal + "print_text \"x" + std::string(55, ' ') + "\"\n" +
             "move_cursor 6 17\n" + normal + "print_text \"          \"\n" + "move_cursor 6 17\n" +
             highlight + "print_text \" 0        \"\n" + normal},
        {"{down}{down}{down}",  // b to notation: a toggle is not cleared
         "move_cursor 6 38\n" + normal + "print_text \" 1        \"\n" + "move_cursor 5 65\n" + highlight +
             "print_text \"aos\"\n" + normal},
        {"{up}{up}{up}",  // opening menu to n: nor is the step
         "move_cursor 23 26\n" + normal + "print_text \"no \"\n" + "move_cursor 12 30\n" + highlight +
             "print_text \" 1   \"\n" + normal},
    };
    for (const Case& c : cases) {
        VirtualScreen screen;
        testing::push_script(screen, c.script);
        std::ostringstream out;
        TraceScreen trace(screen, out);
        Settings s;
        ScreenRecord shown;
        // The form runs until a key is wanted and the script has none left; the exception is
        // therefore the expected end. The trace stays in out and can be read afterwards.
        EXPECT_THROW(draw_settings_form(trace, s, FormEntryId::function, shown), ScreenGone);
        const std::string all = out.str();
        const std::size_t last_key = all.rfind("read_key");
        ASSERT_NE(last_key, std::string::npos) << c.script;
        // The search for the newline skips the rest of the read_key line itself, leaving the calls
        // made in answer to the last key. Calls from the first drawing and from earlier moves are
        // cut off, so the cases need to list one move alone.
        EXPECT_EQ(all.substr(all.find('\n', last_key) + 1), c.calls) << c.script;
    }
}

TEST(NumberFieldText, IsTenCharactersKeepingAnyExponentWhole) {
    struct Case {
        double x;
        std::string expected;
    };
    // The exponent is placed first and the mantissa gets what remains of the ten characters.
    // "E-20" leaves six, " 1.234", and "E+300" leaves five, " 1.23". Digits are dropped without
    // rounding, or 1.2345... would end in 5. Three different whole numbers below share the text "
    // 123456789", so the value can't be recovered from its field text.
    const Case cases[] = {
        {0, " 0        "},
        {1.0 / 3.0, " .33333333"},
        {-1.0 / 3.0, "-.33333333"},
        {2.5e-20, " 2.5E-20  "},
        {1.234567890123e-20, " 1.234E-20"},  // 19 characters: the mantissa gives way
        {-1.234567890123e-20, "-1.234E-20"},
        {1.23456789e300, " 1.23E+300"},  // a three-digit exponent stays whole too
        {12345678901, " 123456789"},     // no exponent: cut
        {1234567890, " 123456789"},
        {123456789, " 123456789"},
        {std::numeric_limits<double>::infinity(), " inf      "},
    };
    for (const Case& c : cases) EXPECT_EQ(number_field_text(c.x), c.expected) << c.x;
}

TEST(SettingsForm, CurrentNumberEntryShowsItsFieldText) {
    // First drawn as its full text and a blank; once current, as its 10-character field text.
    Settings s;
    s.max_x = 12345678901;
    // Widened to double, 0.1f is about 0.1000000015, so its text carries the zeros and digits
    // after them. A double of 0.1 would read " .1" and show nothing of the cut.
    s.limit_b = 0.1f;
    const FormRun first("", s);
    EXPECT_EQ(text_at(first.model(), 8, 38, 13), " 12345678901 ");
    EXPECT_EQ(text_at(first.model(), 6, 38, 10), " .10000000");  // the float's own digits, cut
    // Down keys alone bring the highlight here, so the shorter text is a matter of display:
    // passing over an entry stores nothing, and max_x keeps its eleven digits.
    const FormRun current(downs_to(FormEntryId::max_x), s);
    EXPECT_EQ(text_at(current.model(), 8, 38, 10), " 123456789");
    for (int col = 38; col < 48; ++col) EXPECT_EQ(current.model().cell(8, col).bg, highlight_colors.bg);
}

}  // namespace
}  // namespace velmarin
