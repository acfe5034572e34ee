// The desktop screen: shows the display model in an SDL2 window, turns SDL events into the
// program's keys, and waits in real time while keeping the window responsive.
#include "platform/sdl_screen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl_x11.h"

namespace velmarin {
namespace {

// The monitor the program was made for is 4:3, whatever the mode's pixel count.
constexpr int monitor_aspect_w = 4;
constexpr int monitor_aspect_h = 3;
// Whole-number row heights are kept while they fill this share of the picture's area; below it
// (a maximised window, say) the picture fills the area, scaled smoothly from whole numbers.
constexpr double whole_rows_least_share = 0.9;
// The first window takes up to this share of the usable desktop in each direction.
constexpr double comfortable_share = 0.85;
// A PC's text cursor blinks with the display: 8 frames on, 8 frames off at 60 Hz.
constexpr double cursor_blink_phase_s = 8.0 / 60.0;
// With no cursor to blink, read_key still returns now and then while nothing happens.
constexpr double idle_wake_s = 0.5;
// Empty answers of read_key in a row, with nothing drawn between, before it sleeps.
constexpr int empty_polls_before_idle = 2;
constexpr int fallback_refresh_hz = 60;
constexpr int smallest_window_w = 160;
constexpr int smallest_window_h = 120;

// The width of a 4:3 area of height h, rounded to the nearest pixel (4h/3 is never a half).
int monitor_width(int h) {
    return (monitor_aspect_w * h + 1) / monitor_aspect_h;
}
// The tallest h with monitor_width(h) <= w: 4h/3 < w + 1/2 means 4h <= 3w + 1.
long long tallest_for_width(int w) {
    return (static_cast<long long>(monitor_aspect_h) * w + 1) / monitor_aspect_w;
}
// A window is as wide as the 4:3 area rounded up, so that its picture keeps the whole-number
// height even when the desktop multiplies the window's size for a high-DPI screen.
int window_width(int h) {
    return (monitor_aspect_w * h + monitor_aspect_h - 1) / monitor_aspect_h;
}

bool is_chord(std::uint16_t mods) {
    const bool ctrl = (mods & KMOD_CTRL) != 0;
    const bool left_alt = (mods & KMOD_LALT) != 0;
    const bool alt_gr = (mods & KMOD_RALT) != 0;  // AltGr; on some systems it arrives as Ctrl+AltGr
    return left_alt || (ctrl && !alt_gr);
}

// The letter of a Ctrl chord: the layout's letter, or the key's place on a layout without Latin letters.
char chord_letter(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
    if (key.sym >= 128 && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
        return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
    }
    return 0;
}

// The cursor and editing keys, also on the keypad with Num Lock off as on a PC.
char scan_code_of(const SDL_Keysym& key) {
    const bool num_lock = (key.mod & KMOD_NUM) != 0;
    switch (key.sym) {
        case SDLK_UP:
            return keys::scan_up;
        case SDLK_DOWN:
            return keys::scan_down;
        case SDLK_LEFT:
            return keys::scan_left;
        case SDLK_RIGHT:
            return keys::scan_right;
        case SDLK_INSERT:
            return keys::scan_ins;
        case SDLK_DELETE:
            return keys::scan_del;
        case SDLK_KP_8:
            return num_lock ? 0 : keys::scan_up;
        case SDLK_KP_2:
            return num_lock ? 0 : keys::scan_down;
        case SDLK_KP_4:
            return num_lock ? 0 : keys::scan_left;
        case SDLK_KP_6:
            return num_lock ? 0 : keys::scan_right;
        case SDLK_KP_0:
            return num_lock ? 0 : keys::scan_ins;
        case SDLK_KP_PERIOD:
            return num_lock ? 0 : keys::scan_del;
        default:
            return 0;
    }
}

EventKeys translate_key_down(const SDL_KeyboardEvent& event) {
    EventKeys result;
    const SDL_Keysym& key = event.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    if (key.sym == SDLK_F11 || (enter && alt)) {
        result.toggle_fullscreen = event.repeat == 0;
        return result;
    }
    if (enter) {
        result.keys.emplace_back(1, keys::enter);
    } else if (key.sym == SDLK_ESCAPE) {
        result.keys.emplace_back(1, keys::esc);
    } else if (key.sym == SDLK_BACKSPACE) {
        result.keys.emplace_back(1, keys::backspace);
    } else if (const char scan = scan_code_of(key); scan != 0) {
        result.keys.push_back(keys::extended(scan));
    } else if (ctrl && !alt) {
        switch (chord_letter(key)) {
            case 'g':
                result.keys.emplace_back(1, keys::ctrl_g);
                break;
            case 't':
                result.keys.emplace_back(1, keys::ctrl_t);
                break;
            case 'v':
                result.keys.emplace_back(1, keys::ctrl_v);
                break;
            default:
                break;
        }
    }
    return result;
}

// OpenGL carried out by the processor (a virtual machine, a display without a graphics card):
// every frame then costs milliseconds of work spread over many threads.
bool renders_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !std::string_view(info.name).starts_with("opengl")) {
        return false;
    }
    // The renderer's context is the current one right after it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int gl_renderer = 0x1F01;  // GL_RENDERER
    const unsigned char* const name = get_string != nullptr ? get_string(gl_renderer) : nullptr;
    if (name == nullptr) return false;
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const std::string_view word : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (text.find(word) != std::string_view::npos) return true;
    }
    return false;
}

