// The rules the window and the page share, on a front end of a virtual clock that logs what the
// screen asks of it: when a polling program sleeps, what is shown first, the wait for time, and
// the keys dropped at a new screen.
#include "platform/interactive_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmarin {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

class LoggedScreen : public InteractiveScreen {
public:
    std::vector<std::string> log;                 // "present on", "present off", "waiting", "sleep", "busy"
    std::vector<std::pair<double, bool>> sleeps;  // until_s and for_key of each sleep
    std::vector<std::string> typed_while_asleep;  // typed at the next sleep
    std::vector<std::string> fetched;             // typed, for take_events to bring in
    double clock = 0.0;
    bool gone = false;

    void type(const std::string& key) { keys_.push(key, {}, false); }
    bool skip_while_asleep = false;  // Skip to the end comes in the next sleep

protected:
    double now_s() const override { return clock; }
    void take_events() override {
        for (const std::string& key : fetched) type(key);
        fetched.clear();
    }
    bool closed() const override { return gone; }
    void present_picture(bool with_cursor) override {
        log.push_back(with_cursor ? "present on" : "present off");
    }
    // A sleep for time lasts to its end; a key typed meanwhile ends a sleep for a key at once.
    void sleep_until(double until_s, bool for_key) override {
        log.emplace_back("sleep");
        sleeps.emplace_back(until_s, for_key);
        if (skip_while_asleep) {
            skip_while_asleep = false;
            skip_lesson();
            return;
        }
        const bool woken = for_key && !typed_while_asleep.empty();
        for (const std::string& key : typed_while_asleep) type(key);
        typed_while_asleep.clear();
        ASSERT_TRUE(woken || std::isfinite(until_s)) << "a sleep that nothing ends";
        if (!woken) clock = std::max(clock, until_s);
    }
    void waiting_for_key() override { log.emplace_back("waiting"); }
    void busy() override { log.emplace_back("busy"); }
};

// The first empty answers come at once; then what was drawn within the refresh is shown before
// the screen says it waits and sleeps, until the cursor's next turn; the key typed meanwhile is read.
TEST(InteractiveScreen, ReadKeySleepsAfterEmptyPollsWithWhatWasDrawnShown) {
    LoggedScreen screen;
    EXPECT_EQ(screen.read_key(), "");
    ASSERT_EQ(screen.log, std::vector<std::string>{"present on"}) << "the first picture is due at once";
    screen.print_text("x");  // within the same refresh: not due, but stale
    EXPECT_EQ(screen.read_key(), "");
    EXPECT_EQ(screen.read_key(), "");
    EXPECT_EQ(screen.log.size(), 1U) << "no sleep and no picture within a refresh while polls are few";
    screen.typed_while_asleep = {"k"};
    EXPECT_EQ(screen.read_key(), "k");
    const std::vector<std::string> expected{"present on", "present on", "waiting", "sleep", "busy"};
    EXPECT_EQ(screen.log, expected);
    ASSERT_EQ(screen.sleeps.size(), 1U);
    EXPECT_DOUBLE_EQ(screen.sleeps[0].first, cursor_blink_phase_s) << "the cursor's next turn";
    EXPECT_TRUE(screen.sleeps[0].second);
}

// With nothing blinking and the picture shown, the screen sleeps until a key.
TEST(InteractiveScreen, WithoutABlinkingCursorReadKeySleepsUntilAKey) {
    for (const int mode : {0, 9}) {
        LoggedScreen screen;
        screen.set_mode(mode);
        screen.show_cursor(false);
        screen.typed_while_asleep = {"k"};
        std::string key;
        for (int poll = 0; poll < 10 && key.empty(); ++poll) key = screen.read_key();
        EXPECT_EQ(key, "k") << mode;
        ASSERT_EQ(screen.sleeps.size(), 1U) << mode;
        EXPECT_EQ(screen.sleeps[0].first, inf) << mode;
    }
}

// A wait shows the picture and sleeps to its end, no sleep past the deadline; keys typed meanwhile
// are kept for read_key.
TEST(InteractiveScreen, WaitSecondsSleepsToItsEndAndKeepsTheKeysTyped) {
    struct Case {
        double seconds;
        double end_s;  // where the clock stands afterwards
    };
    const Case cases[] = {{0.5, 0.5}, {0.0, 0.0}, {-1.0, 0.0}, {std::nan(""), 0.0}};
    for (const Case& c : cases) {
        LoggedScreen screen;
        screen.clock = 10.0;
        screen.typed_while_asleep = {"k"};
        screen.wait_seconds(c.seconds);
        EXPECT_DOUBLE_EQ(screen.clock, 10.0 + c.end_s) << c.seconds;
        ASSERT_GE(screen.log.size(), 2U) << c.seconds;
        EXPECT_EQ(screen.log[0], "busy") << c.seconds;
        EXPECT_TRUE(screen.log[1].starts_with("present")) << c.seconds;
        for (const auto& [until_s, for_key] : screen.sleeps) {
            EXPECT_LE(until_s, 10.0 + c.end_s) << c.seconds;
            EXPECT_FALSE(for_key) << c.seconds;
        }
        if (c.end_s > 0.0) {
            EXPECT_EQ(screen.read_key(), "k") << c.seconds;
        } else {
            EXPECT_TRUE(screen.sleeps.empty()) << c.seconds;
        }
    }
}

