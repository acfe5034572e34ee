// The page's screen: the display model shown in the page's <canvas>, keys from the page's key
// events and on-screen keys, and waits that hand the browser back its event loop (Asyncify), so
// that the program's loops stay as they are. It adds presentation and input; all drawing is the
// model's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_queue.h"
#include "platform/model_screen.h"
#include "platform/picture_fit.h"
#include "platform/presentation.h"
#include "web/browser_keys.h"

namespace velmarin {

// window.velmarin.state, a contract for outside checks like the runner's end lines.
enum class PageState {
    busy,     // the program runs, or waits for time
    waiting,  // the program waits for a key and the canvas shows the current picture
    ended,    // the program has ended; the next key starts it again
};

class WebScreen : public ModelScreen {
public:
    // Tells the page where the screen is, so that its key handlers and buttons reach it.
    WebScreen();
    WebScreen(const WebScreen&) = delete;
    WebScreen& operator=(const WebScreen&) = delete;

    // The next key: a lesson's key, else one typed; "" when none waits. After a few empty
    // answers in a row the page sleeps until a key comes or the cursor turns; no timer runs
    // while nothing blinks.
    std::string read_key() override;
    // Sleeps for real, the page showing the picture; keys typed meanwhile are kept.
    void wait_seconds(double seconds) override;

    // Mode 2 only ever resets the display on the way to the opening screens or the settings
    // form: there the keys typed ahead of the new screen are dropped, and a key held down counts
    // again once released and pressed anew.
    void set_mode(int mode) override;

    // The keys of a valid key script, which the program reads before any typed one, at its own
    // pace; typed keys are ignored until the last has been read.
    void type_lesson(std::string script);
    // After the program has ended: keeps the last picture, says under it that any key starts
    // again, and returns at the next key. Keys typed before are dropped.
    void hold_until_key();
    // The line under the picture: a message, or "" for the page's help.
    void show_line(std::string_view text);

    // --- Called by the page's event handlers while the program sleeps ---------------------------
    // A keydown; true when the page should keep the browser from acting on it.
    bool key_down(const BrowserKeyEvent& event, std::string_view physical, bool repeat);
    void key_up(std::string_view physical);
    // An on-screen key, by the runner's name for it (esc, enter, up, ^g, ...).
    void press_named(std::string_view name);
    // The room for the picture changed: out_w by out_h device pixels. Returns where the picture goes.
    const PictureRect& layout(int out_w, int out_h);

private:
    struct Picture {
        std::vector<std::uint8_t> rgba;  // 640x350, the canvas's own size
        std::uint64_t changes = 0;       // the model's change count it shows
    };

    void set_state(PageState state);
    void show_if_due(bool even_within_a_refresh);
    void present();
    void sleep_until(double until_s, bool wake_on_key);
    void sleep_for_key();
    std::string take_key();

    Presentation presentation_;
    Picture with_cursor_;
    Picture without_cursor_;
    PictureRect fit_;
    KeyQueue keys_;
    PageState state_ = PageState::busy;
    bool ended_ = false;
    bool restart_ = false;
};

}  // namespace velmarin
