// Browser key events to the program's keys, the page's counterpart of the window's translation.
#include "web/browser_keys.h"

#include <array>

#include "platform/screen_services.h"

namespace velmarin {
namespace {

// By KeyboardEvent.key; the short names are older browsers'.
constexpr std::array<keys::NamedKey, 14> named_keys{{
    {"Enter", keys::enter, false},
    {"Escape", keys::esc, false},
    {"Esc", keys::esc, false},
    {"Backspace", keys::backspace, false},
    {"ArrowUp", keys::scan_up, true},
    {"ArrowDown", keys::scan_down, true},
    {"ArrowLeft", keys::scan_left, true},
    {"ArrowRight", keys::scan_right, true},
    {"Up", keys::scan_up, true},
    {"Down", keys::scan_down, true},
    {"Left", keys::scan_left, true},
    {"Right", keys::scan_right, true},
    {"Insert", keys::scan_ins, true},
    {"Delete", keys::scan_del, true},
}};

constexpr std::array<std::string_view, 12> modifier_keys{
    "Shift", "Control", "Alt",      "AltGraph", "Meta",       "OS",
    "Super", "Hyper",   "CapsLock", "NumLock",  "ScrollLock", "Fn",
};

// The Latin letter of a chord: the layout's letter, else the key's place ("KeyG").
char chord_letter(const BrowserKeyEvent& event) {
    if (event.key.size() == 1) {
        const char c = event.key[0];
        if (c >= 'a' && c <= 'z') return c;
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    if (event.code.size() == 4 && event.code.starts_with("Key")) {
        const char c = event.code[3];
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    return 0;
}

BrowserKey taken(std::string key) {
    return {std::move(key), true};
}

}  // namespace

BrowserKey translate_browser_key(const BrowserKeyEvent& event) {
    const bool alt_gr = event.ctrl && event.alt;
    if (!event.alt && !event.meta) {
        for (const keys::NamedKey& k : named_keys) {
            if (k.name == event.key) return taken(k.key());
        }
    }
    if (!event.meta && !alt_gr && (event.ctrl || event.alt)) {
        const char letter = chord_letter(event);
        if (event.ctrl) {
            if (letter == 'g') return taken(std::string(1, keys::ctrl_g));
            if (letter == 't') return taken(std::string(1, keys::ctrl_t));
            if (letter == 'v') return taken(std::string(1, keys::ctrl_v));
        } else if (letter == 't') {
            return taken(std::string(1, keys::ctrl_t));
        }
        return {};
    }
    if (!event.meta && event.key.size() == 1 && event.key[0] >= ' ' && event.key[0] <= '~') {
        return taken(std::string(event.key));
    }
    return {};
}

std::vector<std::string> typed_text_keys(std::string_view text) {
    std::vector<std::string> keys;
    for (const char c : text) {
        if (c == '\n') {
            keys.emplace_back(1, keys::enter);
        } else if (c >= ' ' && c <= '~') {
            keys.emplace_back(1, c);
        }
    }
    return keys;
}

bool is_modifier_key(std::string_view key) {
    for (const std::string_view name : modifier_keys) {
        if (name == key) return true;
    }
    return false;
}

}  // namespace velmarin
