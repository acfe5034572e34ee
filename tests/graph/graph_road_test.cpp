// Whole roads through the graph as a student types them, run by the built velmarin-replay:
// from the title screen through the form to the graph and back, read from its text layer and
// its trace of screen calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/replay_support.h"

namespace velmarin {
namespace {

struct Road {
    std::string end;                // what the runner printed
    std::vector<std::string> rows;  // the text layer, rows 1 to 25 at 0 to 24
    std::vector<std::string> trace;
    std::vector<std::string> samples;  // the header, then columns 0 to 640
};

using testing::read_file;
using testing::read_lines;

// Runs the program on the keys until it waits for one more.
Road replay(const std::string& keys) {
    const std::string base = ::testing::TempDir() + "velmarin_graph_road_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_EQ(testing::run_replay({"--keys", keys, "--text", base + ".txt", "--trace", base + ".trace",
                                   "--samples", base + ".csv"},
                                  {.out = base + ".out"}),
              0)
        << keys;
    return {read_file(base + ".out"), read_lines(base + ".txt"), read_lines(base + ".trace"),
            read_lines(base + ".csv")};
}

// Trace lines of one operation, and of one colour (the last argument) unless it is -1.
std::size_t count(const Road& road, const std::string& op, int color) {
    std::size_t n = 0;
    for (const std::string& line : road.trace) {
        if (line.rfind(op + ' ', 0) != 0) continue;
        if (color < 0 || line.ends_with(' ' + std::to_string(color))) ++n;
    }
    return n;
}

// Two keys end the title screen and the help page; the form opens on the defaults.
TEST(GraphRoad, FromTheFormToTheGraphAndOn) {
    struct Case {
        const char* road;
        std::string keys;
        int row;
        std::string text;  // the start of that row while the program waits
        std::string op;
        int color;
        std::size_t calls;
    } const cases[] = {
        {"the default curve", "  {esc}", 23, "f(x) = x ", "set_pixel", 11, 641},
        {"tangents and four orders", "  {esc}tabc", 24,
         "1st derivative     2nd derivative      3rd derivative      4th derivative", "save_rect", -1, 186},
        {"integral mode, a = .25, b = .75", "  {down}{down}{down}{down}{enter}{up}{up}{up}.25{down}.75{esc}z",
         24, "Integral from  2.5000E-01 to  7.5000E-01 is  2.50E-01", "draw_line", 10, 321},
        {"q after the curve", "  {esc}q", 4, " function: y = f(x) = x ", "set_mode", 9, 1},
        {"any key after the fourth order", "  {esc}abcdz", 4, " function: y = f(x) = x ", "save_rect", -1, 0},
    };
    for (const Case& c : cases) {
        const Road road = replay(c.keys);
        EXPECT_EQ(road.end, "end: waiting\n") << c.road;
        ASSERT_EQ(road.rows.size(), 25u) << c.road;
        EXPECT_EQ(road.rows[c.row - 1].substr(0, c.text.size()), c.text) << c.road;
        EXPECT_EQ(count(road, c.op, c.color), c.calls) << c.road;
    }
}

// The runner's sample table of the default curve: x and f alike, joined from column 1 on.
TEST(GraphRoad, SamplesOfTheDefaultCurve) {
    const Road road = replay("  {esc}");
    ASSERT_EQ(road.samples.size(), 642u);
    EXPECT_EQ(road.samples[1], "0,0,0,0,1,0,1,0,1,0");
    EXPECT_EQ(road.samples[1 + 320], "320,0.5,0.5,1,1,0,1,0,1,0");
    EXPECT_EQ(road.samples[1 + 640], "640,1,1,1,1,0,1,0,1,0");
}

// Back on the form the function entry is the highlighted one, the settings as they were.
TEST(GraphRoad, QReturnsToTheFormOnTheFunctionEntry) {
    const Road road = replay("  {down}{down}{down}{enter}{esc}q");
    ASSERT_GE(road.trace.size(), 4u);
    const std::size_t last = road.trace.size();
    EXPECT_EQ(road.trace[last - 4], "move_cursor 4 23");
    EXPECT_EQ(road.trace[last - 3], "set_text_color 14 1");
    EXPECT_EQ(road.trace[last - 2].substr(0, 14), "print_text \"x ");
    EXPECT_EQ(road.rows[4].substr(64, 9), "rpn logic");
}

}  // namespace
}  // namespace velmarin
