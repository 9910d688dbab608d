// How a road is best driven: the ideal line, its speeds, and the warnings that a driver gets. Metres and seconds.
#pragma once

#include "tools/Course/Network.h"

#include <vector>

namespace course {

struct LinePoint {
    double offset = 0.0;  ///< From the centre line, positive to the right.
    std::array<double, rk::kSpeedClassCount> speeds{};
};

/// For each area id, one point for each section. The speeds allow for braking into either branch of a fork.
std::vector<std::vector<LinePoint>> BuildRacingLines(const AreaTable& areas);

struct Warning {
    double from = 0.0;
    double to = 0.0;
    rk::EArrow arrow = rk::EArrow::None;
    rk::ESide side = rk::ESide::Both;
};

/// Where two overlap, the earlier one counts. `guidePoint` is where a fork at the area's end is announced.
std::vector<Warning> BuildWarnings(const AreaTable& areas, const Area& area, double guidePoint);

}  // namespace course
