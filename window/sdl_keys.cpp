// The desktop window's key translation: SDL's key presses and text input as the program's keys,
// the way a PC keyboard gave them.
#include "window/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/named_keys.h"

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

// The named keys by SDL's key codes: the cursor and editing keys also on the keypad with Num Lock
// off, as on a PC.
struct SdlNamedKey {
    SDL_Keycode sym;
    std::string_view name;  // in named_keys.h
    bool keypad;            // only with Num Lock off
};

constexpr std::array<SdlNamedKey, 16> sdl_named_keys{{
    {SDLK_RETURN, "enter", false},
    {SDLK_KP_ENTER, "enter", false},
    {SDLK_ESCAPE, "esc", false},
    {SDLK_BACKSPACE, "bs", false},
    {SDLK_UP, "up", false},
    {SDLK_DOWN, "down", false},
    {SDLK_LEFT, "left", false},
    {SDLK_RIGHT, "right", false},
    {SDLK_INSERT, "ins", false},
    {SDLK_DELETE, "del", false},
    {SDLK_KP_8, "up", true},
    {SDLK_KP_2, "down", true},
    {SDLK_KP_4, "left", true},
    {SDLK_KP_6, "right", true},
    {SDLK_KP_0, "ins", true},
    {SDLK_KP_PERIOD, "del", true},
}};
static_assert(std::all_of(sdl_named_keys.begin(), sdl_named_keys.end(),
                          [](const SdlNamedKey& k) { return names_a_key(k.name); }));

const NamedKey* named_key_of(const SDL_Keysym& key) {
    const bool num_lock = (key.mod & KMOD_NUM) != 0;
    for (const SdlNamedKey& k : sdl_named_keys) {
        if (k.sym == key.sym && !(k.keypad && num_lock)) return find_named_key(k.name);
    }
    return nullptr;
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
    if (key.sym == SDLK_F10) {
        result.skip_lesson = event.repeat == 0;
        return result;
    }
    if (const NamedKey* const named = named_key_of(key)) {
        result.keys.push_back(named->key());
    } else if (ctrl && !alt) {
        if (const NamedKey* const chord = find_ctrl_chord(chord_letter(key)))
            result.keys.push_back(chord->key());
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
