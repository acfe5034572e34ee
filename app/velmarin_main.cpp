// Entry of velmarin, the desktop program: runs the whole program in a window titled "VELMARIN".
#include <iostream>
#include <memory>
#include <string_view>

#include "platform/sdl_screen.h"
#include "settings/main_flow.h"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage =
    "usage: velmarin [--help] [--version]\n"
    "\n"
    "Opens the VELMARIN window: a program for teaching calculus with graphs.\n"
    "F11 or Alt+Enter switches between the window and the full screen.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string_view word = argv[1];
        if (argc == 2 && word == "--help") {
            std::cout << usage;
            return exit_ok;
        }
        if (argc == 2 && word == "--version") {
            std::cout << "velmarin " << VELMARIN_VERSION << '\n';
            return exit_ok;
        }
        std::cerr << usage;
        return exit_usage;
    }

    velmarin::SdlScreen screen;
    if (!screen.is_open()) {
        std::cerr << "velmarin: cannot open a window: " << screen.open_error() << '\n';
        return exit_failed;
    }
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
