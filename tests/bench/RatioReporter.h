// RatioReporter: a console reporter that also keeps each benchmark's real time per iteration,
// so a benchmark program can print one figure against another after the run (the median of the
// repetitions when there are some).
//
//   bench::RatioReporter reporter;
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   bench::PrintRatio(reporter, "BM_Ours/real_time", "BM_CurlCommand/real_time");
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const double time = run.GetAdjustedRealTime() * Multiplier(run.time_unit);
            // With repetitions the median stands for the benchmark, also when only aggregates are reported.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                nanoseconds[run.run_name.str()] = time;
                medians.insert(run.run_name.str());
            } else if (run.run_type == Run::RT_Iteration && !medians.contains(run.benchmark_name())) {
                nanoseconds[run.benchmark_name()] = time;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    static double Multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kSecond:
                return 1e9;
            default:
                return 1.0;
        }
    }
    std::map<std::string, double> nanoseconds;
    std::set<std::string> medians;
};

// Prints "ratio a / b = x" when both ran.
inline void PrintRatio(const RatioReporter& reporter, const std::string& a, const std::string& b) {
    const auto x = reporter.nanoseconds.find(a), y = reporter.nanoseconds.find(b);
    if (x == reporter.nanoseconds.end() || y == reporter.nanoseconds.end() || y->second <= 0) return;
    std::printf("ratio %s / %s = %.4g\n", a.c_str(), b.c_str(), x->second / y->second);
}

}  // namespace bench
