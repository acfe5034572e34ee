// The program's entry: opening screens, the settings form and the graph, as loops.
#pragma once

#include "graph/program.h"
#include "settings/opening_screens.h"

namespace velmarin {

enum class ProgramEnd {
    quit,            // the student quit from the form
    function_error,  // the aos translator rejected the function
    screen_gone,     // the window closed, or a scripted run used up its keys, while the program waited
};

ProgramEnd run_program(Program& program);

}  // namespace velmarin