// Only mode 2, the way to a new text screen, drops the keys typed ahead, those still to be fetched
// included; a lesson's keys stay.
TEST(InteractiveScreen, TheResetModeDropsTheKeysTypedAhead) {
    for (const int mode : {0, 2, 9}) {
        LoggedScreen screen;
        screen.type("a");
        screen.fetched = {"b"};
        screen.set_mode(mode);
        std::vector<std::string> read;
        screen.typed_while_asleep = {"z"};
        for (std::string key; key != "z";) {
            key = screen.read_key();
            if (!key.empty()) read.push_back(key);
        }
        const std::vector<std::string> expected =
            mode == 2 ? std::vector<std::string>{"z"} : std::vector<std::string>{"a", "b", "z"};
        EXPECT_EQ(read, expected) << mode;
    }
}

// Skip to the end: the rest of the lesson, its last key's work included, waits not at all, until
// the program asks for a key past it; a skip in the middle of a wait ends it; keys typed meanwhile
// follow the lesson; without a lesson, or past it, there is nothing to skip.
TEST(InteractiveScreen, SkipToTheEndPlaysTheRestOfTheLessonAtOnce) {
    constexpr int in_first_sleep = -1;
    struct Case {
        const char* what;
        const char* lesson;
        int skip_at;  // the wait before which it comes: 0 to the lesson's size, the last key's work
        int paced_s;  // how many of the one-second waits take their time, the one past the lesson included
        bool skipped;
    };
    const Case cases[] = {
        {"before the lesson's first wait", "ab", 0, 1, true},
        {"in the middle of a wait", "ab", in_first_sleep, 1, true},
        {"in the last key's work", "ab", 2, 3, true},
        {"no lesson", "", 0, 2, false},
        {"past the lesson", "ab", 3, 4, false},
    };
    for (const Case& c : cases) {
        LoggedScreen screen;
        screen.play_lesson(c.lesson);
        screen.type("z");
        screen.skip_while_asleep = c.skip_at == in_first_sleep;
        const int lesson_keys = static_cast<int>(std::string_view(c.lesson).size());
        std::string read;
        for (int wait = 0; wait <= lesson_keys + 1; ++wait) {
            if (wait == c.skip_at) {
                EXPECT_EQ(screen.skip_lesson(), c.skipped) << c.what;
            }
            screen.wait_seconds(1.0);
            if (wait <= lesson_keys) read += screen.read_key();
        }
        EXPECT_EQ(screen.clock, c.paced_s) << c.what;
        EXPECT_EQ(read, std::string(c.lesson) + "z") << c.what;
    }
}

// Stop the lesson: the key being played finishes its work at once, the rest of the lesson is
// dropped, and the typed keys follow from there; the next key's work takes its time again.
TEST(InteractiveScreen, StopTheLessonLeavesTheScreenItReached) {
    LoggedScreen screen;
    screen.play_lesson("abc");
    screen.type("z");
    std::string read = screen.read_key();  // a, whose work is the wait below
    EXPECT_TRUE(screen.stop_lesson_here());
    screen.wait_seconds(1.0);
    read += screen.read_key();
    screen.wait_seconds(1.0);
    EXPECT_EQ(read, "az");
    EXPECT_EQ(screen.clock, 1);
    EXPECT_FALSE(screen.stop_lesson_here());
}

TEST(InteractiveScreen, AClosedScreenEndsTheRun) {
    LoggedScreen screen;
    screen.type("a");
    screen.gone = true;
    EXPECT_THROW(screen.read_key(), ScreenGone);
    EXPECT_THROW(screen.wait_seconds(1.0), ScreenGone);
}

// The second half of the blink shows the picture without the cursor.
TEST(InteractiveScreen, TheBlinkPresentsEachHalf) {
    LoggedScreen screen;
    screen.wait_seconds(3 * cursor_blink_phase_s);
    std::vector<std::string> presents;
    for (const std::string& entry : screen.log) {
        if (entry.starts_with("present")) presents.push_back(entry);
    }
    const std::vector<std::string> expected{"present on", "present off", "present on", "present off"};
    EXPECT_EQ(presents, expected);
}

}  // namespace
}  // namespace velmarin
