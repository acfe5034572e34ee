// Bytes shown inside double quotes, as the runner's trace and its messages show them: one line of
// printable ASCII whatever the bytes are, and a typed excerpt cut short when it is long.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmarin {

// How one byte is written inside quotes: \" \\ \0 \n \r \t, \xHH (lower-case hex) for every other
// byte below 32 or above 126, or the byte itself (size 0).
struct Escape {
    std::array<char, 4> text{};
    std::size_t size = 0;  // 0: the byte stands for itself
};
Escape escape_of(char ch);

// The bytes with every one escaped as escape_of says.
std::string escaped(std::string_view bytes);

// A piece of what was typed, for a message: escaped, and when it is longer than excerpt_bytes only
// its first excerpt_bytes followed by "...", with close (such as "}") and then its length.
inline constexpr std::size_t excerpt_bytes = 40;
std::string excerpt(std::string_view typed, std::string_view close = {});

}  // namespace velmarin
