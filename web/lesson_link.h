// Lessons by link: a page address ending in #keys= and a URL-encoded key script, typed at start.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmarin {

struct LessonLink {
    std::string script;  // the keys to type: a valid key script in the runner's --keys syntax
    std::string error;   // why the link's script cannot be typed; empty when it can
};

inline constexpr std::string_view lesson_prefix = "#keys=";
// The longest lesson played from a link, counted in the link's own characters after #keys=: many
// times the longest lesson a teacher writes, and far within the page's memory.
inline constexpr std::size_t lesson_link_max_chars = 65536;

// The lesson in a page address's fragment (location.hash, "#" included). A fragment that does not
// start with #keys= holds no lesson; a longer one than lesson_link_max_chars is refused unread.
LessonLink lesson_from_fragment(std::string_view fragment);

// %XX decoded as a browser's decodeURIComponent does (a plus stays a plus); false when a % is not
// followed by two hexadecimal digits.
bool percent_decode(std::string_view text, std::string& out);

// Every byte but letters, digits and - _ . ~ as %XX, so that a link stays whole in a mail or a
// document that would end it at a parenthesis or a quote; percent_decode reads it back.
std::string percent_encode(std::string_view text);

// The fragment that types a key script: #keys= and the script URL-encoded; nullopt when that is
// longer than a link may be (lesson_link_max_chars).
std::optional<std::string> lesson_fragment(std::string_view script);

}  // namespace velmarin