// Whether a graphics card is there for OpenGL to draw with: Mesa's drivers reach one through a
// DRM device, NVIDIA's through its own. Without one OpenGL is carried out by the processor, and
// merely loading it (a compiler, dozens of threads) costs more than the program's whole start.
bool graphics_card_present() {
#if defined(__linux__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if ((name.starts_with("renderD") || name.starts_with("card")) &&
            access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return access("/dev/nvidiactl", R_OK | W_OK) == 0;
#else
    return true;
#endif
}

// The graphics card's renderer where there is a card; else, or when OpenGL turns out to run in
// software all the same (a virtual or remote display), SDL's own software renderer straight onto
// the window, which draws a frame for a fraction of the cost and keeps a blinking cursor cheap.
// A renderer the user chose (SDL_RENDER_DRIVER) is taken as it is.
SDL_Renderer* create_renderer(SDL_Window* window) {
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* renderer = nullptr;
    if (chosen || graphics_card_present()) {
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer != nullptr && !chosen && renders_in_software(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (renderer == nullptr) {
        // The window's own surface, not one made through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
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

// The key queue's name for a physical key: its place on the keyboard, whatever the layout
// (none for a key SDL cannot place, which then always counts).
std::string physical_key(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_UNKNOWN) return {};
    return std::to_string(static_cast<int>(key.scancode));
}

}  // namespace

EventKeys translate_event(const SDL_Event& event, std::uint16_t chord_mods) {
    if (event.type == SDL_KEYDOWN) return translate_key_down(event.key);
    EventKeys result;
    if (event.type == SDL_TEXTINPUT && !is_chord(chord_mods)) {
        const char* const text = event.text.text;
        for (const char ch : std::string_view(text, std::find(text, text + sizeof event.text.text, '\0'))) {
            if (ch >= ' ' && ch <= '~') result.keys.emplace_back(1, ch);
        }
    }
    return result;
}

PictureRect fit_picture(int out_w, int out_h, int src_h) {
    if (out_w <= 0 || out_h <= 0 || src_h <= 0) return {};
    // The tallest 4:3 area whose rounded width still fits; in it the tallest whole multiple of
    // the source rows, unless that would leave much of the area empty.
    const int area_h = static_cast<int>(std::min<long long>(out_h, tallest_for_width(out_w)));
    const int whole_h = area_h / src_h * src_h;
    const int h = whole_h >= whole_rows_least_share * area_h ? whole_h : area_h;
    const int w = monitor_width(h);
    if (h <= 0 || w <= 0) return {};
    return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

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

SdlScreen::SdlScreen() {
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
    window_ = SDL_CreateWindow("VELMARIN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        open_error_ = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, smallest_window_w, smallest_window_h);
    renderer_ = create_renderer(window_);
    if (renderer_ == nullptr) {
        open_error_ = std::string("cannot draw in it: ") + SDL_GetError();
        return;
    }
    if (SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software") {
        // Drawn in the window's own format, the fitting is one plain smooth scaling.
        const Uint32 format = SDL_GetWindowPixelFormat(window_);
        if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(format)) {
            on_surface_ = true;
            prescaled_format_ = format;
        }
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
        mode.refresh_rate > 0) {
        refresh_s_ = 1.0 / mode.refresh_rate;
    } else {
        refresh_s_ = 1.0 / fallback_refresh_hz;
    }
    // A keyboard-only program: the mouse must not wake the idle wait.
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL}) {
        SDL_EventState(type, SDL_IGNORE);
    }
    SDL_StartTextInput();
}

SdlScreen::~SdlScreen() {
    drop_textures();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    // Before SDL lets go of SIGTERM, which SIGHUP is turned into.
    if (hang_up_handled_) sigaction(SIGHUP, &hang_up_before_, nullptr);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// --- Drawing: the model draws, the window only learns that the picture changed -----------------

void SdlScreen::set_mode(int mode) {
    ModelScreen::set_mode(mode);
    changed();
    if (mode == 2) {
        pump_events();  // what has been typed so far, and which keys are down
        keys_.drop_typeahead();
    }
}
void SdlScreen::set_text_color(std::optional<int> fg, std::optional<int> bg) {
    ModelScreen::set_text_color(fg, bg);
    changed();
}
void SdlScreen::clear_screen() {
    ModelScreen::clear_screen();
    changed();
}
void SdlScreen::move_cursor(int row, int col) {
    ModelScreen::move_cursor(row, col);
    changed();
}
void SdlScreen::show_cursor(bool visible) {
    ModelScreen::show_cursor(visible);
    changed();
}
void SdlScreen::print_text(std::string_view text) {
    ModelScreen::print_text(text);
    changed();
}
void SdlScreen::print_number(double x) {
    ModelScreen::print_number(x);
    changed();
}
void SdlScreen::print_formatted(std::string_view format, double x) {
    ModelScreen::print_formatted(format, x);
    changed();
}
void SdlScreen::new_line() {
    ModelScreen::new_line();
    changed();
}
void SdlScreen::draw_line(double x1, double y1, double x2, double y2, int color) {
    ModelScreen::draw_line(x1, y1, x2, y2, color);
    changed();
}
void SdlScreen::set_pixel(double x, double y, int color) {
    ModelScreen::set_pixel(x, y, color);
    changed();
}
void SdlScreen::restore_rect(double x, double y, const PixelRect& copy) {
    ModelScreen::restore_rect(x, y, copy);
    changed();
}
void SdlScreen::set_palette(int attribute, int color) {
    ModelScreen::set_palette(attribute, color);
    changed();
}
void SdlScreen::reset_palette() {
    ModelScreen::reset_palette();
    changed();
}

// --- Keys and time -------------------------------------------------------------------------------

std::string SdlScreen::read_key() {
    pump_events();
    throw_if_closed();
    show_if_due(now_s());
    if (!lesson_.empty()) {
        empty_polls_ = 0;
        std::string key = std::move(lesson_.front());
        lesson_.pop_front();
        return key;
    }
    if (keys_.empty()) {
        // The program polls in a tight loop while it waits for a key: the first empty answers
        // come at once, and only a run of them with nothing drawn between lets the screen sleep.
        if (empty_polls_ < empty_polls_before_idle) {
            ++empty_polls_;
            return {};
        }
        if (idle_hook_) idle_hook_();
        wait_for_event(next_show_s(now_s()));
        throw_if_closed();
        if (keys_.empty()) return {};
    }
    empty_polls_ = 0;
    return keys_.pop();
}

void SdlScreen::wait_seconds(double seconds) {
    empty_polls_ = 0;
    const double deadline = now_s() + (seconds > 0.0 ? seconds : 0.0);  // NaN waits not at all
    for (;;) {
        pump_events();
        throw_if_closed();
        const double now = now_s();
        show_if_due(now);
        if (now >= deadline) return;
        wait_for_event(std::min(deadline, next_show_s(now)));
    }
}

void SdlScreen::hold_until_key() {
    if (!is_open()) return;
    pump_events();
    keys_.drop_typeahead();
    const unsigned presses = key_presses_;
    must_present_ = true;
    for (;;) {
        pump_events();
        if (closed_ || key_presses_ != presses) return;
        const double now = now_s();
        show_if_due(now);
        wait_for_event(next_show_s(now));
    }
}

void SdlScreen::throw_if_closed() const {
    if (closed_) throw ScreenGone{ScreenGone::Reason::window_closed};
}

void SdlScreen::pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) handle_event(event);
}

