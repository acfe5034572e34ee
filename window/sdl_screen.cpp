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
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture_fit.h"
#include "window/sdl_keys.h"
#include "window/sdl_x11.h"

namespace velmarin {

// The window, its renderer, and the textures its picture is made in.
struct SdlWindow {
    // One half of a blink, with the cursor or without (the first serves whenever none blinks,
    // and for both halves in turn on the window's surface): the model's picture in two textures,
    // each redone only when what it comes from changed.
    struct BlinkHalf {
        std::uint64_t rendered_changes = 0;  // the model's change count the source shows
        bool rendered_with_cursor = true;
        SDL_Texture* source = nullptr;  // the picture at the mode's own size
        SDL_Texture* fitted = nullptr;  // the picture at the output's size
        int source_w = 0;
        int source_h = 0;
        int fitted_w = 0;
        int fitted_h = 0;
        bool fitted_stale = true;
    };
    // With SDL's software renderer the picture is drawn straight onto the window's surface, which
    // keeps it; the blink redraws only the part around the cursor, kept of each half.
    struct OnWindow {
        bool drawn = false;         // false also once what the window shows is lost (exposed, reset)
        std::uint64_t changes = 0;  // the model's change count the window shows
        int w = 0;
        int h = 0;
        bool with_cursor = true;
        std::array<bool, 2> kept{};  // the blink part of each half holds `changes` at this size
    };

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::array<BlinkHalf, 2> halves{};
    SDL_Texture* prescaled = nullptr;  // a half's source enlarged by whole numbers, on its way
    int prescaled_w = 0;
    int prescaled_h = 0;
    Uint32 prescaled_format = SDL_PIXELFORMAT_ARGB8888;

