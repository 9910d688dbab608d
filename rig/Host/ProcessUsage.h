// What a running process and its children hold of the machine, read from /proc, so that a long run can tell a leak
// from a warm-up.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace rig {

/// Summed over the process and all that descend from it.
struct ProcessUsage {
    std::uint64_t residentBytes = 0;      ///< Now.
    std::uint64_t peakResidentBytes = 0;  ///< The sum of each process's peak, which is at least the tree's.
    int descriptors = 0;                  ///< Open files, sockets and pipes.
    int threads = 0;
    int processes = 0;  ///< The process itself counts.
};

/// Throws std::system_error when the process is gone or may not be looked at. A child that ends meanwhile is left out.
ProcessUsage MeasureProcess(pid_t process);

}  // namespace rig
