// The keys of the settings form and its line editor: waiting for one, and telling them apart.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen_services.h"

namespace velmarin {

// Polls read_key until it returns a key.
inline std::string next_form_key(ScreenServices& screen) {
    for (;;) {
        std::string key = screen.read_key();
        if (!key.empty()) return key;
    }
}

// An ordinary key with this code.
inline bool is_code(std::string_view key, char code) {
    return key.size() == 1 && key[0] == code;
}

// A cursor or editing key (code 0) with this scan code.
inline bool is_scan(std::string_view key, char scan) {
    return key.size() == 2 && key[0] == '\0' && key[1] == scan;
}

// The characters a function or a number may be typed with: blank, ( ) * + - . / and the
// digits (codes 40 to 57 without the comma, 44), ^ and the lower-case letters.
inline bool is_accepted_character(std::string_view key) {
    if (key.size() != 1) return false;
    const char c = key[0];
    return c == ' ' || (c >= '(' && c <= '9' && c != ',') || c == '^' || (c >= 'a' && c <= 'z');
}

}  // namespace velmarin
