// The keys a run of the page took, handed on: as a lesson link, as a key file when they are too
// many for a link, after a slip as the keys that rebuild the form as the student left it, and kept
// on the device as the keys that go on where the student left.
#pragma once

#include <cstddef>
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

// The most the page keeps on the device of a run: a key file as long as a lesson link may be, so
// that writing it at each key stays quick and far within any browser's storage.
inline constexpr std::size_t kept_run_max_chars = 65536;

// What the page keeps of a run whose recorder's script is `recorded`: its key file, or "" (nothing
// kept) when it took no key or its key file would be longer than kept_run_max_chars.
std::string kept_run(std::string_view recorded);

// The key script that goes on where a kept run left; "" when `kept` is no key file of valid keys
// (storage a person or another program changed) or longer than kept_run_max_chars.
std::string script_to_go_on(std::string_view kept);

}  // namespace velmarin
