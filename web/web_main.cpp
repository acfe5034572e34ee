// Entry of the web page: runs the whole program on the page's canvas, with the lesson of a
// #keys= link typed first, and starts it afresh at the next key whenever it ends.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "settings/main_flow.h"
#include "web/lesson_link.h"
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
    velmarin::LessonLink lesson = velmarin::lesson_from_fragment(fragment);
    std::free(fragment);
    if (lesson.error.empty()) {
        screen.type_lesson(std::move(lesson.script));
    } else {
        screen.show_line("The lesson link was not typed: " + lesson.error);
    }
    for (;;) {
        const auto program = std::make_unique<velmarin::Program>(screen);
        screen.follow(program.get());
        velmarin::run_program(*program);
        screen.hold_until_key();
        screen.follow(nullptr);
    }
}
