// The page's side of the screen-reader watch: the rows and the picture's name kept in the page's
// accessibility tree, the live region's words, the tangent's readout under the picture and the
// tone of the last graph, each handed to the page's access.js.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/display_model.h"
#include "settings/program.h"
#include "web/screen_text.h"
#include "web/screen_watch.h"

namespace velmarin {

class PageAccess {
public:
    // Tells access.js where the screen is, for its keys and its "Hear the graph" key.
    void connect(const void* screen);
    // The run whose records name the graph's window and give its tone; nullptr between runs.
    void follow(const Program* program) { program_ = program; }
    void mode_switched() { watch_.mode_switched(); }
    void key_read(const DisplayModel& model, std::string_view key) {
        watch_.key_read(view_of(model, program_), key);
        key_since_wait_ = true;
    }
    // A picture was presented: its text follows, at most every text_settle_s while the program runs.
    void presented(const DisplayModel& model, double now_s);
    // The program waits for a key (ended: to start again): the text now, and what changed, said.
    // A wait that only goes on (the cursor's blink wakes the program) is no new moment.
    void waiting(const DisplayModel& model, double now_s, bool ended);
    // The screen as the last wait read it, for the page's other views of it.
    const ScreenView& waited_view() const { return waited_view_; }
    // Words said after those of the screen the program next waits on, with them: a message the line
    // shows as the page starts is heard, not covered by the first screen's words.
    void say_with_next(std::string text) { with_next_ = std::move(text); }
    // The program waits for time: a tangent line is shown.
    void time_waited(bool readout_on_line);
    // Alt+R: the screen told again. Alt+H and "Hear the graph": the last graph played.
    void say_again(const DisplayModel& model);
    void hear();
    // Alt+P: every point of interest of the graph that stands, in full.
    void list_points();
    const Program* program() const { return program_; }

private:
    void publish(const DisplayModel& model, const ScreenView& view, double now_s);

    ScreenWatch watch_;
    const Program* program_ = nullptr;
    PageText shown_;
    std::uint64_t shown_changes_ = ~std::uint64_t{0};
    double shown_s_ = 0.0;
    bool line_overlaid_ = false;
    bool key_since_wait_ = true;
    std::uint64_t waited_changes_ = ~std::uint64_t{0};
    bool waited_ended_ = false;  // the line shows a readout or what is heard, not its own text
    ScreenView waited_view_;
    std::string with_next_;
};

}  // namespace velmarin
