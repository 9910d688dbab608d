// The first step of building a network: where its roads run on the plane, and how they are linked.
#pragma once

#include "tools/Course/Network.h"

namespace course {

/// One direction of a road as it was laid.
struct LaidCarriageway {
    Curve curve;
    std::vector<int> areas;
    int opposite = -1;  ///< Index of the road's other direction, if any.
};

/// Fills in the areas' links, lengths and the poses of their sections.
std::vector<LaidCarriageway> LayRoads(const Description& description, AreaTable& areas);

/// Throws std::runtime_error naming the area.
[[noreturn]] void FailAt(int area, const char* problem);

}  // namespace course
