// Speed of the function machine: nanoseconds per evaluation over the 641 columns of one plot,
// beside muparser, FParser and compiled C++ (the floor) for the same functions. A correctness
// gate runs first: every evaluator must agree with the compiled floor on every column.
#include <benchmark/benchmark.h>
#include <fparser.hh>
#include <muParser.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "aos/translate_function.h"
#include "core/disassemble.h"
#include "core/evaluator.h"
#include "platform/virtual_screen.h"

namespace velmarin {
namespace {

constexpr int column_count = 641;  // columns 0 to 640 of the graph area
constexpr double x_first = 0.1;    // a window where every function below is defined
constexpr double x_last = 2.0;
constexpr double agreement = 1e-12;  // relative, or absolute for values below 1

using Columns = std::array<double, column_count>;

double column_x(int column) { return x_first + (x_last - x_first) * column / (column_count - 1); }

// The floor: each function as compiled C++, powers written as products.
double f_x(double x) { return x; }
double f_sqr_plus_1(double x) { return x * x + 1; }
double f_x_sin_x(double x) { return std::sin(x) * x; }
double f_difference_of_squares(double x) { return (x + 1) * (x - 1); }
double f_root_and_log(double x) { return std::sqrt(std::fabs(x)) + std::log(x + 2); }
double f_cubic(double x) { return x * x * x - 2 * x * x + 3 * x - 4; }
double f_five_factors(double x) { return std::sqrt((x + 1) * (x + 2) * (x + 3) * (x + 4) * (x + 5)); }
double f_sin_of_square(double x) { return std::sin(x * x); }
double f_damped_cosine(double x) { return std::exp(-x) * std::cos(x); }
double f_arctan_over(double x) { return std::atan(x) / (1 + x * x); }

struct Function {
    std::string_view name;
    std::string_view text;  // as typed, in the notation below
    Notation notation;
    std::string_view muparser_text;
    std::string_view fparser_text;
    double (*compiled)(double);
};

const std::array<Function, 11> functions{{
    {"x", "x", Notation::aos, "x", "x", f_x},
    {"x sqr 1 +", "x sqr 1 +", Notation::rpn, "x*x+1", "x*x+1", f_sqr_plus_1},
    {"x sto1 sin rcl1 *", "x sto1 sin rcl1 *", Notation::rpn, "sin(x)*x", "sin(x)*x", f_x_sin_x},
    {"(x+1)*(x-1)", "(x+1)*(x-1)", Notation::aos, "(x+1)*(x-1)", "(x+1)*(x-1)", f_difference_of_squares},
    {"sqrt(abs(x))+ln(x+2)", "sqrt(abs(x))+ln(x+2)", Notation::aos, "sqrt(abs(x))+ln(x+2)",
     "sqrt(abs(x))+log(x+2)", f_root_and_log},
    {"x^3-2*x^2+3*x-4", "x^3-2*x^2+3*x-4", Notation::aos, "x^3-2*x^2+3*x-4", "x^3-2*x^2+3*x-4", f_cubic},
    {"x*x*x-2*x*x+3*x-4", "x*x*x-2*x*x+3*x-4", Notation::aos, "x*x*x-2*x*x+3*x-4", "x*x*x-2*x*x+3*x-4",
     f_cubic},
    // 20 opcodes
    {"five factors (rpn, 20 codes)", "x 1 + x 2 + * x 3 + * x 4 + * x 5 + * sqrt", Notation::rpn,
     "sqrt((x+1)*(x+2)*(x+3)*(x+4)*(x+5))", "sqrt((x+1)*(x+2)*(x+3)*(x+4)*(x+5))", f_five_factors},
    {"sin x^2", "sin x^2", Notation::aos, "sin(x^2)", "sin(x^2)", f_sin_of_square},
    {"exp(-x)*cos x", "exp(-x)*cos x", Notation::aos, "exp(-x)*cos(x)", "exp(-x)*cos(x)", f_damped_cosine},
    {"arctan x/(1+x^2)", "arctan x/(1+x^2)", Notation::aos, "atan(x)/(1+x^2)", "atan(x)/(1+x^2)",
     f_arctan_over},
}};

// The program's own road: the translator, then one evaluation per column as the curve pass does.
struct OurFunction {
    CodeTable code;
    RegisterStack stack;
    Memories memories;
    PlotState plot;

