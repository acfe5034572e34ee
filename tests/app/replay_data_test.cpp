// The runner's --data, the last graph as a spreadsheet's table, held against the raw --samples
// table and the --trace of the same run: each derivative's cells are the values its lines were
// drawn through, blank where nothing was drawn or the value comes from an undefined f, and the
// running integral is the program's own single-precision sum.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graph/graph_window.h"
#include "support/replay_support.h"
#include "support/scratch_dir.h"

namespace velmarin {
namespace {

using testing::csv_cells;
using testing::read_lines;

template <typename Number>
Number number(const std::string& text) {
    Number value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << "not a number: '" << text << "'";
    return value;
}

// The run's three outputs.
struct Outputs {
    std::vector<std::vector<std::string>> data;       // without the header
    std::map<int, std::vector<std::string>> samples;  // by column
    std::vector<std::string> trace;
    std::string data_header;
};

Outputs run(const testing::ScratchDir& dir, const std::string& keys) {
    const auto data = dir.file("data.csv"), samples = dir.file("samples.csv"), trace = dir.file("trace.txt");
    const testing::RunResult run =
        testing::replay({"--keys", keys, "--data", data, "--samples", samples, "--trace", trace});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "end: waiting\n");
    Outputs r;
    std::vector<std::string> lines = read_lines(data);
    if (!lines.empty()) r.data_header = lines.front();
    for (std::size_t k = 1; k < lines.size(); ++k) r.data.push_back(csv_cells(lines[k]));
    lines = read_lines(samples);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::vector<std::string> cells = csv_cells(lines[k]);
        r.samples[number<int>(cells[0])] = cells;
    }
    r.trace = read_lines(trace);
    return r;
}

// Columns of the samples table.
constexpr std::size_t s_x = 1, s_f = 2, s_d1 = 5, s_d2 = 7, s_d3 = 9;
// Columns of the data table.
constexpr std::size_t d_f = 2, d_integral = 7;
constexpr std::size_t d_order(int k) {
    return 2 + static_cast<std::size_t>(k);
}

// Where each order's lines were drawn, from the trace: the rows drawn through at each column.
std::map<int, std::map<int, std::vector<double>>> drawn_ends(const std::vector<std::string>& trace) {
    const std::map<int, int> order_of_color{{12, 1}, {13, 2}, {14, 3}, {10, 4}};
    std::map<int, std::map<int, std::vector<double>>> ends;
    for (const std::string& line : trace) {
        if (!line.starts_with("draw_line ")) continue;
        std::stringstream in(line.substr(10));
        double x1, y1, x2, y2;
        int color;
        in >> x1 >> y1 >> x2 >> y2 >> color;
        if (!order_of_color.contains(color)) continue;
        const int order = order_of_color.at(color);
        ends[order][sample_row_of(x1)].push_back(y1);
        ends[order][sample_row_of(x2)].push_back(y2);
    }
    return ends;
}

struct DerivativeCase {
    const char* what;
    std::string keys;
    int n;
    GraphWindow window;
    std::function<bool(double x)> f_defined;
};

// The derivatives of a curve with an undefined stretch in the middle: every cell against the
// samples table and the trace of the same run.
TEST(ReplayData, DerivativesAreTheValuesTheirLinesWereDrawnThrough) {
    const auto stretch = [](double x) {
        return x * x - 0.25 >= 0;
    };  // sqrt(x^2-0.25): undefined on (-0.5, 0.5)
    const std::string setup = "aasqrt(x^2-0.25){down}{down}{down}{down}{down}-1{down}1{down}-3{down}3";
    const DerivativeCase cases[] = {
        {"every column", setup + "{esc}Tddd", 1, {-1, 1, -3, 3}, stretch},
        {"every fifth column", setup + "{down}5{esc}Tddd", 5, {-1, 1, -3, 3}, stretch},
        {"the first two orders", setup + "{esc}Td", 1, {-1, 1, -3, 3}, stretch},
    };
    for (const DerivativeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ScratchDir dir;
        const Outputs r = run(dir, c.keys);
        EXPECT_EQ(r.data_header, "column,x,f,d1,d2,d3,d4,integral");
        const auto ends = drawn_ends(r.trace);

        // One row per visited column, in order, each with its eight cells.
        ASSERT_EQ(r.data.size(), static_cast<std::size_t>(640 / c.n + 1));
        std::map<int, std::vector<std::string>> data;
        for (std::size_t k = 0; k < r.data.size(); ++k) {
            ASSERT_EQ(r.data[k].size(), 8u) << k;
            ASSERT_EQ(number<int>(r.data[k][0]), static_cast<int>(k) * c.n);
            data[static_cast<int>(k) * c.n] = r.data[k];
        }
        const auto f_defined_at = [&](int column) {
            return column >= 0 && column <= 640 && c.f_defined(number<double>(r.samples.at(column)[s_x]));
        };

        std::map<int, int> filled;  // cells with a number, by order
        for (const auto& [column, row] : data) {
            const std::vector<std::string>& s = r.samples.at(column);
            EXPECT_EQ(row[1], s[s_x]) << column;
            // f: the table's value where f is defined, blank where the table holds the fallback.
            EXPECT_EQ(row[d_f], f_defined_at(column) ? s[s_f] : "") << column;
            EXPECT_EQ(row[d_integral], "") << column;

            for (int order = 1; order <= 4; ++order) {
                const std::string& cell = row[d_order(order)];
                const bool drawn_here = ends.contains(order) && ends.at(order).contains(column);
                // A value for each column its lines were drawn through, from an f defined all along.
                const int n = c.n;
                const int reach_left = order <= 2 ? n : 2 * n;
                const int reach_right = order == 1 ? 0 : order <= 3 ? n : 2 * n;
                bool from_defined_f = true;
                for (int k = column - reach_left; k <= column + reach_right; k += n)
                    from_defined_f = from_defined_f && f_defined_at(k);
                if (cell.empty()) {
                    EXPECT_FALSE(drawn_here && from_defined_f)
                        << "d" << order << " at " << column << " is missing";
                    continue;
                }
                ++filled[order];
                ASSERT_TRUE(drawn_here) << "d" << order << " at " << column << " was never drawn";
                EXPECT_TRUE(from_defined_f)
                    << "d" << order << " at " << column << " comes from an undefined f";
                const double value = number<double>(cell);
                for (const double y : ends.at(order).at(column))
                    EXPECT_EQ(y, value_to_row(c.window, value)) << "d" << order << " at " << column;
                // The raw table holds the quotient where it was formed: order 1 at its own column,
                // orders 2 and 3 one step to the right, order 4 (computed from order 3) two steps.
                switch (order) {
                    case 1:
                        EXPECT_EQ(cell, s[s_d1]) << column;
                        break;
                    case 2:
                        EXPECT_EQ(cell, r.samples.at(column + n)[s_d2]) << column;
                        break;
                    case 3:
                        EXPECT_EQ(cell, r.samples.at(column + n)[s_d3]) << column;
                        break;
                    default: {
                        const auto& right = r.samples.at(column + 2 * n);
                        const auto& left = r.samples.at(column + n);
                        EXPECT_EQ(value, (number<double>(right[s_d3]) - number<double>(left[s_d3])) /
                                             (number<double>(right[s_x]) - number<double>(left[s_x])))
                            << column;
                    }
                }
            }
        }
        // Each order drawn has its cells (every one checked above); those not drawn have none.
        const int orders_drawn = c.keys.ends_with("Td") ? 2 : 4;
        for (int order = 1; order <= 4; ++order) {
            if (order <= orders_drawn) {
                EXPECT_GT(filled[order], 0) << "d" << order;
            } else {
                EXPECT_EQ(filled[order], 0) << "d" << order;
            }
        }
    }
}

