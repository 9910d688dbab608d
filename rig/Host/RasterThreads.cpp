#include "rig/Host/RasterThreads.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace rig {
namespace {

/// The software rasteriser names each of its threads so, with the thread's number after it.
constexpr std::string_view kRasterThreadPrefix = "llvmpipe-";

}  // namespace

double RasterThreadsCpuMs(pid_t process) {
    const std::filesystem::path tasks =
        std::filesystem::path("/proc") / (process == 0 ? std::string("self") : std::to_string(process)) / "task";
    double nanoseconds = 0;
    std::error_code missing;
    for (const auto& task : std::filesystem::directory_iterator(tasks, missing)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (!name.starts_with(kRasterThreadPrefix)) {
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

}  // namespace rig
