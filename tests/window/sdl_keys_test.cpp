// The window's pure parts, without a display: SDL events to the program's keys, and the size of
// the first window.
#include "window/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/picture_fit.h"
#include "support/key_strings.h"
#include "window/sdl_events.h"
#include "window/sdl_screen.h"

namespace velmarin {
namespace {

using testing::backspace;
using testing::ctrl_g;
using testing::ctrl_t;
using testing::ctrl_v;
using testing::enter;
using testing::esc;

// One event and everything its translation should give. Empty keys together with a false
// toggle_fullscreen mean that the event must be ignored.
struct KeyCase {
    const char* what;
    SDL_Event event;
    // Handed over apart from the event because an SDL text input carries no modifiers of its own;
    // only rows with text set it.
    std::uint16_t chord_mods;  // the modifiers of the key press behind a text input
    std::vector<std::string> keys;
    bool toggle_fullscreen;
};

// SDL reports a typed letter both as a key press and as a text input. Only the text gives the key,
// or each letter would be typed twice; Enter, Esc, Backspace, the arrows and the Ctrl chords give
// theirs at the press. Held keys repeat, but a held toggle must not switch the window to and fro.
// Chord text is dropped, yet text with the right Alt is kept, since AltGr types characters such as
// @ on many layouts and may be reported together with Ctrl.
TEST(SdlKeys, TranslatesEventsToTheProgramsKeys) {
    // A Cyrillic layout: the G key's symbol is not a Latin letter, its place is.
    constexpr SDL_Keycode cyrillic_pe = 0x43f;
    // clang-format off
    const KeyCase cases[] = {
        {"Enter", key_down(SDLK_RETURN), 0, {enter}, false},
        {"keypad Enter", key_down(SDLK_KP_ENTER), 0, {enter}, false},
        {"held Enter repeats", key_down(SDLK_RETURN, KMOD_NONE, 1), 0, {enter}, false},
        {"Esc", key_down(SDLK_ESCAPE), 0, {esc}, false},
        {"Backspace", key_down(SDLK_BACKSPACE), 0, {backspace}, false},
        {"Ctrl+G", key_down(SDLK_g, KMOD_LCTRL), 0, {ctrl_g}, false},
        {"Ctrl+T", key_down(SDLK_t, KMOD_RCTRL), 0, {ctrl_t}, false},
        {"Ctrl+V", key_down(SDLK_v, KMOD_LCTRL), 0, {ctrl_v}, false},
        {"Ctrl+Shift+G", key_down(SDLK_g, KMOD_LCTRL | KMOD_LSHIFT), 0, {ctrl_g}, false},
        {"Ctrl+G on a Cyrillic layout", key_down(cyrillic_pe, KMOD_LCTRL, 0, SDL_SCANCODE_G), 0, {ctrl_g}, false},
        {"Ctrl+A means nothing", key_down(SDLK_a, KMOD_LCTRL), 0, {}, false},
        {"Ctrl+Alt+G means nothing", key_down(SDLK_g, KMOD_LCTRL | KMOD_LALT), 0, {}, false},
        {"Up", key_down(SDLK_UP), 0, {keys::extended(keys::scan_up)}, false},
        {"Down", key_down(SDLK_DOWN), 0, {keys::extended(keys::scan_down)}, false},
        {"Left", key_down(SDLK_LEFT), 0, {keys::extended(keys::scan_left)}, false},
        {"held Right repeats", key_down(SDLK_RIGHT, KMOD_NONE, 1), 0, {keys::extended(keys::scan_right)}, false},
        {"Ins", key_down(SDLK_INSERT), 0, {keys::extended(keys::scan_ins)}, false},
        {"Del", key_down(SDLK_DELETE), 0, {keys::extended(keys::scan_del)}, false},
        {"keypad 4 without Num Lock", key_down(SDLK_KP_4), 0, {keys::extended(keys::scan_left)}, false},
        {"keypad . without Num Lock", key_down(SDLK_KP_PERIOD), 0, {keys::extended(keys::scan_del)}, false},
        {"keypad 4 with Num Lock types by text", key_down(SDLK_KP_4, KMOD_NUM), 0, {}, false},
        {"a key press types nothing itself", key_down(SDLK_a), 0, {}, false},
        {"nor does the space bar", key_down(SDLK_SPACE), 0, {}, false},
        {"Tab", key_down(SDLK_TAB), 0, {}, false},
        {"F1", key_down(SDLK_F1), 0, {}, false},
        {"a release", key_up(SDLK_RETURN), 0, {}, false},
        {"F11 toggles", key_down(SDLK_F11), 0, {}, true},
        {"held F11 toggles once", key_down(SDLK_F11, KMOD_NONE, 1), 0, {}, false},
        {"Alt+Enter toggles, no Enter", key_down(SDLK_RETURN, KMOD_LALT), 0, {}, true},
        {"Alt+keypad Enter", key_down(SDLK_KP_ENTER, KMOD_RALT), 0, {}, true},
        {"held Alt+Enter", key_down(SDLK_RETURN, KMOD_LALT, 1), 0, {}, false},
        {"text", text_input("a"), 0, {"a"}, false},
        {"shifted text", text_input("A"), KMOD_LSHIFT, {"A"}, false},
        {"blank and tilde, the ends of the range", text_input(" ~"), 0, {" ", "~"}, false},
        {"a composed text, one key a character", text_input("x+1"), 0, {"x", "+", "1"}, false},
        {"no character outside 32 to 126", text_input("\xc3\xa9\x7f"), 0, {}, false},
        {"Ctrl chord text dropped", text_input("g"), KMOD_LCTRL, {}, false},
        {"Alt chord text dropped", text_input("q"), KMOD_LALT, {}, false},
        {"AltGr text kept", text_input("@"), KMOD_RALT, {"@"}, false},
        {"AltGr as Ctrl+AltGr kept", text_input("@"), KMOD_LCTRL | KMOD_RALT, {"@"}, false},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        const EventKeys got = translate_event(c.event, c.chord_mods);
        // The whole list is compared, so number and order count: the text x+1 must give three
        // keys.
        EXPECT_EQ(got.keys, c.keys) << c.what;
        // Checked apart from the keys because Alt+Enter must toggle and still give no Enter.
        EXPECT_EQ(got.toggle_fullscreen, c.toggle_fullscreen) << c.what;
    }
}

// F10 is the window's Skip to the end, once a press; no other key is, and F10 types nothing.
TEST(SdlKeys, F10SkipsToTheEndOfTheLesson) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool skip;
    };
    // Shift makes no difference to F10, while a repeat or a release must not skip.
    const Case cases[] = {
        {"F10", key_down(SDLK_F10), true},
        {"F10 with Shift", key_down(SDLK_F10, KMOD_LSHIFT), true},
        {"held F10 skips once", key_down(SDLK_F10, KMOD_NONE, 1), false},
        {"F9", key_down(SDLK_F9), false},
        {"F11", key_down(SDLK_F11), false},
        {"Esc", key_down(SDLK_ESCAPE), false},
        {"F10 released", key_up(SDLK_F10), false},
    };
    for (const Case& c : cases) {
        const EventKeys got = translate_event(c.event, 0);
        EXPECT_EQ(got.skip_lesson, c.skip) << c.what;
        // Only the F10 rows must give no keys, as Esc in the same table does give one. The events
        // here are all key presses or releases, so event.key is the union member to read.
        if (c.event.key.keysym.sym == SDLK_F10) {
            EXPECT_TRUE(got.keys.empty()) << c.what;
        }
    }
}