// The running integral where the run computed it: from a outwards on both sides, each value the
// one before plus its strip, in single precision; blank where f is undefined beyond it and where
// the run never went.
TEST(ReplayData, TheRunningIntegralIsTheProgramsOwnSum) {
    struct Case {
        const char* what;
        std::string keys;
        int a_column;
        int first, last;  // the columns with a value
    };
    const Case cases[] = {
        {"sin x from 0 to 3.14159, on to b's side of the screen",
         "aasin x{down}{down}3.14159{down}{down}{enter}{down}{down}6.28{down}-2.5{down}2.5{esc}i", 0, 0, 638},
        {"sqrt x from 0.5 to -0.5: nothing where f is undefined",
         "aasqrt x{down}.5{down}-.5{down}{down}{enter}{down}-1{down}1{down}-1{down}1{esc}i", 480, 320, 639},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ScratchDir dir;
        const Outputs r = run(dir, c.keys);
        ASSERT_EQ(r.data.size(), 641u);
        std::map<int, float> integral;
        for (const std::vector<std::string>& row : r.data) {
            for (int order = 1; order <= 4; ++order) EXPECT_EQ(row[d_order(order)], "");
            if (!row[d_integral].empty()) integral[number<int>(row[0])] = number<float>(row[d_integral]);
        }
        ASSERT_FALSE(integral.empty());
        EXPECT_EQ(integral.begin()->first, c.first);
        EXPECT_EQ(integral.rbegin()->first, c.last);
        EXPECT_EQ(integral.size(), static_cast<std::size_t>(c.last - c.first + 1));
        EXPECT_EQ(integral.at(c.a_column), 0.0f);
        for (const auto& [column, value] : integral) {
            if (column == c.a_column) continue;
            const int before = column > c.a_column ? column - 1 : column + 1;
            const auto& here = r.samples.at(column);
            const auto& prev = r.samples.at(before);
            const double strip =
                (number<double>(here[s_x]) - number<double>(prev[s_x])) * number<double>(here[s_f]);
            EXPECT_EQ(value, static_cast<float>(integral.at(before) + strip)) << column;
        }
    }
}

// Before any graph there is nothing to give but the header. The file is still written, for the
// scripts that read it, and the runner says why it has no rows, with the exit status it had.
TEST(ReplayData, NoGraphNoRows) {
    const testing::ScratchDir dir;
    const std::string data = dir.file("d.csv").string();
    const std::string nowhere = dir.file("no-such-folder/d.csv").string();
    const struct Case {
        std::string keys;
        std::string path;
        int status;
        std::string err;
        std::size_t lines;
    } cases[] = {
        {"aa", data, 0,
         "velmarin-replay: --data " + data + ": the run drew no graph; only the header was written\n", 1},
        {"aa{esc}", data, 0, "", 642},
        {"aa", nowhere, 1, "velmarin-replay: cannot write " + nowhere + ": No such file or directory\n", 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(data);
        const testing::RunResult run = testing::replay({"--keys", c.keys, "--data", c.path});
        EXPECT_EQ(run.status, c.status) << c.keys;
        EXPECT_EQ(run.out, "end: waiting\n") << c.keys;
        EXPECT_EQ(run.err, c.err) << c.keys;
        const std::vector<std::string> lines = read_lines(c.path);
        EXPECT_EQ(lines.size(), c.lines) << c.keys;
        if (!lines.empty()) {
            EXPECT_EQ(lines.front(), "column,x,f,d1,d2,d3,d4,integral");
        }
    }
}

}  // namespace
}  // namespace velmarin
