#include "bench/Support/Figure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <vector>

namespace bench {
namespace {

std::vector<std::string_view> g_wanted;

class LastRun final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        secondsPerCall = runs.back().real_accumulated_time / runs.back().iterations;
    }

    double secondsPerCall = 0;
};

}  // namespace

void ReportFigure(std::string_view name, std::string_view unit, const std::function<double()>& measure) {
    if (g_wanted.empty() || std::find(g_wanted.begin(), g_wanted.end(), name) != g_wanted.end()) {
        const double value = measure();
        std::cout << name << ' ' << value << ' ' << unit << std::endl;
    }
}

double SecondsPerCall(const std::function<void()>& work) {
    benchmark::RegisterBenchmark("work", [&work](benchmark::State& state) {
        for (auto _ : state) {
            work();
        }
    })->UseRealTime();
    LastRun reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    return reporter.secondsPerCall;
}

}  // namespace bench

int main(int argc, char** argv) {
    bench::g_wanted.assign(argv + 1, argv + argc);
    bench::ReportFigures();
}
