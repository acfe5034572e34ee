// The one fit rule for the 4:3 picture: the largest 4:3 area, whole rows while they fill most of it.
#include "platform/picture_fit.h"

#include <gtest/gtest.h>

#include "platform/display_model.h"

namespace velmarin {
namespace {

bool operator==(const PictureRect& a, const PictureRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(PictureFit, FitsA43AreaWithWholeRowsLetterboxed) {
    struct Case {
        int out_w, out_h, src_h;
        PictureRect expected;
        bool whole_rows;
    };
    const Case cases[] = {
        {933, 700, 350, {0, 0, 933, 700}, true},         // a first window: twice the rows, 4:3 rounded
        {1920, 1080, 350, {260, 15, 1400, 1050}, true},  // a wide screen: three times, bars at the sides
        {1868, 1400, 350, {0, 0, 1867, 1400}, true},     // the first window on a doubled desktop
        {1000, 740, 350, {33, 20, 933, 700}, true},      // a little room to spare: still whole rows
        {1920, 1020, 350, {280, 0, 1360, 1020}, false},  // maximised: the whole height, smoothly
        {900, 700, 350, {0, 12, 900, 675}, false},       // too narrow for twice: the width decides
        {400, 1000, 350, {0, 350, 400, 300}, false},     // narrower than the rows
        {466, 350, 350, {0, 0, 465, 349}, false},        // a pixel short of 4:3 shrinks, never stretches
        {933, 700, 200, {0, 0, 933, 700}, false},        // the 640x200 mode in the same area
        {800, 600, 200, {0, 0, 800, 600}, true},         // exactly three times its rows
        {1280, 657, 350, {202, 0, 876, 657}, false},     // a browser tab's page: fills smoothly
        {1280, 720, 350, {173, 10, 933, 700}, true},     // a taller tab: twice the rows
        {1, 1, 350, {0, 0, 1, 1}, false},
        {0, 700, 350, {}, false},
        {933, 0, 350, {}, false},
        {933, 700, 0, {}, false},
    };
    for (const Case& c : cases) {
        const PictureRect got = fit_picture(c.out_w, c.out_h, c.src_h);
        EXPECT_TRUE(got == c.expected)
            << c.out_w << "x" << c.out_h << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h;
        EXPECT_EQ(fits_whole_rows(got, c.src_h), c.whole_rows) << c.out_w << "x" << c.out_h;
    }
}

// Over every output size up to a large screen the picture stays inside, centred, within a pixel
// of 4:3, and never smaller than the whole rows that fit.
TEST(PictureFit, StaysInsideAndCentredForEverySize) {
    for (int out_h = 1; out_h <= 1500; out_h += 7) {
        for (int out_w = 1; out_w <= 2600; out_w += 13) {
            const PictureRect r = fit_picture(out_w, out_h, screen_height_px);
            ASSERT_TRUE(r.w > 0 && r.h > 0 && r.w <= out_w && r.h <= out_h) << out_w << "x" << out_h;
            ASSERT_EQ(r.x, (out_w - r.w) / 2);
            ASSERT_EQ(r.y, (out_h - r.h) / 2);
            ASSERT_LE(std::abs(3 * r.w - 4 * r.h), 2) << out_w << "x" << out_h;
            const int whole = std::min(out_h, (3 * out_w + 1) / 4) / screen_height_px * screen_height_px;
            ASSERT_GE(r.h, whole) << out_w << "x" << out_h;
        }
    }
}

}  // namespace
}  // namespace velmarin
