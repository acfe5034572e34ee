// The run's records, one of each for the whole run, owned by one object.
#pragma once

#include "core/code_table.h"
#include "core/machine.h"
#include "core/plot_state.h"
#include "core/settings.h"
#include "graph/graph_record.h"
#include "graph/graph_run.h"
#include "graph/sample_table.h"
#include "platform/screen_services.h"
#include "settings/screen_record.h"

namespace velmarin {

struct Program {
    explicit Program(ScreenServices& s) : screen(s) {}

    ScreenServices& screen;
    Settings settings;
    CodeTable code;
    RegisterStack stack;
    Memories memories;
    SampleTable samples;
    PlotState plot;
    GraphRecord record;  // what the graph screen shows
    ScreenRecord shown;  // which screen stands, and what the form shows

    // The records a graph works on: lent for the graph's time, so a Program goes wherever a
    // graph pass is called.
    operator GraphRun() { return {screen, settings, code, stack, memories, samples, plot, record}; }
};

}  // namespace velmarin
