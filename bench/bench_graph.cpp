// Speed of a whole graph: the translation, the curve pass and the four derivative passes, all
// drawing into the display model, for each benchmark function, in microseconds (median of ten
// repetitions in random order). A display frame lasts about 16,700 microseconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "aos/translate_function.h"
#include "benchmark_functions.h"
#include "graph/curve.h"
#include "graph/derivative.h"
#include "graph/graph_screen.h"
#include "graph/program.h"
#include "platform/virtual_screen.h"
#include "run_benchmarks.h"

namespace velmarin {
namespace {

using namespace bench;

// The window of the evaluator benchmark in x, and room for the derivatives in y.
Settings settings_for(const Function& f) {
    Settings s;
    s.function_text = std::string(f.text);
    s.notation = f.notation;
    s.min_x = 0.1;
    s.max_x = 2.0;
    s.min_y = -5.0;
    s.max_y = 5.0;
    return s;
}

void bench_graph(benchmark::State& state, const Function& f) {
    VirtualScreen screen;
    screen.set_mode(9);
    Program program(screen);
    program.settings = settings_for(f);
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
    for (const bench::Function& f : bench::functions) {
        benchmark::RegisterBenchmark(("graph/" + std::string(f.name)).c_str(), bench_graph, f)
            ->Unit(benchmark::kMicrosecond);
    }
    SummaryReporter reporter;
    if (!bench::run_benchmarks(argc, argv, reporter)) return 1;

    std::printf("\nmedian microseconds per whole graph (translate, curve, four derivatives, 641 columns)\n");
    double worst = 0.0;
    for (const bench::Function& f : bench::functions) {
        const double us = reporter.us["graph/" + std::string(f.name)];
        worst = std::max(worst, us);
        std::printf("%-30.30s %9.1f\n", std::string(f.name).c_str(), us);
    }
    std::printf("graph: slowest function %.1f us, %.1f%% of a 60 Hz frame\n", worst,
                worst / (1e6 / 60.0) * 100.0);
    return 0;
}
