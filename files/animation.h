// The animation of a run as GIF frames: the picture the program shows at each of its waits, held
// for as long as it waited. Pictures that did not change are merged into one frame, and each
// frame stores only the rectangle in which it differs from the picture before.
#pragma once

#include <cstdint>
#include <vector>

#include "files/gif_file.h"
#include "files/picture_scale.h"
#include "platform/display_model.h"

namespace velmarin {

// A picture of the screen in display colours, row by row.
struct ColorPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> colors;

    bool operator==(const ColorPicture&) const = default;
};

ColorPicture color_picture(const RgbImage& image);

class Animation {
public:
    // Frames of a screen_width x screen_height screen, enlarged by scale, go to gif, whose size
    // must be the enlarged one.
    Animation(GifWriter& gif, int screen_width, int screen_height, const PictureScale& scale);

    // The program shows picture for hold_s seconds. A picture of another height (the 200 rows of
    // mode 2) is stretched to the screen's rows, as a monitor shows it.
    void show(const ColorPicture& picture, double hold_s);
    // The picture the run ended on: held for hold_s when it is not the one last shown, or when
    // nothing was shown at all. Then the last frame is written and the file ended; false when any
    // frame could not be written.
    bool end(const ColorPicture& picture, double hold_s);

private:
    void write_pending(bool last);
    void write_frame(const GifRect& rect, long long delay_cs);

    GifWriter& gif_;
    int width_;
    int height_;
    PictureScale scale_;
    ColorPicture canvas_;  // what the frames written so far show
    bool canvas_written_ = false;
    ColorPicture pending_;  // the picture last shown, not yet written
    bool has_pending_ = false;
    double pending_from_s_ = 0.0;  // when it was first shown, from the start of the animation
    double shown_until_s_ = 0.0;   // the end of the last hold
    bool ok_ = true;
};

}  // namespace velmarin
