// The desktop screen: shows the display model in an SDL2 window, turns SDL events into the
// program's keys, and waits in real time while keeping the window responsive.
#include "platform/sdl_screen.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace velmarin {
namespace {

// The monitor the program was made for is 4:3, whatever the mode's pixel count.
constexpr int monitor_aspect_w = 4;
constexpr int monitor_aspect_h = 3;
// The first window takes up to this share of the usable desktop in each direction.
constexpr double comfortable_share = 0.85;
// A PC's text cursor blinks with the display: 8 frames on, 8 frames off at 60 Hz.
constexpr double cursor_blink_phase_s = 8.0 / 60.0;
// With no cursor to blink, read_key still returns now and then while nothing happens.
constexpr double idle_wake_s = 0.5;
constexpr int fallback_refresh_hz = 60;
constexpr int smallest_window_w = 160;
constexpr int smallest_window_h = 120;

// The width of a 4:3 area of height h, rounded to the nearest pixel.
int monitor_width(int h) { return (monitor_aspect_w * h + 1) / monitor_aspect_h; }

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
        case SDLK_UP: return keys::scan_up;
        case SDLK_DOWN: return keys::scan_down;
        case SDLK_LEFT: return keys::scan_left;
        case SDLK_RIGHT: return keys::scan_right;
        case SDLK_INSERT: return keys::scan_ins;
        case SDLK_DELETE: return keys::scan_del;
        case SDLK_KP_8: return num_lock ? 0 : keys::scan_up;
        case SDLK_KP_2: return num_lock ? 0 : keys::scan_down;
        case SDLK_KP_4: return num_lock ? 0 : keys::scan_left;
        case SDLK_KP_6: return num_lock ? 0 : keys::scan_right;
        case SDLK_KP_0: return num_lock ? 0 : keys::scan_ins;
        case SDLK_KP_PERIOD: return num_lock ? 0 : keys::scan_del;
        default: return 0;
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
            case 'g': result.keys.emplace_back(1, keys::ctrl_g); break;
            case 't': result.keys.emplace_back(1, keys::ctrl_t); break;
            case 'v': result.keys.emplace_back(1, keys::ctrl_v); break;
            default: break;
        }
    }
    return result;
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
    const int area_h = static_cast<int>(
        std::min<long long>(out_h, static_cast<long long>(out_w) * monitor_aspect_h / monitor_aspect_w));
    const int h = area_h >= src_h ? area_h / src_h * src_h : area_h;
    const int w = std::min(out_w, monitor_width(h));
    if (h <= 0 || w <= 0) return {};
    return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

WindowSize first_window_size(int usable_w, int usable_h) {
    const double room_w = comfortable_share * usable_w;
    const double room_h = comfortable_share * usable_h;
    int scale = 1;
    while ((scale + 1) * screen_height_px <= room_h && monitor_width((scale + 1) * screen_height_px) <= room_w) {
        ++scale;
    }
    return {monitor_width(scale * screen_height_px), scale * screen_height_px};
}

SdlScreen::SdlScreen() {
    SDL_SetMainReady();
    // A form waiting for hours should not keep the screen saver away, and a window on a
    // compositing desktop should not bypass the compositor.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        open_error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return;
    }
    video_started_ = true;
    counter_hz_ = SDL_GetPerformanceFrequency();
    counter_start_ = SDL_GetPerformanceCounter();

    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowSize size = first_window_size(usable.w, usable.h);
    window_ = SDL_CreateWindow("VELMARIN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        open_error_ = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, smallest_window_w, smallest_window_h);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        open_error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
        mode.refresh_rate > 0) {
        refresh_s_ = 1.0 / mode.refresh_rate;
    } else {
        refresh_s_ = 1.0 / fallback_refresh_hz;
    }
    SDL_StartTextInput();
}

SdlScreen::~SdlScreen() {
    drop_textures();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// --- Drawing: the model draws, the window only learns that the picture changed -----------------

void SdlScreen::set_mode(int mode) {
    ModelScreen::set_mode(mode);
    changed();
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
    if (keys_.empty()) {
        if (idle_hook_) idle_hook_();
        wait_for_event(next_show_s(now_s()));
        throw_if_closed();
        if (keys_.empty()) return {};
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void SdlScreen::wait_seconds(double seconds) {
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
    keys_.clear();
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
    const int timeout_ms = wait_s <= 0.0 ? 0 : static_cast<int>(std::ceil(std::min(wait_s, idle_wake_s) * 1000.0));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) == 1) {
        handle_event(event);
        pump_events();
    }
}

void SdlScreen::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closed_ = true; return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: must_present_ = true; break;
                default: break;
            }
            return;
        case SDL_RENDER_TARGETS_RESET:
            prescaled_stale_ = true;
            must_present_ = true;
            return;
        case SDL_RENDER_DEVICE_RESET:
            drop_textures();
            must_present_ = true;
            return;
        case SDL_KEYDOWN:
            chord_mods_ = event.key.keysym.mod;
            break;
        default: break;
    }
    const EventKeys translated = translate_event(event, chord_mods_);
    if (translated.toggle_fullscreen) {
        toggle_fullscreen();
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        ++key_presses_;
    }
    keys_.insert(keys_.end(), translated.keys.begin(), translated.keys.end());
}

