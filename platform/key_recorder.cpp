// The key recorder: each key read, in the key script syntax, laid out one step a line.
#include "platform/key_recorder.h"

#include <variant>

#include "platform/display_model.h"
#include "platform/key_script.h"
#include "platform/named_keys.h"

namespace velmarin {

void KeyRecorder::on_call(const ScreenCall& call) {
    if (call.op == ScreenOp::set_mode) {
        const int mode = std::get<int>(call.args[0]);
        on_graph_ = mode == graphics_mode;
        if (mode == reset_mode) line_ended_ = true;
    } else if (call.op == ScreenOp::read_key) {
        add_key(std::get<std::string_view>(call.args[0]));
    }
}

namespace {

// A blank that ends the script's last line is written by name: an editor that trims trailing
// blanks would change the lesson.
void name_trailing_blank(std::string& script) {
    if (!script.empty() && script.back() == ' ') script.replace(script.size() - 1, 1, blank_key_name);
}

}  // namespace

// A line that starts with # is a comment: a # never begins a line, it ends the one before. The
// very first key has no line before it; it is read on the title screen, which takes any key
// alike, and a # there is kept as a blank.
void KeyRecorder::add_key(std::string_view key) {
    std::string text = key_script_text(key);
    if (text.empty()) return;  // no key waited, or no key file could hold it
    const bool comment_sign = text == "#";
    bool line_starts = false;
    if (script_.empty()) {
        if (comment_sign) text = " ";
        line_ended_ = false;
        line_starts = true;
    } else if (line_ended_ && !comment_sign) {
        name_trailing_blank(script_);
        script_ += '\n';
        line_ended_ = false;
        line_starts = true;
    }
    // Blanks at either end of a line go by name, so that no editor's trimming changes the file.
    if (line_starts && text == " ") text = blank_key_name;
    script_ += text;
    if (on_graph_ || key == std::string_view(&keys::esc, 1)) line_ended_ = true;
}

std::string recorded_key_file_header(std::string_view program) {
    return "# Keys recorded by " + std::string(program) + " " VELMARIN_VERSION "\n";
}

std::string recorded_key_file(std::string_view program, std::string_view script) {
    std::string file = recorded_key_file_header(program);
    file += script;
    name_trailing_blank(file);
    if (!script.empty()) file += '\n';
    return file;
}

}  // namespace velmarin
