// Records a run's animation: every screen call is passed on, and each time the program waits, for
// a key or for time, the picture on the screen goes to the animation, held for the wait.
#pragma once

#include <cstddef>
#include <string>

#include "platform/animation.h"
#include "platform/display_model.h"
#include "platform/forwarding_screen.h"

namespace velmarin {

struct AnimationTiming {
    double key_pause_s = 1.0;  // how long a wait for a key is held
    std::size_t from_key = 1;  // the first wait recorded is the one for this key, counted from 1
};

class AnimationRecorder : public ForwardingScreen {
public:
    // model is the display that inner draws into.
    AnimationRecorder(ScreenServices& inner, const DisplayModel& model, Animation& animation,
                      const AnimationTiming& timing);

    // A wait for a key: the picture is held for the key pause. The picture is taken once per key
    // the program waits for, however often it polls.
    std::string read_key() override;
    // A wait for time: the picture is held for exactly that long.
    void wait_seconds(double seconds) override;

    // After the run: the picture it ended on, then the end of the file; false when the animation
    // could not be written.
    bool end_of_run();

private:
    void show(double hold_s);

    const DisplayModel& model_;
    Animation& animation_;
    AnimationTiming timing_;
    std::size_t keys_read_ = 0;
    bool started_ = false;  // the program has waited for the key of from_key
    bool new_wait_ = true;  // no picture taken since the last key or timed wait
};

}  // namespace velmarin