// Heights are whole multiples of 350, and widths are 4/3 of the height rounded up: 1750 * 4 / 3 =
// 2333.3 gives 2334, not 5 * 467 = 2335. Room must be left over: 1050 rows hold 350 three times
// exactly, yet twice is expected, and 934 is too tight in a width of 1000, which gets 467. With no
// usable size the window is still 350 high, never zero.
TEST(SdlPicture, FirstWindowIsTheLargestWholeMultipleThatFitsComfortably) {
    struct Case {
        int usable_w, usable_h;
        int w, h;
    };
    const Case cases[] = {
        {1920, 1050, 934, 700},  // 1050 rows would leave no room around the window
        {1280, 1024, 934, 700}, {3840, 2100, 2334, 1750}, {1000, 2000, 467, 350},  // the width decides
        {800, 600, 467, 350},   {0, 0, 467, 350},                                  // no desktop known: once
    };
    for (const Case& c : cases) {
        const WindowSize got = first_window_size(c.usable_w, c.usable_h);
        EXPECT_EQ(got.w, c.w) << c.usable_w << "x" << c.usable_h;
        EXPECT_EQ(got.h, c.h) << c.usable_w << "x" << c.usable_h;
        // Whatever the desktop multiplies the window by, the picture fills its height.
        for (const int dpi_scale : {1, 2, 3}) {
            // This is where a width rounded down would show: 934 x 700 times 3 is 2802 x 2100, and
            // a 4:3 picture 2100 high needs 2800 columns. A width of 933 would give 2799, too few
            // for the full height.
            const PictureRect fit = fit_picture(got.w * dpi_scale, got.h * dpi_scale, screen_height_px);
            EXPECT_EQ(fit.h, got.h * dpi_scale) << c.usable_w << "x" << c.usable_h << " times " << dpi_scale;
        }
    }
}

}  // namespace
}  // namespace velmarin
