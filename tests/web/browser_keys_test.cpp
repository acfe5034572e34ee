// The page's key translation: browser key events to the program's keys, and which of them the
// page keeps from the browser.
#include "web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "platform/named_keys.h"
#include "support/key_strings.h"

namespace velmarin {
namespace {

using testing::backspace;
using testing::ctrl_g;
using testing::ctrl_t;
using testing::ctrl_v;
using testing::enter;
using testing::esc;

// Checks the browser-side key functions by tables: a loop turns each row of plain data into an
// event or a text, makes one call and compares the result, printing the row's description on a
// mismatch. The modifiers are separate bits, so a row can join them with | (ctrl | alt is 3) and a
// loop can take them apart again with & into the event's flags. One test walks the program's own
// table of named keys instead, so a key added there is checked without a new row here. No test
// leaves state for another.
enum Mods { none = 0, ctrl = 1, alt = 2, meta = 4 };

TEST(BrowserKeys, TranslatesKeyEventsToTheProgramsKeys) {
    struct Case {
        const char* what;
        // The key value is what the press means on the user's layout, the code where the key sits
        // on the keyboard. Rows set them at odds to show that either can name a chord: a Cyrillic
        // letter at KeyG still gives Ctrl+G, and v at KeyK still gives Ctrl+V.
        const char* key;
        const char* code;
        // Shift has no bit of its own, since the case of the key value carries it: Ctrl+Shift+G is
        // "G" with ctrl.
        int mods;
        std::string expected;  // "" for a key the page leaves to the browser
    };
    // clang-format off
    const Case cases[] = {
        {"a letter", "a", "KeyA", none, "a"},
        {"a capital", "A", "KeyA", none, "A"},
        {"the space bar", " ", "Space", none, " "},
        {"blank and tilde, the ends of the range", "~", "Backquote", none, "~"},
        {"a digit on the keypad with Num Lock", "4", "Numpad4", none, "4"},
        {"a caret", "^", "Digit6", none, "^"},
        {"a brace", "{", "BracketLeft", none, "{"},
        {"no character outside 32 to 126", "\xc3\xa9", "Digit2", none, ""},
        {"a dead key", "Dead", "BracketLeft", none, ""},
        {"Enter", "Enter", "Enter", none, enter},
        {"keypad Enter", "Enter", "NumpadEnter", none, enter},
        {"Ctrl+Enter is Enter", "Enter", "Enter", ctrl, enter},
        {"Esc", "Escape", "Escape", none, esc},
        {"Esc, an older browser's name", "Esc", "Escape", none, esc},
        {"Backspace", "Backspace", "Backspace", none, backspace},
        {"Up", "ArrowUp", "ArrowUp", none, keys::extended(keys::scan_up)},
        {"Down", "ArrowDown", "ArrowDown", none, keys::extended(keys::scan_down)},
        {"Left", "ArrowLeft", "ArrowLeft", none, keys::extended(keys::scan_left)},
        {"Right", "ArrowRight", "ArrowRight", none, keys::extended(keys::scan_right)},
        {"Right, an older browser's name", "Right", "ArrowRight", none, keys::extended(keys::scan_right)},
        {"keypad 4 without Num Lock", "ArrowLeft", "Numpad4", none, keys::extended(keys::scan_left)},
        {"Ins", "Insert", "Insert", none, keys::extended(keys::scan_ins)},
        {"Del", "Delete", "Delete", none, keys::extended(keys::scan_del)},
        {"keypad . without Num Lock", "Delete", "NumpadDecimal", none, keys::extended(keys::scan_del)},
        {"Alt+Left is the browser's Back", "ArrowLeft", "ArrowLeft", alt, ""},
        {"Meta+Left too", "ArrowLeft", "ArrowLeft", meta, ""},
        {"Ctrl+G", "g", "KeyG", ctrl, ctrl_g},
        {"Ctrl+Shift+G", "G", "KeyG", ctrl, ctrl_g},
        {"Ctrl+T in fullscreen", "t", "KeyT", ctrl, ctrl_t},
        {"Ctrl+V", "v", "KeyV", ctrl, ctrl_v},
        {"Ctrl+G on a Cyrillic layout", "\xd0\xbf", "KeyG", ctrl, ctrl_g},
        {"Ctrl+V on a layout that moves V", "v", "KeyK", ctrl, ctrl_v},
        {"Alt+T, the chord browsers leave to pages", "t", "KeyT", alt, ctrl_t},
        {"Alt+T on a Mac, where Option types a dagger", "\xe2\x80\xa0", "KeyT", alt, ctrl_t},
        {"Alt+G means nothing", "g", "KeyG", alt, ""},
        {"Alt+H is the page's, to hear the graph", "h", "KeyH", alt, ""},
        {"Alt+R is the page's, to say the screen again", "r", "KeyR", alt, ""},
        {"Alt+L is the page's, to share the lesson", "l", "KeyL", alt, ""},
        {"Alt+N is the page's, to start afresh", "n", "KeyN", alt, ""},
        {"Ctrl+A means nothing", "a", "KeyA", ctrl, ""},
        {"Ctrl+R stays the browser's", "r", "KeyR", ctrl, ""},
        {"Ctrl chord text dropped", "x", "KeyX", ctrl, ""},
        {"Meta+V stays the browser's", "v", "KeyV", meta, ""},
        {"Meta+T too", "t", "KeyT", meta, ""},
        {"AltGr as Ctrl+Alt types", "@", "KeyQ", ctrl | alt, "@"},
        {"Ctrl+Alt+T is AltGr text", "t", "KeyT", ctrl | alt, "t"},
        {"Ctrl+Alt+G is no chord", "g", "KeyG", ctrl | alt, "g"},
        {"Tab stays the browser's", "Tab", "Tab", none, ""},
        {"F11 stays the browser's", "F11", "F11", none, ""},
        {"Shift alone", "Shift", "ShiftLeft", none, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The initialisers go by position: key, code, Ctrl, Alt, Meta. A row with ctrl | alt
        // becomes true, true, false; swapping two flags would still compile and test other chords.
        const BrowserKeyEvent event{c.key, c.code, (c.mods & ctrl) != 0, (c.mods & alt) != 0,
                                    (c.mods & meta) != 0};
        const BrowserKey got = translate_browser_key(event);
        EXPECT_EQ(got.key, c.expected) << c.what;
        // Whether the page keeps the event follows from the same column, so a row cannot describe
        // a key that is taken but types nothing. Alt+H therefore counts as not taken here, though
        // the page acts on it.
        EXPECT_EQ(got.taken, !c.expected.empty()) << c.what;
    }
}

// Each named key by its key value, and a chord by its letter or, on another layout, its place.
TEST(BrowserKeys, EveryNamedKeyComesFromItsKeyEvent) {
    for (const NamedKey& k : named_keys) {
        // Built for every entry but used only for a chord; a ctrl_letter of 0 marks a key that is
        // found by its own key value and code.
        const std::string letter(1, k.ctrl_letter);
        // The chord gets the fixed place KeyQ rather than its own code, so the letter has to
        // decide. An ordinary key passes just two initialisers and leaves the modifiers at their
        // defaults.
        const BrowserKeyEvent event = k.ctrl_letter != 0 ? BrowserKeyEvent{letter, "KeyQ", true, false, false}
                                                         : BrowserKeyEvent{k.browser_key, k.browser_code};
        EXPECT_EQ(translate_browser_key(event).key, k.key()) << k.name;
        if (k.ctrl_letter != 0) {
            // The reverse check: the key value is now a Cyrillic letter, which matches no Latin
            // ctrl_letter, so the entry's place on the keyboard has to decide.
            EXPECT_EQ(translate_browser_key({"\xd0\xbf", k.browser_code, true, false, false}).key, k.key())
                << k.name;
        }
    }
}

TEST(BrowserKeys, TextWithoutKeyEventsIsTypedCharacterByCharacter) {
    struct Case {
        const char* what;
        const char* text;
        // One string for each key, in typing order. An empty list means that the text yields no
        // keys at all.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a word, one key a character", "sin x", {"s", "i", "n", " ", "x"}},
        {"the ends of the range and a brace", " ~{", {" ", "~", "{"}},
        {"a line break is Enter", "1\n", {"1", enter}},
        {"other characters are dropped", "\xc3\xa9\t\x7f\r-", {"-"}},
        {"nothing", "", {}},
    };
    // In the row of dropped characters only the hyphen survives. The carriage return goes too
    // while a line feed gives Enter, so a line break of both characters makes one Enter, not two.
    for (const Case& c : cases) EXPECT_EQ(typed_text_keys(c.text), c.expected) << c.what;
    // A paste of megabytes makes no more keys than may wait.
    const std::string pasted(5 << 20, 'x');
    // 5 << 20 is 5,242,880 characters, each a valid key. Asking for exactly the limit shows that a
    // long text is cut there, neither refused whole nor returned in full.
    EXPECT_EQ(typed_text_keys(pasted).size(), typeahead_max_keys);
}

TEST(BrowserKeys, ModifierKeysAreKnownByName) {
    for (const char* key : {"Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock"}) {
        EXPECT_TRUE(is_modifier_key(key)) << key;
    }
    // Names that must not pass for modifiers, among them a dead key, which belongs to typing an
    // accent, and the empty name.
    for (const char* key : {"a", "Enter", "Escape", " ", "F1", "Dead", ""})
        EXPECT_FALSE(is_modifier_key(key)) << key;
}

// The page's own key: after the end, when any other key starts the program again, Tab still
// only moves the focus.
TEST(BrowserKeys, TabMovesTheFocus) {
    EXPECT_TRUE(moves_focus({"Tab", "Tab", false, false, false}));
    // The code is left empty, so these answers rest on the key value alone.
    for (const char* key : {"t", "Enter", " ", "Escape"})
        EXPECT_FALSE(moves_focus({key, "", false, false, false})) << key;
}

// After a slip, Alt+N starts afresh: by the key's place, so that a Mac's Option+N, a dead key,
// does too; AltGr (Ctrl and Alt together) and plain N do not.
TEST(BrowserKeys, AltNStartsAfresh) {
    struct Case {
        const char* what;
        const char* key;
        const char* code;
        int mods;
        bool afresh;
    };
    // The Option+N row has the key value Dead, so only the code KeyN can identify it. The Alt+M
    // row differs from Alt+N in both key and code, and the rows with Ctrl or Meta beside Alt show
    // that Alt must be held without them.
    const Case cases[] = {
        {"Alt+N", "n", "KeyN", alt, true},
        {"Alt+Shift+N", "N", "KeyN", alt, true},
        {"Option+N on a Mac", "Dead", "KeyN", alt, true},
        {"n", "n", "KeyN", none, false},
        {"Ctrl+N stays the browser's", "n", "KeyN", ctrl, false},
        {"AltGr+N", "n", "KeyN", ctrl | alt, false},
        {"Meta+Alt+N", "n", "KeyN", alt | meta, false},
        {"Alt+M", "m", "KeyM", alt, false},
    };
    for (const Case& c : cases) {
        const BrowserKeyEvent event{c.key, c.code, (c.mods & ctrl) != 0, (c.mods & alt) != 0,
                                    (c.mods & meta) != 0};
        EXPECT_EQ(starts_afresh(event), c.afresh) << c.what;
    }
}

}  // namespace
}  // namespace velmarin
