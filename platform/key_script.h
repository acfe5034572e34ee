// Key scripts for the headless runner and the tests: every character is one key press,
// {name} one key of named_keys.h ({enter} {esc} {bs} {^g} {^t} {^v} {up} {down} {left} {right}
// {ins} {del} {space}), and {{ the character {.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct KeyScript {
    std::vector<std::string> keys;
    std::string error;  // empty when the script is valid; otherwise names the fault
};

KeyScript parse_key_script(std::string_view script);

// The length of the one key that starts at pos: {{, a {name} (or an unclosed { to the end, which
// the parser rejects), or a single character. A long script can so be cut between two keys.
std::size_t key_length(std::string_view script, std::size_t pos);

// How many keys a script holds, counted without making them: a script of many megabytes is
// counted in its own space.
std::size_t key_count(std::string_view script);

// The names a script gives in braces, in the order the usage texts list them.
std::vector<std::string_view> key_names();

// The fault parse_key_script would name, or "" for a valid script; builds no keys, so a script of
// many megabytes is checked in its own space.
std::string key_script_fault(std::string_view script);

// The text that parse_key_script reads back as this one key, alike in a script and on a line of a
// key file: {name} for a named key, {{ for {, else the character itself. "" for a key no key file
// can hold (a line end, an unnamed extended key, no key at all).
std::string key_script_text(std::string_view key);

// The key that starts at byte `at` of a script, and where the next one starts: keys handed out
// one by one from a script's text, with no list of them made. For a valid script only; at a fault
// it gives no key and the script's end.
struct ScriptKey {
    std::string key;
    std::size_t next = 0;
};

ScriptKey key_at(std::string_view script, std::size_t at);

}  // namespace velmarin
