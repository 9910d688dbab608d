// A benchmark program defines bench::ReportFigures(); main() is here, and takes the names of the figures wanted.
#pragma once

#include <functional>
#include <string_view>

namespace bench {

/// Set to anything but empty or "0", the bench keeps the machine's other cores busy while it measures.
inline constexpr char kCpuLoadVariable[] = "BENCH_CPU_LOAD";

/// Defined by each program: one ReportFigure call for each of its figures.
void ReportFigures();

/// Calls `measure` and prints "name value unit", unless only other figures were asked for. What `measure` writes to
/// standard output, such as the log, is discarded; standard error stays.
void ReportFigure(std::string_view name, std::string_view unit, const std::function<double()>& measure);

/// The real time of one call of `work`, which is repeated until the result is steady.
double SecondsPerCall(const std::function<void()>& work);

/// The same in the process's CPU time, which stays steady on a loaded machine, for work that never waits.
double CpuSecondsPerCall(const std::function<void()>& work);

/// How many times the CPU time of `work` that of `reference` is, for work that never waits. The two run in turns, a
/// short batch of each, and the ratio is the median over the rounds: a moment of contention or a change of clock
/// spoils a round or two instead of the whole figure, and both sides see the same machine.
double CpuTimeRatio(const std::function<void()>& work, const std::function<void()>& reference);

}  // namespace bench
