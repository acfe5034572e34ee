// Records a run's animation: every screen call is passed on, and each time the program waits, for
// a key or for time, the picture on the screen goes to the animation, held for the wait.
#pragma once

#include <cstddef>

#include "files/animation.h"
#include "platform/display_model.h"
#include "platform/screen_forwarder.h"

namespace velmarin {

struct AnimationTiming {
    double key_pause_s = 1.0;  // how long a wait for a key is held
    std::size_t from_key = 1;  // the first wait recorded is the one for this key, counted from 1
};

class AnimationRecorder : public ScreenForwarder {
public:
    // model is the display that inner draws into.
    AnimationRecorder(ScreenServices& inner, const DisplayModel& model, Animation& animation,
                      const AnimationTiming& timing);

    // After the run: the wait it ended in, when it ended waiting for a key that never came, and
    // the picture it ended on; then the end of the file. False when the animation could not be
    // written.
    bool end_of_run(bool ended_waiting);

protected:
    // A wait for time is held exactly as long; a wait for a key, seen when the key has come
    // (nothing is drawn while the program polls), for the key pause, once however often it polled.
    void on_call(const ScreenCall& call) override;

private:
    void key_wait();
    void show(double hold_s);

    const DisplayModel& model_;
    Animation& animation_;
    AnimationTiming timing_;
    std::size_t keys_read_ = 0;
    bool started_ = false;  // the program has waited for the key of from_key
};

}  // namespace velmarin
