// What a graph works on: the run's records, lent to the graph passes by their owner (the
// program's entry) for as long as a graph is shown. The graph reads the settings, never edits them.
#pragma once

#include "core/code_table.h"
#include "core/machine.h"
#include "core/plot_state.h"
#include "core/settings.h"
#include "graph/graph_record.h"
#include "graph/sample_table.h"
#include "platform/screen_services.h"

namespace velmarin {

struct GraphRun {
    ScreenServices& screen;
    const Settings& settings;
    CodeTable& code;
    RegisterStack& stack;
    Memories& memories;
    SampleTable& samples;
    PlotState& plot;
    GraphRecord& record;  // what the graph shows, written as it draws
};

}  // namespace velmarin
