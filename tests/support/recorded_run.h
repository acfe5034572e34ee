// The whole program run on a key script behind a KeyRecorder, as the window's --record and the
// page run it: how it ended, its last picture and the record.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display_model.h"
#include "platform/key_recorder.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "settings/program.h"

namespace velmarin::testing {

struct RecordedRun {
    ProgramEnd end{};
    RgbImage picture;
    std::string record;
};

inline RecordedRun run_recorded(std::string_view script) {
    VirtualScreen screen(parse_key_script(script).keys);
    KeyRecorder recorder(screen);
    const auto program = std::make_unique<Program>(recorder);
    const ProgramEnd end = run_program(*program);
    return {end, screen.model().render(), recorder.script()};
}

}  // namespace velmarin::testing
