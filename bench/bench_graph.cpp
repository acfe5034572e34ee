// Speed of a whole graph: the translation, the curve pass and the four derivative passes, all
// drawing into the display model, for each benchmark function at the pixel steps 1, 0.5 and 0.25,
// in microseconds (median of ten repetitions in random order). A display frame lasts about 16,700
// microseconds. A finer step visits proportionally more columns; the ratios to step 1 show
// whether a graph costs more than that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "aos/translate_function.h"
#include "benchmark_functions.h"
#include "graph/curve.h"
#include "graph/derivative.h"
#include "graph/graph_screen.h"
#include "platform/virtual_screen.h"
#include "run_benchmarks.h"
#include "settings/program.h"

namespace velmarin {
namespace {

using namespace bench;

constexpr std::array<double, 3> pixel_steps{1.0, 0.5, 0.25};

std::string case_name(const Function& f, double n) {
    char step[16];
    std::snprintf(step, sizeof step, "%g", n);
    return "graph/n=" + std::string(step) + "/" + std::string(f.name);
}

// The window of the evaluator benchmark in x, and room for the derivatives in y.
Settings settings_for(const Function& f, double n) {
    Settings s;
    s.pixel_step = n;
    s.function_text = std::string(f.text);
    s.notation = f.notation;
    s.min_x = 0.1;
    s.max_x = 2.0;
    s.min_y = -5.0;
    s.max_y = 5.0;
    return s;
}

void bench_graph(benchmark::State& state, const Function& f, double n) {
    VirtualScreen screen;
    screen.set_mode(9);
    Program program(screen);
    program.settings = settings_for(f, n);
    const std::string input = translator_input(program.settings.function_text);
    for (auto _ : state) {
        translate_function(input, program.settings.notation, program.code, screen);
        curve_pass(program);
        for (int order = 1; order <= highest_derivative; ++order) derivative_pass(program, order, false);
        benchmark::DoNotOptimize(program.samples.rows.data());
        benchmark::ClobberMemory();
    }
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                us[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> us;
};

}  // namespace
}  // namespace velmarin

int main(int argc, char** argv) {
    using namespace velmarin;
    for (const double n : pixel_steps) {
        for (const bench::Function& f : bench::functions) {
            benchmark::RegisterBenchmark(case_name(f, n).c_str(), bench_graph, f, n)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    SummaryReporter reporter;
    if (!bench::run_benchmarks(argc, argv, reporter)) return 1;

    std::printf(
        "\nmedian microseconds per whole graph (translate, curve, four derivatives; 641 columns at n = 1)\n"
        "at each step, and its ratio to n = 1\n%-30s",
        "function");
    char label[16];
    for (const double n : pixel_steps) {
        std::snprintf(label, sizeof label, "n=%g", n);
        std::printf(" %8s", label);
    }
    for (std::size_t k = 1; k < pixel_steps.size(); ++k) {
        std::snprintf(label, sizeof label, "%g/1", pixel_steps[k]);
        std::printf(" %8s", label);
    }
    std::printf("\n");
    double worst = 0.0;
    std::array<double, pixel_steps.size()> worst_ratio{};
    std::array<double, pixel_steps.size()> log_ratio_sum{};
    int measured = 0;
    for (const bench::Function& f : bench::functions) {
        std::array<double, pixel_steps.size()> us{};
        for (std::size_t k = 0; k < pixel_steps.size(); ++k)
            us[k] = reporter.us[case_name(f, pixel_steps[k])];
        if (std::find(us.begin(), us.end(), 0.0) != us.end()) continue;  // left out on the command line
        ++measured;
        worst = std::max(worst, us[0]);
        std::printf("%-30.30s", std::string(f.name).c_str());
        for (const double t : us) std::printf(" %8.1f", t);
        for (std::size_t k = 1; k < pixel_steps.size(); ++k) {
            const double ratio = us[k] / us[0];
            worst_ratio[k] = std::max(worst_ratio[k], ratio);
            log_ratio_sum[k] += std::log(ratio);
            std::printf(" %7.2fx", ratio);
        }
        std::printf("\n");
    }
    if (measured == 0) return 0;
    for (std::size_t k = 1; k < pixel_steps.size(); ++k) {
        std::printf("graph: n = %g against n = 1: geomean %.2fx, worst function %.2fx\n", pixel_steps[k],
                    std::exp(log_ratio_sum[k] / measured), worst_ratio[k]);
    }
    // The slowest function at n = 1.
    std::printf("graph: slowest function %.1f us, %.1f%% of a 60 Hz frame\n", worst,
                worst / (1e6 / 60.0) * 100.0);
    return 0;
}
