// The tracing screen: one line per call in the runner's --trace format, each call passed on,
// and the virtual screen's keys and clock underneath.
#include "platform/trace_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "platform/virtual_screen.h"

namespace velmarin {
namespace {

TEST(TraceScreen, WritesEveryCallInTheTraceFormat) {
    VirtualScreen screen({"t", keys::extended(keys::scan_up)});
    std::ostringstream out;
    TraceScreen trace(screen, out);
    trace.set_mode(9);
    trace.set_text_color(14);
    trace.set_text_color(std::nullopt, 4);
    trace.clear_screen();
    trace.move_cursor(23, 1);
    trace.show_cursor(false);
    trace.print_text("say \"a\\b\"");
    trace.print_text(std::string("n\0l", 3));
    trace.print_number(0.1);
    trace.print_formatted("-#.##^^^^", -1e+20);
    trace.new_line();
    EXPECT_EQ(trace.read_key(), "t");
    EXPECT_EQ(trace.read_key(), keys::extended(keys::scan_up));
    EXPECT_THROW(trace.read_key(), ScreenGone);  // the script is used up: no line
    trace.wait_seconds(0.1);
    trace.draw_line(0.5, 160, -1e20, std::numeric_limits<double>::infinity(), 11);
    trace.set_pixel(320, 1e300, 3);
    const PixelRect copy = trace.save_rect(1, 2, 3, 5);
    trace.restore_rect(1, 2, copy);
    trace.set_palette(6, 20);
    trace.reset_palette();
    EXPECT_EQ(out.str(),
              "set_mode 9\n"
              "set_text_color 14 -\n"
              "set_text_color - 4\n"
              "clear_screen\n"
              "move_cursor 23 1\n"
              "show_cursor false\n"
              "print_text \"say \\\"a\\\\b\\\"\"\n"
              "print_text \"n\\0l\"\n"
              "print_number 0.1\n"
              "print_formatted \"-#.##^^^^\" -1e+20\n"
              "new_line\n"
              "read_key \"t\"\n"
              "read_key \"\\0H\"\n"
              "wait_seconds 0.1\n"
              "draw_line 0.5 160 -1e+20 inf 11\n"
              "set_pixel 320 1e+300 3\n"
              "save_rect 1 2 3 5\n"
              "restore_rect 1 2 3 4\n"
              "set_palette 6 20\n"
              "reset_palette\n");
    // Every call reached the screen underneath.
    const DisplayModel& model = screen.model();
    EXPECT_EQ(model.text_row(23).substr(0, 16), std::string("say \"a\\b\"n") + '\0' + "l .1 ");
    EXPECT_EQ(model.cursor_row(), 24);
    EXPECT_FALSE(model.cursor_visible());
    EXPECT_EQ(model.palette(6), 20);  // reset after the set
    EXPECT_DOUBLE_EQ(screen.clock_s(), 0.1);
}

// Whatever a key or a text holds, the trace keeps one call a line: line ends, carriage returns,
// tabs and every other byte outside printable ASCII are escaped inside the quotes.
TEST(TraceScreen, ControlCharactersKeepOneCallALine) {
    const struct Case {
        std::string key;
        std::string line;
    } cases[] = {
        {"\n", "read_key \"\\n\""},
        {"\r", "read_key \"\\r\""},
        {"\t", "read_key \"\\t\""},
        {"\x1b", "read_key \"\\x1b\""},
        {"\x7f", "read_key \"\\x7f\""},
        {"\xe9", "read_key \"\\xe9\""},
        {std::string(1, '\0'), "read_key \"\\0\""},
    };
    for (const Case& c : cases) {
        VirtualScreen screen({c.key});
        std::ostringstream out;
        TraceScreen trace(screen, out);
        EXPECT_EQ(trace.read_key(), c.key);
        EXPECT_EQ(out.str(), c.line + "\n");
    }
    VirtualScreen screen;
    std::ostringstream out;
    TraceScreen trace(screen, out);
    trace.print_text("two\r\nlines\x01");
    EXPECT_EQ(out.str(), "print_text \"two\\r\\nlines\\x01\"\n");
}

TEST(VirtualScreen, HandsOutItsKeysInOrderAndKeepsVirtualTime) {
    VirtualScreen screen({"a"});
    screen.push_key(keys::extended(keys::scan_del));
    EXPECT_EQ(screen.keys_left(), 2u);
    EXPECT_EQ(screen.read_key(), "a");
    EXPECT_EQ(screen.read_key(), std::string("\0S", 2));
    try {
        (void)screen.read_key();
        ADD_FAILURE() << "a used-up script must end the run";
    } catch (const ScreenGone& gone) {
        EXPECT_EQ(gone.reason, ScreenGone::Reason::script_used_up);
    }
    for (int i = 0; i < 10; ++i) screen.wait_seconds(0.1);
    EXPECT_NEAR(screen.clock_s(), 1.0, 1e-12);
}

}  // namespace
}  // namespace velmarin
