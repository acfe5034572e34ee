// The working record of the graphing passes; the function's variables read four of its fields.
#pragma once

namespace velmarin {

struct PlotState {
    double x = 0.0;             // world x of the column being evaluated: variable x
    double column = 0.0;        // column of the running pass: variable u
    double last_value = 0.0;    // value most recently computed by any pass: variable v
    double last_row = 0.0;      // pixel row most recently computed: variable y
    bool connect_flag = false;  // the previous point lay on the graph area
    double lower_limit = 0.0;   // min_y, for the evaluator's fallback value
    double prev_column = 0.0;
    double prev_row = 0.0;
};

}  // namespace velmarin
