// What the screens a person uses have in common, the desktop window and the web page: the model
// shown when a picture is due, keys typed into a key queue, waits in real time that keep showing
// the picture, and the typed-ahead keys dropped on a new screen. Each front end adds how it
// presents a picture, how it takes in events, and how it sleeps.
#pragma once

#include <string>

#include "platform/key_queue.h"
#include "platform/model_screen.h"
#include "platform/presentation.h"

namespace velmarin {

class InteractiveScreen : public ModelScreen {
public:
    // The next key typed, from the queue, or "" when none waits. The picture is shown when due;
    // after a few empty answers in a row with nothing drawn between, the screen shows what was
    // drawn and sleeps until a key comes or the cursor turns, so a polling program stays idle.
    // Throws ScreenGone (window closed) once the screen has been closed.
    std::string read_key() override;
    // Waits for real, showing the picture; keys typed meanwhile are kept.
    void wait_seconds(double seconds) override;
    // Mode 2 only ever resets the display on the way to the opening screens or the settings
    // form: there the keys typed ahead of the new screen are dropped, and a key held down counts
    // again once released and pressed anew.
    void set_mode(int mode) override;
    // Queues the keys of a valid key script as a lesson (KeyQueue::play), which lasts until the
    // program asks for a key past it: its last key's work is part of it.
    void play_lesson(std::string script);
    // Skip to the end: the rest of the lesson played at once, every wait returning at once. False
    // when no lesson is on.
    bool skip_lesson();
    // Stop the lesson: the key being played finishes its work at once, the rest of the lesson is
    // dropped, and the keys are the student's from the screen it reached. False when no lesson is on.
    bool stop_lesson_here();

protected:
    // --- The front end's side ---------------------------------------------------------------------
    // Seconds on a clock that only goes forward.
    virtual double now_s() const = 0;
    // Takes in what was typed and done to the window since, where it has to be fetched.
    virtual void take_events() {}
    // True once the screen has been closed for good.
    virtual bool closed() const { return false; }
    // Puts the picture of one half of the blink on the screen.
    virtual void present_picture(bool with_cursor) = 0;
    // Sleeps until until_s at the latest (infinity: until a key), or until a key comes when
    // for_key is set; a front end may wake sooner.
    virtual void sleep_until(double until_s, bool for_key) = 0;
    // The program is about to sleep waiting for a key, with the picture shown.
    virtual void waiting_for_key() {}
    // The program goes on: a key was handed out, or it waits for time.
    virtual void busy() {}

    // --- For the front ends ----------------------------------------------------------------------
    // Presents at most once per display refresh, so that drawing is never slowed by presenting.
    void show_if_due();
    // Presents whatever differs from what is shown, even within a refresh.
    void show_if_stale();
    // Until a key comes, or the next turn of the cursor: with no cursor blinking, no timer runs.
    void sleep_for_key();
    // Plays the keys of a valid key script as a lesson skipped to its end from the start.
    void play_at_once(std::string script);
    // The lesson's keys play at once.
    bool hurried() const { return hurried_; }
    // Drops what is left of the lesson, and its hurry.
    void stop_lesson();

    KeyQueue keys_;
    Presentation presentation_;

private:
    void take_events_or_end();
    void present();

    bool in_lesson_ = false;
    bool hurried_ = false;
};

}  // namespace velmarin
