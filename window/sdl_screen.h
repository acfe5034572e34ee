// The desktop screen: the display model shown in an SDL2 window, with keys from SDL events and
// real time. It adds the window, its presenting and its events to the interactive screen; all
// drawing is the model's.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/interactive_screen.h"
#include "window/sdl_x11.h"

struct SDL_Window;
union SDL_Event;

namespace velmarin {

// The window's title, and the start of every title it takes.
inline constexpr const char* window_name = "VELMARIN";

struct WindowSize {
    int w = 0;
    int h = 0;
};

// The first window: the largest whole multiple of the 4:3 picture that fits in a comfortable
// part of the usable desktop, at least one.
WindowSize first_window_size(int usable_w, int usable_h);

// The window's SDL objects and what they show, a plain struct of sdl_screen.cpp.
struct SdlWindow;

class SdlScreen : public InteractiveScreen {
public:
    // Opens the window titled "VELMARIN"; on failure is_open() is false and open_error() says why.
    // SIGTERM and SIGINT close the window (SDL's doing), and so does SIGHUP while the screen
    // lasts, unless it was ignored when the screen was made (nohup).
    // Unless SDL_VIDEODRIVER names one, a video driver that shows nothing is never taken: without
    // a display the window fails to open.
    SdlScreen();
    ~SdlScreen() override;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    bool is_open() const;
    // Why the window ended from outside the program, where it did: "the connection to the X
    // server was lost", "another program destroyed the window"; "" otherwise.
    std::string ending_reason() const;
    SDL_Window* window() const;  // for tests that resize it or read its flags
    const std::string& open_error() const { return open_error_; }

    // After the program has ended: shows the final picture until a key is pressed or the window
    // is closed. Keys typed before are dropped.
    void hold_until_key();

    // Queues the keys of a valid key script for read_key ahead of every typed key: a lesson played
    // into the window, at the pace the program reads them, or at once from F10 (Skip to the end)
    // on. They are the program's own keys, never dropped as typed-ahead keys are; keys typed
    // meanwhile come after them.
    void queue_keys(std::string script) { play_lesson(std::move(script)); }

    // Called whenever read_key finds no key waiting, before it sleeps: lets a caller look at the
    // screen while the program waits for a key.
    void set_idle_hook(std::function<void()> hook) { idle_hook_ = std::move(hook); }

    // The window's picture as it would be presented now, read back from the renderer at the
    // output's size.
    RgbImage read_back();

protected:
    double now_s() const override;
    void take_events() override;
    bool closed() const override { return closed_ || x11_ending_.connection_lost; }
    void present_picture(bool with_cursor) override;
    // Any event wakes it, and a sleep with nothing to show lasts idle_wake_s at most.
    void sleep_until(double until_s, bool for_key) override;
    void waiting_for_key() override;

private:
    void must_redraw();
    void handle_event(const SDL_Event& event);

    std::string open_error_;
    bool video_started_ = false;
    bool hang_up_handled_ = false;
    struct sigaction hang_up_before_ {};  // restored with the screen
    std::unique_ptr<SdlWindow> window_;

    std::uint64_t counter_hz_ = 1;
    std::uint64_t counter_start_ = 0;

    std::uint16_t chord_mods_ = 0;
    // The key press that text input events come from: SDL sends the text after the press.
    std::string text_physical_;
    bool text_repeat_ = false;
    unsigned key_presses_ = 0;
    bool closed_ = false;
    X11Ending x11_ending_;
    std::function<void()> idle_hook_;
};

}  // namespace velmarin
