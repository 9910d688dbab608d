/*
 * Turns a road network into two texts, a table of driving figures and an SVG drawing. Both writers
 * walk the network's areas and pass over id 0. The table takes its figures from the sections of
 * each area in turn, while the drawing joins section positions into one line per area. Nothing is
 * kept between calls.
 */
#include "tools/Course/Survey.h"

#include "Vorna/Interface/rkNameTables.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace course {
namespace {

// A starting radius that sections can only lower, so a straight, level area reports this number.
constexpr double kAsGoodAsStraight = 99999.0;
constexpr double kMapMargin = 300.0;
constexpr int kHueStep = 67;  ///< Neighbouring ids get far-apart colours.

// Comparing the product first keeps a curvature of zero from being divided by. From 99999, a
// curvature of -0.02 gives 50.
double TighterOf(double radius, double curvature) {
    return std::abs(curvature) * radius > 1.0 ? 1.0 / std::abs(curvature) : radius;
}

}  // namespace

// Sections must be evenly spaced and ahead of one another, since one step serves the grades on
// both sides. With fewer than three sections the starting values come back.
Extremes MeasureExtremes(const Area& area) {
    Extremes extremes{kAsGoodAsStraight, kAsGoodAsStraight, 0.0};
    const std::vector<Section>& s = area.sections;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const double step = s[i].az - s[i - 1].az;
        const double gradeIn = (s[i].height - s[i - 1].height) / step;
        const double gradeOut = (s[i + 1].height - s[i].height) / step;
        extremes.tightestBend = TighterOf(extremes.tightestBend, s[i].curvature);
        // Change of grade per metre approximates curvature: from 0.05 to -0.05 over 10 m is -0.01,
        // a radius of 100.
        extremes.tightestCrest = TighterOf(extremes.tightestCrest, (gradeOut - gradeIn) / step);
        extremes.steepestGrade = std::max(extremes.steepestGrade, std::abs(gradeIn));
    }
    return extremes;
}

std::string WriteSurvey(const Network& network) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(0);
    for (const Area& area : network.areas) {
        if (area.id != 0) {
            const Extremes extremes = MeasureExtremes(area);
            out << rk::kAreaNames[area.id] << " length " << area.length << " bend " << extremes.tightestBend
                << " crest " << extremes.tightestCrest << " grade% " << extremes.steepestGrade * 100.0 << "\n";
        }
    }
    return out.str();
}

std::string WriteMap(const Network& network, rk::ERegion region) {
    std::ostringstream roads;
    Point low;
    Point high;
    for (const Area& area : network.areas) {
        // The order matters: `next` is read only for areas that pass the first two tests, and must
        // not be empty there.
        if (area.id == 0 || area.region != region || area.next.front() == area.id) {
            continue;
        }
        // Ids 1, 2 and 6 get hues 67, 134 and 42.
        roads << "<polyline fill='none' stroke='hsl(" << area.id * kHueStep % 360 << ",80%,40%)' stroke-width='"
              << area.lanes * kLaneWidth << "' points='";
        for (const Section& section : area.sections) {
            const Point at = section.pose.position;
            roads << at.x << "," << at.z << " ";
            low = {std::min(low.z, at.z - kMapMargin), std::min(low.x, at.x - kMapMargin)};
            high = {std::max(high.z, at.z + kMapMargin), std::max(high.x, at.x + kMapMargin)};
        }
        roads << "'><title>" << rk::kAreaNames[area.id] << "</title></polyline>\n";
    }
    // The header needs bounds known only after the loop, hence the separate stream for the roads.
    std::ostringstream out;
    out << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='" << low.x << " " << low.z << " " << high.x - low.x << " "
        << high.z - low.z << "'>\n"
        << roads.str() << "</svg>\n";
    return out.str();
}

}  // namespace course
