// What the page says aloud when the program waits: the change from the screen the student last
// heard to the one shown now, in words and in the program's own number text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/program.h"
#include "web/screen_text.h"

namespace velmarin {

inline constexpr std::string_view ended_text = "The program has ended. Press any key to start it again.";
// After "error in function" the page's next key brings the form back as the student left it.
inline constexpr std::string_view slip_text =
    "The program has ended. Press any key for the form as you left it, to mend the function, or Alt+N to "
    "start afresh.";

// The screen at one moment the program waited, and what led there.
struct Moment {
    ScreenView view;
    bool ended = false;  // the program has ended and waits for a key to start again
    // Counts since the start: Esc keys read while the form was shown, and mode switches. An
    // Esc on the form followed by the form again, with no mode switch between, is a refusal.
    std::uint64_t escapes_on_form = 0;
    std::uint64_t mode_switches = 0;
    bool tangents_shown = false;  // tangent lines slid since the moment before
};

// What to say for the change from `before` to `now`; "" when nothing worth saying changed.
// The run, when given, decides what the graph's next key does and what its curves show.
std::string announcement(const Moment& before, const Moment& now, const Program* program);

// The screen now, told in full: the answer to the student who asks for it again (on the form:
// the current entry, and while editing where the cursor stands).
std::string description(const Moment& now, const Program* program);

// What the function's text will not mean as a student may expect, said as the student leaves its
// entry after an edit and as its graph opens: "Note: '2x' reads as 2: write 2*x."; "" otherwise.
std::string function_note(const Moment& before, const Moment& now, const Program* program);

// Why the form came back on this entry, from the entries the form shows again.
std::string refusal(const ScreenView& form, FormEntryId entry);

// Said when the first tangent line of a slide is shown.
inline constexpr std::string_view slide_start_text = "Tangent lines sliding along the curve.";

}  // namespace velmarin
