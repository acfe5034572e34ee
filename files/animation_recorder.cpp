// The moments a window would present the picture, taken from the screen calls: the program shows
// the screen only while it waits, for a key or for a tenth of a second of a tangent line.
#include "files/animation_recorder.h"

#include <string_view>
#include <variant>

#include "files/print_picture.h"

namespace velmarin {

AnimationRecorder::AnimationRecorder(ScreenServices& inner, const DisplayModel& model, Animation& animation,
                                     const AnimationTiming& timing, Palette palette)
    : ScreenForwarder(inner),
      model_(model),
      animation_(animation),
      timing_(timing),
      palette_(palette),
      started_(timing.from_key <= 1) {}

void AnimationRecorder::on_call(const ScreenCall& call) {
    if (call.op == ScreenOp::wait_seconds) {
        if (started_) show(std::get<double>(call.args[0]));
    } else if (call.op == ScreenOp::read_key && !std::get<std::string_view>(call.args[0]).empty()) {
        key_wait();
        ++keys_read_;
    }
}

// The animation starts at the wait for the key of from_key: what the program did before it, the
// tangents that an earlier key started among it, is left out.
void AnimationRecorder::key_wait() {
    started_ = started_ || keys_read_ + 1 >= timing_.from_key;
    if (started_) show(timing_.key_pause_s);
}

bool AnimationRecorder::end_of_run(bool ended_waiting) {
    // A run that ended by itself may add the picture it ended on as a frame of its own.
    if (ended_waiting) {
        key_wait();
    } else {
        room_for_frame();
    }
    if (overran_) return false;
    return animation_.end(picture(), timing_.key_pause_s);
}

void AnimationRecorder::show(double hold_s) {
    if (room_for_frame()) animation_.show(picture(), hold_s);
}

ColorPicture AnimationRecorder::picture() const {
    if (palette_ == Palette::print)
        return {model_.width_px(), model_.height_px(), print_display_colors(model_)};
    return color_picture(model_.render());
}

// Past the limit nothing is drawn into the animation any more: the rest of the run costs no time.
bool AnimationRecorder::room_for_frame() {
    if (frames_ == timing_.frame_limit) overran_ = true;
    if (overran_) return false;
    ++frames_;
    return true;
}

}  // namespace velmarin
