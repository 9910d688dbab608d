// Views of a network for whoever edits its description.
#pragma once

#include "tools/Course/Network.h"

#include <string>

namespace course {

/// How demanding an area is to drive. Metres.
struct Extremes {
    double tightestBend = 0.0;
    double tightestCrest = 0.0;  ///< Radius of the sharpest crest or dip.
    double steepestGrade = 0.0;
};

Extremes MeasureExtremes(const Area& area);

/// One line for each area: its length and extremes.
std::string WriteSurvey(const Network& network);
/// An SVG map of a region, north up, in the description's metres from the region's origin.
std::string WriteMap(const Network& network, rk::ERegion region);

}  // namespace course
