// Where the picture goes on an output of any size: the one fit rule of every screen that shows
// the display model, the desktop window and the web page alike.
#pragma once

namespace velmarin {

// The monitor the program was made for is 4:3, whatever the mode's pixel count.
inline constexpr int monitor_aspect_w = 4;
inline constexpr int monitor_aspect_h = 3;

struct PictureRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where a picture of src_h rows goes in an output of out_w by out_h pixels: the largest 4:3 area
// (the monitor the program was made for), centred. Its height is a whole multiple of src_h, so
// that no row is drawn taller than another, when that fills most of the area; else the picture
// fills the area and is scaled smoothly.
PictureRect fit_picture(int out_w, int out_h, int src_h);

// Whether a fitted picture keeps whole rows: then it can be enlarged without smoothing.
bool fits_whole_rows(const PictureRect& area, int src_h);

}  // namespace velmarin
