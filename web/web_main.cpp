// Entry of the web page: runs the whole program on the page's canvas, with the lesson of a
// #keys= link typed first, or else going on where an earlier visit left, and starts it again at
// the next key whenever it ends: afresh, or after a slip in the function on the form as the
// student left it. Each run's keys are recorded, for Share lesson, for that form and to go on.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/key_recorder.h"
#include "settings/main_flow.h"
#include "web/lesson_link.h"
#include "web/shared_lesson.h"
#include "web/web_screen.h"

namespace {

// clang-format off
// The page address's fragment (location.hash), allocated for the caller to free.
EM_JS(char*, page_fragment, (), {
    var size = lengthBytesUTF8(location.hash) + 1;
    var text = _malloc(size);
    stringToUTF8(location.hash, text, size);
    return text;
});
// clang-format on

}  // namespace

int main() {
    velmarin::WebScreen screen;
    char* const fragment = page_fragment();
    // A lesson link the student opened comes before the run kept from an earlier visit.
    const bool linked = std::string_view(fragment).starts_with(velmarin::lesson_prefix);
    velmarin::LessonLink lesson = velmarin::lesson_from_fragment(fragment);
    std::free(fragment);
    if (!linked) {
        screen.go_on(screen.kept_script());
    } else if (lesson.error.empty()) {
        screen.type_lesson(std::move(lesson.script));
    } else {
        std::string refused = "The lesson link was not typed: ";
        refused += lesson.error;
        screen.announce_line(refused);
    }
    std::string mend;  // the keys that rebuild the form after a slip, for the next run
    for (;;) {
        velmarin::KeyRecorder recorder(screen);
        const auto program = std::make_unique<velmarin::Program>(recorder);
        screen.follow(program.get());
        screen.follow_keys(&recorder);
        screen.mend(mend);
        const velmarin::ProgramEnd end = velmarin::run_program(*program);
        const bool mending = screen.hold_until_key(end == velmarin::ProgramEnd::function_error);
        mend = mending ? velmarin::script_before_slip(recorder.script()) : std::string();
        screen.follow_keys(nullptr);
        screen.follow(nullptr);
    }
}
