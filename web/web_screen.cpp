// The page's screen: presents the display model on the canvas, takes the page's keys, and sleeps
// by suspending the program (Asyncify) until a timer or a key wakes it. The page's side of each
// call is in page.js (velmarinPage).
#include "web/web_screen.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/key_queue.h"
#include "platform/key_script.h"
#include "platform/named_keys.h"
#include "web/announcer.h"

namespace velmarin {
namespace {

// clang-format off
// The page views the canvas picture's pixels in the program's memory; when that memory grows, its
// buffer is a new one, and present makes the view again.
EM_JS(void, page_connect, (void* screen), { velmarinPage.connect(screen); });
EM_JS(void, page_set_state, (int state), { velmarinPage.setState(state); });
EM_JS(void, page_set_line, (const char* text), { velmarinPage.setLine(UTF8ToString(text)); });
EM_JS(void, page_present, (const std::uint8_t* rgba, int width, int height, int first_row, int rows), {
    velmarinPage.present(HEAPU8.buffer, rgba, width, height, first_row, rows);
});
EM_JS(void, page_place_canvas, (int w, int h, int whole_rows), { velmarinPage.placeCanvas(w, h, whole_rows); });
EM_JS(void, page_wake, (), { velmarinPage.wake(); });
// Wakes the program from any sleep, a wait for time too.
EM_JS(void, page_wake_now, (), { velmarinPage.wake(true); });
EM_JS(void, page_show_skip, (int on), { velmarinSkip.show(!!on); });
// Resolves after `ms` (never when it is negative), or at the next key when wake_on_key is set.
EM_ASYNC_JS(void, page_sleep, (double ms, int wake_on_key), {
    await new Promise(resolve => velmarinPage.sleep(ms, wake_on_key, resolve));
});
// clang-format on

constexpr std::string_view ended_line = ended_text;
constexpr std::string_view slip_line = slip_text;
// On a touch device the line names the tap and the on-screen key instead.
constexpr std::string_view ended_touch_line = "The program has ended. Tap the picture to start it again.";
constexpr std::string_view slip_touch_line =
    "The program has ended. Tap the picture to mend the function, or tap Start afresh.";
constexpr std::string_view mended_line =
    "The form as you left it: mend the function, and Esc draws the graph.";
constexpr std::string_view resumed_line =
    "Going on where you left off: Start afresh, or Alt+N, begins at the title screen.";

}  // namespace

WebScreen::WebScreen() : touch_device_(page_is_touch()) {
    page_connect(this);
    access_.connect(this);
}

// --- What a screen reader is told follows the program's calls ------------------------------------

void WebScreen::set_mode(int mode) {
    InteractiveScreen::set_mode(mode);
    access_.mode_switched();
}

std::string WebScreen::read_key() {
    // The lesson's last key has done its work: the program asks for the student's.
    if (lesson_keys_ != 0 && !keys_.playing()) {
        lesson_keys_ = 0;
        show_skip(false);
        show_line("");
    }
    // The keys played at once are read: from here on the keys are the student's.
    if (!replayed_line_.empty() && !keys_.playing()) {
        line_held_ = true;
        show_line(replayed_line_);
        replayed_line_ = {};
    }
    const bool from_lesson = keys_.playing();
    std::string key = InteractiveScreen::read_key();
    if (key.empty()) return key;
    if (from_lesson && lesson_keys_ != 0) {
        ++lesson_read_;
        if (!hurried()) show_lesson_line();
    } else if (!from_lesson && line_held_) {
        release_line();
        show_line("");
    }
    access_.key_read(model_, key);
    return key;
}

namespace {
// The lesson's own keys, named on the line while it plays.
constexpr std::string_view lesson_keys_chords = "Alt+S skips to the end, Alt+X stops it.";
constexpr std::string_view lesson_keys_touch = "Skip to the end, or Stop the lesson.";
}  // namespace

void WebScreen::show_lesson_line() {
    show_line("Playing a lesson: " + std::to_string(lesson_read_) + " of " + std::to_string(lesson_keys_) +
              " keys; your keys follow it. " +
              std::string(touch_device_ ? lesson_keys_touch : lesson_keys_chords));
}

void WebScreen::wait_seconds(double seconds) {
    // The form is rebuilt, a run goes on or a lesson is skipped without the program's pace: no
    // tangent slides, no pauses.
    if (hurried()) return;
    // While a lesson plays, the line counts its keys instead of reading out the tangent.
    access_.time_waited(lesson_keys_ == 0);
    InteractiveScreen::wait_seconds(seconds);
}

void WebScreen::waiting_for_key() {
    keep_.keep(recorded_keys());
    access_.waiting(model_, now_s(), false);
    explore_.waiting(model_);
    touch_.waiting(access_.waited_view());
    set_state(PageState::waiting);
}

// --- Keys and time -------------------------------------------------------------------------------

double WebScreen::now_s() const {
    return emscripten_get_now() / 1000.0;
}

void WebScreen::sleep_until(double until_s, bool for_key) {
    const double wait_s = std::max(0.0, until_s - now_s());
    page_sleep(std::isinf(wait_s) ? -1.0 : wait_s * 1000.0, for_key ? 1 : 0);
}

void WebScreen::type_lesson(std::string script) {
    lesson_keys_ = key_count(script);
    lesson_read_ = 0;
    play_lesson(std::move(script));
    if (lesson_keys_ == 0) return;
    show_lesson_line();
    show_skip(true);
}

void WebScreen::skip_to_end() {
    if (lesson_keys_ == 0 || !skip_lesson()) return;
    show_skip(false);
    page_wake_now();
}

void WebScreen::stop_the_lesson() {
    if (lesson_keys_ == 0 || !stop_lesson_here()) return;
    const std::string stopped = "The lesson was stopped after " + std::to_string(lesson_read_) + " of " +
                                std::to_string(lesson_keys_) + " keys; the keys are yours from here.";
    lesson_keys_ = 0;
    show_skip(false);
    announce_line(stopped);
    line_held_ = true;  // until the student's first key
    page_wake_now();
}

void WebScreen::show_skip(bool on) {
    page_show_skip(on ? 1 : 0);
}

void WebScreen::mend(std::string_view script) {
    if (script.empty()) return;
    replayed_line_ = mended_line;
    play_at_once(std::string(script));
}

void WebScreen::go_on(std::string script) {
    if (script.empty()) return;
    replayed_line_ = resumed_line;
    play_at_once(std::move(script));
    access_.say_with_next(std::string(resumed_line));
    keep_.offer_afresh(true);
    afresh_offered_ = true;
}

void WebScreen::release_line() {
    line_held_ = false;
    if (!afresh_offered_) return;
    afresh_offered_ = false;
    keep_.offer_afresh(false);
}

bool WebScreen::hold_until_key(bool after_slip) {
    keys_.drop_typeahead();
    stop_lesson();
    if (lesson_keys_ != 0) show_skip(false);
    lesson_keys_ = 0;
    replayed_line_ = {};
    release_line();
    // A slip is kept as it stands, for its form to be rebuilt; after a quit the next key starts afresh.
    keep_.keep(after_slip ? recorded_keys() : std::string_view());
    ended_ = true;
    restart_ = false;
    afresh_ = false;
    if (touch_device_) {
        show_line(after_slip ? slip_touch_line : ended_touch_line);
    } else {
        show_line(after_slip ? slip_line : ended_line);
    }
    show_if_stale();
    access_.waiting(model_, now_s(), true);
    touch_.ended(after_slip);
    set_state(PageState::ended);
    while (!restart_) {
        sleep_for_key();
        show_if_due();
    }
    ended_ = false;
    keys_.drop_typeahead();
    show_line("");
    set_state(PageState::busy);
    return after_slip && !afresh_;
}

void WebScreen::start_afresh() {
    if (!ended_) return;
    afresh_ = true;
    restart_ = true;
    page_wake();
}

void WebScreen::show_line(std::string_view text) {
    const std::string line(text);
    page_set_line(line.c_str());
}

void WebScreen::announce_line(std::string_view text) {
    show_line(text);
    access_.say_with_next(std::string(text));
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
        const bool afresh = starts_afresh(event);
        if (!repeat && !is_modifier_key(event.key) && !moves_focus(event)) {
            afresh_ = afresh;
            restart_ = true;
            page_wake();
        }
        return key.taken || afresh;
    }
    if (key.key.empty()) return key.taken;
    if (keys_.push(key.key, physical, repeat)) page_wake();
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
    if (const NamedKey* const key = find_named_key(name)) queue_typed({key->key()});
}