    bool on_surface = false;
    OnWindow on_window{};
    std::array<SDL_Texture*, 2> blink_parts{};  // with the cursor, without
    SDL_Rect blink_rect{};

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

// --- The picture in the window -------------------------------------------------------------------

// Brings one half of the blink up to date with the model: renders and uploads the picture only
// when something was drawn since (or the texture is gone). The texture keeps the picture.
void prepare(SdlWindow& w, SdlWindow::BlinkHalf& half, const DisplayModel& model, bool with_cursor) {
    if (half.rendered_changes == model.changes() && half.rendered_with_cursor == with_cursor &&
        half.source != nullptr) {
        return;
    }
    RgbImage picture;
    if (with_cursor || !model.cursor_visible()) {
        picture = model.render();
    } else {
        DisplayModel without_cursor = model;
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
        half.source = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                        picture.width, picture.height);
        if (half.source == nullptr) return;
        half.source_w = picture.width;
        half.source_h = picture.height;
    }
    SDL_UpdateTexture(half.source, nullptr, picture.rgb.data(), picture.width * 3);
    half.rendered_changes = model.changes();
    half.rendered_with_cursor = with_cursor;
    half.fitted_stale = true;
}

SDL_Rect sdl_rect(const PictureRect& r) {
    return {r.x, r.y, r.w, r.h};
}

// The half's source enlarged by whole numbers in each direction, without blur, into prescaled,
// on its way to the area; the render target is the window again afterwards.
bool prescale(SdlWindow& w, const SdlWindow::BlinkHalf& half, const PictureRect& area) {
    const int scaled_w = half.source_w * std::max(1, area.w / half.source_w);
    const int scaled_h = half.source_h * std::max(1, area.h / half.source_h);
    if (w.prescaled == nullptr || w.prescaled_w != scaled_w || w.prescaled_h != scaled_h) {
        if (w.prescaled != nullptr) SDL_DestroyTexture(w.prescaled);
        w.prescaled =
            SDL_CreateTexture(w.renderer, w.prescaled_format, SDL_TEXTUREACCESS_TARGET, scaled_w, scaled_h);
        w.prescaled_w = scaled_w;
        w.prescaled_h = scaled_h;
        if (w.prescaled == nullptr) return false;
        SDL_SetTextureScaleMode(w.prescaled, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(half.source, SDL_ScaleModeNearest);
    const bool drawn = SDL_SetRenderTarget(w.renderer, w.prescaled) == 0 &&
                       SDL_RenderCopy(w.renderer, half.source, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(w.renderer, nullptr);
    return drawn;
}

// Makes the half's picture at the output's size, letterbox included: the source enlarged by
// whole numbers in each direction without blur, then fitted smoothly into its area. With the
// height a whole multiple the rows stay sharp and even. Presenting is then one plain copy, which
// keeps a blinking cursor cheap. False where render targets fail.
bool fit(SdlWindow& w, SdlWindow::BlinkHalf& half, int out_w, int out_h) {
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    if (area.w <= 0 || SDL_RenderTargetSupported(w.renderer) != SDL_TRUE) return false;
    if (half.fitted == nullptr || half.fitted_w != out_w || half.fitted_h != out_h) {
        if (half.fitted != nullptr) SDL_DestroyTexture(half.fitted);
        half.fitted =
            SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out_w, out_h);
        half.fitted_w = out_w;
        half.fitted_h = out_h;
        half.fitted_stale = true;
        if (half.fitted == nullptr) return false;
        SDL_SetTextureScaleMode(half.fitted, SDL_ScaleModeNearest);
    }
    if (!half.fitted_stale) return true;

    const SDL_Rect dest = sdl_rect(area);
    bool drawn = prescale(w, half, area) && SDL_SetRenderTarget(w.renderer, half.fitted) == 0;
    if (drawn) {
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        drawn =
            SDL_RenderClear(w.renderer) == 0 && SDL_RenderCopy(w.renderer, w.prescaled, nullptr, &dest) == 0;
    }
    SDL_SetRenderTarget(w.renderer, nullptr);
    half.fitted_stale = !drawn;
    return drawn;
}

bool fit_onto_window(SdlWindow& w, const DisplayModel& model, bool with_cursor, int out_w, int out_h) {
    SdlWindow::BlinkHalf& half = w.halves[0];  // one source serves both halves in turn
    prepare(w, half, model, with_cursor);
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(w.renderer);
    if (half.source == nullptr) return false;
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    const SDL_Rect dest = sdl_rect(area);
    return area.w > 0 && prescale(w, half, area) &&
           SDL_RenderCopy(w.renderer, w.prescaled, nullptr, &dest) == 0;
}

// The part of the window that a blink changes: the cursor's text cell, widened by the reach of
// the smooth scaling (a pixel of the whole-number enlargement, and a pixel for rounding).
bool find_blink_rect(SdlWindow& w, const DisplayModel& model, int out_w, int out_h) {
    const PictureRect area = fit_picture(out_w, out_h, screen_height_px);
    if (area.w <= 0) return false;
    const int margin_x = 2 + (area.w + screen_width_px - 1) / screen_width_px;
    const int margin_y = 2 + (area.h + screen_height_px - 1) / screen_height_px;
    const long long cell_x = static_cast<long long>(model.cursor_col() - 1) * cell_width_px;
    const long long cell_y = static_cast<long long>(model.cursor_row() - 1) * cell_height_px;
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
    w.blink_rect = {left, top, right - left, bottom - top};
    return true;
}

// Copies the blink's part of the window, as just drawn, for the half with or without the cursor.
bool keep_blink_part(SdlWindow& w, bool with_cursor) {
    SDL_Texture*& part = w.blink_parts[with_cursor ? 0 : 1];
    const SDL_Rect& rect = w.blink_rect;
    int part_w = 0;
    int part_h = 0;
    if (part != nullptr) SDL_QueryTexture(part, nullptr, nullptr, &part_w, &part_h);
    if (part == nullptr || part_w != rect.w || part_h != rect.h) {
        if (part != nullptr) SDL_DestroyTexture(part);
        part = SDL_CreateTexture(w.renderer, w.prescaled_format, SDL_TEXTUREACCESS_STREAMING, rect.w, rect.h);
        if (part == nullptr) return false;
        SDL_SetTextureBlendMode(part, SDL_BLENDMODE_NONE);
    }
    const int pitch = rect.w * SDL_BYTESPERPIXEL(w.prescaled_format);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rect.h));
    return SDL_RenderReadPixels(w.renderer, &rect, w.prescaled_format, pixels.data(), pitch) == 0 &&
           SDL_UpdateTexture(part, nullptr, pixels.data(), pitch) == 0;
}

// SDL's software renderer draws on the window's own surface, which keeps what was drawn on it:
// the picture is fitted straight onto it, and no picture is kept at the window's size. Where the
// cursor blinks, the part around the cursor is kept of each half of the blink once that half has
// been fitted, so that later blinks redraw only that part.
void compose_on_window(SdlWindow& w, const DisplayModel& model, bool with_cursor) {
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(w.renderer, &out_w, &out_h);
    SdlWindow::OnWindow& shown = w.on_window;
    const std::size_t half = with_cursor ? 0 : 1;
    const bool same = shown.drawn && shown.changes == model.changes() && shown.w == out_w && shown.h == out_h;
    if (same && shown.with_cursor == with_cursor) return;
    if (same && shown.kept[half]) {
        SDL_RenderCopy(w.renderer, w.blink_parts[half], nullptr, &w.blink_rect);
        shown.with_cursor = with_cursor;
        return;
    }
    const std::array<bool, 2> kept = same ? shown.kept : std::array<bool, 2>{};
    const bool drawn = fit_onto_window(w, model, with_cursor, out_w, out_h);
    shown = {drawn, model.changes(), out_w, out_h, with_cursor, kept};
    if (shown.drawn && Presentation::cursor_blinks(model) && find_blink_rect(w, model, out_w, out_h)) {
        shown.kept[half] = keep_blink_part(w, with_cursor);
    }
}

// Draws the picture of one half of the blink onto the window's output, ready to be presented.
void compose(SdlWindow& w, const DisplayModel& model, bool with_cursor) {
    if (w.on_surface) {
        compose_on_window(w, model, with_cursor);
        return;
    }
    SdlWindow::BlinkHalf& half = w.halves[with_cursor ? 0 : 1];
    prepare(w, half, model, with_cursor);
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(w.renderer, &out_w, &out_h);
    if (half.source != nullptr && fit(w, half, out_w, out_h)) {
        SDL_RenderCopy(w.renderer, half.fitted, nullptr, nullptr);
        return;
    }
    // Without render targets the source is fitted smoothly all the way: softer, still even.
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(w.renderer);
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    if (half.source == nullptr || area.w <= 0) return;
    SDL_SetTextureScaleMode(half.source, SDL_ScaleModeLinear);
    const SDL_Rect dest = sdl_rect(area);
    SDL_RenderCopy(w.renderer, half.source, nullptr, &dest);
}

void mark_fitted_stale(SdlWindow& w) {
    for (SdlWindow::BlinkHalf& half : w.halves) half.fitted_stale = true;
    w.on_window = {};
}

void drop_textures(SdlWindow& w) {
    for (SdlWindow::BlinkHalf& half : w.halves) {
        if (half.source != nullptr) SDL_DestroyTexture(half.source);
        if (half.fitted != nullptr) SDL_DestroyTexture(half.fitted);
        half.source = nullptr;
        half.fitted = nullptr;
        half.source_w = half.source_h = half.fitted_w = half.fitted_h = 0;
        half.fitted_stale = true;
    }
    if (w.prescaled != nullptr) SDL_DestroyTexture(w.prescaled);
    w.prescaled = nullptr;
    w.prescaled_w = w.prescaled_h = 0;
    for (SDL_Texture*& part : w.blink_parts) {
        if (part != nullptr) SDL_DestroyTexture(part);
        part = nullptr;
    }
    w.on_window = {};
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
    mark_fitted_stale(w);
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
    w.window = SDL_CreateWindow("VELMARIN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window == nullptr) {
        open_error_ = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(w.window, smallest_window_w, smallest_window_h);
    w.renderer = create_renderer(w.window);
    if (w.renderer == nullptr) {
        open_error_ = std::string("cannot draw in it: ") + SDL_GetError();
        return;
    }
    if (SDL_RendererInfo info{};
        SDL_GetRendererInfo(w.renderer, &info) == 0 && std::string_view(info.name) == "software") {
        // Drawn in the window's own format, the fitting is one plain smooth scaling.
        const Uint32 format = SDL_GetWindowPixelFormat(w.window);
        if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(format)) {
            w.on_surface = true;
            w.prescaled_format = format;
        }
    }
    // The display's own refresh where it says it; else the usual 60 Hz.
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(w.window)), &mode) == 0 &&
        mode.refresh_rate > 0) {
        presentation_.set_refresh_s(1.0 / mode.refresh_rate);
    }
    // A keyboard-only program: the mouse must not wake the idle wait.
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL}) {
        SDL_EventState(type, SDL_IGNORE);
    }
    SDL_StartTextInput();
}

