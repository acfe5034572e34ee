#include "settings/main_flow.h"
namespace velmarin {
void wait_for_any_key(ScreenServices& screen) {
    while (screen.read_key().empty()) {
    }
}
void show_opening_screens(ScreenServices&) {}
ProgramEnd run_program(Program& program) {
    try {
        show_opening_screens(program.screen);
    } catch (const ScreenGone&) {
        return ProgramEnd::screen_gone;
    }
    return ProgramEnd::quit;
}
}  // namespace velmarin
