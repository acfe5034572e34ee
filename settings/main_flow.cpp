// The main flow: the opening screens, the form as the hub, the checks made when the form is left,
// and the hand-over to the graph. Written as loops, so that any number of graphs and restarts
// leave the call stack as deep as it was.
#include "settings/main_flow.h"

#include <cmath>

#include "aos/translate_function.h"
#include "graph/graph_screen.h"
#include "graph/graph_window.h"
#include "settings/settings_form.h"

namespace velmarin {
namespace {

// a and b are kept in single precision, so a limit typed equal to a window limit comes back
// rounded, a little inside or outside it: it still counts as that window limit. Any other
// value is taken as it is stored.
bool within_window(float limit, double min_x, double max_x) {
    const auto is_rounded = [limit](double edge) {
        const float rounded = to_single(edge);
        return std::isfinite(rounded) && limit == rounded;
    };
    return (limit >= min_x || is_rounded(min_x)) && (limit <= max_x || is_rounded(max_x));
}

}  // namespace

void open_settings_form(Program& program, FormEntryId entry) {
    ScreenServices& screen = program.screen;
    reset_text_display(screen);
    screen.set_text_color(normal_colors.fg, normal_colors.bg);
    draw_settings_form(screen, program.settings, entry, program.shown);
}

void return_to_settings_form(Program& program) {
    open_settings_form(program, FormEntryId::function);
}

FormExit leave_settings_form(Program& program) {
    using Next = FormExit::Next;
    Settings& s = program.settings;
    if (s.quit_requested) {  // before the restart: yes on both means quit
        program.screen.set_mode(0);
        program.screen.clear_screen();
        program.shown.screen = ShownScreen::cleared;
        return {Next::quit};
    }
    if (s.return_to_opening_menu) {
        s.return_to_opening_menu = false;
        return {Next::restart};
    }
    // The translator follows s.notation when the graph opens. A failed check leaves the
    // display and the colours as they are.
    if (s.max_x <= s.min_x) return {Next::reopen_form, FormEntryId::min_x};
    if (s.max_y <= s.min_y) return {Next::reopen_form, FormEntryId::min_y};
    if (!within_window(s.limit_a, s.min_x, s.max_x)) return {Next::reopen_form, FormEntryId::limit_a};
    if (!within_window(s.limit_b, s.min_x, s.max_x)) return {Next::reopen_form, FormEntryId::limit_b};
    if (s.calculus_mode == CalculusMode::integral) s.pixel_step = 1;
    if (s.pixel_step < smallest_pixel_step || s.pixel_step > largest_pixel_step) {
        return {Next::reopen_form, FormEntryId::pixel_step};
    }
    return {Next::graph};
}

std::optional<ProgramEnd> start_program(Program& program) {
    show_opening_screens(program.screen, program.shown);
    reset_settings(program.settings);
    open_settings_form(program, FormEntryId::function);
    for (;;) {
        const FormExit exit = leave_settings_form(program);
        switch (exit.next) {
            case FormExit::Next::quit:
                return ProgramEnd::quit;
            case FormExit::Next::restart:
                return std::nullopt;
            case FormExit::Next::reopen_form:
                draw_settings_form(program.screen, program.settings, exit.entry, program.shown);
                break;
            case FormExit::Next::graph:
                program.screen.clear_screen();
                program.shown.screen = ShownScreen::graph;
                program.record.shown = false;
                if (open_graph_screen(program) == GraphEnd::function_error) {
                    program.shown.screen = ShownScreen::function_error;
                    program.shown.error_text = translator_input(program.settings.function_text);
                    return ProgramEnd::function_error;
                }
                return_to_settings_form(program);
                break;
        }
    }
}

ProgramEnd run_program(Program& program) {
    try {
        for (;;) {
            if (const std::optional<ProgramEnd> end = start_program(program)) return *end;
        }
    } catch (const ScreenGone&) {
        return ProgramEnd::screen_gone;
    }
}

}  // namespace velmarin
