#include "settings/main_flow.h"
namespace velmarin {
ProgramEnd run_program(Program& program) {
    try {
        show_opening_screens(program.screen);
    } catch (const ScreenGone&) {
        return ProgramEnd::screen_gone;
    }
    return ProgramEnd::quit;
}
}  // namespace velmarin
