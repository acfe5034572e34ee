// Reading what the graph screen drew, apart from what it printed: in the graphics mode a printed
// character paints its whole cell, so a pixel in a cell that holds a character belongs to the text.
#pragma once

#include "platform/display_model.h"

namespace velmarin::testing {

// Whether the pixel lies in a text cell that holds a character.
inline bool under_text(const DisplayModel& model, int x, int y) {
    return model.cell(y / cell_height_px + 1, x / cell_width_px + 1).ch != ' ';
}

// The pixel columns of the screen that hold the attribute outside the printed text.
inline int columns_drawn_in(const DisplayModel& model, int attribute) {
    int columns = 0;
    for (int x = 0; x < model.width_px(); ++x) {
        for (int y = 0; y < model.height_px(); ++y) {
            if (model.pixel(x, y) == attribute && !under_text(model, x, y)) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

}  // namespace velmarin::testing
