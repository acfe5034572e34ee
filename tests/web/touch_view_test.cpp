// What a phone or tablet's page is told after the program's last wait: whether a tap is a key, and
// the row being edited, with the whole program run on a virtual screen.
#include "web/touch_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"

namespace velmarin {
namespace {

TouchView touch_after(std::string_view script) {
    const KeyScript parsed = parse_key_script(script);
    EXPECT_EQ(parsed.error, "") << script;
    VirtualScreen screen(parsed.keys);
    Program program(screen);
    run_program(program);
    return touch_view(view_of(screen.model(), &program));
}

TEST(TouchView, AnyKeyWaitsAndTheRowBeingEdited) {
    struct Case {
        const char* keys;
        bool any_key;
        bool editing;
        const char* label;
        const char* text;  // the start of the entry's text as shown
        int cursor;
        bool insert;
    };
    const Case cases[] = {
        {"", true, false, "", "", 0, true},     // the title screen
        {"a", true, false, "", "", 0, true},    // the help page
        {"aa", false, false, "", "", 0, true},  // the form, idle
        {"aasin x{left}{left}", false, true, "f(x) =", "sin x", 3, true},
        {"aasin x{ins}{left}", false, true, "f(x) =", "sin x", 4, false},
        {"aa{down}{down}{down}{down}{down}12{left}", false, true, "min x =", "12", 1, true},
        {"aa{down}{down}{down}{down}{down}{down}{down}{down}{down}3", false, true, "n =", "3", 1, true},
        // A graph waits for any key too, but only the integral's report is a tap's key.
        {"aasin x{esc}", false, false, "", "", 0, true},
        {"aasin x{down}{down}3.14159{down}{down}{enter}{down}{down}6.28{down}-2.5{down}2.5{esc}i", true,
         false, "", "", 0, true},
    };
    for (const Case& c : cases) {
        const TouchView touch = touch_after(c.keys);
        EXPECT_EQ(touch.any_key, c.any_key) << c.keys;
        EXPECT_EQ(touch.editing, c.editing) << c.keys;
        EXPECT_EQ(touch.label, c.label) << c.keys;
        EXPECT_EQ(touch.text.substr(0, std::string(c.text).size()), c.text) << c.keys;
        if (!c.editing) {
            EXPECT_EQ(touch.text, "") << c.keys;
        }
        EXPECT_EQ(touch.cursor, c.cursor) << c.keys;
        EXPECT_EQ(touch.insert, c.insert) << c.keys;
    }
}

}  // namespace
}  // namespace velmarin
