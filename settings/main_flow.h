// The program's entry: opening screens, the settings form and the graph, as loops.
#pragma once

#include <optional>

#include "settings/program.h"
#include "settings/form_entries.h"
#include "settings/opening_screens.h"

namespace velmarin {

enum class ProgramEnd {
    quit,            // the student quit from the form
    function_error,  // the aos translator rejected the function
    screen_gone,     // the window closed, or a scripted run used up its keys, while the program waited
};

// Runs the whole program, restart after restart, until it ends.
ProgramEnd run_program(Program& program);

// One start from the title screen: the opening screens, the default settings, then the form and
// the graphs until the student quits or asks for the opening menu (nullopt: start again).
std::optional<ProgramEnd> start_program(Program& program);

// Resets the text display, sets the form's normal colours and runs the form with `entry`
// highlighted until Esc.
void open_settings_form(Program& program, FormEntryId entry);

// The form again after a graph, the function entry highlighted and the settings unchanged.
void return_to_settings_form(Program& program);

// What follows Esc on the form, decided in the order of leave_settings_form's checks.
struct FormExit {
    enum class Next {
        quit,         // the screen is cleared; the program ends
        restart,      // back to the opening screens with default settings
        reopen_form,  // a setting is out of range: the form again on `entry`
        graph,        // every check passed
    };
    Next next = Next::graph;
    FormEntryId entry = FormEntryId::function;
};

FormExit leave_settings_form(Program& program);

// The smallest pixel step accepted: a pass over the 641 columns 0 to 640 then visits at most
// 64,001 of them, where a far smaller step would keep the program busy for ever.
inline constexpr double smallest_pixel_step = 0.01;
inline constexpr double largest_pixel_step = 320;

}  // namespace velmarin
