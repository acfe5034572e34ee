// The page's screen: the display model shown in the page's <canvas>, keys from the page's key
// events and on-screen keys, and waits that hand the browser back its event loop (Asyncify), so
// that the program's loops stay as they are. It adds the canvas, the page's state and its events
// to the interactive screen; all drawing is the model's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interactive_screen.h"
#include "platform/key_recorder.h"
#include "platform/picture_fit.h"
#include "settings/program.h"
#include "web/browser_keys.h"
#include "web/canvas_picture.h"
#include "web/page_access.h"
#include "web/page_explore.h"
#include "web/page_keep.h"
#include "web/page_touch.h"

namespace velmarin {

// window.velmarin.state, a contract for outside checks like the runner's end lines.
enum class PageState {
    busy,     // the program runs, or waits for time
    waiting,  // the program waits for a key and the canvas shows the current picture
    ended,    // the program has ended; the next key starts it again
};

class WebScreen : public InteractiveScreen {
public:
    // Tells the page where the screen is, so that its key handlers and buttons reach it.
    WebScreen();
    WebScreen(const WebScreen&) = delete;
    WebScreen& operator=(const WebScreen&) = delete;

    // The program's calls as the page follows them for screen readers; the rest is the shared
    // interactive screen's.
    void set_mode(int mode) override;
    std::string read_key() override;
    void wait_seconds(double seconds) override;

    // The keys of a valid key script, which the program reads before any typed one, at its own
    // pace; keys typed meanwhile come after them. The line under the picture counts them until
    // the program waits for the student, and the page offers Skip to the end.
    void type_lesson(std::string script);
    // Skip to the end (the page's key and Alt+S): the rest of the lesson at once, as mend plays
    // its keys, to the picture of the whole lesson; keys typed meanwhile still follow it.
    void skip_to_end();
    // Stop the lesson (the page's key and Alt+X): the screen the lesson reached, the keys the
    // student's from there.
    void stop_the_lesson();
    // The keys of a valid key script that rebuild the form after a slip, read before any typed
    // one and at once: waits return at once. Then the line says the form is back, until the
    // student's first key.
    void mend(std::string_view script);
    // After the program has ended: keeps the last picture, says under it what the next key does,
    // and returns at the next key, true when that asks for the form again as it was left (after a
    // slip in the function, any key but Alt+N). Keys typed before are dropped.
    bool hold_until_key(bool after_slip);
    // The page's Start afresh key, while the program has ended: the title screen, as Alt+N.
    void start_afresh();
    // The line under the picture: a message, or "" for the page's help.
    void show_line(std::string_view text);
    // The line shows `text`, and a screen reader hears it after the words of the screen the program
    // next waits on, with them.
    void announce_line(std::string_view text);

    // --- Going on where the student left ---------------------------------------------------------
    // The key script of the run an earlier visit kept on this device; "" when none.
    std::string kept_script() const { return keep_.kept_script(); }
    // Plays the keys of a valid key script at once, as mend does, to the screen they reach; the
    // page offers to start afresh until the student's first key.
    void go_on(std::string script);

    // --- Called by the page's event handlers while the program sleeps ---------------------------
    // A keydown; true when the page should keep the browser from acting on it.
    bool key_down(const BrowserKeyEvent& event, std::string_view physical, bool repeat);
    void key_up(std::string_view physical);
    // An on-screen key, by its name in the table of named keys (esc, enter, up, ^g, ...).
    void press_named(std::string_view name);
    // Text from the page's text field (a soft keyboard's), as typed_text_keys reads it.
    void type_text(std::string_view text);
    // The room for the picture changed: out_w by out_h device pixels. Returns where the picture goes.
    const PictureRect& layout(int out_w, int out_h);

    // --- For screen readers (page_access) --------------------------------------------------------
    // The run being shown, whose records the page reads but never changes; nullptr between runs.
    void follow(const Program* program) {
        access_.follow(program);
        explore_.follow(program);
    }
    void say_again() { access_.say_again(model_); }
    void hear() { access_.hear(); }
    void list_points() { access_.list_points(); }
    const Program* program() const { return access_.program(); }

    // An explore key of the page (explore.js), by its number in ExploreMove.
    void explore(int move) { explore_.move(move); }

    // --- For Share lesson ------------------------------------------------------------------------
    // The recorder of the run being shown, in front of this screen; nullptr between runs.
    void follow_keys(const KeyRecorder* recorder) { recorder_ = recorder; }
    // The keys the run took so far, in the recorder's key file lines.
    std::string_view recorded_keys() const {
        if (recorder_ == nullptr) return {};
        return recorder_->script();
    }

protected:
    double now_s() const override;
    void present_picture(bool with_cursor) override;
    // Sleeps by handing the browser its event loop back: a timer or a key wakes the program.
    void sleep_until(double until_s, bool for_key) override;
    // The page says the program waits only once the canvas shows what it waits on.
    void waiting_for_key() override;
    void busy() override { set_state(PageState::busy); }

private:
    void set_state(PageState state);
    void queue_typed(const std::vector<std::string>& keys);
    void show_lesson_line();
    void show_skip(bool on);
    void release_line();

    CanvasPicture canvas_;
    PictureRect fit_;
    PageAccess access_;
    PageExplore explore_;
    PageTouch touch_;
    bool touch_device_ = false;  // the line names on-screen keys and taps, not key chords
    PageState state_ = PageState::busy;
    bool ended_ = false;
    bool restart_ = false;
    bool afresh_ = false;             // the key that ends the hold asks for the title screen
    std::string_view replayed_line_;  // for the line once the keys played at once are read
    bool line_held_ = false;          // the line says where those keys left, until the next key
    bool afresh_offered_ = false;
    PageKeep keep_;
    const KeyRecorder* recorder_ = nullptr;
    std::size_t lesson_keys_ = 0;  // of the lesson the line counts, 0 when none plays
    std::size_t lesson_read_ = 0;
};

}  // namespace velmarin
