// Telling apart the keys of the settings form and its line editor.
#pragma once

#include <string_view>

namespace velmarin {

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
