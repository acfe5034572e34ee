// Records a run's animation: every screen call is passed on, and each time the program waits, for
// a key or for time, the picture on the screen goes to the animation, held for the wait.
#pragma once

#include <cstddef>

#include "files/animation.h"
#include "files/print_palette.h"
#include "platform/display_model.h"
#include "platform/screen_forwarder.h"

namespace velmarin {

// The most frames an animation is made of, one for each wait: a lesson makes a few hundred, and
// the file and the time to make it grow with every frame (up to a few kB and about 1.5 ms each at
// the screen's own size, up to about 130 kB at the largest scale).
inline constexpr std::size_t gif_frame_limit = 10'000;

struct AnimationTiming {
    double key_pause_s = 1.0;  // how long a wait for a key is held
    std::size_t from_key = 1;  // the first wait recorded is the one for this key, counted from 1
    std::size_t frame_limit = gif_frame_limit;
};

class AnimationRecorder : public ScreenForwarder {
public:
    // model is the display that inner draws into; in the print palette its text screens are
    // recorded as they print (print_display_colors).
    AnimationRecorder(ScreenServices& inner, const DisplayModel& model, Animation& animation,
                      const AnimationTiming& timing, Palette palette = Palette::screen);

    // After the run: the wait it ended in, when it ended waiting for a key that never came, and
    // the picture it ended on; then the end of the file. False when the animation could not be
    // written, or had more frames than its limit.
    bool end_of_run(bool ended_waiting);

    // The run had more waits than the frame limit: the recording stopped at the limit and the
    // animation was left unfinished.
    bool overran() const { return overran_; }

protected:
    // A wait for time is held exactly as long; a wait for a key, seen when the key has come
    // (nothing is drawn while the program polls), for the key pause, once however often it polled.
    void on_call(const ScreenCall& call) override;

private:
    void key_wait();
    void show(double hold_s);
    bool room_for_frame();
    ColorPicture picture() const;

    const DisplayModel& model_;
    Animation& animation_;
    AnimationTiming timing_;
    Palette palette_;
    std::size_t keys_read_ = 0;
    bool started_ = false;  // the program has waited for the key of from_key
    std::size_t frames_ = 0;
    bool overran_ = false;
};

}  // namespace velmarin
