// The benchmarks' common run: Google Benchmark started with the defaults every figure here is
// taken with, then the registered benchmarks reported to the caller's reporter.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace velmarin::bench {

// Ten repetitions in random order, medians only; flags given on the command line come later and
// so take precedence. False, having named it, when a flag is not one of Google Benchmark's.
inline bool run_benchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=10", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.05"};
    for (std::string& d : defaults) args.push_back(d.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace velmarin::bench
