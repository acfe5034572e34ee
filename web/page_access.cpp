// The screen-reader watch handed to the page: rows and names when they change, words for the live
// region, the readout and the tone; the page's side of each call is velmarinAccess in access.js.
#include "web/page_access.h"

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "web/graph_words.h"
#include "web/web_screen.h"

namespace velmarin {
namespace {

// clang-format off
EM_JS(void, access_connect, (const void* screen), { velmarinAccess.connect(screen); });
EM_JS(void, access_set_rows, (const char* text, int changed), {
    velmarinAccess.setRows(UTF8ToString(text), changed);
});
EM_JS(void, access_set_name, (const char* name), { velmarinAccess.setName(UTF8ToString(name)); });
EM_JS(void, access_say, (const char* text), { velmarinAccess.say(UTF8ToString(text)); });
EM_JS(void, access_overlay_line, (const char* text), { velmarinAccess.overlayLine(UTF8ToString(text)); });
EM_JS(void, access_restore_line, (), { velmarinAccess.restoreLine(); });
EM_JS(void, access_note_line, (const char* text), { velmarinAccess.noteLine(UTF8ToString(text)); });
// points: column and frequency pairs; crossings: columns. The page copies both.
EM_JS(void, access_play, (const double* points, int point_count, const double* crossings, int crossing_count,
                          double seconds, const char* text), {
    velmarinAccess.play(Array.from(HEAPF64.subarray(points >> 3, (points >> 3) + 2 * point_count)),
                        Array.from(HEAPF64.subarray(crossings >> 3, (crossings >> 3) + crossing_count)),
                        seconds, UTF8ToString(text));
});
// clang-format on

// While the program runs, the rows follow the picture at most this often: a screen reader
// reading them is not sent a new tree at every frame.
constexpr double text_settle_s = 0.5;

constexpr std::string_view no_graph_text = "No graph has been drawn yet: Esc on the settings form draws one.";

void say(const std::string& text) {
    if (!text.empty()) access_say(text.c_str());
}

}  // namespace

void PageAccess::connect(const void* screen) {
    access_connect(screen);
}

void PageAccess::publish(const DisplayModel& model, const ScreenView& view, double now_s) {
    shown_changes_ = model.changes();
    shown_s_ = now_s;
    const PageText text = page_text(view);
    int changed = 0;
    for (int row = 0; row < text_rows; ++row) {
        if (text.rows[row] != shown_.rows[row]) changed |= 1 << row;
    }
    if (changed != 0) {
        std::string rows;
        for (int row = 0; row < text_rows; ++row) {
            rows += text.rows[row];
            if (row + 1 < text_rows) rows += '\n';
        }
        access_set_rows(rows.c_str(), changed);
    }
    if (text.picture_name != shown_.picture_name) access_set_name(text.picture_name.c_str());
    shown_ = text;
}

void PageAccess::presented(const DisplayModel& model, double now_s) {
    if (model.changes() == shown_changes_ || now_s - shown_s_ < text_settle_s) return;
    publish(model, view_of(model, program_), now_s);
}

void PageAccess::waiting(const DisplayModel& model, double now_s, bool ended) {
    if (!key_since_wait_ && model.changes() == waited_changes_ && ended == waited_ended_) return;
    key_since_wait_ = false;
    waited_changes_ = model.changes();
    waited_ended_ = ended;
    // The screen read once, for its text, for what is said of it and for the page's other views.
    waited_view_ = view_of(model, program_);
    const ScreenView& view = waited_view_;
    publish(model, view, now_s);
    if (line_overlaid_) access_restore_line();
    line_overlaid_ = false;
    std::string words = watch_.waiting(view, program_, ended);
    if (!with_next_.empty()) {
        if (!words.empty()) words += ' ';
        words += with_next_;
        with_next_.clear();
    }
    say(words);
    if (!watch_.note().empty()) {
        access_note_line(watch_.note().c_str());
        line_overlaid_ = true;
    }
}

void PageAccess::time_waited(bool readout_on_line) {
    if (program_ == nullptr) return;
    const TangentNote note = watch_.tangent_shown(*program_);
    say(note.said);
    if (readout_on_line && !note.readout.empty()) {
        access_overlay_line(note.readout.c_str());
        line_overlaid_ = true;
    }
}

void PageAccess::say_again(const DisplayModel& model) {
    say(watch_.say_again(model, program_));
}

void PageAccess::hear() {
    const std::optional<HeardGraph>& heard = watch_.heard();
    if (!heard) {
        say(std::string(no_graph_text));
        return;
    }
    if (!heard->silence.empty()) {
        say(heard->silence);
        return;
    }
    std::vector<double> points;
    for (const TonePoint& point : heard->tone.points) {
        points.push_back(point.column);
        points.push_back(point.hz);
    }
    const std::vector<double>& crossings = heard->tone.crossings;
    access_play(points.data(), static_cast<int>(heard->tone.points.size()), crossings.data(),
                static_cast<int>(crossings.size()), tone_seconds, heard->text.c_str());
    line_overlaid_ = true;
}

void PageAccess::list_points() {
    say(program_ != nullptr ? points_in_full(*program_) : std::string(no_graph_text));
}

}  // namespace velmarin

// --- The entry points of access.js's keys and its "Hear the graph" key ---------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmarin_say_again(velmarin::WebScreen* screen) {
    screen->say_again();
}

EMSCRIPTEN_KEEPALIVE void velmarin_hear(velmarin::WebScreen* screen) {
    screen->hear();
}

EMSCRIPTEN_KEEPALIVE void velmarin_list_points(velmarin::WebScreen* screen) {
    screen->list_points();
}

}  // extern "C"