void WebScreen::type_text(std::string_view text) {
    const std::vector<std::string> keys = typed_text_keys(text);
    if (ended_) {
        if (!keys.empty()) {
            restart_ = true;
            page_wake();
        }
        return;
    }
    queue_typed(keys);
}

// Keys without a physical key: they always count, and are dropped with the typed-ahead ones.
void WebScreen::queue_typed(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) keys_.push(key, {}, false);
    if (!keys.empty()) page_wake();
}

const PictureRect& WebScreen::layout(int out_w, int out_h) {
    fit_ = fit_picture(out_w, out_h, screen_height_px);
    page_place_canvas(fit_.w, fit_.h, fits_whole_rows(fit_, screen_height_px) ? 1 : 0);
    return fit_;
}

// --- Presenting ----------------------------------------------------------------------------------

// Only the rows that changed are made again and put on the canvas: for the cursor's blink, the
// rows of one line of text.
void WebScreen::present_picture(bool with_cursor) {
    const RowSpan rows = canvas_.update(model_, with_cursor);
    if (rows.count > 0)
        page_present(canvas_.rgba(), screen_width_px, screen_height_px, rows.first, rows.count);
    access_.presented(model_, now_s());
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

EMSCRIPTEN_KEEPALIVE void velmarin_start_afresh(velmarin::WebScreen* screen) {
    screen->start_afresh();
}

EMSCRIPTEN_KEEPALIVE void velmarin_skip_lesson(velmarin::WebScreen* screen) {
    screen->skip_to_end();
}

EMSCRIPTEN_KEEPALIVE void velmarin_stop_lesson(velmarin::WebScreen* screen) {
    screen->stop_the_lesson();
}

EMSCRIPTEN_KEEPALIVE void velmarin_type_text(velmarin::WebScreen* screen, const char* text) {
    screen->type_text(text);
}

EMSCRIPTEN_KEEPALIVE void velmarin_layout(velmarin::WebScreen* screen, int out_w, int out_h) {
    screen->layout(out_w, out_h);
}

// How many typed keys may wait: the page reads no more of a pasted text than that.
EMSCRIPTEN_KEEPALIVE int velmarin_typeahead_keys() {
    return static_cast<int>(velmarin::typeahead_max_keys);
}

// How many bytes the key at byte `at` of a key script takes: the page's outside checks split a
// script into keys by the program's own reading of it.
EMSCRIPTEN_KEEPALIVE int velmarin_key_length(const char* script, int at) {
    return static_cast<int>(velmarin::key_length(script, static_cast<std::size_t>(at)));
}

}  // extern "C"
