#include "bench/Support/Figure.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

namespace bench {
namespace {

std::vector<std::string_view> g_wanted;

class LastRun final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    explicit LastRun(bool cpuTime) : m_bCpuTime(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        const Run& run = runs.back();
        secondsPerCall = (m_bCpuTime ? run.cpu_accumulated_time : run.real_accumulated_time) / run.iterations;
    }

    double secondsPerCall = 0;

private:
    bool m_bCpuTime;
};

double Measure(const std::function<void()>& work, bool cpuTime) {
    benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark("work", [&work](benchmark::State& state) {
        for (auto _ : state) {
            work();
        }
    });
    if (!cpuTime) {
        benchmark->UseRealTime();
    }
    LastRun reporter(cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    return reporter.secondsPerCall;
}

/// Sends standard output to nowhere while it lives, so that the log of what is measured stays out of the figures.
class Silence {
public:
    Silence() : m_output(dup(STDOUT_FILENO)) { Redirect(open("/dev/null", O_WRONLY)); }
    ~Silence() { Redirect(m_output); }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    static void Redirect(int descriptor) {
        std::cout.flush();
        std::fflush(stdout);
        if (descriptor >= 0) {
            dup2(descriptor, STDOUT_FILENO);
            close(descriptor);
        }
    }

    int m_output;
};

/// The calling thread's CPU time.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// The CPU time of `calls` calls of `work`.
double CpuSecondsOf(const std::function<void()>& work, int calls) {
    const double start = ThreadSeconds();
    for (int call = 0; call < calls; ++call) {
        work();
    }
    return ThreadSeconds() - start;
}

/// Keeps the cores that the measured work leaves free busy, from a process of its own, so that its CPU time counts in
/// no figure. It ends with the bench.
class CpuLoad {
public:
    CpuLoad() {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned spinners = cores > kBenchThreads ? cores - kBenchThreads : 1;
        std::cerr << "CPU load: " << spinners << " busy threads beside the bench's " << kBenchThreads << '\n';
        m_child = fork();
        if (m_child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (unsigned each = 1; each < spinners; ++each) {
                std::thread(Spin).detach();
            }
            Spin();
        }
    }

    ~CpuLoad() {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }

    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

private:
    /// What a picture of the game keeps busy: the raster threads, the main thread and the draw thread.
    static constexpr unsigned kBenchThreads = 10;

    [[noreturn]] static void Spin() {
        volatile std::uint64_t count = 0;
        for (;;) {
            count = count + 1;
        }
    }

    pid_t m_child = -1;
};

}  // namespace

void ReportFigure(std::string_view name, std::string_view unit, const std::function<double()>& measure) {
    if (g_wanted.empty() || std::find(g_wanted.begin(), g_wanted.end(), name) != g_wanted.end()) {
        double value = 0;
        {
            const Silence silence;
            value = measure();
        }
        std::cout << name << ' ' << value << ' ' << unit << std::endl;
    }
}

double SecondsPerCall(const std::function<void()>& work) {
    return Measure(work, false);
}

double CpuSecondsPerCall(const std::function<void()>& work) {
    return Measure(work, true);
}

double CpuTimeRatio(const std::function<void()>& work, const std::function<void()>& reference) {
    constexpr double kBatchSeconds = 0.02;  // Long against the clock's grain, short against the load's changes.
    constexpr int kRounds = 41;
    // The first calls also warm the caches and build what is built at first use; then each batch is made about as
    // long as kBatchSeconds.
    const auto calls_per_batch = [&](const std::function<void()>& side) {
        int calls = 1;
        while (CpuSecondsOf(side, calls) < kBatchSeconds && calls < (1 << 20)) {
            calls *= 2;
        }
        return calls;
    };
    const int work_calls = calls_per_batch(work);
    const int reference_calls = calls_per_batch(reference);
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double work_seconds = CpuSecondsOf(work, work_calls) / work_calls;
        const double reference_seconds = CpuSecondsOf(reference, reference_calls) / reference_calls;
        ratios.push_back(work_seconds / reference_seconds);
    }
    std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
    return ratios[kRounds / 2];
}

}  // namespace bench

int main(int argc, char** argv) {
    bench::g_wanted.assign(argv + 1, argv + argc);
    // Started while the process has one thread, as fork wants.
    std::optional<bench::CpuLoad> load;
    const char* cpuLoad = std::getenv(bench::kCpuLoadVariable);
    if (cpuLoad != nullptr && *cpuLoad != '\0' && *cpuLoad != '0') {
        load.emplace();
    }
    bench::ReportFigures();
}
