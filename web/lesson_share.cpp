// Share lesson, the page's key and Alt+L: the keys the run took so far, handed to share.js
// (velmarinShare) as a lesson link, or, too many for a link, as a key file to download.
#include <emscripten/emscripten.h>

#include "web/shared_lesson.h"
#include "web/web_screen.h"

namespace {

// clang-format off
EM_JS(void, share_show, (const char* fragment, const char* note, const char* key_file), {
    velmarinShare.show(UTF8ToString(fragment), UTF8ToString(note), UTF8ToString(key_file));
});
// clang-format on

}  // namespace

extern "C" {

// Called by share.js, while the program sleeps.
EMSCRIPTEN_KEEPALIVE void velmarin_share_lesson(const velmarin::WebScreen* screen) {
    const velmarin::SharedLesson lesson = velmarin::share_lesson(screen->recorded_keys());
    share_show(lesson.fragment.c_str(), lesson.note.c_str(), lesson.key_file.c_str());
}

}  // extern "C"
