#include "tools/Course/Elevation.h"

#include "tools/Course/Alignment.h"

#include <algorithm>
#include <map>
#include <numbers>

namespace course {
namespace {

constexpr double kBankPerCurvature = 12.0;  ///< m: 6 % in a bend of 200 m.
constexpr double kSteepestBank = 0.06;
constexpr double kBankRunOut = 100.0;
constexpr double kClearance = 6.5;  ///< Between two roads that cross.
constexpr double kClearanceSlack = 0.2;
constexpr double kJunctionLevel = 3.8;    ///< Over half the clearance, to allow for the terrain.
constexpr double kCrossingReach = 150.0;  ///< Overlaps of two roads this close together are one crossing.
constexpr double kLongestRamp = 450.0;
constexpr double kJointReach = 40.0;  ///< Areas that meet end to end touch each other this far from the joint.
constexpr double kGridCell = 25.0;    ///< At least the width of a road.
constexpr int kMaxBridgeRounds = 5000;

/// The part of an area that may leave the terrain: between the stretches that it shares with other branches.
struct FreeStretch {
    double from = 0.0;
    double to = 0.0;

    double Room(double az) const { return std::clamp(std::min(az - from, to - az), 0.0, kLongestRamp); }
};

FreeStretch FreeStretchOf(const Area& area) {
    const auto first = std::ranges::find(area.sections, false, &Section::isShared);
    const auto last = std::ranges::find(area.sections.rbegin(), area.sections.rend(), false, &Section::isShared);
    if (first == area.sections.end()) {
        FailAt(area.id, "never leaves the branch beside it");
    }
    return {first->az, last->az};
}

struct Spot {
    Area* area;
    Section* section;

    bool IsAtJoint() const {
        return section->isShared || section->az < kJointReach || section->az > area->length - kJointReach;
    }
    double Room() const { return FreeStretchOf(*area).Room(section->az); }
};

/// Two sections that lie over each other.
struct Crossing {
    Spot upper;
    Spot lower;

    double Shortfall() const { return kClearance - (upper.section->height - lower.section->height); }
};

bool Crosses(const Spot& a, const Spot& b) {
    const double reach = a.section->halfWidth + b.section->halfWidth;
    return a.area->id > b.area->id && a.area->region == b.area->region && !(a.IsAtJoint() && b.IsAtJoint()) &&
           Length(a.section->pose.position - b.section->pose.position) < reach;
}

std::vector<Crossing> FindCrossings(AreaTable& areas) {
    using Cell = std::pair<long, long>;
    std::map<Cell, std::vector<Spot>> grid;
    for (Area& area : areas) {
        for (Section& section : area.sections) {
            const Point at = section.pose.position;
            if (section.halfWidth * 2.0 <= kGridCell) {  // An open test ground is no road to be bridged.
                grid[{std::lround(at.z / kGridCell), std::lround(at.x / kGridCell)}].push_back({&area, &section});
            }
        }
    }
    std::vector<Crossing> crossings;
    for (const auto& [cell, spots] : grid) {
        for (int neighbour = 0; neighbour < 9; ++neighbour) {
            const auto others = grid.find({cell.first + neighbour / 3 - 1, cell.second + neighbour % 3 - 1});
            if (others == grid.end()) {
                continue;
            }
            for (const Spot& a : spots) {
                for (const Spot& b : others->second) {
                    if (Crosses(a, b)) {
                        crossings.push_back({a, b});
                    }
                }
            }
        }
    }
    return crossings;
}

/// Whichever road is already higher over the whole of a crossing goes on top.
std::vector<Crossing> Stack(const std::vector<Crossing>& crossings) {
    std::vector<Crossing> stacked;
    for (const Crossing& crossing : crossings) {
        double lead = 0.0;
        for (const Crossing& other : crossings) {
            if (other.upper.area == crossing.upper.area && other.lower.area == crossing.lower.area &&
                std::abs(other.upper.section->az - crossing.upper.section->az) < kCrossingReach) {
                lead += other.upper.section->height - other.lower.section->height;
            }
        }
        stacked.push_back(lead >= 0.0 ? crossing : Crossing{crossing.lower, crossing.upper});
    }
    return stacked;
}

/// Forks lie above the ground and merges below it, so that a junction's branches pass each other where they are
/// still tied to their neighbours.
double LevelAtEnd(const AreaTable& areas, const Area& area) {
    const bool forks = area.next.size() == 2;
    const bool merges = areas[area.next.front()].prev.size() == 2;
    return forks ? kJunctionLevel : (merges ? -kJunctionLevel : 0.0);
}

/// A hump, or a dip, with its crest at the spot.
void Lift(const Spot& spot, double height) {
    const FreeStretch free = FreeStretchOf(*spot.area);
    const double crest = spot.section->az;
    const double from = std::max(free.from, crest - kLongestRamp);
    const double to = std::min(free.to, crest + kLongestRamp);
    for (Section& section : spot.area->sections) {
        if (section.az > from && section.az < to) {
            const double foot = section.az < crest ? from : to;
            section.height += height * Ease((section.az - foot) / (crest - foot));
        }
    }
}

void BuildBridges(const std::vector<Crossing>& crossings) {
    for (int round = 0; !crossings.empty(); ++round) {
        const Crossing& worst = *std::ranges::max_element(crossings, {}, &Crossing::Shortfall);
        const double shortfall = worst.Shortfall();
        if (shortfall < kClearanceSlack) {
            return;
        }
        // Each road gives way as far as its room for a ramp allows.
        const double upperShare = std::pow(worst.upper.Room(), 2);
        const double lowerShare = std::pow(worst.lower.Room(), 2);
        if (upperShare + lowerShare == 0.0 || round == kMaxBridgeRounds) {
            FailAt(worst.upper.area->id, "crosses another road without room for a bridge");
        }
        Lift(worst.upper, shortfall * upperShare / (upperShare + lowerShare));
        Lift(worst.lower, -shortfall * lowerShare / (upperShare + lowerShare));
    }
}

}  // namespace

double GroundHeight(const Terrain& terrain, Point point) {
    // Two waves that never line up make hills without a pattern.
    constexpr Point kSecondWave{0.55, -0.45};
    constexpr Point kFirstWave{0.6, 0.8};
    const double frequency = 2.0 * std::numbers::pi / terrain.hillLength;
    const double waves = std::sin(frequency * Dot(point, kFirstWave)) + std::sin(frequency * Dot(point, kSecondWave));
    return terrain.hillHeight * waves / 2.0 - terrain.climb * point.z;
}

void RaiseRoads(AreaTable& areas) {
    for (Area& area : areas) {
        if (area.id == 0) {
            continue;
        }
        const FreeStretch free = FreeStretchOf(area);
        const double ramp = std::min(free.to - free.from, kLongestRamp);
        const double startLevel = LevelAtEnd(areas, areas[area.prev.front()]);
        const double endLevel = LevelAtEnd(areas, area);
        for (Section& section : area.sections) {
            section.height = GroundHeight(area.terrain, section.pose.position) +
                             startLevel * (1.0 - Ease((section.az - free.from) / ramp)) +
                             endLevel * (1.0 - Ease((free.to - section.az) / ramp));
            section.bank = std::clamp(section.curvature * kBankPerCurvature, -kSteepestBank, kSteepestBank) *
                           Ease(free.Room(section.az) / kBankRunOut);
        }
    }
    BuildBridges(Stack(FindCrossings(areas)));
}

}  // namespace course
