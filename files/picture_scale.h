// Pictures for print: every screen pixel K by K, and optionally the 4:3 proportions of the monitor
// the program was made for, each screen row repeated to the output rows nearest to it (no blur).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display_model.h"

namespace velmarin {

inline constexpr int max_picture_scale = 8;

struct PictureScale {
    int factor = 1;              // 1 to max_picture_scale
    bool four_by_three = false;  // height three quarters of the width
};

// The size of a source picture of width by height in the output.
int scaled_width(const PictureScale& scale, int width);
int scaled_height(const PictureScale& scale, int width, int height);

// The source row that output row y shows: the one whose middle lies nearest to y's middle.
int source_row(int y, int source_height, int output_height);
// The first output row that shows source row s (output_height when s is source_height).
int first_output_row(int s, int source_height, int output_height);

// True when the scale changes nothing: the pictures are the screen's own.
bool is_plain(const PictureScale& scale);

// The picture at the output size: columns repeated factor times, rows by source_row.
RgbImage scale_picture(const RgbImage& picture, const PictureScale& scale);

// A rectangle of one-byte pixels at (left, top), width x height, row by row.
struct PixelBlock {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Columns x0 to x1 - 1 and rows y0 to y1 - 1 of a width by height source of one-byte pixels (row
// by row), enlarged to the output rectangle those cover.
PixelBlock scale_rect(const std::vector<std::uint8_t>& source, int width, int height, int x0, int y0, int x1,
                      int y1, const PictureScale& scale);

}  // namespace velmarin
