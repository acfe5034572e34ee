// Speed of the function machine: nanoseconds per evaluation over the 641 columns of one plot,
// beside muparser, FParser and compiled C++ (the floor) for the same functions. A correctness
// gate runs first: every evaluator must agree with the compiled floor on every column, and the
// program's pass-wide evaluation with its plain evaluator bit for bit. Each figure is the median
// of ten repetitions run in random order; the last line gives the ratio to the faster peer.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fparser.hh>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "aos/translate_function.h"
#include "benchmark_functions.h"
#include "core/disassemble.h"
#include "core/evaluate_columns.h"
#include "core/evaluator.h"
#include "platform/virtual_screen.h"
#include "run_benchmarks.h"

namespace velmarin {
namespace {

using namespace bench;

constexpr int column_count = 641;  // columns 0 to 640 of the graph area
constexpr double x_first = 0.1;    // a window where every function below is defined
constexpr double x_last = 2.0;
constexpr double agreement = 1e-12;  // relative, or absolute for values below 1

using Columns = std::array<double, column_count>;

double column_x(int column) {
    return x_first + (x_last - x_first) * column / (column_count - 1);
}

// The program's own road, as the curve pass takes it: the function translated once, as the peers
// parse once, then on every fill compiled for the pass, its columns added to a batch (their x
// worked out as the peers work out theirs), evaluated together and read back one by one.
struct OurFunction {
    CodeTable code;
    RegisterStack stack;
    Memories memories;
    PlotState plot;
    ColumnBatch batch;

    explicit OurFunction(const Function& f) {
        VirtualScreen screen;
        translate_function(std::string(f.text) + " ", f.notation, code, screen);
        plot.lower_limit = -1.0;
    }
    void fill(Columns& out) {
        const PassFunction pass = prepare_pass(code);
        batch.count = 0;
        for (int i = 0; i < column_count; ++i) batch.add(column_x(i), i);
        evaluate_batch(batch, pass, code, stack, memories, plot.lower_limit);
        for (int i = 0; i < column_count; ++i) {
            plot.x = batch.x[static_cast<std::size_t>(i)];
            plot.column = i;
            plot.connect_flag = true;
            const double f = batch_value(batch, i, code, stack, memories, plot);
            plot.last_value = f;
            out[static_cast<std::size_t>(i)] = f;
        }
    }
};

// The plain evaluator, one column at a time, as the curve pass runs functions that read v or y.
struct PlainFunction {
    CodeTable code;
    RegisterStack stack;
    Memories memories;
    PlotState plot;

    explicit PlainFunction(const Function& f) {
        VirtualScreen screen;
        translate_function(std::string(f.text) + " ", f.notation, code, screen);
        plot.lower_limit = -1.0;
    }
    void fill(Columns& out) {
        for (int i = 0; i < column_count; ++i) {
            plot.x = column_x(i);
            plot.column = i;
            const double f = evaluate(code, stack, memories, plot);
            plot.last_value = f;
            out[static_cast<std::size_t>(i)] = f;
        }
    }
};

struct MuparserFunction {
    mu::Parser parser;
    double x = 0.0;

    explicit MuparserFunction(const Function& f) {
        parser.DefineVar("x", &x);
        parser.SetExpr(std::string(f.muparser_text));
        parser.Eval();  // muparser builds its bytecode on the first evaluation
    }
    void fill(Columns& out) {
        for (int i = 0; i < column_count; ++i) {
            x = column_x(i);
            out[static_cast<std::size_t>(i)] = parser.Eval();
        }
    }
};

struct FparserFunction {
    FunctionParser parser;
    bool parsed = false;

