// SDL events as a keyboard makes them, for the window's tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace velmarin {

// Builds zero-initialised SDL events and returns them by value, for a test to hand to the
// translation or push on SDL's queue; a release is a press with its type and state changed.
inline SDL_Event key_down(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE, Uint8 repeat = 0,
                          SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.scancode = scancode;
    return event;
}

inline SDL_Event key_up(SDL_Keycode sym) {
    SDL_Event event = key_down(sym);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    return event;
}

inline SDL_Event text_input(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the array holds, so the zeroed last byte still ends a
    // longer text.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

}  // namespace velmarin
