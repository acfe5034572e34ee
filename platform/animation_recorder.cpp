// The moments a window would present the picture, taken from the screen calls: the program shows
// the screen only while it waits, for a key or for a tenth of a second of a tangent line.
#include "platform/animation_recorder.h"

namespace velmarin {

AnimationRecorder::AnimationRecorder(ScreenServices& inner, const DisplayModel& model, Animation& animation,
                                     const AnimationTiming& timing)
    : ForwardingScreen(inner),
      model_(model),
      animation_(animation),
      timing_(timing),
      started_(timing.from_key <= 1) {}

// The animation starts at the wait for the key of from_key: what the program did before it, the
// tangents that an earlier key started among it, is left out.
std::string AnimationRecorder::read_key() {
    started_ = started_ || keys_read_ + 1 >= timing_.from_key;
    if (new_wait_ && started_) show(timing_.key_pause_s);
    new_wait_ = false;
    std::string key = inner().read_key();
    if (!key.empty()) {
        ++keys_read_;
        new_wait_ = true;
    }
    return key;
}

void AnimationRecorder::wait_seconds(double seconds) {
    if (started_) show(seconds);
    new_wait_ = true;
    inner().wait_seconds(seconds);
}

bool AnimationRecorder::end_of_run() {
    return animation_.end(color_picture(model_.render()), timing_.key_pause_s);
}

void AnimationRecorder::show(double hold_s) {
    animation_.show(color_picture(model_.render()), hold_s);
}

}  // namespace velmarin
