// The run kept on the device: its key file written through resume.js (velmarinResume), which
// catches what a browser refuses, and read back at the next visit.
#include "web/page_keep.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "web/shared_lesson.h"

namespace velmarin {
namespace {

// clang-format off
// What an earlier visit kept, allocated for the caller to free.
EM_JS(char*, resume_kept, (), {
    var text = velmarinResume.kept();
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
EM_JS(void, resume_keep, (const char* text), { velmarinResume.keep(UTF8ToString(text)); });
EM_JS(void, resume_offer, (int on), { velmarinResume.offer(!!on); });
// clang-format on

}  // namespace

std::string PageKeep::kept_script() const {
    char* const text = resume_kept();
    std::string script = script_to_go_on(text);
    std::free(text);
    return script;
}

// The program waits for a key many times between two keys (the cursor's blink wakes it): only a
// new key is written.
void PageKeep::keep(std::string_view recorded) {
    if (kept_once_ && recorded == recorded_) return;
    kept_once_ = true;
    recorded_ = recorded;
    resume_keep(kept_run(recorded).c_str());
}

void PageKeep::offer_afresh(bool on) {
    resume_offer(on ? 1 : 0);
}

}  // namespace velmarin
