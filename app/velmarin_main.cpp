// Entry of velmarin, the desktop program: runs the whole program in a window titled "VELMARIN",
// optionally opening it on a lesson, a key file played into the window.
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/command_line.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "runner/failed_writes.h"
#include "runner/standard_output.h"
#include "settings/main_flow.h"
#include "window/sdl_screen.h"

namespace {

constexpr std::string_view program_name = "velmarin";
constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage =
    "usage: velmarin [--keys-file FILE] [--help] [--version]\n"
    "\n"
    "Opens the VELMARIN window: a program for teaching calculus with graphs.\n"
    "F11 or Alt+Enter switches between the window and the full screen.\n"
    "\n"
    "  --keys-file FILE  a lesson: plays the keys of FILE (- for standard input) into the window at\n"
    "                    the program's own pace, then hands the keyboard over; keys typed meanwhile\n"
    "                    come after the file's. FILE is written as for velmarin-replay --keys-file.\n"
    "                    (key files up to 64 MB)\n";

struct WindowOptions {
    std::optional<std::string> keys_file;
};

constexpr std::array<velmarin::OptionName<WindowOptions>, 1> option_names{{
    {"--keys-file", &WindowOptions::keys_file},
}};

}  // namespace

int main(int argc, char** argv) {
    velmarin::let_writes_fail();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto line = velmarin::parse_command_line(args, option_names);
    switch (line.outcome) {
        case velmarin::CommandLineOutcome::help:
            return velmarin::standard_output_written(program_name, usage) ? exit_ok : exit_failed;
        case velmarin::CommandLineOutcome::version:
            return velmarin::standard_output_written(program_name, velmarin::version_text(program_name))
                       ? exit_ok
                       : exit_failed;
        case velmarin::CommandLineOutcome::usage_error:
            std::cerr << velmarin::usage_error_text(program_name, line.error, usage);
            return exit_usage;
        case velmarin::CommandLineOutcome::run:
            break;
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

    velmarin::SdlScreen screen;
    if (!screen.is_open()) {
        std::cerr << program_name << ": cannot open a window: " << screen.open_error() << '\n';
        return exit_failed;
    }
    screen.queue_keys(velmarin::parse_key_script(lesson).keys);
    const auto program = std::make_unique<velmarin::Program>(screen);
    switch (velmarin::run_program(*program)) {
        case velmarin::ProgramEnd::quit:
        case velmarin::ProgramEnd::screen_gone:
            return exit_ok;
        case velmarin::ProgramEnd::function_error:
            // The message is on the screen: leave it there until the student has seen it.
            screen.hold_until_key();
            return exit_failed;
    }
    return exit_failed;
}
