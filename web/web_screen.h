// The page's screen: the display model shown in the page's <canvas>, keys from the page's key
// events and on-screen keys, and waits that hand the browser back its event loop (Asyncify), so
// that the program's loops stay as they are. It adds the canvas, the page's state and its events
// to the interactive screen; all drawing is the model's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interactive_screen.h"
#include "platform/picture_fit.h"
#include "settings/program.h"
#include "web/browser_keys.h"
#include "web/page_access.h"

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

    // Keys the program reads before any typed one, at its own pace; typed keys are ignored until
    // the last has been read.
    void type_lesson(std::vector<std::string> keys);
    // After the program has ended: keeps the last picture, says under it that any key starts
    // again, and returns at the next key. Keys typed before are dropped.
    void hold_until_key();
    // The line under the picture: a message, or "" for the page's help.
    void show_line(std::string_view text);

    // --- Called by the page's event handlers while the program sleeps ---------------------------
    // A keydown; true when the page should keep the browser from acting on it.
    bool key_down(const BrowserKeyEvent& event, std::string_view physical, bool repeat);
    void key_up(std::string_view physical);
    // An on-screen key, by its name in the table of named keys (esc, enter, up, ^g, ...).
    void press_named(std::string_view name);
    // The room for the picture changed: out_w by out_h device pixels. Returns where the picture goes.
    const PictureRect& layout(int out_w, int out_h);

    // --- For screen readers (page_access) --------------------------------------------------------
    // The run being shown, whose records the page reads but never changes; nullptr between runs.
    void follow(const Program* program) { access_.follow(program); }
    void say_again() { access_.say_again(model_); }
    void hear() { access_.hear(); }

protected:
    double now_s() const override;
    void present_picture(bool with_cursor) override;
    // Sleeps by handing the browser its event loop back: a timer or a key wakes the program.
    void sleep_until(double until_s, bool for_key) override;
    // The page says the program waits only once the canvas shows what it waits on.
    void waiting_for_key() override;
    void busy() override { set_state(PageState::busy); }

private:
    struct Picture {
        std::vector<std::uint8_t> rgba;  // 640x350, the canvas's own size
        std::uint64_t changes = 0;       // the model's change count it shows
    };

    void set_state(PageState state);

    Picture with_cursor_;
    Picture without_cursor_;
    PictureRect fit_;
    PageAccess access_;
    PageState state_ = PageState::busy;
    bool ended_ = false;
    bool restart_ = false;
};

}  // namespace velmarin