    explicit OurFunction(const Function& f) {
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
    fill_inlined<f_x>,          fill_inlined<f_sqr_plus_1>,   fill_inlined<f_x_sin_x>,
    fill_inlined<f_difference_of_squares>, fill_inlined<f_root_and_log>, fill_inlined<f_cubic>,
    fill_inlined<f_cubic>,      fill_inlined<f_five_factors>, fill_inlined<f_sin_of_square>,
    fill_inlined<f_damped_cosine>, fill_inlined<f_arctan_over>,
};

const std::array<std::string_view, 4> evaluator_names{"velmarin", "muparser", "fparser", "compiled"};

template <typename Evaluator>
std::vector<std::string> disagreements(std::string_view evaluator, const Function& f, Evaluator& e) {
    std::vector<std::string> found;
    Columns got{};
    e.fill(got);
    for (int i = 0; i < column_count; ++i) {
        const double want = f.compiled(column_x(i));
        const double value = got[static_cast<std::size_t>(i)];
        if (!(std::fabs(value - want) <= agreement * std::max(1.0, std::fabs(want)))) {
            found.push_back(std::string(evaluator) + " on \"" + std::string(f.name) + "\" at x = " +
                            std::to_string(column_x(i)) + ": " + std::to_string(value) + ", compiled " +
                            std::to_string(want));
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
        add(disagreements("velmarin", f, ours));
        try {
            MuparserFunction mu(f);
            add(disagreements("muparser", f, mu));
        } catch (const mu::Parser::exception_type& e) {
            failures.push_back("muparser cannot read \"" + std::string(f.muparser_text) + "\": " + e.GetMsg());
        }
        FparserFunction fp(f);
        if (!fp.parsed) {
            failures.push_back("fparser cannot read \"" + std::string(f.fparser_text) + "\": " + fp.parser.ErrorMsg());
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
        benchmark::Counter(static_cast<double>(column_count), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void bench_compiled(benchmark::State& state, InlinedFill fill) {
    Columns out{};
    for (auto _ : state) {
        fill(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_eval"] =
        benchmark::Counter(static_cast<double>(column_count), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

std::string bench_name(std::string_view evaluator, const Function& f) {
    return std::string(evaluator) + "/" + std::string(f.name);
}

// Shows the usual console output and keeps ns per evaluation of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const auto counter = run.counters.find("ns_per_eval");
            if (counter != run.counters.end()) ns_per_eval[run.benchmark_name()] = counter->second.value * 1e9;
        }
    }
    std::map<std::string, double> ns_per_eval;
};

void print_summary(const std::map<std::string, double>& ns) {
    auto at = [&ns](std::string_view evaluator, const Function& f) {
        const auto found = ns.find(bench_name(evaluator, f));
        return found == ns.end() ? std::nan("") : found->second;
    };
    std::printf("\nns per evaluation over %d columns (x from %g to %g)\n", column_count, x_first, x_last);
    std::printf("%-30s %5s %9s %9s %9s %9s %12s\n", "function", "codes", "velmarin", "muparser", "fparser",
                "compiled", "vs faster peer");
    for (const Function& f : functions) {
        CodeTable code;
        VirtualScreen screen;
        translate_function(std::string(f.text) + " ", f.notation, code, screen);
        const std::size_t codes = disassemble(code).empty()
                                      ? 0
                                      : static_cast<std::size_t>(std::ranges::count(disassemble(code), ' ')) + 1;
        const double ours = at("velmarin", f);
        const double peer = std::min(at("muparser", f), at("fparser", f));
        std::printf("%-30.30s %5zu %9.2f %9.2f %9.2f %9.2f %11.2fx\n", std::string(f.name).c_str(), codes, ours,
                    at("muparser", f), at("fparser", f), at("compiled", f), ours / peer);
    }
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
        benchmark::RegisterBenchmark(bench_name(evaluator_names[1], f).c_str(), bench_fill<MuparserFunction>, f);
        benchmark::RegisterBenchmark(bench_name(evaluator_names[2], f).c_str(), bench_fill<FparserFunction>, f);
        benchmark::RegisterBenchmark(bench_name(evaluator_names[3], f).c_str(), bench_compiled, inlined_fills[k]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_summary(reporter.ns_per_eval);
    return 0;
}
