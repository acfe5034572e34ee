// The desktop screen: shows the display model in an SDL2 window, turns SDL events into the
// program's keys, and waits in real time while keeping the window responsive.
#include "window/sdl_screen.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/picture_fit.h"
#include "window/sdl_compositor.h"
#include "window/sdl_keys.h"
#include "window/sdl_renderer.h"
#include "window/sdl_x11.h"

namespace velmarin {

// The window, and the compositor that draws its picture with the window's renderer.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SdlCompositor picture;

    // Full screen where no window manager grants it: the window itself covers its display, and
    // goes back to where it was.
    bool covers_display = false;
    SDL_Rect windowed{};
};

namespace {

// The first window takes up to this share of the usable desktop in each direction.
constexpr double comfortable_share = 0.85;
constexpr int smallest_window_w = 160;
constexpr int smallest_window_h = 120;

// A window is as wide as the 4:3 area rounded up, so that its picture keeps the whole-number
// height even when the desktop multiplies the window's size for a high-DPI screen.
int window_width(int h) {
    return (monitor_aspect_w * h + monitor_aspect_h - 1) / monitor_aspect_h;
}

// SDL's video drivers that show nothing on any screen: used only when the user names one.
constexpr std::array<std::string_view, 3> invisible_video_drivers{"offscreen", "dummy", "evdev"};
constexpr const char* no_display_reason = "no display: DISPLAY and WAYLAND_DISPLAY are not set";

bool is_set(const char* variable) {
    const char* const value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool names_a_display() {
    return is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
}

// The video drivers to try when the user chose none, in SDL's order, as SDL_VIDEODRIVER lists
// them: each that shows a picture. Wayland is left out where it could find no compositor anyway
// (with neither WAYLAND_DISPLAY nor XDG_RUNTIME_DIR), since it would only complain about that.
std::string visible_video_drivers() {
    const bool wayland_findable = is_set("WAYLAND_DISPLAY") || is_set("XDG_RUNTIME_DIR");
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (std::find(invisible_video_drivers.begin(), invisible_video_drivers.end(), name) !=
                invisible_video_drivers.end() ||
            (name == "wayland" && !wayland_findable)) {
            continue;
        }
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    return drivers;
}

// SDL looks for the D-Bus session bus as it starts (for input methods). Where no address says
// where one is, libdbus would fork dbus-launch to start a bus: an address it cannot use makes SDL
// go on without the bus at once, and no helper process is left behind.
void keep_dbus_from_launching_a_bus() {
    if (is_set("DBUS_SESSION_BUS_ADDRESS")) return;
    if (const char* const runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        struct stat bus {};
        if (stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// SIGHUP, the terminal that started the program going away, ends it as SIGTERM does: SDL's own
// handler of SIGTERM turns that into a quit event, which wakes any wait.
extern "C" void hang_up_as_terminate(int) {
    const int saved = errno;
    std::raise(SIGTERM);
    errno = saved;
}

// --- The full screen -----------------------------------------------------------------------------

bool cover_display(SdlWindow& w) {  // false where the display's bounds are unknown
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w.window)), &display) != 0) return false;
    SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
    SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
    SDL_SetWindowPosition(w.window, display.x, display.y);
    SDL_SetWindowSize(w.window, display.w, display.h);
    SDL_RaiseWindow(w.window);
    w.covers_display = true;
    return true;
}

// The full screen is the window manager's to grant. Without one SDL would only believe that the
// window had grown, and draw a display-sized picture into the unchanged window: there the window
// covers its display itself. Either way the picture is fitted anew from the renderer's output.
void toggle_fullscreen(SdlWindow& w) {
    if (w.covers_display) {
        SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
        SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
        w.covers_display = false;
    } else if ((SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(w.window, 0);
    } else if (!x11_without_window_manager(w.window) || !cover_display(w)) {
        SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    mark_fitted_stale(w.picture);
}

}  // namespace

WindowSize first_window_size(int usable_w, int usable_h) {
    const double room_w = comfortable_share * usable_w;
    const double room_h = comfortable_share * usable_h;
    int scale = 1;
    while ((scale + 1) * screen_height_px <= room_h &&
           window_width((scale + 1) * screen_height_px) <= room_w) {
        ++scale;
    }
    return {window_width(scale * screen_height_px), scale * screen_height_px};
}

SdlScreen::SdlScreen() : window_(std::make_unique<SdlWindow>()) {
    SdlWindow& w = *window_;
    SDL_SetMainReady();
    // A form waiting for hours should not keep the screen saver away, and a window on a
    // compositing desktop should not bypass the compositor.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    keep_dbus_from_launching_a_bus();
    const char* const chosen_driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driver_chosen = chosen_driver != nullptr && *chosen_driver != '\0';
    if (!driver_chosen) {
        const std::string drivers = visible_video_drivers();
        if (drivers.empty()) {
            open_error_ = no_display_reason;
            return;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (driver_chosen) {
            open_error_ = SDL_GetError();
        } else if (!names_a_display()) {
            open_error_ = no_display_reason;
        } else {
            open_error_ = std::string("no video driver could reach the display (") + SDL_GetError() + ")";
        }
        return;
    }
    video_started_ = true;
    struct sigaction hang_up {};
    hang_up.sa_handler = hang_up_as_terminate;
    sigemptyset(&hang_up.sa_mask);
    if (sigaction(SIGHUP, nullptr, &hang_up_before_) == 0 && hang_up_before_.sa_handler == SIG_DFL) {
        hang_up_handled_ = sigaction(SIGHUP, &hang_up, nullptr) == 0;
    }
    counter_hz_ = SDL_GetPerformanceFrequency();
    counter_start_ = SDL_GetPerformanceCounter();

    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowSize size = first_window_size(usable.w, usable.h);
    w.window = SDL_CreateWindow(window_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window == nullptr) {
        open_error_ = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(w.window, smallest_window_w, smallest_window_h);
    const WindowRenderer chosen = create_renderer(w.window);
    if (chosen.renderer == nullptr) {
        open_error_ = std::string("cannot draw in it: ") + SDL_GetError();
        return;
    }
    w.picture.renderer = chosen.renderer;
    w.picture.on_surface = chosen.on_surface;
    w.picture.prescaled_format = chosen.surface_format;
    // The display's own refresh where it says it; else the usual 60 Hz.
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(w.window)), &mode) == 0 &&
        mode.refresh_rate > 0) {
        presentation_.set_refresh_s(1.0 / mode.refresh_rate);
    }
    // On X the window can end from outside: the server gone, the window destroyed by another
    // client. Either closes it, as the window manager's close does.
    watch_x11_connection(w.window, x11_ending_);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // A keyboard-only program: the mouse must not wake the idle wait.
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL}) {
        SDL_EventState(type, SDL_IGNORE);
    }
    SDL_StartTextInput();
}

