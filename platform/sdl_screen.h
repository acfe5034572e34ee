// The desktop screen: the display model shown in an SDL2 window, with keys from SDL events and
// real time. It adds presentation and input; all drawing is the model's.
#pragma once

#include <SDL.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/display_model.h"
#include "platform/key_queue.h"
#include "platform/model_screen.h"

namespace velmarin {

// What one SDL event means to the program: keys for read_key, in order, and the window's own
// fullscreen toggle (F11, Alt+Enter), which never reaches the program.
struct EventKeys {
    std::vector<std::string> keys;
    bool toggle_fullscreen = false;
};

// Translates one event. Printable characters come only from text input (layout-aware); the
// named keys from key presses, repeats included. chord_mods are the modifiers held on the key
// press that produced a text input event: text typed with Ctrl or (left) Alt held is dropped,
// while AltGr, which some layouts need for printable characters, is let through.
EventKeys translate_event(const SDL_Event& event, std::uint16_t chord_mods);

struct PictureRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where a picture of src_h rows goes in an output of out_w by out_h pixels: the largest 4:3 area
// (the monitor the program was made for), centred. Its height is a whole multiple of src_h, so
// that no row is drawn taller than another, when that fills most of the area; else the picture
// fills the area and is scaled smoothly.
PictureRect fit_picture(int out_w, int out_h, int src_h);

struct WindowSize {
    int w = 0;
    int h = 0;
};

// The first window: the largest whole multiple of the 4:3 picture that fits in a comfortable
// part of the usable desktop, at least one.
WindowSize first_window_size(int usable_w, int usable_h);

class SdlScreen : public ModelScreen {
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

    bool is_open() const { return renderer_ != nullptr; }
    SDL_Window* window() const { return window_; }  // for tests that resize it or read its flags
    const std::string& open_error() const { return open_error_; }

    // The next key typed, from the queue, or "" when none waits. The picture is shown when due;
    // after a few empty answers in a row with nothing drawn between, the call sleeps until an
    // event, the next turn of the cursor or the next refresh, so a polling program stays idle.
    // Throws ScreenGone (window closed) once the window has been closed.
    std::string read_key() override;
    // Waits for real, keeping the window responsive and showing the picture.
    void wait_seconds(double seconds) override;

    // The drawing operations mark the picture as changed. Mode 2 only ever resets the display on
    // the way to the opening screens or the settings form: there the keys typed ahead of the new
    // screen are dropped, and a key held down counts again once released and pressed anew.
    void set_mode(int mode) override;
    void set_text_color(std::optional<int> fg, std::optional<int> bg = std::nullopt) override;
    void clear_screen() override;
    void move_cursor(int row, int col) override;
    void show_cursor(bool visible) override;
    void print_text(std::string_view text) override;
    void print_number(double x) override;
    void print_formatted(std::string_view format, double x) override;
    void new_line() override;
    void draw_line(double x1, double y1, double x2, double y2, int color) override;
    void set_pixel(double x, double y, int color) override;
    void restore_rect(double x, double y, const PixelRect& copy) override;
    void set_palette(int attribute, int color) override;
    void reset_palette() override;

    // After the program has ended: shows the final picture until a key is pressed or the window
    // is closed. Keys typed before are dropped.
    void hold_until_key();

    // Queues keys for read_key ahead of every typed key: a lesson played into the window, at the
    // pace the program reads them. They are the program's own keys, never dropped as typed-ahead
    // keys are; keys typed meanwhile come after them.
    void queue_keys(const std::vector<std::string>& keys) { lesson_.insert(lesson_.end(), keys.begin(), keys.end()); }

    // Called whenever read_key finds no key waiting, before it sleeps: lets a caller look at the
    // screen while the program waits for a key.
    void set_idle_hook(std::function<void()> hook) { idle_hook_ = std::move(hook); }

