// The keys the program knows by name, in one table: the name a key script gives each, the key
// read_key returns for it, how a browser reports it, and the letter of its Ctrl chord. The key
// scripts, the window's and the page's key translations and the page's on-screen keys all go by it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen_services.h"

namespace velmarin {

struct NamedKey {
    std::string_view name;          // in a key script, between braces: {enter}
    char code;                      // the character, or the scan code of an extended key
    bool extended;                  // read as code 0 followed by the scan code
    std::string_view browser_key;   // KeyboardEvent.key, "" for a Ctrl chord (its key is the letter)
    std::string_view browser_code;  // KeyboardEvent.code: the key's place on the keyboard
    char ctrl_letter;               // the letter typed with Ctrl for it, or 0

    std::string key() const { return extended ? keys::extended(code) : std::string(1, code); }
};

inline constexpr std::array<NamedKey, 13> named_keys{{
    {"enter", keys::enter, false, "Enter", "Enter", 0},
    {"esc", keys::esc, false, "Escape", "Escape", 0},
    {"bs", keys::backspace, false, "Backspace", "Backspace", 0},
    {"^g", keys::ctrl_g, false, "", "KeyG", 'g'},
    {"^t", keys::ctrl_t, false, "", "KeyT", 't'},
    {"^v", keys::ctrl_v, false, "", "KeyV", 'v'},
    {"up", keys::scan_up, true, "ArrowUp", "ArrowUp", 0},
    {"down", keys::scan_down, true, "ArrowDown", "ArrowDown", 0},
    {"left", keys::scan_left, true, "ArrowLeft", "ArrowLeft", 0},
    {"right", keys::scan_right, true, "ArrowRight", "ArrowRight", 0},
    {"ins", keys::scan_ins, true, "Insert", "Insert", 0},
    {"del", keys::scan_del, true, "Delete", "Delete", 0},
    // The blank by name, for the ends of a key file's lines, which editors may trim.
    {"space", ' ', false, " ", "Space", 0},
}};

// The blank is typed as itself; its name serves where a bare blank could be lost.
inline constexpr std::string_view blank_key_name = "{space}";

// Where in the table the key a script names so stands, or the table's size for none: an index, so
// that a static_assert can ask it in every build (comparing addresses in a constant expression
// fails under the sanitizers).
constexpr std::size_t named_key_index(std::string_view name) {
    std::size_t i = 0;
    while (i < named_keys.size() && named_keys[i].name != name) ++i;
    return i;
}

constexpr bool names_a_key(std::string_view name) {
    return named_key_index(name) < named_keys.size();
}

// The key a script names so, or nullptr.
constexpr const NamedKey* find_named_key(std::string_view name) {
    const std::size_t i = named_key_index(name);
    return i < named_keys.size() ? &named_keys[i] : nullptr;
}

// The key of the Ctrl chord with this lower-case letter, or nullptr.
constexpr const NamedKey* find_ctrl_chord(char letter) {
    for (const NamedKey& k : named_keys) {
        if (k.ctrl_letter != 0 && k.ctrl_letter == letter) return &k;
    }
    return nullptr;
}

}  // namespace velmarin
