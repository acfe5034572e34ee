// Lessons by link: a page address ending in #keys= and a URL-encoded key script, typed at start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct LessonLink {
    std::vector<std::string> keys;  // the keys to type, in the runner's --keys syntax decoded
    std::string error;              // why the link's script cannot be typed; empty when it can
};

inline constexpr std::string_view lesson_prefix = "#keys=";

// The lesson in a page address's fragment (location.hash, "#" included). A fragment that does not
// start with #keys= holds no lesson.
LessonLink lesson_from_fragment(std::string_view fragment);

// %XX decoded as a browser's decodeURIComponent does (a plus stays a plus); false when a % is not
// followed by two hexadecimal digits.
bool percent_decode(std::string_view text, std::string& out);

}  // namespace velmarin
