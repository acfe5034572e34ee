// SDL's keyboard events as the program's keys: what the desktop window puts in its key queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Keysym;

namespace velmarin {

// What one SDL event means to the program: keys for read_key, in order, and the window's own
// keys, which never reach the program: the fullscreen toggle (F11, Alt+Enter) and Skip to the end
// of a lesson (F10).
struct EventKeys {
    std::vector<std::string> keys;
    bool toggle_fullscreen = false;
    bool skip_lesson = false;
};

// Translates one event. Printable characters come only from text input (layout-aware); the
// named keys from key presses, repeats included. chord_mods are the modifiers held on the key
// press that produced a text input event: text typed with Ctrl or (left) Alt held is dropped,
// while AltGr, which some layouts need for printable characters, is let through.
EventKeys translate_event(const SDL_Event& event, std::uint16_t chord_mods);

// The key queue's name for a physical key: its place on the keyboard, whatever the layout
// (none for a key SDL cannot place, which then always counts).
std::string physical_key(const SDL_Keysym& key);

}  // namespace velmarin
