// Key files of the headless runner's --keys-file: a lesson written one step a line, with notes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmarin {

// The script of a key file: the key script syntax, except that line ends (\n or \r\n) are no
// keys and a line whose first character is # is a comment. The other lines are joined.
struct KeyFile {
    std::string script;
    std::string error;           // empty when every line is valid; otherwise the first line's fault
    std::size_t error_line = 0;  // the faulty line, counted from 1
};

KeyFile key_file_script(std::string_view text);

// Reads the whole file ("-": standard input) into text; gives "" or the reason it cannot be read.
std::string read_whole_file(const std::string& path, std::string& text);

// A key file of a command line's --keys-file (the runner's and the window's), read and checked:
// its script, or the complaint that names the file and the reason or the faulty line, as in
// "lesson.keys:3: unknown key name {dwn}".
struct LoadedKeyFile {
    std::string script;
    std::string error;  // empty when the file was read and every line is valid
};

LoadedKeyFile load_key_file(const std::string& path);

}  // namespace velmarin
