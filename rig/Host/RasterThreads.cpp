#include "rig/Host/RasterThreads.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace rig {
namespace {

/// The software rasteriser names each of its threads so, with the thread's number after it.
constexpr std::string_view kRasterThreadPrefix = "llvmpipe-";

/// Milliseconds on a CPU of the threads of the process whose names `counts` accepts.
template <class Counts>
double CpuMsOfThreads(pid_t process, const Counts& counts) {
    const std::filesystem::path tasks =
        std::filesystem::path("/proc") / (process == 0 ? std::string("self") : std::to_string(process)) / "task";
    double nanoseconds = 0;
    std::error_code missing;
    for (const auto& task : std::filesystem::directory_iterator(tasks, missing)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (!counts(name)) {
            continue;
        }
        // The first field is the time on a CPU in nanoseconds; a thread that ended meanwhile reads as none.
        double onCpu = 0;
        if (std::ifstream(task.path() / "schedstat") >> onCpu) {
            nanoseconds += onCpu;
        }
    }
    return nanoseconds / 1e6;
}

}  // namespace

double RasterThreadsCpuMs(pid_t process) {
    return CpuMsOfThreads(process, [](const std::string& name) { return name.starts_with(kRasterThreadPrefix); });
}

double ThreadsCpuMs(std::initializer_list<std::string_view> names, pid_t process) {
    return CpuMsOfThreads(process,
                          [&](const std::string& name) { return std::ranges::find(names, name) != names.end(); });
}

}  // namespace rig
