// The watch's bookkeeping between two waits: Esc on the form and mode switches for the refused
// entries, the slide's start, and the tone of each graph as it is shown.
#include "web/screen_watch.h"

#include "platform/screen_services.h"
#include "web/graph_words.h"
#include "web/tangent_readout.h"

namespace velmarin {

void ScreenWatch::key_read(const ScreenView& view, std::string_view key) {
    // The view must be the screen as it was before the key took effect. The count is never reset:
    // a later Moment differs from last_ by the presses in between.
    if (key.size() == 1 && key[0] == keys::esc && view.kind == ScreenKind::form) ++escapes_on_form_;
}

Moment ScreenWatch::moment(const ScreenView& view, bool ended) const {
    return {view, ended, escapes_on_form_, mode_switches_, sliding_};
}

std::string ScreenWatch::waiting(const ScreenView& view, const Program* program, bool ended) {
    const Moment now = moment(view, ended);
    // The announcement and the note compare this wait with the one before, so both must be made
    // before last_ is replaced.
    std::string said = announcement(last_, now, program);
    note_ = function_note(last_, now, program);
    if (program != nullptr && now.view.kind == ScreenKind::graph && !ended) {
        // With an integral's report the tone is that of f(x), order 0; otherwise that of the
        // highest derivative drawn.
        const int order = now.view.integral_report.empty() ? now.view.derivatives : 0;
        heard_ = HeardGraph{graph_tone(program->samples, program->record, program->settings, order),
                            hearing_text(order, now.view.legend, program->settings),
                            {}};
        if (!heard_->tone.audible()) heard_->silence = nothing_to_hear(*program, order);
    }
    last_ = now;
    // Cleared only after now has taken it, so this wait still knows of the slide and the next
    // tangent begins a new one.
    sliding_ = false;
    return said;
}

TangentNote ScreenWatch::tangent_shown(const Program& program) {
    TangentNote note;
    if (!sliding_) note.said = std::string(slide_start_text);
    sliding_ = true;
    note.readout = tangent_readout(program.samples, program.record.tangent_column);
    return note;
}

std::string ScreenWatch::say_again(const DisplayModel& model, const Program* program) const {
    // Reads the screen afresh but keeps ended from the last wait. last_ is untouched, so asking
    // does not change what the next wait announces.
    return description(moment(view_of(model, program), last_.ended), program);
}

}  // namespace velmarin
