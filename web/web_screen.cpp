// The page's screen: presents the display model on the canvas, takes the page's keys, and sleeps
// by suspending the program (Asyncify) until a timer or a key wakes it. The page's side of each
// call is in page.js (velmarinPage).
#include "web/web_screen.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <utility>

#include "platform/key_script.h"

namespace velmarin {
namespace {

// clang-format off
EM_JS(void, page_connect, (void* screen), { velmarinPage.connect(screen); });
EM_JS(void, page_set_state, (int state), { velmarinPage.setState(state); });
EM_JS(void, page_set_line, (const char* text), { velmarinPage.setLine(UTF8ToString(text)); });
EM_JS(void, page_present, (const std::uint8_t* rgba, int width, int height), {
    velmarinPage.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
});
EM_JS(void, page_place_canvas, (int w, int h, int whole_rows), { velmarinPage.placeCanvas(w, h, whole_rows); });
EM_JS(void, page_wake, (), { velmarinPage.wake(); });
// Resolves after `ms` (never when it is negative), or at the next key when wake_on_key is set.
EM_ASYNC_JS(void, page_sleep, (double ms, int wake_on_key), {
    await new Promise(resolve => velmarinPage.sleep(ms, wake_on_key, resolve));
});
// clang-format on

constexpr std::string_view ended_line = "The program has ended. Press any key to start it again.";
constexpr std::size_t rgba_bytes = std::size_t{screen_width_px} * screen_height_px * 4;

double now_s() {
    return emscripten_get_now() / 1000.0;
}

// The model's picture at the canvas's own 640x350: mode 2's 200 rows are stretched to fill it.
void render_into(const DisplayModel& model, std::vector<std::uint8_t>& rgba) {
    const RgbImage image = model.render();
    rgba.resize(rgba_bytes);
    if (image.width != screen_width_px || image.height <= 0) {
        std::fill(rgba.begin(), rgba.end(), std::uint8_t{0});
        return;
    }
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < screen_height_px; ++y) {
        const int source_y = y * image.height / screen_height_px;
        const std::uint8_t* in = image.rgb.data() + std::size_t{3} * screen_width_px * source_y;
        for (int x = 0; x < screen_width_px; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
}

}  // namespace

WebScreen::WebScreen() {
    page_connect(this);
}

// --- Drawing: the model draws and counts its changes; mode 2 is the way to a new text screen ---

void WebScreen::set_mode(int mode) {
    ModelScreen::set_mode(mode);
    if (mode == 2) keys_.drop_typeahead();
}

// --- Keys and time -------------------------------------------------------------------------------

std::string WebScreen::take_key() {
    presentation_.poll_answered();
    set_state(PageState::busy);
    return keys_.pop();
}

std::string WebScreen::read_key() {
    if (!keys_.empty()) return take_key();
    show_if_due(false);
    if (!presentation_.may_sleep(model_)) return {};
    // The program waits for a key: the canvas shows the picture before the page says so.
    show_if_due(true);
    set_state(PageState::waiting);
    sleep_for_key();
    show_if_due(false);
    if (!keys_.empty()) return take_key();
    return {};
}

// Until a key comes, or the next turn of the cursor: with no cursor blinking, no timer runs.
void WebScreen::sleep_for_key() {
    const double now = now_s();
    if (Presentation::cursor_blinks(model_) || presentation_.stale(model_, now)) {
        sleep_until(presentation_.next_show_s(model_, now), true);
    } else {
        page_sleep(-1.0, 1);
    }
}

void WebScreen::wait_seconds(double seconds) {
    presentation_.poll_answered();
    set_state(PageState::busy);
    const double deadline = now_s() + (seconds > 0.0 ? seconds : 0.0);  // NaN waits not at all
    for (;;) {
        show_if_due(false);
        const double now = now_s();
        if (now >= deadline) return;
        sleep_until(std::min(deadline, presentation_.next_show_s(model_, now)), false);
    }
}

void WebScreen::sleep_until(double until_s, bool wake_on_key) {
    const double wait_s = std::max(0.0, until_s - now_s());
    page_sleep(wait_s * 1000.0, wake_on_key ? 1 : 0);
}

void WebScreen::type_lesson(std::string script) {
    keys_.play(std::move(script));
}

void WebScreen::hold_until_key() {
    keys_.drop_typeahead();
    keys_.stop_playing();
    ended_ = true;
    restart_ = false;
    show_line(ended_line);
    show_if_due(true);
    set_state(PageState::ended);
    while (!restart_) {
        sleep_for_key();
        show_if_due(false);
    }
    ended_ = false;
    keys_.drop_typeahead();
    show_line("");
    set_state(PageState::busy);
}

void WebScreen::show_line(std::string_view text) {
    const std::string line(text);
    page_set_line(line.c_str());
}

void WebScreen::set_state(PageState state) {
    if (state == state_) return;
    state_ = state;
    page_set_state(static_cast<int>(state));
}

// --- Page events ---------------------------------------------------------------------------------

bool WebScreen::key_down(const BrowserKeyEvent& event, std::string_view physical, bool repeat) {
    const BrowserKey key = translate_browser_key(event);
    if (ended_) {
        if (!repeat && !is_modifier_key(event.key)) {
            restart_ = true;
            page_wake();
        }
        return key.taken;
    }
    if (key.key.empty()) return key.taken;
    // While a lesson types, the student's keys would only get in its way.
    if (!keys_.playing() && keys_.push(key.key, physical, repeat)) page_wake();
    return key.taken;
}

void WebScreen::key_up(std::string_view physical) {
    keys_.release(physical);
}

void WebScreen::press_named(std::string_view name) {
    if (ended_) {
        restart_ = true;
        page_wake();
        return;
    }
    const KeyScript script = parse_key_script("{" + std::string(name) + "}");
    if (keys_.playing()) return;
    for (const std::string& key : script.keys) keys_.push(key, {}, false);
    if (!script.keys.empty()) page_wake();
}

const PictureRect& WebScreen::layout(int out_w, int out_h) {
    fit_ = fit_picture(out_w, out_h, screen_height_px);
    page_place_canvas(fit_.w, fit_.h, fits_whole_rows(fit_, screen_height_px) ? 1 : 0);
    return fit_;
}

// --- Presenting ----------------------------------------------------------------------------------

void WebScreen::show_if_due(bool even_within_a_refresh) {
    const double now = now_s();
    if (even_within_a_refresh ? presentation_.stale(model_, now) : presentation_.due(model_, now)) present();
}

// Each half of the blink is rendered only when the model changed since it was last rendered.
void WebScreen::present() {
    const double now = now_s();
    const bool cursor_on = presentation_.phase_on(model_, now);
    Picture& picture = cursor_on ? with_cursor_ : without_cursor_;
    if (picture.rgba.empty() || picture.changes != model_.changes()) {
        if (cursor_on || !model_.cursor_visible()) {
            render_into(model_, picture.rgba);
        } else {
            DisplayModel hidden = model_;
            hidden.show_cursor(false);
            render_into(hidden, picture.rgba);
        }
        picture.changes = model_.changes();
    }
    page_present(picture.rgba.data(), screen_width_px, screen_height_px);
    presentation_.presented(model_, now);
}

}  // namespace velmarin

// --- The entry points of the page's event handlers, called straight from JavaScript -----------

extern "C" {

EMSCRIPTEN_KEEPALIVE int velmarin_key_down(velmarin::WebScreen* screen, const char* key, const char* code,
                                           int ctrl, int alt, int meta, int repeat) {
    const velmarin::BrowserKeyEvent event{key, code, ctrl != 0, alt != 0, meta != 0};
    return screen->key_down(event, code, repeat != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void velmarin_key_up(velmarin::WebScreen* screen, const char* code) {
    screen->key_up(code);
}

EMSCRIPTEN_KEEPALIVE void velmarin_press(velmarin::WebScreen* screen, const char* name) {
    screen->press_named(name);
}

EMSCRIPTEN_KEEPALIVE void velmarin_layout(velmarin::WebScreen* screen, int out_w, int out_h) {
    screen->layout(out_w, out_h);
}

}  // extern "C"