SdlScreen::~SdlScreen() {
    SdlWindow& w = *window_;
    drop_textures(w);
    if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
    // Before SDL lets go of SIGTERM, which SIGHUP is turned into.
    if (hang_up_handled_) sigaction(SIGHUP, &hang_up_before_, nullptr);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool SdlScreen::is_open() const {
    return window_->renderer != nullptr;
}

SDL_Window* SdlScreen::window() const {
    return window_->window;
}

// --- Drawing: the model draws and counts its changes; mode 2 is the way to a new text screen ---

void SdlScreen::set_mode(int mode) {
    ModelScreen::set_mode(mode);
    if (mode == 2) {
        pump_events();  // what has been typed so far, and which keys are down
        keys_.drop_typeahead();
    }
}

// --- Keys and time -------------------------------------------------------------------------------

std::string SdlScreen::read_key() {
    pump_events();
    throw_if_closed();
    show_if_due(now_s());
    if (keys_.empty()) {
        // The program polls in a tight loop while it waits for a key: the first empty answers
        // come at once, and only a run of them with nothing drawn between lets the screen sleep.
        if (!presentation_.may_sleep(model_)) return {};
        if (idle_hook_) idle_hook_();
        wait_for_event(presentation_.next_show_s(model_, now_s()));
        throw_if_closed();
        if (keys_.empty()) return {};
    }
    presentation_.poll_answered();
    return keys_.pop();
}

void SdlScreen::wait_seconds(double seconds) {
    presentation_.poll_answered();
    const double deadline = now_s() + (seconds > 0.0 ? seconds : 0.0);  // NaN waits not at all
    for (;;) {
        pump_events();
        throw_if_closed();
        const double now = now_s();
        show_if_due(now);
        if (now >= deadline) return;
        wait_for_event(std::min(deadline, presentation_.next_show_s(model_, now)));
    }
}

void SdlScreen::hold_until_key() {
    if (!is_open()) return;
    pump_events();
    keys_.drop_typeahead();
    const unsigned presses = key_presses_;
    must_redraw();
    for (;;) {
        pump_events();
        if (closed_ || key_presses_ != presses) return;
        const double now = now_s();
        show_if_due(now);
        wait_for_event(presentation_.next_show_s(model_, now));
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
                    must_redraw();
                    break;
                default:
                    break;
            }
            return;
        case SDL_RENDER_TARGETS_RESET:
            mark_fitted_stale(*window_);
            must_redraw();
            return;
        case SDL_RENDER_DEVICE_RESET:
            drop_textures(*window_);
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
    window_->on_window.drawn = false;
}

// Presents at most once per display refresh, so that drawing is never slowed by presenting.
void SdlScreen::show_if_due(double now) {
    if (is_open() && presentation_.due(model_, now)) present();
}

void SdlScreen::present() {
    const double now = now_s();
    compose(*window_, model_, presentation_.phase_on(model_, now));
    SDL_RenderPresent(window_->renderer);
    presentation_.presented(model_, now);
}

RgbImage SdlScreen::read_back() {
    RgbImage image;
    if (!is_open()) return image;
    SDL_Renderer* const renderer = window_->renderer;
    compose(*window_, model_, presentation_.phase_on(model_, now_s()));
    SDL_GetRendererOutputSize(renderer, &image.width, &image.height);
    image.rgb.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3) !=
        0) {
        return {};
    }
    return image;
}

}  // namespace velmarin
