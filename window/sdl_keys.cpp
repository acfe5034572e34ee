// The desktop window's key translation: SDL's key presses and text input as the program's keys,
// the way a PC keyboard gave them.
#include "window/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "platform/screen_services.h"

namespace velmarin {
namespace {

bool is_chord(std::uint16_t mods) {
    const bool ctrl = (mods & KMOD_CTRL) != 0;
    const bool left_alt = (mods & KMOD_LALT) != 0;
    const bool alt_gr = (mods & KMOD_RALT) != 0;  // AltGr; on some systems it arrives as Ctrl+AltGr
    return left_alt || (ctrl && !alt_gr);
}

// The letter of a Ctrl chord: the layout's letter, or the key's place on a layout without Latin letters.
char chord_letter(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
    if (key.sym >= 128 && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
        return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
    }
    return 0;
}

// The cursor and editing keys, also on the keypad with Num Lock off as on a PC.
char scan_code_of(const SDL_Keysym& key) {
    const bool num_lock = (key.mod & KMOD_NUM) != 0;
    switch (key.sym) {
        case SDLK_UP:
            return keys::scan_up;
        case SDLK_DOWN:
            return keys::scan_down;
        case SDLK_LEFT:
            return keys::scan_left;
        case SDLK_RIGHT:
            return keys::scan_right;
        case SDLK_INSERT:
            return keys::scan_ins;
        case SDLK_DELETE:
            return keys::scan_del;
        case SDLK_KP_8:
            return num_lock ? 0 : keys::scan_up;
        case SDLK_KP_2:
            return num_lock ? 0 : keys::scan_down;
        case SDLK_KP_4:
            return num_lock ? 0 : keys::scan_left;
        case SDLK_KP_6:
            return num_lock ? 0 : keys::scan_right;
        case SDLK_KP_0:
            return num_lock ? 0 : keys::scan_ins;
        case SDLK_KP_PERIOD:
            return num_lock ? 0 : keys::scan_del;
        default:
            return 0;
    }
}

EventKeys translate_key_down(const SDL_KeyboardEvent& event) {
    EventKeys result;
    const SDL_Keysym& key = event.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    if (key.sym == SDLK_F11 || (enter && alt)) {
        result.toggle_fullscreen = event.repeat == 0;
        return result;
    }
    if (enter) {
        result.keys.emplace_back(1, keys::enter);
    } else if (key.sym == SDLK_ESCAPE) {
        result.keys.emplace_back(1, keys::esc);
    } else if (key.sym == SDLK_BACKSPACE) {
        result.keys.emplace_back(1, keys::backspace);
    } else if (const char scan = scan_code_of(key); scan != 0) {
        result.keys.push_back(keys::extended(scan));
    } else if (ctrl && !alt) {
        switch (chord_letter(key)) {
            case 'g':
                result.keys.emplace_back(1, keys::ctrl_g);
                break;
            case 't':
                result.keys.emplace_back(1, keys::ctrl_t);
                break;
            case 'v':
                result.keys.emplace_back(1, keys::ctrl_v);
                break;
            default:
                break;
        }
    }
    return result;
}

}  // namespace

EventKeys translate_event(const SDL_Event& event, std::uint16_t chord_mods) {
    if (event.type == SDL_KEYDOWN) return translate_key_down(event.key);
    EventKeys result;
    if (event.type == SDL_TEXTINPUT && !is_chord(chord_mods)) {
        const char* const text = event.text.text;
        for (const char ch : std::string_view(text, std::find(text, text + sizeof event.text.text, '\0'))) {
            if (ch >= ' ' && ch <= '~') result.keys.emplace_back(1, ch);
        }
    }
    return result;
}

std::string physical_key(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_UNKNOWN) return {};
    return std::to_string(static_cast<int>(key.scancode));
}

}  // namespace velmarin
