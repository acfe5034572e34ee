// The desktop screen on SDL's dummy video driver: keys pushed as SDL events, the window's picture
// read back from the renderer and held against the program's own picture of the same moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/picture_fit.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "window/sdl_events.h"
#include "window/sdl_screen.h"

namespace velmarin {
namespace {

class SdlSmoke : public ::testing::Test {
protected:
    // No display in a test run: the dummy driver draws into memory.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event quit_event() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// The program's pictures after a run of keys, with its cursor and without (a blink's two halves).
struct ModelPictures {
    RgbImage with_cursor;
    RgbImage without_cursor;
};

ModelPictures pictures_after(const std::vector<std::string>& keys) {
    VirtualScreen screen(keys);
    Program program(screen);
    run_program(program);
    DisplayModel model = screen.model();
    ModelPictures pictures{model.render(), {}};
    model.show_cursor(false);
    pictures.without_cursor = model.render();
    return pictures;
}

// The share of the window's pixels that no honest scaling of the picture could give: outside the
// picture's area they must be black; inside, each colour must lie within those of the picture's
// pixels that a smooth scale from whole-number enlargements reads for it.
double stray_share(const RgbImage& shown, const ModelPictures& expected) {
    const RgbImage& on = expected.with_cursor;
    const RgbImage& off = expected.without_cursor;
    const PictureRect area = fit_picture(shown.width, shown.height, on.height);
    if (area.w <= 0 || shown.rgb.empty()) return 1.0;
    // How far the scaler reaches, in picture pixels: one pixel of the whole-number enlargement.
    const double reach_x = 1.0 / std::max(1, area.w / on.width) + 1e-3;
    const double reach_y = 1.0 / std::max(1, area.h / on.height) + 1e-3;
    constexpr int tolerance = 3;
    long long strays = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            std::array<int, 3> lo{0, 0, 0};
            std::array<int, 3> hi{0, 0, 0};
            const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            if (inside) {
                lo = {255, 255, 255};
                const double cx = (x - area.x + 0.5) * on.width / area.w;
                const double cy = (y - area.y + 0.5) * on.height / area.h;
                const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach_x)));
                const int x1 = std::min(on.width - 1, static_cast<int>(std::floor(cx + reach_x)));
                const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach_y)));
                const int y1 = std::min(on.height - 1, static_cast<int>(std::floor(cy + reach_y)));
                for (int sy = y0; sy <= y1; ++sy) {
                    for (int sx = x0; sx <= x1; ++sx) {
                        const std::size_t at = (static_cast<std::size_t>(sy) * on.width + sx) * 3;
                        for (std::size_t c = 0; c < 3; ++c) {
                            lo[c] = std::min({lo[c], int{on.rgb[at + c]}, int{off.rgb[at + c]}});
                            hi[c] = std::max({hi[c], int{on.rgb[at + c]}, int{off.rgb[at + c]}});
                        }
                    }
                }
            }
            const std::size_t at = (static_cast<std::size_t>(y) * shown.width + x) * 3;
            for (std::size_t c = 0; c < 3; ++c) {
                const int v = shown.rgb[at + c];
                if (v < lo[c] - tolerance || v > hi[c] + tolerance) {
                    ++strays;
                    break;
                }
            }
        }
    }
    return static_cast<double>(strays) / (static_cast<double>(shown.width) * shown.height);
}

// Filtering may round at a few edges; a wrong picture strays over whole letters and areas.
constexpr double honest_stray_share = 1e-4;

// One moment of the run: what to do to the window first, and the keys typed to get there.
struct Step {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> keys_so_far;
    std::function<void(SDL_Window*)> window_change;
};

