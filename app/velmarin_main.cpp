// Entry of velmarin, the desktop program: runs the whole program in a window titled "VELMARIN",
// optionally opening it on a lesson, a key file played into the window.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "runner/standard_output.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "window/sdl_screen.h"
#include "settings/main_flow.h"

namespace {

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
    "                    come after the file's. FILE is written as for velmarin-replay --keys-file.\n";

}  // namespace

int main(int argc, char** argv) {
    // The lesson is read and checked before any window opens: a faulty file ends the program
    // with the runner's complaint and nothing on the screen.
    std::string lesson;
    if (argc == 3 && std::string_view(argv[1]) == "--keys-file") {
        velmarin::LoadedKeyFile file = velmarin::load_key_file(argv[2]);
        if (!file.error.empty()) {
            std::cerr << "velmarin: " << file.error << '\n';
            return exit_usage;
        }
        lesson = std::move(file.script);
    } else if (argc > 1) {
        const std::string_view word = argv[1];
        if (argc == 2 && word == "--help") {
            std::cout << usage;
            return velmarin::standard_output_flushed("velmarin") ? exit_ok : exit_failed;
        }
        if (argc == 2 && word == "--version") {
            std::cout << "velmarin " << VELMARIN_VERSION << '\n';
            return velmarin::standard_output_flushed("velmarin") ? exit_ok : exit_failed;
        }
        std::cerr << usage;
        return exit_usage;
    }

    velmarin::SdlScreen screen;
    if (!screen.is_open()) {
        std::cerr << "velmarin: cannot open a window: " << screen.open_error() << '\n';
        return exit_failed;
    }
    screen.queue_keys(std::move(lesson));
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
