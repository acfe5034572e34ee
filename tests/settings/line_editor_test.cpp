// The line editor: the cursor and its wrap, insert and overwrite, the deleting keys, and the
// values stored when it ends.
#include "settings/line_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "settings_test_support.h"

namespace velmarin {
namespace {

using testing::downs_to;
using testing::FormRun;
using testing::padded;
using testing::text_at;

constexpr int width_of(FormEntryId entry) {
    switch (form_entry(entry).kind) {
        case EntryKind::text:
            return function_text_width;
        case EntryKind::step:
            return step_field_width;
        default:
            return number_field_width;
    }
}

// The editor still runs when the script is used up: the field shows the text and the cursor cell.
TEST(LineEditor, EditsTheFieldInPlace) {
    const std::string a = downs_to(FormEntryId::limit_a);
    const std::string n = downs_to(FormEntryId::pixel_step);
    struct Case {
        std::string script;
        FormEntryId entry;
        std::string shown;  // padded with blanks to the field's width
        int cursor;
    };
    const Case cases[] = {
        // The arrow that starts the editor does not move the cursor; Left at 1 goes to the end.
        {"{right}", FormEntryId::function, "x", 1},
        {"{left}", FormEntryId::function, "x", 1},
        {"{left}{left}", FormEntryId::function, "x", 56},
        {"{right}{right}", FormEntryId::function, "x", 2},
        {a + "{right}{left}", FormEntryId::limit_a, " 0", 10},
        {n + "{left}{left}", FormEntryId::pixel_step, " 1", 5},
        {"{left}{left}{right}", FormEntryId::function, "x", 1},  // Right at the end goes to 1
        // Typing replaces the whole value; a blank clears it.
        {"ab", FormEntryId::function, "ab", 3},
        {" ", FormEntryId::function, "", 2},
        {"()*+-./0189^az ,A=", FormEntryId::function, "()*+-./0189^az", 16},  // every kind accepted
        {a + "1234567890", FormEntryId::limit_a, "1234567890", 1},            // full: the cursor wraps
        // Insert pushes the end out; at the last position it replaces.
        {a + "1234567890{left}{left}x", FormEntryId::limit_a, "12345678x9", 10},
        {"{left}{left}z", FormEntryId::function, "x" + std::string(54, ' ') + "z", 1},
        {a + "{right}9", FormEntryId::limit_a, "9 0", 2},
        {"{^v}" + a + "{right}9", FormEntryId::limit_a, "90", 2},  // overwrite
        {"{right}{^v}q", FormEntryId::function, "q", 2},
        // ^G and Del delete at the cursor; ^T blanks to the end.
        {a + "1234567890{left}{^g}", FormEntryId::limit_a, "123456789", 10},
        {a + "1234567890{right}{right}{del}", FormEntryId::limit_a, "124567890", 3},
        {"{right}{^t}", FormEntryId::function, "", 1},
        {a + "1234567890{right}{right}{^t}", FormEntryId::limit_a, "12", 3},
        // Backspace does nothing at 1; at 3 it deletes the second character.
        {"{right}{bs}", FormEntryId::function, "x", 1},
        {a + "1234567890{right}{right}{bs}", FormEntryId::limit_a, "134567890", 2},
        // Keys of no meaning to the editor.
        {"{right}{enter}A,", FormEntryId::function, "x", 1},
    };
    for (const Case& c : cases) {
        const FormRun run(c.script, Settings{});
        const FormEntry& entry = form_entry(c.entry);
        const int width = width_of(c.entry);
        EXPECT_EQ(text_at(run.model(), entry.row, entry.column, width), padded(c.shown, width)) << c.script;
        for (int pos = 1; pos <= width; ++pos) {
            const TextCell& cell = run.model().cell(entry.row, entry.column + pos - 1);
            const TextColors want = pos == c.cursor ? cursor_colors : highlight_colors;
            ASSERT_EQ(cell.fg, want.fg) << c.script << ", position " << pos;
            ASSERT_EQ(cell.bg, want.bg) << c.script << ", position " << pos;
        }
        Settings unchanged;
        unchanged.typing_mode = run.settings.typing_mode;
        EXPECT_EQ(run.settings, unchanged) << c.script << ": nothing is stored while editing";
    }
}

TEST(LineEditor, StoresTheTextShownWhenItEnds) {
    Settings third;
    third.min_x = 1.0 / 3.0;
    third.limit_a = 0.25f;
    struct Case {
        std::string script;
        Settings start;
        std::function<void(Settings&)> change;
    };
    const std::string a = downs_to(FormEntryId::limit_a);
    const std::string min_x = downs_to(FormEntryId::min_x);
    const std::string max_x = downs_to(FormEntryId::max_x);
    const std::string n = downs_to(FormEntryId::pixel_step);
    const Case cases[] = {
        {"sin x{esc}", {}, [](Settings& s) { s.function_text = "sin x"; }},
        {"  x  {esc}", {}, [](Settings& s) { s.function_text = "  x"; }},  // leading blanks stay
        {"{right}{^t}{esc}", {}, [](Settings& s) { s.function_text = ""; }},
        {max_x + "1e3{esc}", {}, [](Settings& s) { s.max_x = 1000; }},
        {max_x + "2.5xyz{esc}", {}, [](Settings& s) { s.max_x = 2.5; }},
        {max_x + "abc{esc}", {}, [](Settings& s) { s.max_x = 0; }},
        {max_x + " {esc}", {}, [](Settings& s) { s.max_x = 0; }},
        {max_x + "1e999{esc}", {}, [](Settings& s) { s.max_x = std::numeric_limits<double>::infinity(); }},
        {a + ".1{esc}", {}, [](Settings& s) { s.limit_a = 0.1f; }},
        {a + "1e39{esc}", {}, [](Settings& s) { s.limit_a = std::numeric_limits<float>::infinity(); }},
        {n + "0.5{up}", {}, [](Settings& s) { s.pixel_step = 0.5; }},
        // Nothing typed: the value is read back from the text that was shown.
        {min_x + "{right}{esc}", third, [](Settings& s) { s.min_x = 0.33333333; }},
        {min_x + "{esc}", third, [](Settings&) {}},  // passing over an entry stores nothing
        {a + "{left}{down}", third, [](Settings&) {}},
        {"{^v}" + a + "{right}-{esc}",
         {},
         [](Settings& s) {
             s.typing_mode = TypingMode::overwrite;
             s.limit_a = 0;  // "-0" reads as 0, never as a negative zero
         }},
    };
    for (const Case& c : cases) {
        const FormRun run(c.script, c.start);
        Settings expected = c.start;
        c.change(expected);
        EXPECT_EQ(run.settings, expected) << c.script;
        EXPECT_FALSE(std::signbit(run.settings.limit_a)) << c.script;
    }
}

// The n entry widens from 5 to 10 with the first character typed in its editor, so that steps of
// six or more characters are kept whole.
TEST(LineEditor, TheStepEntryWidensToTenWhileTyping) {
    const std::string n = downs_to(FormEntryId::pixel_step);
    const FormEntry& entry = form_entry(FormEntryId::pixel_step);
    struct Case {
        std::string script;
        std::string shown;  // columns 30 to 39
        int cursor;         // 0: no cursor cell, past the end of the text
        double stored;      // after Down ends the edit
    };
    const Case cases[] = {
        {n + "0.0625", "0.0625    ", 7, 0.0625},
        {n + "0.03125", "0.03125   ", 8, 0.03125},
        {n + "1234567890", "1234567890", 1, 1234567890},  // full: the cursor wraps after 10
        {n + "12345678901", "1123456789", 2, 1123456789},
        {n + "12{left}{left}{left}", "12        ", 0, 12},  // wraps to 10, not to 5
        // The key typed on the form keeps the width of 5; arrows alone never widen.
        {n + "{right}{left}", " 1        ", 5, 1},
        // Overwrite never grows the text: past its end a character is added at the end.
        {"{^v}" + n + "{right}2{left}{left}", "21        ", 0, 21},
        {"{^v}" + n + "{right}2{left}{left}7", "21   7    ", 1, 21},
        {n + "25{left}{left}{left}{^g}{del}", "25        ", 0, 25},  // nothing to delete past the end
    };
    for (const Case& c : cases) {
        const FormRun run(c.script, Settings{});
        EXPECT_EQ(text_at(run.model(), entry.row, entry.column, wide_step_field_width), c.shown) << c.script;
        for (int pos = 1; pos <= wide_step_field_width; ++pos) {
            const TextCell& cell = run.model().cell(entry.row, entry.column + pos - 1);
            ASSERT_EQ(cell.bg == cursor_colors.bg, pos == c.cursor) << c.script << ", position " << pos;
        }
        EXPECT_EQ(FormRun(c.script + "{down}", Settings{}).settings.pixel_step, c.stored) << c.script;
    }
}

TEST(LineEditor, EndingShowsTheEntryNormalAndMovesOn) {
    // The ending key also does its work on the form: here Down, to b.
    const FormRun run(downs_to(FormEntryId::limit_a) + "7{down}", Settings{});
    EXPECT_EQ(text_at(run.model(), 6, 17, 10), padded("7", 10));
    for (int col = 17; col < 27; ++col) EXPECT_EQ(run.model().cell(6, col).bg, normal_colors.bg);
    EXPECT_EQ(testing::highlighted_entry(run.model()), FormEntryId::limit_b);
    EXPECT_EQ(run.settings.limit_a, 7.0f);
}

}  // namespace
}  // namespace velmarin