TEST_F(SdlSmoke, FirstScreensShowWhatTheProgramDrew) {
    SdlScreen screen;
    ASSERT_TRUE(screen.is_open()) << screen.open_error();
    SDL_Window* const window = screen.window();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "VELMARIN");
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);

    const std::string ctrl_g(1, keys::ctrl_g);
    const std::string ins = keys::extended(keys::scan_ins);
    const std::string left = keys::extended(keys::scan_left);
    const std::string esc(1, keys::esc);
    // The keys of the real-window test, as SDL delivers them: a letter as a key press and its
    // text, Ctrl+G with the Ctrl press before it, and the fullscreen keys, which the program
    // must never see, between them.
    // clang-format off
    const std::vector<Step> steps = {
        {"the title screen", {}, {}, {}},
        {"a letter", {key_down(SDLK_a), text_input("a"), key_up(SDLK_a)}, {"a"}, {}},
        {"Ctrl+G", {key_down(SDLK_LCTRL, KMOD_LCTRL), key_down(SDLK_g, KMOD_LCTRL), text_input("g")},
         {"a", ctrl_g}, {}},
        {"Alt+Enter, then Ins in the full screen",
         {key_down(SDLK_RETURN, KMOD_LALT), key_down(SDLK_INSERT)}, {"a", ctrl_g, ins}, {}},
        {"F11, then Left", {key_down(SDLK_F11), key_down(SDLK_LEFT)}, {"a", ctrl_g, ins, left}, {}},
        {"Esc in a resized window", {key_down(SDLK_ESCAPE)}, {"a", ctrl_g, ins, left, esc},
         [](SDL_Window* w) { SDL_SetWindowSize(w, 1000, 740); }},
    };
    // clang-format on

    std::vector<RgbImage> shown;
    std::vector<bool> fullscreen;
    screen.set_idle_hook([&] {
        if (shown.size() == steps.size()) return;
        shown.push_back(screen.read_back());
        fullscreen.push_back((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0);
        if (shown.size() == steps.size()) {
            push(quit_event());
            return;
        }
        const Step& next = steps[shown.size()];
        if (next.window_change) next.window_change(window);
        for (const SDL_Event& event : next.events) push(event);
    });
    Program program(screen);
    EXPECT_EQ(run_program(program), ProgramEnd::screen_gone);
    ASSERT_EQ(shown.size(), steps.size());

    std::vector<ModelPictures> expected;
    for (const Step& step : steps) expected.push_back(pictures_after(step.keys_so_far));
    // Without a difference between the first two screens this test would prove little.
    EXPECT_NE(expected[0].with_cursor.rgb, expected[1].with_cursor.rgb);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_LT(stray_share(shown[i], expected[i]), honest_stray_share) << steps[i].what;
        if (i > 0 && expected[i].with_cursor.rgb != expected[i - 1].with_cursor.rgb) {
            EXPECT_GT(stray_share(shown[i], expected[i - 1]), honest_stray_share)
                << steps[i].what << " changed nothing";
        }
    }
    EXPECT_TRUE(fullscreen[3]) << "Alt+Enter";
    EXPECT_FALSE(fullscreen[4]) << "F11";
    EXPECT_EQ(shown[5].width, 1000);
    EXPECT_EQ(shown[5].height, 740);
}

// Polls as the program does until `count` keys have come (or a generous while has passed), and a
// few times more for any key reported twice; then closes the window: the next poll must end the
// program.
std::vector<std::string> read_keys_then_close(SdlScreen& screen, std::size_t count) {
    std::vector<std::string> keys;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (keys.size() < count && std::chrono::steady_clock::now() < give_up) {
        if (std::string key = screen.read_key(); !key.empty()) keys.push_back(std::move(key));
    }
    for (int extra = 0; extra < 4; ++extra) {
        if (std::string key = screen.read_key(); !key.empty()) keys.push_back(std::move(key));
    }
    push(quit_event());
    try {
        screen.read_key();
        ADD_FAILURE() << "read_key went on after the window closed";
    } catch (const ScreenGone& gone) {
        EXPECT_EQ(gone.reason, ScreenGone::Reason::window_closed);
    }
    return keys;
}

TEST_F(SdlSmoke, KeysArriveOnceAndInOrder) {
    SdlScreen screen;
    ASSERT_TRUE(screen.is_open()) << screen.open_error();
    // clang-format off
    const std::vector<SDL_Event> typed = {
        key_down(SDLK_x), text_input("x"), key_up(SDLK_x),
        key_down(SDLK_LSHIFT, KMOD_LSHIFT), key_down(SDLK_9, KMOD_LSHIFT), text_input("("),
        key_down(SDLK_LALT, KMOD_LALT), key_down(SDLK_q, KMOD_LALT), text_input("q"),  // an Alt chord
        key_down(SDLK_RETURN, KMOD_LALT),                                              // fullscreen
        key_down(SDLK_RETURN, KMOD_LALT, 1),
        key_down(SDLK_LEFT), key_down(SDLK_LEFT, KMOD_NONE, 1),                        // held
        key_down(SDLK_v, KMOD_RCTRL), text_input("v"),
        key_down(SDLK_KP_ENTER), key_down(SDLK_F11), text_input("1"),
    };
    // clang-format on
    for (const SDL_Event& event : typed) push(event);
    const std::string left = keys::extended(keys::scan_left);
    const std::vector<std::string> expected = {
        "x", "(", left, left, std::string(1, keys::ctrl_v), std::string(1, keys::enter), "1"};
    EXPECT_EQ(read_keys_then_close(screen, expected.size()), expected);
    // Closed stays closed, whichever service the program calls next.
    EXPECT_THROW(screen.read_key(), ScreenGone);
    EXPECT_THROW(screen.wait_seconds(0.5), ScreenGone);
}

inline SDL_Event key_up_at(SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event event = key_up(sym);
    event.key.keysym.scancode = scancode;
    return event;
}