    // The window's picture as it would be presented now, read back from the renderer at the
    // output's size.
    RgbImage read_back();

private:
    // One half of a blink, with the cursor or without (the first serves whenever none blinks,
    // and for both halves in turn on the window's surface): the model's picture in two textures,
    // each redone only when what it comes from changed.
    struct BlinkHalf {
        unsigned long long rendered_changes = 0;  // the drawing count the source shows
        bool rendered_with_cursor = true;
        SDL_Texture* source = nullptr;  // the picture at the mode's own size
        SDL_Texture* fitted = nullptr;  // the picture at the output's size
        int source_w = 0;
        int source_h = 0;
        int fitted_w = 0;
        int fitted_h = 0;
        bool fitted_stale = true;
    };

    double now_s() const;
    void changed() {
        ++changes_;
        empty_polls_ = 0;
    }
    bool cursor_blinks() const;
    bool cursor_phase_on(double now) const;
    bool phase_on(double now) const;  // the cursor is shown, or none blinks
    bool picture_stale(double now) const;
    double next_show_s(double now) const;
    void show_if_due(double now);
    void present();
    void compose(bool with_cursor);
    void prepare(BlinkHalf& half, bool with_cursor);
    bool fit(BlinkHalf& half, int out_w, int out_h);
    bool prescale(const BlinkHalf& half, const PictureRect& area);
    void compose_on_window(bool with_cursor);
    bool fit_onto_window(bool with_cursor, int out_w, int out_h);
    bool find_blink_rect(int out_w, int out_h);
    bool keep_blink_part(bool with_cursor);
    void mark_fitted_stale();
    void drop_textures();
    void pump_events();
    void wait_for_event(double until_s);
    void handle_event(const SDL_Event& event);
    void toggle_fullscreen();
    bool cover_display();  // false where the display's bounds are unknown
    void throw_if_closed() const;

    std::string open_error_;
    bool video_started_ = false;
    bool hang_up_handled_ = false;
    struct sigaction hang_up_before_ {};  // restored with the screen
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::array<BlinkHalf, 2> halves_{};
    SDL_Texture* prescaled_ = nullptr;  // a half's source enlarged by whole numbers, on its way
    int prescaled_w_ = 0;
    int prescaled_h_ = 0;
    Uint32 prescaled_format_ = SDL_PIXELFORMAT_ARGB8888;

    // With SDL's software renderer the picture is drawn straight onto the window's surface, which
    // keeps it; the blink redraws only the part around the cursor, kept of each half.
    struct OnWindow {
        bool drawn = false;
        unsigned long long changes = 0;  // the drawing count the window shows
        int w = 0;
        int h = 0;
        bool with_cursor = true;
        std::array<bool, 2> kept{};  // the blink part of each half holds `changes` at this size
    };
    bool on_surface_ = false;
    OnWindow on_window_{};
    std::array<SDL_Texture*, 2> blink_parts_{};  // with the cursor, without
    SDL_Rect blink_rect_{};

    // Drawing operations so far, and the count the window shows.
    unsigned long long changes_ = 1;
    unsigned long long shown_changes_ = 0;
    bool must_present_ = true;  // the window was resized, exposed or reset
    bool shown_phase_on_ = true;

    std::uint64_t counter_hz_ = 1;
    std::uint64_t counter_start_ = 0;
    double refresh_s_ = 1.0 / 60.0;
    double last_present_s_ = -1.0;

    KeyQueue keys_;
    std::deque<std::string> lesson_;
    std::uint16_t chord_mods_ = 0;
    // The key press that text input events come from: SDL sends the text after the press.
    std::string text_physical_;
    bool text_repeat_ = false;
    unsigned key_presses_ = 0;
    int empty_polls_ = 0;  // read_key's empty answers in a row, nothing drawn between
    bool closed_ = false;
    // Full screen where no window manager grants it: the window itself covers its display, and
    // goes back to where it was.
    bool covers_display_ = false;
    SDL_Rect windowed_{};
    std::function<void()> idle_hook_;
};

}  // namespace velmarin
