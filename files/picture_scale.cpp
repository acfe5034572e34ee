// Enlarged pictures for print and for animations: whole pixels repeated, never blended, so that a
// worksheet shows exactly the colours the student's screen shows.
#include "files/picture_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace velmarin {
namespace {

// The smallest whole number not below n / d, for d > 0 and any n.
std::int64_t ceil_div(std::int64_t n, std::int64_t d) {
    // Division truncates towards zero, which already rounds a negative quotient up: -5 over 4
    // gives -1, while 5 over 4 needs the added d - 1 to give 2.
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// Output row by output row, the source row it shows; columns factor wide.
template <typename PutRow>
void for_each_output_row(int y0, int y1, int source_height, int output_height, PutRow put_row) {
    // Both ends come from the same function, so ranges that share an edge neither overlap nor
    // leave a gap; put_row gets y counted from first, to index a buffer holding only this range.
    const int first = first_output_row(y0, source_height, output_height);
    const int last = first_output_row(y1, source_height, output_height);
    for (int y = first; y < last; ++y) put_row(y - first, source_row(y, source_height, output_height));
}

}  // namespace

int scaled_width(const PictureScale& scale, int width) {
    return width * scale.factor;
}

int scaled_height(const PictureScale& scale, int width, int height) {
    // With four_by_three the source height plays no part, and multiplying before dividing loses
    // less than one row: width 640 at factor 1 gives 480.
    return scale.four_by_three ? scaled_width(scale, width) * 3 / 4 : height * scale.factor;
}

int source_row(int y, int source_height, int output_height) {
    // The middle y + 1/2 scaled to the source, doubled to stay in whole numbers: with 350 rows
    // shown on 480, row 2 gives 5 * 350 / 960 = 1.
    return static_cast<int>((2 * std::int64_t{y} + 1) * source_height / (2 * std::int64_t{output_height}));
}

int first_output_row(int s, int source_height, int output_height) {
    // Solves source_row(y) >= s for the smallest y, so the two must change together. With 350 rows
    // on 480, s = 1 gives 610 / 700, up to 1, and s = 2 gives 1570 / 700, up to 3: source row 1
    // fills output rows 1 and 2. When the output is lower than the source, neighbouring s can
    // share a result, and the skipped row gets no output.
    const std::int64_t first =
        ceil_div(2 * std::int64_t{s} * output_height - source_height, 2 * std::int64_t{source_height});
    return static_cast<int>(std::clamp<std::int64_t>(first, 0, output_height));
}

bool is_plain(const PictureScale& scale) {
    return scale.factor == 1 && !scale.four_by_three;
}

RgbImage scale_picture(const RgbImage& picture, const PictureScale& scale) {
    RgbImage out;
    out.width = scaled_width(scale, picture.width);
    out.height = scaled_height(scale, picture.width, picture.height);
    const auto out_row_bytes = static_cast<std::size_t>(out.width) * 3;
    out.rgb.resize(out_row_bytes * static_cast<std::size_t>(out.height));
    // Past this point both heights are divisors, so neither may be zero.
    if (picture.height <= 0 || out.height <= 0) return out;
    const auto source_row_bytes = static_cast<std::size_t>(picture.width) * 3;
    int made_row = -1;  // the last source row enlarged, which the next output row may repeat
    std::size_t made_at = 0;
    for_each_output_row(0, picture.height, picture.height, out.height, [&](int y, int s) {
        std::uint8_t* row = out.rgb.data() + static_cast<std::size_t>(y) * out_row_bytes;
        // Source rows never decrease as y grows, so remembering one row catches every repeat.
        if (s == made_row) {
            std::memcpy(row, out.rgb.data() + made_at, out_row_bytes);
            return;
        }
        const std::uint8_t* from = picture.rgb.data() + static_cast<std::size_t>(s) * source_row_bytes;
        for (int x = 0; x < picture.width; ++x, from += 3)
            for (int k = 0; k < scale.factor; ++k, row += 3) std::memcpy(row, from, 3);
        made_row = s;
        made_at = static_cast<std::size_t>(y) * out_row_bytes;
    });
    return out;
}

PixelBlock scale_rect(const std::vector<std::uint8_t>& source, int width, int height, int x0, int y0, int x1,
                      int y1, const PictureScale& scale) {
    const int output_height = scaled_height(scale, width, height);
    PixelBlock out;
    out.left = x0 * scale.factor;
    out.width = (x1 - x0) * scale.factor;
    out.top = first_output_row(y0, height, output_height);
    // Taken as a difference of edges, not scaled from y1 - y0, so that the block lands on the rows
    // scale_picture gives the same source rows.
    out.height = first_output_row(y1, height, output_height) - out.top;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for_each_output_row(y0, y1, height, output_height, [&](int y, int s) {
        std::uint8_t* row =
            out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
        const std::uint8_t* from =
            source.data() + static_cast<std::size_t>(s) * static_cast<std::size_t>(width);
        for (int x = x0; x < x1; ++x)
            for (int k = 0; k < scale.factor; ++k) *row++ = from[x];
    });
    return out;
}

}  // namespace velmarin
