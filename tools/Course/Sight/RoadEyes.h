// Where the race's cameras can put their eyes while the car is on a stretch of road.
#pragma once

#include <vector>

#include "tools/Course/Network.h"

namespace sight {

/// In metres: a point of the ground plan and the height above the course's zero.
struct RoadEye {
    course::Point place;
    double height = 0.0;
};

/// Samples every eye that a camera of the car can have while the car is on the road of `area` from `start` to `end`
/// metres along it, whichever way the car faces: along the road, right across it from wall to wall, and at the
/// heights of the race's eyes above it.
std::vector<RoadEye> GetRoadEyes(const course::Area& area, double start, double end);

}  // namespace sight
