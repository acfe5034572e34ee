// The page's keys: what a browser key event means to the program, with the same keys as the
// desktop window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

// One keydown as the browser reports it (KeyboardEvent).
struct BrowserKeyEvent {
    std::string_view key;   // the layout's meaning: "a", "A", "Enter", "ArrowUp", "Dead", ...
    std::string_view code;  // the key's place on the keyboard: "KeyT", "Numpad4", ...
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

struct BrowserKey {
    std::string key;     // the program's key, as read_key returns it; "" when it means nothing
    bool taken = false;  // the page keeps the browser from acting on it (the key has a meaning)
};

// Printable characters 32 to 126 come from the key value; text typed with Ctrl, Alt or Meta held
// is dropped, except with Ctrl and Alt together, which is how AltGr arrives on some systems. The
// named keys as in the window (Enter, Esc, Backspace, the arrows, Ins, Del) unless Alt or Meta is
// held, which leaves Alt+Left and the like to the browser; Ctrl+G, Ctrl+T and Ctrl+V, by the
// layout's letter or, on a layout without Latin letters, by the key's place. Browsers keep Ctrl+T
// for a new tab outside fullscreen: Alt+T, which they leave to pages, is Ctrl+T too.
BrowserKey translate_browser_key(const BrowserKeyEvent& event);

// Text that a page's text field received without key events (a soft keyboard's, a composed
// word, a paste): each printable character 32 to 126 is that key, a line break is Enter, and
// anything else is dropped, as the key events' text is. No more than typeahead_max_keys keys are
// made, and the text is read no further: the queue would drop the rest, and a paste of megabytes
// must not become a string per character first.
std::vector<std::string> typed_text_keys(std::string_view text);

// Shift, Ctrl, Alt and the other keys that only change what another key means.
bool is_modifier_key(std::string_view key);

// Tab and Shift+Tab, which the page leaves to the browser to move the focus, never the program's.
bool moves_focus(const BrowserKeyEvent& event);

// Alt+N, by the key's place (on a Mac, Option+N types a dead key): after a slip in the function,
// the program starts afresh at the title instead of on the form as it was left.
bool starts_afresh(const BrowserKeyEvent& event);

}  // namespace velmarin
