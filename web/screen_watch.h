// The page's watch over the program for screen readers: it follows the keys read and the mode
// switches, and at each wait tells what to say, the tangent's readout and the last graph's tone.
// No browser in it, so that the tests run it beside the program as the page does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display_model.h"
#include "settings/program.h"
#include "web/announcer.h"
#include "web/graph_tone.h"

namespace velmarin {

// A tangent line shown for its tenth of a second.
struct TangentNote {
    std::string said;     // the slide starting, at its first tangent; "" after
    std::string readout;  // the line under the picture: the tangent in numbers
};

// The last graph, ready to be heard.
struct HeardGraph {
    GraphTone tone;
    std::string text;  // what is heard, for the line under the picture
    // Said instead of the tone when no column of the curve is on the window; "" otherwise.
    std::string silence;
};

class ScreenWatch {
public:
    void mode_switched() { ++mode_switches_; }
    // Each key handed to the program, with the screen it was read on.
    void key_read(const ScreenView& view, std::string_view key);
    // The program waits for a key on the screen `view` reads, or (ended) has ended and waits to
    // start again: what to say. The program's records, when given, name the graph's window and
    // give its tone.
    std::string waiting(const ScreenView& view, const Program* program, bool ended);
    // The program waits for time: a tangent line is shown.
    TangentNote tangent_shown(const Program& program);
    // The screen told in full, when the student asks.
    std::string say_again(const DisplayModel& model, const Program* program) const;
    // The function's note of the last wait, for the line under the picture; "" when none.
    const std::string& note() const { return note_; }
    // The graph last shown, once one has been; it stays through the form that follows.
    const std::optional<HeardGraph>& heard() const { return heard_; }

private:
    Moment moment(const ScreenView& view, bool ended) const;

    Moment last_;
    std::uint64_t escapes_on_form_ = 0;
    std::uint64_t mode_switches_ = 0;
    bool sliding_ = false;
    std::optional<HeardGraph> heard_;
    std::string note_;
};

}  // namespace velmarin
