// Writes a network as the C++ source that defines the race library's built-in course.
#pragma once

#include "tools/Course/Network.h"

#include <string>

namespace course {

/// Throws std::runtime_error unless the network has every area.
std::string WriteLibrarySource(const Network& network);

}  // namespace course
