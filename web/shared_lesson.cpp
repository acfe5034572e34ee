// A run's recorded keys as a lesson link or key file, the keys that rebuild the form, and the run
// kept on the device.
#include "web/shared_lesson.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_file.h"
#include "platform/key_recorder.h"
#include "platform/key_script.h"
#include "platform/screen_services.h"
#include "web/lesson_link.h"

namespace velmarin {

SharedLesson share_lesson(std::string_view recorded) {
    // The recorder's lines joined as the runner joins a key file's: the --keys script.
    const std::string script = key_file_script(std::string(recorded)).script;
    if (std::optional<std::string> fragment = lesson_fragment(script)) return {std::move(*fragment), {}, {}};
    return {{},
            "This lesson is too long for a link: its link would be longer than the " +
                std::to_string(lesson_link_max_chars) + " characters a link may hold.",
            recorded_key_file(page_program_name, recorded)};
}

std::string script_before_slip(std::string_view recorded) {
    std::string script = key_file_script(std::string(recorded)).script;
    const std::string esc(1, keys::esc);
    const std::vector<std::string> keys = parse_key_script(script).keys;
    if (!keys.empty() && keys.back() == esc) script.resize(script.size() - key_script_text(esc).size());
    return script;
}

std::string kept_run(std::string_view recorded) {
    // A long session is not copied into a file at each key only to be let go.
    if (recorded.empty() || recorded.size() >= kept_run_max_chars) return {};
    std::string file = recorded_key_file(page_program_name, recorded);
    if (file.size() > kept_run_max_chars) return {};
    return file;
}

std::string script_to_go_on(std::string_view kept) {
    if (kept.size() > kept_run_max_chars) return {};
    KeyFile file = key_file_script(std::string(kept));
    if (!file.error.empty()) return {};
    return std::move(file.script);
}

}  // namespace velmarin