void SdlScreen::wait_for_event(double until_s) {
    const double wait_s = until_s - now_s();
    const int timeout_ms =
        wait_s <= 0.0 ? 0 : static_cast<int>(std::ceil(std::min(wait_s, idle_wake_s) * 1000.0));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) == 1) {
        handle_event(event);
        pump_events();
    }
}

void SdlScreen::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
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
                    must_present_ = true;
                    break;
                default:
                    break;
            }
            return;
        case SDL_RENDER_TARGETS_RESET:
            mark_fitted_stale();
            must_present_ = true;
            return;
        case SDL_RENDER_DEVICE_RESET:
            drop_textures();
            must_present_ = true;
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
    if (translated.toggle_fullscreen) {
        toggle_fullscreen();
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        ++key_presses_;
    }
    for (const std::string& key : translated.keys) keys_.push(key, text_physical_, text_repeat_);
}

// The full screen is the window manager's to grant. Without one SDL would only believe that the
// window had grown, and draw a display-sized picture into the unchanged window: there the window
// covers its display itself. Either way the picture is fitted anew from the renderer's output.
void SdlScreen::toggle_fullscreen() {
    if (covers_display_) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        covers_display_ = false;
    } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
    } else if (!x11_without_window_manager(window_) || !cover_display()) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    mark_fitted_stale();
    must_present_ = true;
}

