// The keys a run of the page took, handed on: as a lesson link, as a key file when they are too
// many for a link, and after a slip as the keys that rebuild the form as the student left it.
#pragma once

#include <string>
#include <string_view>

namespace velmarin {

// The program a key file made on the page names in its comment line.
inline constexpr std::string_view page_program_name = "the velmarin web page";

struct SharedLesson {
    std::string fragment;  // #keys= and the URL-encoded keys; "" when they are too long for a link
    std::string note;      // why there is no link, to be said and shown; "" with a link
    std::string key_file;  // the same keys as a key file, comment line first; "" with a link
};

// `recorded` is the key recorder's script: the key file's lines without their comment line.
SharedLesson share_lesson(std::string_view recorded);

// The key script of `recorded` up to the Esc that left the form for the graph whose function
// failed, its last key: played again, it leaves the form as it was before that Esc.
std::string script_before_slip(std::string_view recorded);

}  // namespace velmarin
