// The page's canvas picture: after any change it shows what the model renders (with an alpha
// byte; mode 2 stretched to 350 rows), and it names exactly the rows it made again.
#include "web/canvas_picture.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmarin {
namespace {

// The first canvas row that differs from the model's own picture, or -1.
int first_wrong_row(const CanvasPicture& picture, const DisplayModel& model, bool cursor_on) {
    // The model is const and hiding the cursor changes it, so the work is done on a copy.
    DisplayModel hidden = model;
    // A true cursor_on does not force the cursor to show: a model that has hidden its own cursor
    // is still compared without one.
    if (!cursor_on) hidden.show_cursor(false);
    const RgbImage image = hidden.render();
    for (int y = 0; y < screen_height_px; ++y) {
        // Whole-number scaling: with 200 picture rows on 350 canvas rows, canvas row 349 reads 349
        // * 200 / 350 = 199 and row 348 reads 198. A picture of 350 rows maps one to one.
        const int source_y = y * image.height / screen_height_px;
        for (int x = 0; x < screen_width_px; ++x) {
            const std::uint8_t* want = &image.rgb[(static_cast<std::size_t>(source_y) * image.width + x) * 3];
            const std::uint8_t* got =
                picture.rgba() + (static_cast<std::size_t>(y) * screen_width_px + x) * 4;
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != 255) return y;
        }
    }
    return -1;
}

void form(DisplayModel& m) {
    m.set_mode(0);
    m.set_text_color(15, 1);
    m.move_cursor(3, 10);
    m.print_text("f(x) = sin x");
    m.set_text_color(14, 0);
    m.move_cursor(20, 1);
    m.print_text("Esc: graph");
    // Puts the cursor just after the 12 characters printed from column 10, so the cases that
    // change this screen start with it on row 3.
    m.move_cursor(3, 22);
}

void graph(DisplayModel& m) {
    m.set_mode(9);
    m.draw_line(0, 175, 639, 175, 7);
    // Drawn after the horizontal line, so where they cross colour 12 is on top. Drawing it a
    // second time then alters no pixel, which one case relies on.
    m.draw_line(10, 20, 600, 330, 12);
    m.move_cursor(1, 1);
    m.print_text("y = sin x");
}

void reset_screen(DisplayModel& m) {
    m.set_mode(2);
    m.move_cursor(5, 3);
    m.print_text("VELMARIN");
}

TEST(CanvasPicture, ShowsTheModelAndRemakesOnlyTheChangedRows) {
    struct Case {
        const char* what;
        std::function<void(DisplayModel&)> before;  // shown first, with the cursor on
        std::function<void(DisplayModel&)> change;
        bool cursor_on;
        // A first row and a count. The short line from y 40 to 60 includes both ends, hence {40,
        // 21}.
        RowSpan rows;  // what the second update makes again
    };
    // Text rows count from 1, so row 3 starts two cells down. A span through row 5 ends where row
    // 6 starts: row_px(6) - row_px(3) is three cells.
    const auto row_px = [](int row) { return (row - 1) * cell_height_px; };
    const Case cases[] = {
        {"nothing changed", form, [](DisplayModel&) {}, true, {0, 0}},
        {"the cursor's blink: its row only", form, [](DisplayModel&) {}, false, {row_px(3), cell_height_px}},
        {"a letter typed: the cursor's row",
         form,
         [](DisplayModel& m) { m.print_text("+"); },
         true,
         {row_px(3), cell_height_px}},
        {"the cursor moved down: its old row to its new",
         form,
         [](DisplayModel& m) { m.move_cursor(5, 1); },
         true,
         {row_px(3), row_px(6) - row_px(3)}},
        {"a cell recoloured, no cursor",
         form,
         [](DisplayModel& m) {
             // Hiding the cursor changes row 3 and the new colour changes row 20. The result is
             // one unbroken span, so the unchanged rows between them are made again too.
             m.show_cursor(false);
             m.move_cursor(20, 1);
             m.set_text_color(12, 0);
             m.print_text("E");
         },
         true,
         {row_px(3), row_px(21) - row_px(3)}},
        {"text to a graph: every row", form, graph, true, {0, screen_height_px}},
        {"a short line on a graph: its rows",
         graph,
         [](DisplayModel& m) { m.draw_line(300, 40, 320, 60, 14); },
         false,
         {40, 21}},
        {"the same line drawn again: no row",
         graph,
         [](DisplayModel& m) { m.draw_line(10, 20, 600, 330, 12); },
         true,
         {0, 0}},
        {"a palette change: every row",
         graph,
         [](DisplayModel& m) { m.set_palette(12, 9); },
         true,
         {0, screen_height_px}},
        {"a graph back to text: every row", graph, form, true, {0, screen_height_px}},
        {"mode 2 stretched", form, reset_screen, true, {0, screen_height_px}},
        {"a pixel in mode 2: the canvas rows of its row",
         reset_screen,
         [](DisplayModel& m) { m.set_pixel(100, 199, 1); },
         true,
         {349, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayModel model;
        CanvasPicture picture;
        c.before(model);
        // A new picture has nothing to keep, so its first update must make every row; this is the
        // baseline the second update is measured against.
        const RowSpan all = picture.update(model, true);
        EXPECT_EQ(all.first, 0);
        EXPECT_EQ(all.count, screen_height_px);
        // Stops the test here, since a wrong baseline would make the later comparisons
        // meaningless.
        ASSERT_EQ(first_wrong_row(picture, model, true), -1);
        c.change(model);
        const RowSpan rows = picture.update(model, c.cursor_on);
        EXPECT_EQ(rows.first, c.rows.first);
        EXPECT_EQ(rows.count, c.rows.count);
        // Compares the whole canvas, not just the reported span, so a changed row that the update
        // left out is caught as stale.
        EXPECT_EQ(first_wrong_row(picture, model, c.cursor_on), -1);
    }
}

}  // namespace
}  // namespace velmarin