bool SdlScreen::cover_display() {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return false;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    covers_display_ = true;
    return true;
}

double SdlScreen::now_s() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter_start_) /
           static_cast<double>(counter_hz_);
}

// --- Presenting ----------------------------------------------------------------------------------

bool SdlScreen::cursor_blinks() const {
    return model_.mode() == 0 && model_.cursor_visible();
}

bool SdlScreen::cursor_phase_on(double now) const {
    return static_cast<long long>(std::floor(now / cursor_blink_phase_s)) % 2 == 0;
}

bool SdlScreen::phase_on(double now) const {
    return !cursor_blinks() || cursor_phase_on(now);
}

bool SdlScreen::picture_stale(double now) const {
    return changes_ != shown_changes_ || must_present_ || phase_on(now) != shown_phase_on_;
}

// When the window has something new to show: now (or at the next display refresh) if the
// picture is stale, else at the next turn of the cursor.
double SdlScreen::next_show_s(double now) const {
    if (picture_stale(now)) return std::max(now, last_present_s_ + refresh_s_);
    if (cursor_blinks()) return (std::floor(now / cursor_blink_phase_s) + 1.0) * cursor_blink_phase_s;
    return now + idle_wake_s;
}

// Presents at most once per display refresh, so that drawing is never slowed by presenting.
void SdlScreen::show_if_due(double now) {
    if (!is_open() || !picture_stale(now)) return;
    if (last_present_s_ >= 0.0 && now - last_present_s_ < refresh_s_) return;
    present();
}

void SdlScreen::present() {
    const bool on = phase_on(now_s());
    compose(on);
    SDL_RenderPresent(renderer_);
    last_present_s_ = now_s();
    shown_phase_on_ = on;
    shown_changes_ = changes_;
    must_present_ = false;
}

// Brings one half of the blink up to date with the model: renders and uploads the picture only
// when something was drawn since (or the texture is gone). The texture keeps the picture.
void SdlScreen::prepare(BlinkHalf& half, bool with_cursor) {
    if (half.rendered_changes == changes_ && half.rendered_with_cursor == with_cursor &&
        half.source != nullptr) {
        return;
    }
    RgbImage picture;
    if (with_cursor || !model_.cursor_visible()) {
        picture = model_.render();
    } else {
        DisplayModel without_cursor = model_;
        without_cursor.show_cursor(false);
        picture = without_cursor.render();
    }
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() <
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3) {
        return;
    }
    if (half.source == nullptr || half.source_w != picture.width || half.source_h != picture.height) {
        if (half.source != nullptr) SDL_DestroyTexture(half.source);
        half.source = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                        picture.width, picture.height);
        if (half.source == nullptr) return;
        half.source_w = picture.width;
        half.source_h = picture.height;
    }
    SDL_UpdateTexture(half.source, nullptr, picture.rgb.data(), picture.width * 3);
    half.rendered_changes = changes_;
    half.rendered_with_cursor = with_cursor;
    half.fitted_stale = true;
}

