// Shared set-up of the graph tests: a Program on a recording screen with a function and a window.
#pragma once

#include <string>
#include <vector>

#include "aos/translate_function.h"
#include "graph/graph_screen.h"
#include "recording_screen.h"
#include "settings/program.h"

namespace velmarin::testing {

struct Window {
    double min_x = 0, max_x = 1, min_y = 0, max_y = 1;
};

// One graph: a screen with its scripted keys and the program's records.
struct GraphFixture {
    explicit GraphFixture(std::vector<std::string> keys = {}, std::string function = "x",
                          Notation notation = Notation::rpn, Window w = {}, double n = 1)
        : screen(keys), program(screen) {
        Settings& s = program.settings;
        s.function_text = std::move(function);
        s.notation = notation;
        s.min_x = w.min_x;
        s.max_x = w.max_x;
        s.min_y = w.min_y;
        s.max_y = w.max_y;
        s.pixel_step = n;
    }

    // Translates the function as open_graph_screen does, for tests that run a pass alone.
    bool translate() {
        return translate_function(translator_input(program.settings.function_text), program.settings.notation,
                                  program.code, screen);
    }

    RecordingScreen screen;
    Program program;
};

}  // namespace velmarin::testing