// Mode 2 resets the display on the way to the form or the opening screens: what was typed before
// is dropped there, and a key held down across it counts again only once pressed anew.
TEST_F(SdlSmoke, ANewScreenDropsTypeaheadAndHeldKeys) {
    SdlScreen screen;
    ASSERT_TRUE(screen.is_open()) << screen.open_error();
    const std::string left = keys::extended(keys::scan_left);
    // clang-format off
    const std::vector<SDL_Event> before = {
        key_down(SDLK_d, KMOD_NONE, 0, SDL_SCANCODE_D), text_input("d"), key_up_at(SDLK_d, SDL_SCANCODE_D),
        key_down(SDLK_q, KMOD_NONE, 0, SDL_SCANCODE_Q), text_input("q"),              // held down
        key_down(SDLK_LEFT, KMOD_NONE, 0, SDL_SCANCODE_LEFT),                           // held down
    };
    const std::vector<SDL_Event> after = {
        key_down(SDLK_q, KMOD_NONE, 1, SDL_SCANCODE_Q), text_input("q"),              // its repeats
        key_down(SDLK_LEFT, KMOD_NONE, 1, SDL_SCANCODE_LEFT),
        key_down(SDLK_x, KMOD_NONE, 0, SDL_SCANCODE_X), text_input("x"), key_up_at(SDLK_x, SDL_SCANCODE_X),
        key_up_at(SDLK_q, SDL_SCANCODE_Q), text_input("1"),                           // text of no key
        key_down(SDLK_LEFT, KMOD_NONE, 1, SDL_SCANCODE_LEFT),
        key_down(SDLK_q, KMOD_NONE, 0, SDL_SCANCODE_Q), text_input("q"),              // pressed anew
    };
    // clang-format on
    for (const SDL_Event& event : before) push(event);
    screen.wait_seconds(0.0);  // the keys are the window's now, waiting to be read
    screen.set_mode(9);        // a graph: what waits is kept
    EXPECT_EQ(screen.read_key(), "d");
    screen.set_mode(2);
    screen.set_mode(0);
    for (const SDL_Event& event : after) push(event);
    const std::vector<std::string> expected = {"x", "1", "q"};
    EXPECT_EQ(read_keys_then_close(screen, expected.size()), expected);
}

TEST_F(SdlSmoke, WaitsForRealAndKeepsWhatIsTypedMeanwhile) {
    SdlScreen screen;
    ASSERT_TRUE(screen.is_open()) << screen.open_error();
    push(text_input("q"));
    const auto start = std::chrono::steady_clock::now();
    screen.wait_seconds(0.1);
    // (The screen keeps SDL's clock, which may run a hair apart from this one.)
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(99));
    push(key_down(SDLK_DELETE));
    screen.wait_seconds(std::nan(""));  // no wait at all, but the window is served
    const std::vector<std::string> expected = {"q", keys::extended(keys::scan_del)};
    EXPECT_EQ(read_keys_then_close(screen, expected.size()), expected);
}

TEST_F(SdlSmoke, ClosingEndsAWait) {
    SdlScreen screen;
    ASSERT_TRUE(screen.is_open()) << screen.open_error();
    push(quit_event());
    EXPECT_THROW(screen.wait_seconds(60.0), ScreenGone);
}

// SIGHUP closes the window as SIGTERM does, while the screen lasts; nohup's choice to ignore it
// stands, and the screen leaves SIGHUP as it found it.
TEST_F(SdlSmoke, HangUpClosesTheWindowLikeTerminate) {
    struct Case {
        const char* what;
        int signal;
        void (*before)(int);  // SIGHUP's handling when the screen is made
        bool closes;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, SIG_DFL, true},
        {"SIGHUP", SIGHUP, SIG_DFL, true},
        {"SIGHUP under nohup", SIGHUP, SIG_IGN, false},
    };
    for (const Case& c : cases) {
        std::signal(SIGHUP, c.before);
        {
            SdlScreen screen;
            ASSERT_TRUE(screen.is_open()) << screen.open_error();
            std::raise(c.signal);
            bool closed = false;
            try {
                screen.wait_seconds(0.0);
                screen.read_key();
            } catch (const ScreenGone& gone) {
                closed = gone.reason == ScreenGone::Reason::window_closed;
            }
            EXPECT_EQ(closed, c.closes) << c.what;
        }
        EXPECT_EQ(std::signal(SIGHUP, SIG_DFL), c.before) << c.what << ": SIGHUP not given back";
    }
}

TEST_F(SdlSmoke, TextCursorBlinksInItsCellOnly) {
    SdlScreen screen;
    ASSERT_TRUE(screen.is_open()) << screen.open_error();
    screen.set_mode(0);
    screen.move_cursor(3, 5);
    screen.show_cursor(true);
    const RgbImage first = screen.read_back();
    RgbImage other = first;
    // A blink takes a fraction of a second; allow a slow machine plenty.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (other.rgb == first.rgb && std::chrono::steady_clock::now() < give_up) {
        screen.wait_seconds(0.02);
        other = screen.read_back();
    }
    ASSERT_NE(other.rgb, first.rgb) << "the cursor never blinked";
    ASSERT_EQ(other.width, first.width);
    // Every changed pixel lies in the cursor's cell, row 3 column 5.
    const PictureRect area = fit_picture(first.width, first.height, screen_height_px);
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * first.width + x) * 3;
            if (std::equal(&first.rgb[at], &first.rgb[at] + 3, &other.rgb[at])) continue;
            const double col = (x - area.x + 0.5) * text_columns / area.w;
            const double row = (y - area.y + 0.5) * text_rows / area.h;
            ASSERT_TRUE(col > 3.9 && col < 5.1 && row > 1.9 && row < 3.1) << "pixel " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace velmarin