// Makes the half's picture at the output's size, letterbox included: the source enlarged by
// whole numbers in each direction without blur, then fitted smoothly into its area. With the
// height a whole multiple the rows stay sharp and even. Presenting is then one plain copy, which
// keeps a blinking cursor cheap. False where render targets fail.
bool SdlScreen::fit(BlinkHalf& half, int out_w, int out_h) {
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    if (area.w <= 0 || SDL_RenderTargetSupported(renderer_) != SDL_TRUE) return false;
    if (half.fitted == nullptr || half.fitted_w != out_w || half.fitted_h != out_h) {
        if (half.fitted != nullptr) SDL_DestroyTexture(half.fitted);
        half.fitted =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out_w, out_h);
        half.fitted_w = out_w;
        half.fitted_h = out_h;
        half.fitted_stale = true;
        if (half.fitted == nullptr) return false;
        SDL_SetTextureScaleMode(half.fitted, SDL_ScaleModeNearest);
    }
    if (!half.fitted_stale) return true;

    const SDL_Rect dest{area.x, area.y, area.w, area.h};
    bool drawn = prescale(half, area) && SDL_SetRenderTarget(renderer_, half.fitted) == 0;
    if (drawn) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
        drawn = SDL_RenderClear(renderer_) == 0 && SDL_RenderCopy(renderer_, prescaled_, nullptr, &dest) == 0;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    half.fitted_stale = !drawn;
    return drawn;
}

// The half's source enlarged by whole numbers in each direction, without blur, into prescaled_,
// on its way to the area; the render target is the window again afterwards.
bool SdlScreen::prescale(const BlinkHalf& half, const PictureRect& area) {
    const int w = half.source_w * std::max(1, area.w / half.source_w);
    const int h = half.source_h * std::max(1, area.h / half.source_h);
    if (prescaled_ == nullptr || prescaled_w_ != w || prescaled_h_ != h) {
        if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
        prescaled_ = SDL_CreateTexture(renderer_, prescaled_format_, SDL_TEXTUREACCESS_TARGET, w, h);
        prescaled_w_ = w;
        prescaled_h_ = h;
        if (prescaled_ == nullptr) return false;
        SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(half.source, SDL_ScaleModeNearest);
    const bool drawn = SDL_SetRenderTarget(renderer_, prescaled_) == 0 &&
                       SDL_RenderCopy(renderer_, half.source, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return drawn;
}

// SDL's software renderer draws on the window's own surface, which keeps what was drawn on it:
// the picture is fitted straight onto it, and no picture is kept at the window's size. Where the
// cursor blinks, the part around the cursor is kept of each half of the blink once that half has
// been fitted, so that later blinks redraw only that part.
void SdlScreen::compose_on_window(bool with_cursor) {
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    OnWindow& shown = on_window_;
    const std::size_t half = with_cursor ? 0 : 1;
    const bool same =
        shown.drawn && !must_present_ && shown.changes == changes_ && shown.w == out_w && shown.h == out_h;
    if (same && shown.with_cursor == with_cursor) return;
    if (same && shown.kept[half]) {
        SDL_RenderCopy(renderer_, blink_parts_[half], nullptr, &blink_rect_);
        shown.with_cursor = with_cursor;
        return;
    }
    const std::array<bool, 2> kept = same ? shown.kept : std::array<bool, 2>{};
    shown = {fit_onto_window(with_cursor, out_w, out_h), changes_, out_w, out_h, with_cursor, kept};
    if (shown.drawn && cursor_blinks() && find_blink_rect(out_w, out_h)) {
        shown.kept[half] = keep_blink_part(with_cursor);
    }
}

bool SdlScreen::fit_onto_window(bool with_cursor, int out_w, int out_h) {
    BlinkHalf& half = halves_[0];  // one source serves both halves in turn
    prepare(half, with_cursor);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    if (half.source == nullptr) return false;
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    const SDL_Rect dest{area.x, area.y, area.w, area.h};
    return area.w > 0 && prescale(half, area) && SDL_RenderCopy(renderer_, prescaled_, nullptr, &dest) == 0;
}

// The part of the window that a blink changes: the cursor's text cell, widened by the reach of
// the smooth scaling (a pixel of the whole-number enlargement, and a pixel for rounding).
bool SdlScreen::find_blink_rect(int out_w, int out_h) {
    const PictureRect area = fit_picture(out_w, out_h, screen_height_px);
    if (area.w <= 0) return false;
    const int margin_x = 2 + (area.w + screen_width_px - 1) / screen_width_px;
    const int margin_y = 2 + (area.h + screen_height_px - 1) / screen_height_px;
    const long long cell_x = static_cast<long long>(model_.cursor_col() - 1) * cell_width_px;
    const long long cell_y = static_cast<long long>(model_.cursor_row() - 1) * cell_height_px;
    const long long x0 = area.x + cell_x * area.w / screen_width_px - margin_x;
    const long long y0 = area.y + cell_y * area.h / screen_height_px - margin_y;
    const long long x1 =
        area.x + ((cell_x + cell_width_px) * area.w + screen_width_px - 1) / screen_width_px + margin_x;
    const long long y1 =
        area.y + ((cell_y + cell_height_px) * area.h + screen_height_px - 1) / screen_height_px + margin_y;
    const int left = static_cast<int>(std::max(0LL, x0));
    const int top = static_cast<int>(std::max(0LL, y0));
    const int right = static_cast<int>(std::min<long long>(out_w, x1));
    const int bottom = static_cast<int>(std::min<long long>(out_h, y1));
    if (right <= left || bottom <= top) return false;
    blink_rect_ = {left, top, right - left, bottom - top};
    return true;
}

// Copies the blink's part of the window, as just drawn, for the half with or without the cursor.
bool SdlScreen::keep_blink_part(bool with_cursor) {
    SDL_Texture*& part = blink_parts_[with_cursor ? 0 : 1];
    int part_w = 0;
    int part_h = 0;
    if (part != nullptr) SDL_QueryTexture(part, nullptr, nullptr, &part_w, &part_h);
    if (part == nullptr || part_w != blink_rect_.w || part_h != blink_rect_.h) {
        if (part != nullptr) SDL_DestroyTexture(part);
        part = SDL_CreateTexture(renderer_, prescaled_format_, SDL_TEXTUREACCESS_STREAMING, blink_rect_.w,
                                 blink_rect_.h);
        if (part == nullptr) return false;
        SDL_SetTextureBlendMode(part, SDL_BLENDMODE_NONE);
    }
    const int pitch = blink_rect_.w * SDL_BYTESPERPIXEL(prescaled_format_);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) *
                                      static_cast<std::size_t>(blink_rect_.h));
    return SDL_RenderReadPixels(renderer_, &blink_rect_, prescaled_format_, pixels.data(), pitch) == 0 &&
           SDL_UpdateTexture(part, nullptr, pixels.data(), pitch) == 0;
}