void SdlScreen::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    must_present_ = true;
}

double SdlScreen::now_s() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter_start_) / static_cast<double>(counter_hz_);
}

// --- Presenting ----------------------------------------------------------------------------------

bool SdlScreen::cursor_blinks() const { return model_.mode() == 0 && model_.cursor_visible(); }

bool SdlScreen::cursor_phase_on(double now) const {
    return static_cast<long long>(std::floor(now / cursor_blink_phase_s)) % 2 == 0;
}

bool SdlScreen::picture_stale(double now) const {
    const bool phase_on = !cursor_blinks() || cursor_phase_on(now);
    return changes_ != shown_changes_ || must_present_ || phase_on != shown_phase_on_;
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
    compose();
    SDL_RenderPresent(renderer_);
    last_present_s_ = now_s();
    shown_phase_on_ = uploaded_phase_on_;
    shown_changes_ = rendered_changes_;
    must_present_ = false;
}

// Renders the model when it changed (with and without the cursor, for the two halves of a
// blink) and uploads the half that is due.
void SdlScreen::prepare_picture() {
    if (changes_ != rendered_changes_) {
        picture_on_ = model_.render();
        if (cursor_blinks()) {
            DisplayModel without_cursor = model_;
            without_cursor.show_cursor(false);
            picture_off_ = without_cursor.render();
        } else {
            picture_off_ = picture_on_;
        }
        rendered_changes_ = changes_;
        upload_needed_ = true;
    }
    const bool phase_on = !cursor_blinks() || cursor_phase_on(now_s());
    if (!upload_needed_ && phase_on == uploaded_phase_on_ && source_ != nullptr) return;
    uploaded_phase_on_ = phase_on;
    upload_needed_ = false;
    prescaled_stale_ = true;
    const RgbImage& picture = phase_on ? picture_on_ : picture_off_;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3) {
        return;
    }
    if (source_ == nullptr || source_w_ != picture.width || source_h_ != picture.height) {
        if (source_ != nullptr) SDL_DestroyTexture(source_);
        source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                    picture.height);
        if (source_ == nullptr) return;
        SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
        source_w_ = picture.width;
        source_h_ = picture.height;
    }
    SDL_UpdateTexture(source_, nullptr, picture.rgb.data(), picture.width * 3);
}

// The picture is first enlarged by whole numbers in each direction without blur, then fitted
// smoothly into its 4:3 area; with the height a whole multiple, the rows stay sharp and even.
void SdlScreen::compose() {
    prepare_picture();
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const PictureRect area = fit_picture(out_w, out_h, source_h_);
    SDL_Texture* fitted = source_;
    if (source_ != nullptr && area.w > 0 && SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
        const int w = source_w_ * std::max(1, area.w / source_w_);
        const int h = source_h_ * std::max(1, area.h / source_h_);
        if (prescaled_ == nullptr || prescaled_w_ != w || prescaled_h_ != h) {
            if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
            prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            prescaled_w_ = w;
            prescaled_h_ = h;
            prescaled_stale_ = true;
            if (prescaled_ != nullptr) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
        }
        if (prescaled_ != nullptr) {
            if (prescaled_stale_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
                SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
                prescaled_stale_ = false;
            }
            SDL_SetRenderTarget(renderer_, nullptr);
            if (!prescaled_stale_) fitted = prescaled_;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    if (fitted != nullptr && area.w > 0) {
        if (fitted == source_) SDL_SetTextureScaleMode(source_, SDL_ScaleModeLinear);
        const SDL_Rect dest{area.x, area.y, area.w, area.h};
        SDL_RenderCopy(renderer_, fitted, nullptr, &dest);
        if (fitted == source_) SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    }
}

RgbImage SdlScreen::read_back() {
    RgbImage image;
    if (!is_open()) return image;
    compose();
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    image.rgb.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3) != 0) {
        return {};
    }
    return image;
}

void SdlScreen::drop_textures() {
    if (source_ != nullptr) SDL_DestroyTexture(source_);
    if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
    source_ = nullptr;
    prescaled_ = nullptr;
    source_w_ = source_h_ = prescaled_w_ = prescaled_h_ = 0;
    prescaled_stale_ = true;
    upload_needed_ = true;
}

}  // namespace velmarin
