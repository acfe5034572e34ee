// Entry of velmarin, the desktop program: runs the whole program in a window titled "VELMARIN",
// optionally opening it on a lesson, a key file played into the window, and recording the keys.
#include <sys/stat.h>

#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/output_file.h"
#include "platform/command_line.h"
#include "platform/key_file.h"
#include "platform/key_recorder.h"
#include "platform/key_script.h"
#include "runner/failed_writes.h"
#include "runner/standard_output.h"
#include "settings/main_flow.h"
#include "window/notes_title.h"
#include "window/sdl_screen.h"

namespace {

constexpr std::string_view program_name = "velmarin";
constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

std::string usage() {
    return "usage: velmarin [--keys-file FILE] [--record FILE] [--help] [--version]\n"
           "\n"
           "Opens the VELMARIN window: a program for teaching calculus with graphs.\n"
           "F11 or Alt+Enter switches between the window and the full screen.\n"
           "\n"
           "  --keys-file FILE  a lesson: plays the keys of FILE (- for standard input) into the window at\n"
           "                    the program's own pace, then hands the keyboard over; keys typed meanwhile\n"
           "                    come after the file's; F10 skips to its end, playing the rest at once.\n"
           "                    FILE is written as for velmarin-replay --keys-file.\n"
           "                    (" +
           velmarin::key_file_limit_text() +
           ")\n"
           "  --record FILE     writes every key the program took, a lesson's included, to FILE as it ends\n"
           "                    (quit, the window closed, SIGTERM, SIGHUP): a key file for --keys-file.\n"
           "                    FILE is a regular file, not the lesson's.\n";
}

struct WindowOptions {
    std::optional<std::string> keys_file;
    std::optional<std::string> record;
};

constexpr std::array<velmarin::OptionName<WindowOptions>, 2> option_names{{
    {"--keys-file", &WindowOptions::keys_file},
    {"--record", &WindowOptions::record},
}};

// Why the record cannot go where asked, or "": a record written over its own lesson would replace
// the lesson's comments with the bare keys, and a pipe or device would hold the window back
// before it opens, or keep nothing.
std::string record_fault(const std::string& record, const std::optional<std::string>& lesson) {
    const bool over_lesson = lesson && (*lesson == "-" ? velmarin::is_standard_input(record)
                                                       : velmarin::same_file(record, *lesson));
    if (over_lesson) {
        return std::string("option '--record' names the lesson's file: it would be written over");
    }
    struct stat status {};
    if (::stat(velmarin::followed_links(record).c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
        !S_ISDIR(status.st_mode)) {
        return std::string("option '--record' needs a regular file: '").append(record).append("' is not one");
    }
    return {};
}

// The recorded keys put in the record's place, after a comment line; false, and the reason said,
// when the file cannot be written.
bool write_record(velmarin::OutputFile& file, const std::string& path, std::string_view script) {
    const std::string text = velmarin::recorded_key_file(program_name, script);
    file.write(text.data(), text.size());
    if (file.commit()) return true;
    std::cerr << program_name << ": cannot write " << path << ": " << file.reason() << '\n';
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    velmarin::let_writes_fail();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto line = velmarin::parse_command_line(args, option_names);
    switch (line.outcome) {
        case velmarin::CommandLineOutcome::help:
            return velmarin::standard_output_written(program_name, usage()) ? exit_ok : exit_failed;
        case velmarin::CommandLineOutcome::version:
            return velmarin::standard_output_written(program_name, velmarin::version_text(program_name))
                       ? exit_ok
                       : exit_failed;
        case velmarin::CommandLineOutcome::usage_error:
            std::cerr << velmarin::usage_error_text(program_name, line.error, usage());
            return exit_usage;
        case velmarin::CommandLineOutcome::run:
            break;
    }
    if (line.options.record) {
        if (const std::string fault = record_fault(*line.options.record, line.options.keys_file);
            !fault.empty()) {
            std::cerr << velmarin::usage_error_text(program_name, fault, usage());
            return exit_usage;
        }
    }
    // The lesson is read and checked before any window opens: a faulty file ends the program
    // with the runner's complaint and nothing on the screen.
    std::string lesson;
    if (line.options.keys_file) {
        velmarin::LoadedKeyFile file = velmarin::load_key_file(*line.options.keys_file);
        if (!file.error.empty()) {
            std::cerr << program_name << ": " << file.error << '\n';
            return exit_usage;
        }
        lesson = std::move(file.script);
    }
    // The record's new file is made now, so that a folder that cannot take it is reported before
    // the session, not after; the keys go into it and it takes the name when the program ends.
    std::optional<velmarin::OutputFile> record_file;
    if (line.options.record) {
        record_file.emplace(*line.options.record);
        if (const std::string reason = record_file->reason(); !reason.empty()) {
            std::cerr << program_name << ": cannot write " << *line.options.record << ": " << reason << '\n';
            return exit_failed;
        }
    }

    velmarin::SdlScreen screen;
    if (!screen.is_open()) {
        std::cerr << program_name << ": cannot open a window: " << screen.open_error() << '\n';
        return exit_failed;
    }
    screen.queue_keys(std::move(lesson));
    // However the program ends (quit, the window closed, SIGTERM or SIGHUP, which close it, or a
    // function's error), the record is written, and before a final picture is held.
    std::optional<velmarin::KeyRecorder> recorder;
    if (record_file) recorder.emplace(screen);
    const auto program = std::make_unique<velmarin::Program>(
        recorder ? static_cast<velmarin::ScreenServices&>(*recorder) : screen);
    // While the form shows, the title says what the function will do before it is drawn.
    velmarin::NotesTitle title;
    screen.set_idle_hook([&] { title.follow(screen, *program); });
    const velmarin::ProgramEnd end = velmarin::run_program(*program);
    const bool recorded = !recorder || write_record(*record_file, *line.options.record, recorder->script());
    // The window ended from outside (the X server gone, the window destroyed): said, with the
    // record kept all the same.
    if (const std::string reason = screen.ending_reason(); !reason.empty()) {
        std::cerr << program_name << ": " << reason;
        if (recorder && recorded) std::cerr << "; the keys so far are recorded in " << *line.options.record;
        std::cerr << '\n';
        return exit_failed;
    }
    switch (end) {
        case velmarin::ProgramEnd::quit:
        case velmarin::ProgramEnd::screen_gone:
            return recorded ? exit_ok : exit_failed;
        case velmarin::ProgramEnd::function_error:
            // The message is on the screen: leave it there until the student has seen it.
            screen.hold_until_key();
            return exit_failed;
    }
    return exit_failed;
}
