/*
 * Works out how each area is best driven and which warnings its driver gets. BuildRacingLines
 * gives each section an offset and the speed that each car class can hold in its curvature, then
 * runs backwards through the areas to lower speeds that leave no room to brake. BuildWarnings
 * reads the geometry by itself: it judges bends by the cornering speed of the first car class,
 * without the braking, and adds arrows for forks and cautions for piers.
 */
#include "tools/Course/RacingLine.h"

#include <algorithm>
#include <utility>

namespace course {
namespace {

/// What each class of car can do, measured by driving it.
struct CarClass {
    double grip;         ///< m/s² across the road.
    double topSpeed;     ///< km/h.
    double mountainTop;  ///< km/h with the short gears of the mountain region.
};

// The row number is the index into LinePoint::speeds, and FindBends takes row 0 as its yardstick.
constexpr CarClass kCarClasses[rk::kSpeedClassCount] = {
    {15.0, 300.0, 205.0},  // norm
    {19.0, 300.0, 205.0},  // 10handle
    {13.5, 334.0, 255.0},  // 10pow
    {18.0, 334.0, 255.0},  // 600ps
    {22.0, 334.0, 255.0},  // 22handle
    {16.5, 336.0, 285.0},  // 22pow
};
constexpr double kBraking = 8.0;  ///< m/s².
constexpr double kKmh = 1.0 / 3.6;
constexpr int kBrakingPasses = 3;  ///< No braking distance spans more areas.

constexpr double kApexRadius = 250.0;  ///< In a bend this tight the line reaches the inside.
constexpr double kWallRoom = 2.6;      ///< Between the line and the edge.
constexpr int kLineSmoothing = 6;      ///< Sections on each side.
constexpr double kLineRunOut = 150.0;
constexpr double kPierPass = -2.8;  ///< The line passes piers on the left.
// Metres from the start of a pier. The line moves over within this reach, and the caution is shown
// over the same stretch.
constexpr double kPierReach = 260.0;
constexpr double kPierTaper = 180.0;

/// Bends by the share of its top speed that the plainest car can keep in them, sharpest first.
struct BendClass {
    // Upper limit of the class, itself not included.
    double speedShare;
    std::array<rk::EArrow, 2> single;  ///< Left, right.
    std::array<rk::EArrow, 2> chained;
};

using enum rk::EArrow;
// Must stay in rising order of speedShare, as BuildWarnings searches it by halves and FindBends
// takes the last row as the limit of what counts as a bend.
constexpr BendClass kBendClasses[] = {
    {0.62, {RedLeft, RedRight}, {RedSLeft, RedSRight}},
    {0.78, {OrangeLeft, OrangeRight}, {OrangeSLeft, OrangeSRight}},
    {0.95, {BlueLeft, BlueRight}, {BlueLeft, BlueRight}},
};
constexpr double kWarningLead = 180.0;
constexpr double kChainGap = 120.0;       ///< Opposite bends closer than this form an S.
constexpr double kStraightBranch = 0.3;   ///< Radians that a branch may turn and still count as straight on.
constexpr std::size_t kBranchProbe = 50;  ///< Sections.

double TopSpeed(const Area& area, const CarClass& car) {
    return (area.region == rk::ERegion::Hakone ? car.mountainTop : car.topSpeed) * kKmh;
}

// Solves speed² x curvature = grip. The test comes first so that a straight, with curvature 0,
// never reaches the division. For the first class at a radius of 250 m, 0.004 x 83.3² is about
// 27.8, more than 15, so the speed is sqrt(15 / 0.004), about 61 m/s or 220 km/h.
double CornerSpeed(const Area& area, const Section& section, const CarClass& car) {
    const double top = TopSpeed(area, car);
    const double bend = std::abs(section.curvature);
    return bend * top * top > car.grip ? std::sqrt(car.grip / bend) : top;
}

double LineOffset(const Area& area, int index) {
    const int last = static_cast<int>(area.sections.size()) - 1;
    double inside = 0.0;
    for (int i = index - kLineSmoothing; i <= index + kLineSmoothing; ++i) {
        // Sums 13 sections, repeating the end ones where the window runs past the area. Each
        // counts for 1 at most, so a very tight bend pulls no harder than one of 250 m.
        inside += std::clamp(area.sections[std::clamp(i, 0, last)].curvature * kApexRadius, -1.0, 1.0);
    }
    const Section& section = area.sections[index];
    const double room = std::min(section.halfWidth - kWallRoom, kLaneWidth);
    // Curvature is positive to the left and offsets are positive to the right, hence the minus. In
    // a long left bend of 500 m radius with 3.6 m of room, the offset is -1.8 m. The argument of
    // Ease grows from 0 at either end of the area to 1 at 150 m, as the smoothing can't see into
    // the neighbouring areas.
    const double offset =
        -inside / (2 * kLineSmoothing + 1) * room * Ease(std::min(section.az, area.length - section.az) / kLineRunOut);
    const Feature* pier = area.FindFeature(FeatureKind::Pier, section.az, kPierReach);
    if (pier == nullptr) {
        return offset;
    }
    // The share given to Ease is 0 at 260 m from the pier's start, 0.5 at 170 m and 1 at 80 m.
    return std::lerp(offset, kPierPass, Ease((kPierReach - std::abs(section.az - pier->from)) / kPierTaper));
}

// Lowers each speed to the highest from which the car can still brake to the speed ahead, and
// never raises one. With 50 m/s ahead in 100 m, the limit is sqrt(2500 + 1600), about 64 m/s.
void BrakeInto(LinePoint& point, const LinePoint& ahead, double distance) {
    for (int car = 0; car < rk::kSpeedClassCount; ++car) {
        const double entry = std::sqrt(ahead.speeds[car] * ahead.speeds[car] + 2.0 * kBraking * distance);
        point.speeds[car] = std::min(point.speeds[car], entry);
    }
}

struct Bend {
    double from;
    double to;
    int side;
    double speedShare;
};

// Joins neighbouring sections that bend the same way into one bend, which keeps the lowest share
// among them. A change of side starts a new bend even without a straight between.
std::vector<Bend> FindBends(const Area& area) {
    const CarClass& car = kCarClasses[0];
    std::vector<Bend> bends;
    bool isInBend = false;
    for (const Section& section : area.sections) {
        const double share = CornerSpeed(area, section, car) / TopSpeed(area, car);
        const int side = section.curvature > 0.0 ? rk::kLeftBranch : rk::kRightBranch;
        // Stores the new state while handing back the old one. Each bend found has a share below
        // the last class's limit, so the search in BuildWarnings always finds a class.
        const bool wasInBend = std::exchange(isInBend, share < std::end(kBendClasses)[-1].speedShare);
        if (isInBend && wasInBend && bends.back().side == side) {
            bends.back().to = section.az;
            bends.back().speedShare = std::min(bends.back().speedShare, share);
        } else if (isInBend) {
            bends.push_back({section.az, section.az, side, share});
        }
    }
    return bends;
}

rk::EArrow BranchArrow(const Area& branch, int side) {
    // A branch shorter than the probe is judged by its last section.
    const Section& probe = branch.sections[std::min(kBranchProbe, branch.sections.size() - 1)];
    if (std::abs(TurnBetween(branch.sections.front().pose.direction, probe.pose.direction)) < kStraightBranch) {
        return GreenForward;
    }
    return side == rk::kLeftBranch ? GreenLeft : GreenRight;
}

}  // namespace

std::vector<std::vector<LinePoint>> BuildRacingLines(const AreaTable& areas) {
    std::vector<std::vector<LinePoint>> lines(areas.size());
    for (const Area& area : areas) {
        for (std::size_t i = 0; i < area.sections.size(); ++i) {
            LinePoint& point = lines[area.id].emplace_back();
            point.offset = LineOffset(area, static_cast<int>(i));
            std::ranges::transform(kCarClasses, point.speeds.begin(),
                                   [&](const CarClass& car) { return CornerSpeed(area, area.sections[i], car); });
        }
    }
    // One pass carries a limit back through at least one area, and more where the next area was
    // already handled in that pass. The first loop has to be complete by then, as the areas refer
    // to each other in any order.
    for (int pass = 0; pass < kBrakingPasses; ++pass) {
        for (const Area& area : areas) {
            std::vector<LinePoint>& line = lines[area.id];
            for (const int next : area.next) {
                // The distance is 0 because the last section is the first of the next area. At a
                // fork both branches apply, so the slower one decides.
                BrakeInto(line.back(), lines[next].front(), 0.0);
            }
            // Runs from the end to the start, so that each point sees the already lowered speed
            // ahead of it.
            for (std::size_t i = line.size(); i > 1; --i) {
                BrakeInto(line[i - 2], line[i - 1], area.sections[i - 1].az - area.sections[i - 2].az);
            }
        }
    }
    return lines;
}

// The order in which warnings are added is their priority: forks, then piers, then bends.
std::vector<Warning> BuildWarnings(const AreaTable& areas, const Area& area, double guidePoint) {
    std::vector<Warning> warnings;
    if (area.next.size() == 2) {
        for (const int side : {rk::kLeftBranch, rk::kRightBranch}) {
            // The list of next areas has left before right, so the side serves as its index.
            warnings.push_back({guidePoint, area.length, BranchArrow(areas[area.next[side]], side),
                                side == rk::kLeftBranch ? rk::ESide::Left : rk::ESide::Right});
        }
    }
    for (const Feature& feature : area.features) {
        if (feature.kind == FeatureKind::Pier) {
            warnings.push_back({feature.from - kPierReach, feature.from, Caution});
        }
    }
    const std::vector<Bend> bends = FindBends(area);
    for (auto bend = bends.begin(); bend != bends.end(); ++bend) {
        const auto next = std::next(bend);
        // Only the bend ahead is looked at, so the last bend of an S gets a single arrow. A left
        // bend that ends at 400 m and a right one from 500 m are 100 m apart and form an S.
        const bool isChained = next != bends.end() && next->side != bend->side && next->from - bend->to < kChainGap;
        // Finds the first class whose limit lies above the share: 0.735 falls under 0.78 and is
        // orange, and exactly 0.62 is orange too.
        const BendClass& kind = *std::ranges::upper_bound(kBendClasses, bend->speedShare, {}, &BendClass::speedShare);
        // Shown until the middle of the bend, which leaves the rest free for the next warning. A
        // bend from 300 to 400 m warns from 120 to 350 m.
        warnings.push_back({std::max(bend->from - kWarningLead, 0.0), (bend->from + bend->to) / 2.0,
                            (isChained ? kind.chained : kind.single)[bend->side]});
    }
    return warnings;
}

}  // namespace course
