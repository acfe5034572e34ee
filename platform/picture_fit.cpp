// The 4:3 fit with whole rows, shared by the screens that show the display model.
#include "platform/picture_fit.h"

#include <algorithm>

namespace velmarin {
namespace {

// Whole-number row heights are kept while they fill this share of the picture's area; below it
// (a maximised window, say) the picture fills the area, scaled smoothly from whole numbers.
constexpr double whole_rows_least_share = 0.9;

// The width of a 4:3 area of height h, rounded to the nearest pixel (4h/3 is never a half).
int monitor_width(int h) {
    return (monitor_aspect_w * h + 1) / monitor_aspect_h;
}
// The tallest h with monitor_width(h) <= w: 4h/3 < w + 1/2 means 4h <= 3w + 1.
long long tallest_for_width(int w) {
    return (static_cast<long long>(monitor_aspect_h) * w + 1) / monitor_aspect_w;
}

}  // namespace

PictureRect fit_picture(int out_w, int out_h, int src_h) {
    if (out_w <= 0 || out_h <= 0 || src_h <= 0) return {};
    // The tallest 4:3 area whose rounded width still fits; in it the tallest whole multiple of
    // the source rows, unless that would leave much of the area empty.
    const int area_h = static_cast<int>(std::min<long long>(out_h, tallest_for_width(out_w)));
    const int whole_h = area_h / src_h * src_h;
    const int h = whole_h >= whole_rows_least_share * area_h ? whole_h : area_h;
    const int w = monitor_width(h);
    if (h <= 0 || w <= 0) return {};
    return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

bool fits_whole_rows(const PictureRect& area, int src_h) {
    return src_h > 0 && area.h > 0 && area.h % src_h == 0;
}

}  // namespace velmarin
