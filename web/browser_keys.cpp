// Browser key events to the program's keys, the page's counterpart of the window's translation.
#include "web/browser_keys.h"

#include <array>
#include <utility>

#include "platform/key_queue.h"
#include "platform/named_keys.h"

namespace velmarin {
namespace {

// Older browsers' key values, each with the one the table of named keys has.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> older_key_names{{
    {"Esc", "Escape"},
    {"Up", "ArrowUp"},
    {"Down", "ArrowDown"},
    {"Left", "ArrowLeft"},
    {"Right", "ArrowRight"},
}};

// Keep the array's size equal to the number of names: a larger one would leave empty names at the
// end, which match an empty key.
constexpr std::array<std::string_view, 12> modifier_keys{
    "Shift", "Control", "Alt",      "AltGraph", "Meta",       "OS",
    "Super", "Hyper",   "CapsLock", "NumLock",  "ScrollLock", "Fn",
};

// The named key that the key value stands for, by its own name or an older browser's.
const NamedKey* named_key_of(std::string_view key) {
    for (const auto& [older, current] : older_key_names) {
        if (key == older) key = current;
    }
    for (const NamedKey& k : named_keys) {
        if (!k.browser_key.empty() && k.browser_key == key) return &k;
    }
    return nullptr;
}

// The named key of a chord: by the layout's letter, else, on a layout without Latin letters, by
// the key's place ("KeyG").
const NamedKey* chord_key(const BrowserKeyEvent& event) {
    if (event.key.size() == 1) {
        const char c = event.key[0];
        if (c >= 'a' && c <= 'z') return find_ctrl_chord(c);
        if (c >= 'A' && c <= 'Z') return find_ctrl_chord(static_cast<char>(c - 'A' + 'a'));
    }
    for (const NamedKey& k : named_keys) {
        if (k.ctrl_letter != 0 && k.browser_code == event.code) return &k;
    }
    return nullptr;
}

BrowserKey taken(std::string key) {
    return {std::move(key), true};
}

}  // namespace

BrowserKey translate_browser_key(const BrowserKeyEvent& event) {
    const bool alt_gr = event.ctrl && event.alt;
    if (!event.alt && !event.meta) {
        if (const NamedKey* const k = named_key_of(event.key)) return taken(k->key());
    }
    if (!event.meta && !alt_gr && (event.ctrl || event.alt)) {
        // Alt+T stands for Ctrl+T, which browsers keep for a new tab outside fullscreen.
        const NamedKey* const chord = chord_key(event);
        if (chord != nullptr && (event.ctrl || chord->code == keys::ctrl_t)) return taken(chord->key());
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
        if (keys.size() == typeahead_max_keys) break;
        if (c == '\n') {
            keys.emplace_back(1, keys::enter);
        } else if (c >= ' ' && c <= '~') {
            keys.emplace_back(1, c);
        }
    }
    return keys;
}

// Names must match exactly, including case.
bool is_modifier_key(std::string_view key) {
    for (const std::string_view name : modifier_keys) {
        if (name == key) return true;
    }
    return false;
}

bool moves_focus(const BrowserKeyEvent& event) {
    return event.key == "Tab";
}

bool starts_afresh(const BrowserKeyEvent& event) {
    return event.alt && !event.ctrl && !event.meta && event.code == "KeyN";
}

}  // namespace velmarin
