/*
 * Builds the network from a description in a fixed order. LayRoads fills the table of areas,
 * SetWidths fits their widths to the joints, MarkJunctions finds where branches overlap, and
 * RaiseRoads sets heights from those widths and marks. RouteOf then turns a stage's waypoints into
 * a full list of areas, which SetOpposite searches to tie a carriageway to a loop stage on the
 * other side. Areas refer to each other by id, their index in the table.
 */
#include "tools/Course/Network.h"

#include "tools/Course/Alignment.h"
#include "tools/Course/Elevation.h"

#include <algorithm>
#include <set>

namespace course {
namespace {

constexpr double kTaperLength = 150.0;  ///< Over which a road changes its width.
constexpr double kPierLaneShift = 1.2;  ///< The lanes make this much room on each side of a pier.
constexpr double kPierLaneReach = 160.0;
constexpr double kPierLaneTaper = 120.0;
constexpr double kWallTolerance = 0.05;

double HalfWidthOf(const Area& area) {
    return area.lanes * kLaneWidth / 2.0 + area.shoulder;
}

double LaneOffsetOf(const Area& area, int lane) {
    // A lane the road lacks is put on the nearest one it has. With three lanes, fromLeft 0, 1 and
    // 2 give -1, 0 and 1 lane widths from the middle; with two lanes it is -0.5 and 0.5.
    const int fromLeft = std::clamp(lane, area.LowestLane(), area.HighestLane()) - area.LowestLane();
    return (fromLeft - (area.lanes - 1) / 2.0) * kLaneWidth;
}

/// The widest of the roads that meet where `area` ends: all of them take its width there.
const Area& WidestAtEnd(const AreaTable& areas, const Area& area) {
    // Where 4 and 5 merge into 6, the set is {4, 5, 6} whichever of the two asks. On equal widths
    // max_element takes the lowest id, so both get the same answer.
    std::set<int> meeting;
    for (const int ahead : area.next) {
        for (const int behind : areas[ahead].prev) {
            meeting.insert(behind);
            meeting.insert(areas[behind].next.begin(), areas[behind].next.end());
        }
    }
    return areas[*std::ranges::max_element(meeting, {}, [&](int id) { return HalfWidthOf(areas[id]); })];
}

double PierLaneShift(const Area& area, double az) {
    const Feature* pier = area.FindFeature(FeatureKind::Pier, az, kPierLaneReach);
    // The shift depends on the distance to the pier's start. Ease's argument reaches 1 at 40 m
    // from it, as (160 - 40) / 120 = 1.
    return pier == nullptr ? 0.0 : kPierLaneShift * Ease((kPierLaneReach - std::abs(az - pier->from)) / kPierLaneTaper);
}

void SetWidths(const AreaTable& areas, Area& area) {
    const Area& atStart = WidestAtEnd(areas, areas[area.prev.front()]);
    const Area& atEnd = WidestAtEnd(areas, area);
    for (Section& section : area.sections) {
        // Each half blends towards its own joint. In the middle of a 200 m area Ease's argument is
        // 100 / 150 = 0.67; it takes 300 m to get to 1.
        const bool isFirstHalf = section.az < area.length / 2.0;
        const Area& joint = isFirstHalf ? atStart : atEnd;
        const double own = Ease((isFirstHalf ? section.az : area.length - section.az) / kTaperLength);
        section.halfWidth = std::lerp(HalfWidthOf(joint), HalfWidthOf(area), own);
        for (int lane = 0; lane < rk::kLaneCount; ++lane) {
            const double offset = std::lerp(LaneOffsetOf(joint, lane), LaneOffsetOf(area, lane), own);
            section.lanes[lane] = offset + std::copysign(PierLaneShift(area, section.az), offset);
        }
    }
}

/// Walks away from a fork or a merge along one branch, marking what overlaps the other.
void MarkShared(auto first, auto last, const Area& other, int innerSide) {
    for (; first != last; ++first) {
        Section& section = *first;
        const auto distanceTo = [&](const Section& s) { return Length(s.pose.position - section.pose.position); };
        const Section& beside = *std::ranges::min_element(other.sections, {}, distanceTo);
        const double apart =
            std::abs(Dot(section.pose.position - beside.pose.position, RightOf(beside.pose.direction)));
        const double reach = section.halfWidth + beside.halfWidth;
        if (apart > reach + kLaneWidth) {
            return;
        }
        section.isShared = true;
        // With half widths of 5 and 5 the reach is 10: no wall at 6 m apart, where the roads
        // overlap, but one at 10.1 m, and one below 0.05 m.
        section.hasWall[innerSide] = apart > reach || apart < kWallTolerance;
    }
}

void MarkJunctions(AreaTable& areas, const Area& area) {
    for (const int side : {rk::kLeftBranch, rk::kRightBranch}) {
        // The wall goes on the side of the other branch, so the left branch gets it on its right.
        // From a fork the walk goes forwards, from a merge backwards from the branch's end.
        const int otherSide = 1 - side;
        if (area.next.size() == 2) {
            auto& sections = areas[area.next[side]].sections;
            MarkShared(sections.begin(), sections.end(), areas[area.next[otherSide]], otherSide);
        }
        if (area.prev.size() == 2) {
            auto& sections = areas[area.prev[side]].sections;
            MarkShared(sections.rbegin(), sections.rend(), areas[area.prev[otherSide]], otherSide);
        }
    }
}

/// The areas after `from`, up to and with `to`, on the shortest way.
std::vector<int> ShortestWay(const AreaTable& areas, int from, int to) {
    std::set<std::pair<double, std::vector<int>>> open;
    // Starting with the areas ahead, not with from itself, makes a way from an area to itself a
    // full lap. The set keeps the shortest way in front; its length leaves out the last area.
    for (const int next : areas[from].next) {
        open.insert({0.0, {next}});
    }
    std::set<int> reached;
    while (!open.empty()) {
        const auto [length, way] = open.extract(open.begin()).value();
        if (way.back() == to) {
            return way;
        }
        // The first way taken out that ends in an area is the shortest to it, so later ones are
        // dropped. This also keeps laps from going on for ever.
        if (reached.insert(way.back()).second) {
            for (const int next : areas[way.back()].next) {
                std::vector<int> longer = way;
                longer.push_back(next);
                open.insert({length + areas[way.back()].length, std::move(longer)});
            }
        }
    }
    FailAt(to, "cannot be reached on its stage");
}

std::vector<int> RouteOf(const AreaTable& areas, const Stage& stage) {
    std::vector<int> route;
    const auto driveTo = [&](int area) {
        const std::vector<int> way = route.empty() ? std::vector{area} : ShortestWay(areas, route.back(), area);
        route.insert(route.end(), way.begin(), way.end());
    };
    std::ranges::for_each(stage.waypoints, driveTo);
    if (stage.kind == rk::EStageKind::Loop && !route.empty()) {
        // Closes the lap, then drops the first area's second entry: 3, 5, 7 grows to 3, 5, 7, 9, 3
        // and ends as 3, 5, 7, 9.
        driveTo(route.front());
        route.pop_back();
    }
    return route;
}

/// Points the areas of `way` at the last loop stage that drives the whole of `opposite`.
void SetOpposite(Network& network, const LaidCarriageway& way, const LaidCarriageway& opposite) {
    for (int stage = rk::kStageCount - 1; stage > 0; --stage) {
        const std::vector<int>& route = network.routes[stage];
        const auto found = std::search(route.begin(), route.end(), opposite.areas.begin(), opposite.areas.end());
        if (network.stages[stage].kind != rk::EStageKind::Loop || found == route.end()) {
            continue;
        }
        double before = 0.0;
        std::for_each(route.begin(), found, [&](int id) { before += network.areas[id].length; });
        for (const int id : way.areas) {
            Area& area = network.areas[id];
            // Metres along the stage: with areas of 1200 m and 800 m before the carriageway and
            // the nearest point 350 m along it, the value is 2350.
            area.opposite = {stage, before + opposite.curve.Nearest(area.sections.front().pose.position),
                             before + opposite.curve.Nearest(area.sections.back().pose.position)};
        }
        return;
    }
}

void CheckPlaces(const Description& description, const AreaTable& areas) {
    for (const Feature& feature : description.features) {
        // A pier's end counts too: in an area of 1000 m it can start at 984 at the latest.
        if (feature.from < 0.0 || feature.to > areas[feature.area].length) {
            FailAt(feature.area, "has a feature beyond its ends");
        }
    }
    for (const Ramp& ramp : description.ramps) {
        if (ramp.az > areas[ramp.area].length) {
            FailAt(ramp.area, "has a ramp beyond its end");
        }
    }
}

}  // namespace

const Feature* Area::FindFeature(FeatureKind kind, double az, double margin) const {
    const auto found = std::ranges::find_if(features, [&](const Feature& feature) {
        return feature.kind == kind && az >= feature.from - margin && az < feature.to + margin;
    });
    return found != features.end() ? &*found : nullptr;
}

Network BuildNetwork(const Description& description) {
    Network network{AreaTable(rk::kAreaCount), description.ramps, description.stages};
    AreaTable& areas = network.areas;
    const std::vector<LaidCarriageway> laid = LayRoads(description, areas);
    CheckPlaces(description, areas);
    // Has to come before SetWidths, where PierLaneShift looks for piers.
    for (const Feature& feature : description.features) {
        areas[feature.area].features.push_back(feature);
    }
    for (Area& area : areas) {
        if (area.id != 0) {
            SetWidths(areas, area);
        }
    }
    // A loop of its own, because MarkShared compares the final widths of two areas.
    for (const Area& area : areas) {
        MarkJunctions(areas, area);
    }
    RaiseRoads(areas);

    std::ranges::transform(network.stages, network.routes.begin(),
                           [&](const Stage& stage) { return RouteOf(areas, stage); });
    for (const LaidCarriageway& way : laid) {
        if (way.opposite >= 0) {
            SetOpposite(network, way, laid[way.opposite]);
        }
    }
    return network;
}

}  // namespace course
