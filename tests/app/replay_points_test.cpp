// The runner's --points, the last graph's points of interest as CSV: each row names its curve and
// kind and gives x and the value so that they read back exactly, the value blank where the curve
// is undefined; a run that drew no graph writes the header alone, as --data does.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "graph/graph_points.h"
#include "settings/settings_test_support.h"
#include "support/replay_support.h"
#include "support/scratch_dir.h"

namespace velmarin {
namespace {

using testing::csv_cells;
using testing::read_lines;

constexpr const char* header = "curve,kind,x,value";

double number(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << "not a number: '" << text << "'";
    return value;
}

// Row by row the points the same keys give in the program itself, the numbers read back exactly.
TEST(ReplayPoints, OneRowForEachPointOfTheGraph) {
    const std::string to_min_x = testing::downs_to(FormEntryId::min_x);
    const struct Case {
        const char* what;
        std::string keys;               // after the title and help
        std::vector<std::string> rows;  // some of the rows, as written
    } cases[] = {
        {"sin x with two derivatives",
         "sin x" + testing::downs_to(FormEntryId::max_x) + "6.28{down}-1{esc}t2",
         {"f,zero,0,0", "d1,minimum,", "d2,maximum,"}},
        {"1/x, undefined at 0",
         "1/x" + to_min_x + "-1{down}1{down}-5{down}5{esc}t",
         {"f,undefined from,0,", "d1,undefined from,0,", "f,leaves window,", "d1,enters window,"}},
    };
    const char* const curve_names[] = {"f", "d1", "d2", "d3", "d4"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ScratchDir dir;
        const auto path = dir.file("points.csv");
        const testing::RunResult run = testing::replay({"--keys", "aa" + c.keys, "--points", path.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = read_lines(path);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), header);

        const auto program = testing::run_program_with(c.keys);
        const std::vector<GraphPoint> points =
            graph_points(program->program.samples, program->program.record);
        ASSERT_FALSE(points.empty());
        ASSERT_EQ(lines.size(), points.size() + 1);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const GraphPoint& p = points[k];
            const std::vector<std::string> cells = csv_cells(lines[k + 1]);
            ASSERT_EQ(cells.size(), 4u) << lines[k + 1];
            EXPECT_EQ(cells[0], curve_names[p.curve]);
            EXPECT_EQ(cells[1], point_kind_name(p.kind));
            EXPECT_EQ(number(cells[2]), p.x);
            if (std::isfinite(p.value)) {
                EXPECT_EQ(number(cells[3]), p.value);
            } else {
                EXPECT_EQ(cells[3], "");
            }
        }
        for (const std::string& row : c.rows) {
            bool found = false;
            for (const std::string& line : lines) found = found || line.starts_with(row);
            EXPECT_TRUE(found) << row;
        }
    }
}

// Before any graph there is nothing but the header to write; it is written all the same and the
// runner says why, as for --data, and a file that cannot be written is named as any other.
TEST(ReplayPoints, NoGraphNoRows) {
    const testing::ScratchDir dir;
    const std::string points = dir.file("p.csv").string();
    const std::string data = dir.file("d.csv").string();
    const std::string nowhere = dir.file("no-such-folder/p.csv").string();
    const std::string no_graph = ": the run drew no graph; only the header was written\n";
    const struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
        std::size_t lines;
    } cases[] = {
        {{"--keys", "aa", "--points", points}, 0, "velmarin-replay: --points " + points + no_graph, 1},
        {{"--keys", "aa", "--data", data, "--points", points},
         0,
         "velmarin-replay: --data " + data + no_graph + "velmarin-replay: --points " + points + no_graph,
         1},
        {{"--keys", "aa{esc}", "--points", points}, 0, "", 2},  // x on 0 to 1: its zero at 0
        {{"--keys", "aa", "--points", nowhere},
         1,
         "velmarin-replay: cannot write " + nowhere + ": No such file or directory\n",
         0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(points);
        const testing::RunResult run = testing::replay(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1];
        EXPECT_EQ(run.out, "end: waiting\n") << c.args[1];
        EXPECT_EQ(run.err, c.err) << c.args[1];
        const std::vector<std::string> lines = read_lines(c.args.back());
        EXPECT_EQ(lines.size(), c.lines) << c.args[1];
        if (!lines.empty()) {
            EXPECT_EQ(lines.front(), header);
        }
        if (c.lines == 2) {
            EXPECT_EQ(lines[1], "f,zero,0,0");
        }
    }
    const testing::RunResult clash = testing::replay({"--keys", "aa", "--data", data, "--points", data});
    EXPECT_EQ(clash.status, 2);
    EXPECT_NE(clash.err.find("options '--data' and '--points' name the same file"), std::string::npos)
        << clash.err;
}

}  // namespace
}  // namespace velmarin