SdlScreen::~SdlScreen() {
    SdlWindow& w = *window_;
    // With the X server gone SDL would wait for ever for the window to be unmapped, and a window
    // another client destroyed cannot be destroyed again: there is nothing left to take down.
    if (x11_ending_.connection_lost || x11_ending_.window_destroyed) {
        if (hang_up_handled_) sigaction(SIGHUP, &hang_up_before_, nullptr);
        return;
    }
    drop_textures(w.picture);
    if (w.picture.renderer != nullptr) SDL_DestroyRenderer(w.picture.renderer);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
    // Before SDL lets go of SIGTERM, which SIGHUP is turned into.
    if (hang_up_handled_) sigaction(SIGHUP, &hang_up_before_, nullptr);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool SdlScreen::is_open() const {
    return window_->picture.renderer != nullptr;
}

std::string SdlScreen::ending_reason() const {
    if (x11_ending_.connection_lost) return "the connection to the X server was lost";
    if (x11_ending_.window_destroyed) return "another program destroyed the window";
    return {};
}

SDL_Window* SdlScreen::window() const {
    return window_->window;
}

// --- Keys and time -------------------------------------------------------------------------------

void SdlScreen::hold_until_key() {
    if (!is_open()) return;
    take_events();
    keys_.drop_typeahead();
    const unsigned presses = key_presses_;
    must_redraw();
    for (;;) {
        take_events();
        if (closed_ || key_presses_ != presses) return;
        show_if_due();
        sleep_until(presentation_.next_show_s(model_, now_s()), false);
    }
}

void SdlScreen::waiting_for_key() {
    if (idle_hook_) idle_hook_();
}

void SdlScreen::take_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) handle_event(event);
}

void SdlScreen::sleep_until(double until_s, bool) {
    const double wait_s = until_s - now_s();
    const int timeout_ms =
        wait_s <= 0.0 ? 0 : static_cast<int>(std::ceil(std::min(wait_s, idle_wake_s) * 1000.0));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) == 1) {
        handle_event(event);
        take_events();
    }
}

void SdlScreen::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            return;
        case SDL_SYSWMEVENT:
            if (x11_window_destroyed(window_->window, event.syswm.msg)) {
                x11_ending_.window_destroyed = true;
                closed_ = true;
            }
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    must_redraw();
                    break;
                default:
                    break;
            }
            return;
        case SDL_RENDER_TARGETS_RESET:
            mark_fitted_stale(window_->picture);
            must_redraw();
            return;
        case SDL_RENDER_DEVICE_RESET:
            drop_textures(window_->picture);
            must_redraw();
            return;
        case SDL_KEYDOWN:
            chord_mods_ = event.key.keysym.mod;
            text_physical_ = physical_key(event.key.keysym);
            text_repeat_ = event.key.repeat != 0;
            break;
        case SDL_KEYUP: {
            const std::string physical = physical_key(event.key.keysym);
            keys_.release(physical);
            // Text that comes later (from an input method) belongs to no key held down.
            if (physical == text_physical_) text_physical_.clear();
            return;
        }
        default:
            break;
    }
    const EventKeys translated = translate_event(event, chord_mods_);
    if (translated.skip_lesson) skip_lesson();
    if (translated.toggle_fullscreen) {
        toggle_fullscreen(*window_);
        must_redraw();
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        ++key_presses_;
    }
    for (const std::string& key : translated.keys) keys_.push(key, text_physical_, text_repeat_);
}

double SdlScreen::now_s() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter_start_) /
           static_cast<double>(counter_hz_);
}

// --- Presenting ----------------------------------------------------------------------------------

// What the window shows is lost or no longer fits it (exposed, resized, reset): it is presented
// again, and on the window's own surface drawn again whole, though the picture is the same.
void SdlScreen::must_redraw() {
    presentation_.must_present();
    window_picture_lost(window_->picture);
}

void SdlScreen::present_picture(bool with_cursor) {
    if (!is_open()) return;
    compose(window_->picture, model_, with_cursor);
    SDL_RenderPresent(window_->picture.renderer);
}

RgbImage SdlScreen::read_back() {
    RgbImage image;
    if (!is_open()) return image;
    SDL_Renderer* const renderer = window_->picture.renderer;
    compose(window_->picture, model_, presentation_.phase_on(model_, now_s()));
    SDL_GetRendererOutputSize(renderer, &image.width, &image.height);
    image.rgb.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3) !=
        0) {
        return {};
    }
    return image;
}

}  // namespace velmarin
