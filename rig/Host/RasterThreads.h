// The CPU time that the software rasteriser's threads of a process have spent, read from the threads' own accounting
// in /proc, so that it holds on a loaded machine where wall-clock rates do not.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string_view>

namespace rig {

/// Milliseconds on a CPU, summed over the raster threads of the process (of this one by default) since they started.
/// Threads that have ended are no longer counted: read it twice while the threads live, and take the difference.
double RasterThreadsCpuMs(pid_t process = 0);

/// The same for the threads of the process that bear one of these names, as the kernel keeps them (15 characters).
double ThreadsCpuMs(std::initializer_list<std::string_view> names, pid_t process = 0);

}  // namespace rig
