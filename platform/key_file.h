// Key files of the headless runner's --keys-file: a lesson written one step a line, with notes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmarin {

// The largest key file read: far above any lesson a person writes, and the bound that keeps an
// endless input (/dev/zero, a pipe that never closes) from taking all memory.
inline constexpr std::size_t key_file_max_mb = 64;
inline constexpr std::size_t key_file_max_bytes = key_file_max_mb * 1024 * 1024;
// The limit as the programs' usage texts state it: "key files up to 64 MB".
std::string key_file_limit_text();

// The script of a key file: the key script syntax, except that line ends (\n or \r\n) are no
// keys and a line whose first character is # is a comment. The other lines are joined.
struct KeyFile {
    std::string script;
    std::string error;           // empty when every line is valid; otherwise the first line's fault
    std::size_t error_line = 0;  // the faulty line, counted from 1
};

// The lines are joined within the text itself: a file of many megabytes is held only once.
KeyFile key_file_script(std::string text);

// A file read up to a limit: its bytes, or why it cannot be read, or that it is larger.
struct FileText {
    std::string text;
    std::string error;    // the reason the file cannot be read; empty when it was read
    bool larger = false;  // more than the limit: nothing of it is kept, and the rest is never read
};

// Reads the file ("-": standard input), never more than max_bytes + 1 bytes of it, so an endless
// input stops there.
FileText read_file_within(const std::string& path, std::size_t max_bytes);

// A key file of a command line's --keys-file (the runner's and the window's), read and checked:
// its script, or the complaint that names the file and the reason or the faulty line, as in
// "lesson.keys:3: unknown key name {dwn}" or "lesson.keys: larger than 64 MB".
struct LoadedKeyFile {
    std::string script;
    std::string error;  // empty when the file was read and every line is valid
};

LoadedKeyFile load_key_file(const std::string& path);

}  // namespace velmarin