void SdlScreen::compose(bool with_cursor) {
    if (on_surface_) {
        compose_on_window(with_cursor);
        return;
    }
    BlinkHalf& half = halves_[with_cursor ? 0 : 1];
    prepare(half, with_cursor);
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    if (half.source != nullptr && fit(half, out_w, out_h)) {
        SDL_RenderCopy(renderer_, half.fitted, nullptr, nullptr);
        return;
    }
    // Without render targets the source is fitted smoothly all the way: softer, still even.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    if (half.source == nullptr || area.w <= 0) return;
    SDL_SetTextureScaleMode(half.source, SDL_ScaleModeLinear);
    const SDL_Rect dest{area.x, area.y, area.w, area.h};
    SDL_RenderCopy(renderer_, half.source, nullptr, &dest);
}

RgbImage SdlScreen::read_back() {
    RgbImage image;
    if (!is_open()) return image;
    compose(phase_on(now_s()));
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    image.rgb.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3) !=
        0) {
        return {};
    }
    return image;
}

void SdlScreen::mark_fitted_stale() {
    for (BlinkHalf& half : halves_) half.fitted_stale = true;
    on_window_ = {};
}

void SdlScreen::drop_textures() {
    for (BlinkHalf& half : halves_) {
        if (half.source != nullptr) SDL_DestroyTexture(half.source);
        if (half.fitted != nullptr) SDL_DestroyTexture(half.fitted);
        half.source = nullptr;
        half.fitted = nullptr;
        half.source_w = half.source_h = half.fitted_w = half.fitted_h = 0;
        half.fitted_stale = true;
    }
    if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
    prescaled_ = nullptr;
    prescaled_w_ = prescaled_h_ = 0;
    for (SDL_Texture*& part : blink_parts_) {
        if (part != nullptr) SDL_DestroyTexture(part);
        part = nullptr;
    }
    on_window_ = {};
}

}  // namespace velmarin
