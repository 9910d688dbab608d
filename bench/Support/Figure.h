// A benchmark program defines bench::ReportFigures(); main() is here, and takes the names of the figures wanted.
#pragma once

#include <functional>
#include <string_view>

namespace bench {

/// Defined by each program: one ReportFigure call for each of its figures.
void ReportFigures();

/// Calls `measure` and prints "name value unit", unless only other figures were asked for. What `measure` writes to
/// standard output, such as the log, is discarded; standard error stays.
void ReportFigure(std::string_view name, std::string_view unit, const std::function<double()>& measure);

/// The real time of one call of `work`, which is repeated until the result is steady.
double SecondsPerCall(const std::function<void()>& work);

/// The same in the process's CPU time, which stays steady on a loaded machine, for work that never waits.
double CpuSecondsPerCall(const std::function<void()>& work);

}  // namespace bench
