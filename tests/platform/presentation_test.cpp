// When a picture is due, the cursor's blink and when a polled screen may sleep.
#include "platform/presentation.h"

#include <gtest/gtest.h>

namespace velmarin {
namespace {

// The tests drive a Presentation by hand, passing a DisplayModel and plain times in seconds, so no
// real clock or window takes part. Calling presented records what was shown and when; stale, due
// and next_show_s then answer for later times against that record. Sleeping is tested apart from
// time, by counting calls to may_sleep.
constexpr double phase = cursor_blink_phase_s;

TEST(Presentation, BlinksOnlyAVisibleTextCursor) {
    struct Case {
        const char* what;
        int mode;
        bool cursor;
        double now_s;
        bool phase_on;
    };
    const Case cases[] = {
        {"text, first half", 0, true, 0.0, true},
        {"text, late in the first half", 0, true, phase * 0.99, true},
        {"text, second half", 0, true, phase * 1.01, false},
        {"text, third half", 0, true, phase * 2.5, true},
        {"hidden cursor never blinks", 0, false, phase * 1.5, true},
        {"graphics never blink", 9, true, phase * 1.5, true},
    };
    for (const Case& c : cases) {
        DisplayModel model;
        model.set_mode(c.mode);
        model.show_cursor(c.cursor);
        // No picture has been presented here, so the phase follows from the model and the time
        // alone.
        const Presentation p;
        EXPECT_EQ(p.phase_on(model, c.now_s), c.phase_on) << c.what;
        EXPECT_EQ(Presentation::cursor_blinks(model), c.mode == 0 && c.cursor) << c.what;
    }
}

TEST(Presentation, APictureIsDueWhenStaleAndARefreshHasPassed) {
    DisplayModel model;
    model.set_mode(9);
    Presentation p;
    p.set_refresh_s(0.02);
    EXPECT_TRUE(p.due(model, 0.0)) << "the first picture is due at once";
    p.presented(model, 0.0);
    EXPECT_FALSE(p.stale(model, 0.001));
    EXPECT_FALSE(p.due(model, 5.0)) << "nothing changed";
    EXPECT_DOUBLE_EQ(p.next_show_s(model, 1.0), 1.0 + idle_wake_s);

    model.set_pixel(1, 1, 1);  // any drawing call advances the model's change count
    EXPECT_TRUE(p.stale(model, 0.01));
    EXPECT_FALSE(p.due(model, 0.01)) << "within one refresh of the last picture";
    // The last picture was at 0.0 and a refresh takes 0.02, so the next may show at 0.02. Once
    // that has passed, the answer is the time asked about, as with 0.5 below.
    EXPECT_DOUBLE_EQ(p.next_show_s(model, 0.01), 0.02);
    EXPECT_TRUE(p.due(model, 0.02));
    EXPECT_DOUBLE_EQ(p.next_show_s(model, 0.5), 0.5);
    // Clears the staleness left by set_pixel, so that only must_present can make the next picture
    // due.
    p.presented(model, 0.5);

    p.must_present();
    EXPECT_TRUE(p.due(model, 0.6)) << "resized or exposed";
}

TEST(Presentation, TheBlinkMakesThePictureStaleAtEachTurn) {
    DisplayModel model;  // mode 0, cursor shown
    Presentation p;
    p.presented(model, 0.0);
    EXPECT_FALSE(p.stale(model, phase * 0.5));
    EXPECT_DOUBLE_EQ(p.next_show_s(model, phase * 0.5), phase);
    EXPECT_TRUE(p.due(model, phase * 1.2));
    p.presented(model, phase * 1.2);
    EXPECT_FALSE(p.stale(model, phase * 1.9));
    // Turns fall on multiples of the phase from time zero, not one phase after the last picture,
    // which would give 2.2 phases.
    EXPECT_DOUBLE_EQ(p.next_show_s(model, phase * 1.9), phase * 2);
}

TEST(Presentation, SleepsOnlyAfterARunOfEmptyPollsWithNothingDrawn) {
    DisplayModel model;
    Presentation p;
    // Each call counts as one empty poll, so asking is not free of effect: the run is refused to
    // its full length and the call after it is allowed.
    for (int i = 0; i < empty_polls_before_idle; ++i) EXPECT_FALSE(p.may_sleep(model)) << i;
    EXPECT_TRUE(p.may_sleep(model));
    EXPECT_TRUE(p.may_sleep(model));
    model.print_text("x");
    EXPECT_FALSE(p.may_sleep(model)) << "something was drawn";
    // Starts at 1 because the refused call above already counted as the first empty poll of the
    // new run.
    for (int i = 1; i < empty_polls_before_idle; ++i) p.may_sleep(model);
    EXPECT_TRUE(p.may_sleep(model));
    p.poll_answered();
    EXPECT_FALSE(p.may_sleep(model)) << "a key was handed out";
}

}  // namespace
}  // namespace velmarin