    explicit FparserFunction(const Function& f) {
        parsed = parser.Parse(std::string(f.fparser_text), "x") < 0;
        parser.Optimize();
    }
    void fill(Columns& out) {
        for (int i = 0; i < column_count; ++i) {
            const double x = column_x(i);
            out[static_cast<std::size_t>(i)] = parser.Eval(&x);
        }
    }
};

// The floor written out per function, so the compiler inlines it into the column loop.
template <double (*F)(double)>
void fill_inlined(Columns& out) {
    for (int i = 0; i < column_count; ++i) out[static_cast<std::size_t>(i)] = F(column_x(i));
}

using InlinedFill = void (*)(Columns&);
const std::array<InlinedFill, functions.size()> inlined_fills{
    fill_inlined<f_x>,
    fill_inlined<f_sqr_plus_1>,
    fill_inlined<f_x_sin_x>,
    fill_inlined<f_difference_of_squares>,
    fill_inlined<f_root_and_log>,
    fill_inlined<f_cubic>,
    fill_inlined<f_cubic>,
    fill_inlined<f_five_factors>,
    fill_inlined<f_sin_of_square>,
    fill_inlined<f_damped_cosine>,
    fill_inlined<f_arctan_over>,
};

const std::array<std::string_view, 5> evaluator_names{"velmarin", "plain", "muparser", "fparser", "compiled"};

template <typename Evaluator>
std::vector<std::string> disagreements(std::string_view evaluator, const Function& f, Evaluator& e) {
    std::vector<std::string> found;
    Columns got{};
    e.fill(got);
    for (int i = 0; i < column_count; ++i) {
        const double want = f.compiled(column_x(i));
        const double value = got[static_cast<std::size_t>(i)];
        if (!(std::fabs(value - want) <= agreement * std::max(1.0, std::fabs(want)))) {
            found.push_back(std::string(evaluator) + " on \"" + std::string(f.name) +
                            "\" at x = " + std::to_string(column_x(i)) + ": " + std::to_string(value) +
                            ", compiled " + std::to_string(want));
            break;
        }
    }
    return found;
}

// Every evaluator on every function and column; the list of what disagrees, empty when all agree.
std::vector<std::string> correctness_gate() {
    std::vector<std::string> failures;
    auto add = [&failures](std::vector<std::string> more) {
        failures.insert(failures.end(), more.begin(), more.end());
    };
    for (const Function& f : functions) {
        OurFunction ours(f);
        if (!prepare_pass(ours.code).compiled) {
            failures.push_back("velmarin on \"" + std::string(f.name) + "\": not compiled for the pass");
        }
        add(disagreements("velmarin", f, ours));
        PlainFunction plain(f);
        add(disagreements("plain", f, plain));
        // The pass-wide evaluation must give the plain evaluator's values to the last bit.
        Columns fast{};
        Columns slow{};
        OurFunction(f).fill(fast);
        PlainFunction(f).fill(slow);
        if (std::memcmp(fast.data(), slow.data(), sizeof fast) != 0) {
            failures.push_back("velmarin on \"" + std::string(f.name) +
                               "\": pass-wide and plain values differ");
        }
        try {
            MuparserFunction mu(f);
            add(disagreements("muparser", f, mu));
        } catch (const mu::Parser::exception_type& e) {
            failures.push_back("muparser cannot read \"" + std::string(f.muparser_text) +
                               "\": " + e.GetMsg());
        }
        FparserFunction fp(f);
        if (!fp.parsed) {
            failures.push_back("fparser cannot read \"" + std::string(f.fparser_text) +
                               "\": " + fp.parser.ErrorMsg());
        } else {
            add(disagreements("fparser", f, fp));
        }
    }
    return failures;
}

template <typename Evaluator>
void bench_fill(benchmark::State& state, const Function& f) {
    Evaluator e(f);
    Columns out{};
    for (auto _ : state) {
        e.fill(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_eval"] =
        benchmark::Counter(static_cast<double>(column_count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void bench_compiled(benchmark::State& state, InlinedFill fill) {
    Columns out{};
    for (auto _ : state) {
        fill(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_eval"] =
        benchmark::Counter(static_cast<double>(column_count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string bench_name(std::string_view evaluator, const Function& f) {
    return std::string(evaluator) + "/" + std::string(f.name);
}

// Shows the usual console output and keeps the median ns per evaluation of every benchmark.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const auto counter = run.counters.find("ns_per_eval");
            if (counter != run.counters.end()) ns_per_eval[run.run_name.str()] = counter->second.value * 1e9;
        }
    }
    std::map<std::string, double> ns_per_eval;
};

std::size_t code_count(const Function& f) {
    CodeTable code;
    VirtualScreen screen;
    translate_function(std::string(f.text) + " ", f.notation, code, screen);
    const std::string text = disassemble(code);
    return text.empty() ? 0 : static_cast<std::size_t>(std::ranges::count(text, ' ')) + 1;
}

// The table, then the one line to read the result off: our speed-up over the faster peer per
// function (the peer's time divided by ours), its geometric mean and its smallest value.
void print_summary(const std::map<std::string, double>& ns) {
    auto at = [&ns](std::string_view evaluator, const Function& f) {
        const auto found = ns.find(bench_name(evaluator, f));
        return found == ns.end() ? std::nan("") : found->second;
    };
    std::printf("\nmedian ns per evaluation over %d columns (x from %g to %g)\n", column_count, x_first,
                x_last);
    std::printf("%-30s %5s %9s %9s %9s %9s %9s %9s\n", "function", "codes", "velmarin", "plain", "muparser",
                "fparser", "compiled", "speed-up");
    double log_sum = 0.0;
    double worst = INFINITY;
    for (const Function& f : functions) {
        const double ours = at("velmarin", f);
        const double peer = std::min(at("muparser", f), at("fparser", f));
        const double speed_up = peer / ours;
        log_sum += std::log(speed_up);
        worst = std::min(worst, speed_up);
        std::printf("%-30.30s %5zu %9.2f %9.2f %9.2f %9.2f %9.2f %8.2fx\n", std::string(f.name).c_str(),
                    code_count(f), ours, at("plain", f), at("muparser", f), at("fparser", f),
                    at("compiled", f), speed_up);
    }
    const double geomean = std::exp(log_sum / static_cast<double>(functions.size()));
    std::printf("evaluator: geomean %.2fx faster than the faster peer, worst function %.2fx\n", geomean,
                worst);
}

}  // namespace
}  // namespace velmarin

int main(int argc, char** argv) {
    using namespace velmarin;
    const std::vector<std::string> failures = correctness_gate();
    if (!failures.empty()) {
        std::fprintf(stderr, "correctness gate failed:\n");
        for (const std::string& failure : failures) std::fprintf(stderr, "  %s\n", failure.c_str());
        return 1;
    }
    std::printf("correctness gate passed: %zu functions agree with compiled C++ on all %d columns\n",
                functions.size(), column_count);

    for (std::size_t k = 0; k < functions.size(); ++k) {
        const Function& f = functions[k];
        benchmark::RegisterBenchmark(bench_name(evaluator_names[0], f).c_str(), bench_fill<OurFunction>, f);
        benchmark::RegisterBenchmark(bench_name(evaluator_names[1], f).c_str(), bench_fill<PlainFunction>, f);
        benchmark::RegisterBenchmark(bench_name(evaluator_names[2], f).c_str(), bench_fill<MuparserFunction>,
                                     f);
        benchmark::RegisterBenchmark(bench_name(evaluator_names[3], f).c_str(), bench_fill<FparserFunction>,
                                     f);
        benchmark::RegisterBenchmark(bench_name(evaluator_names[4], f).c_str(), bench_compiled,
                                     inlined_fills[k]);
    }
    SummaryReporter reporter;
    if (!bench::run_benchmarks(argc, argv, reporter)) return 1;
    print_summary(reporter.ns_per_eval);
    return 0;
}
