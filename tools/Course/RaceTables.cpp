/*
 * Turns the sections and features of each area into the tables that the race library reads, scaled
 * to millimetres. BuildRaceTables first works out the racing lines of the whole network, because
 * braking carries over from one area to the one before it, and then lets MakeTables fill one
 * RaceTables for each area that exists. The Add functions write into that one struct and take
 * their positions from the area's sections, so the tables share one grid. Range and point tables
 * close with an entry at the area's length, which the pier outlines lack.
 */
#include "tools/Course/RaceTables.h"

#include "Vorna/Base/rkRandom.h"
#include "tools/Course/RacingLine.h"

#include <algorithm>

namespace course {
namespace {

// Metres before the end of the area, like the guide point's lead below.
constexpr double kBranchPointLead = 170.0;
constexpr double kGuidePointLead = 470.0;
constexpr double kForkClearLead = 250.0;  ///< No traffic appears this close before a fork,
constexpr double kPierClearance = 260.0;  ///< nor this close to a pier.
// Metres on either side of a pier within which valueRanges[0] holds the pier's bit.
constexpr double kPierValueReach = 20.0;
constexpr double kPierTestReach = 30.0;

constexpr double kVergeWidth = 1.2;
constexpr float kVergeSlope = 0.02f;
constexpr double kRumbleInset = 0.3;
constexpr std::size_t kJointInterval = 12;   ///< Sections between the expansion joints of a viaduct.
constexpr std::size_t kProfileInterval = 3;  ///< Sections between the entries of the ideal line.

constexpr double kTrafficGap = 260.0;        ///< Least distance between fixed traffic points,
constexpr double kTrafficGapSpread = 300.0;  ///< and how much more it may be.
// Metres. A fixed traffic point needs a bend wider than this.
constexpr double kTrafficMinRadius = 300.0;

// The plane has z first and x second. MakeSection builds its lateral vector in the same order, so
// the two must change together.
rk::Vec2 ToPlane(Point point) {
    return {ToMillimetres(point.z), ToMillimetres(point.x)};
}

// Offsets across the road are positive to the right, hence -1 for the left side.
double SideSign(int side) {
    return side == rk::kLeftBranch ? -1.0 : 1.0;
}

// Lengths are scaled, but the lateral vector and the slope are ratios and stay as they are. A half
// width of 6 m gives left -6000 and right 6000.
rk::SSection MakeSection(const Section& section) {
    const Point right = RightOf(section.pose.direction);
    return {.az = ToMillimetres(section.az),
            .centre = ToPlane(section.pose.position),
            .lateral = {static_cast<float>(right.z), static_cast<float>(right.x)},
            .left = ToMillimetres(-section.halfWidth),
            .right = ToMillimetres(section.halfWidth),
            .height = ToMillimetres(section.height),
            .slope = static_cast<float>(section.bank)};
}

/// The sections at which a table of widths needs an entry: both ends, and wherever the cross-section changes.
std::vector<const Section*> ChangingSections(const Area& area) {
    const auto isAlike = [](const Section& a, const Section& b) {
        return a.halfWidth == b.halfWidth && a.lanes == b.lanes;
    };
    const std::vector<Section>& all = area.sections;
    std::vector<const Section*> changing;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Comparing with both neighbours keeps an entry on each side of a change. Half widths of
        // 5, 5, 5, 6, 6, 6 keep the sections 0, 2, 3 and 5. The pointers lead into the area's own
        // sections, so the area must outlive them unchanged.
        if (i == 0 || i + 1 == all.size() || !isAlike(all[i - 1], all[i]) || !isAlike(all[i], all[i + 1])) {
            changing.push_back(&all[i]);
        }
    }
    return changing;
}

/// The runs of sections with the same value.
std::vector<rk::SValueRange> MakeRanges(const Area& area, auto valueOf) {
    std::vector<rk::SValueRange> ranges;
    // A section's value holds up to the next section, so ranges join without gaps and the last
    // section's own value is not asked for. Sections at 0, 10, 20 and 30 m with the values 0, 1, 1
    // give 0 to 10 m with 0, then 10 to 30 m with 1.
    for (std::size_t i = 0; i + 1 < area.sections.size(); ++i) {
        const int value = valueOf(area.sections[i]);
        if (ranges.empty() || ranges.back().value != value) {
            ranges.push_back({ToMillimetres(area.sections[i].az), 0.0f, value});
        }
        ranges.back().to = ToMillimetres(area.sections[i + 1].az);
    }
    // The closing entry has no length and the value 0, and is there even if the area has a single
    // section.
    ranges.push_back({ToMillimetres(area.length), ToMillimetres(area.length), 0});
    return ranges;
}

// AddTraffic and the no-traffic flag of AddRanges both ask this, so that the fixed points stay out
// of the flagged ranges. In a forking area of 1000 m, sections beyond 750 m are refused.
bool AllowsTraffic(const Area& area, const Section& section) {
    const bool isBeforeFork = area.next.size() == 2 && section.az > area.length - kForkClearLead;
    return !isBeforeFork && area.FindFeature(FeatureKind::Pier, section.az, kPierClearance) == nullptr;
}

void AddEdges(const Area& area, RaceTables& tables) {
    for (const int side : {rk::kLeftBranch, rk::kRightBranch}) {
        // The sign is turned round so that the inset points from the edge towards the road: +1200
        // on the left, -1200 on the right.
        const float inset = ToMillimetres(-SideSign(side) * kVergeWidth);
        const int sectionCount = static_cast<int>(area.sections.size()) - 1;
        // Edge zones start at section indices, not at distances, unlike the lateral zones below.
        tables.edgeZones[side] = {{0, inset, kVergeSlope, area.verge}, {sectionCount, inset, kVergeSlope, 0}};
        for (const Section* section : ChangingSections(area)) {
            // With a half width of 6 m this is -5700 on the left and 5700 on the right.
            const float px = ToMillimetres(SideSign(side) * (section->halfWidth - kRumbleInset));
            tables.lateralZones[side].push_back({ToMillimetres(section->az), px, px, area.verge != 0 ? 1 : 0});
        }
        // The value is 1 where the wall is missing, not where it stands.
        tables.sideRanges[side] = MakeRanges(area, [&](const Section& s) { return s.hasWall[side] ? 0 : 1; });
    }
}

void AddMarkers(const Area& area, RaceTables& tables) {
    const bool isViaduct = area.verge == 0;
    // Starting half an interval in puts joints at the sections 6, 18, 30 and so on. An area with a
    // verge skips the loop and gets just the closing marker.
    for (std::size_t i = kJointInterval / 2; isViaduct && i + 1 < area.sections.size(); i += kJointInterval) {
        if (area.FindFeature(FeatureKind::Tunnel, area.sections[i].az) == nullptr) {
            tables.markers.push_back({ToMillimetres(area.sections[i].az)});
        }
    }
    tables.markers.push_back({ToMillimetres(area.length)});
    tables.marks = {{}, {ToMillimetres(area.length)}};
}

void AddSpeedProfile(const Area& area, const std::vector<LinePoint>& line, RaceTables& tables) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The last point is kept even off the interval, so that the profile reaches the area's
        // end: 11 points keep 0, 3, 6, 9 and 10. The line must have one point for each section, as
        // the same index reads both.
        if (i % kProfileInterval == 0 || i + 1 == line.size()) {
            rk::SSpeedProfile entry{ToMillimetres(area.sections[i].az), std::round(ToMillimetres(line[i].offset))};
            std::ranges::transform(line[i].speeds, entry.speed.begin(),
                                   [](double speed) { return std::round(ToMillimetres(speed)); });
            tables.speedProfile.push_back(entry);
        }
    }
}

void AddTraffic(const Area& area, RaceTables& tables) {
    for (const Section* section : ChangingSections(area)) {
        rk::STrafficEntry entry{ToMillimetres(section->az), area.LowestLane(), area.HighestLane(),
                                ToMillimetres(kLaneWidth)};
        std::ranges::transform(section->lanes, entry.lanePx.begin(), ToMillimetres);
        tables.traffic.push_back(entry);
    }

    // The seed depends on the area's id alone, so editing one area leaves the traffic of the
    // others as it was. An added or dropped draw shifts all later ones in the area.
    rk::CRandom random(static_cast<std::uint32_t>(area.id) * rk::kAreaCount);
    const auto pick = [&](int first, int last) {
        // Both ends can come up. Between 1 and 3, a draw of 0.5 gives 1 + 1 = 2. Uniform has to
        // stay below 1, or the result would be last + 1.
        return first + static_cast<int>(random.Uniform() * static_cast<float>(last - first + 1));
    };
    double nextAz = kTrafficGap / 2.0;
    for (const Section& section : area.sections) {
        const bool isGentle = std::abs(section.curvature) * kTrafficMinRadius < 1.0;
        // If the section at nextAz is refused, the next one that passes takes the point. The end
        // of the area is left out, as it is also the start of the next area.
        if (section.az >= nextAz && section.az < area.length && isGentle && AllowsTraffic(area, section)) {
            tables.trafficPoints.push_back({ToMillimetres(section.az), pick(area.LowestLane(), area.HighestLane()),
                                            pick(rk::kFirstTrafficCarType, rk::kLastTrafficCarType)});
            // Counted from where the point really landed, so a delay never shortens the gap. A
            // draw of 0.5 puts the next one at least 410 m on.
            nextAz = section.az + kTrafficGap + kTrafficGapSpread * random.Uniform();
        }
    }
    tables.trafficPoints.push_back({ToMillimetres(area.length)});
}

void AddRanges(const Area& area, RaceTables& tables) {
    // Both flags can hold at once, so they are joined as bits, and a new range starts whenever
    // either changes.
    tables.flagRanges = MakeRanges(area, [&](const Section& section) {
        return (AllowsTraffic(area, section) ? 0 : rk::kNoTrafficFlag) |
               (area.FindFeature(FeatureKind::Tunnel, section.az) != nullptr ? rk::kTunnelFlag : 0);
    });
    tables.valueRanges[0] = MakeRanges(area, [&](const Section& section) {
        const Feature* pier = area.FindFeature(FeatureKind::Pier, section.az, kPierValueReach);
        return pier != nullptr ? pier->bit : 0;
    });
    tables.valueRanges[1] = MakeRanges(area, [&](const Section& section) {
        return area.FindFeature(FeatureKind::TollPlaza, section.az) != nullptr ? rk::kTollPlazaCode : 0;
    });
}

/// Pointed at both ends, so that a car glances off it.
rk::SWallOutline MakePier(const Area& area, const Feature& pier) {
    const double middle = (pier.from + pier.to) / 2.0;
    const double half = (pier.to - pier.from) / 2.0;
    // Takes the first section at or after the pier's middle. This needs sections in rising order
    // of az and a middle that does not lie beyond the last one.
    const Pose& pose = std::ranges::lower_bound(area.sections, middle, {}, &Section::az)->pose;
    // The corners go round the outline: near tip, right, far tip, left. All four use one pose, so
    // the pier is straight even in a bend.
    const std::array corners = {pose.Offset(-half, 0.0), pose.Offset(0.0, kPierHalfWidth), pose.Offset(half, 0.0),
                                pose.Offset(0.0, -kPierHalfWidth)};
    rk::SWallOutline wall;
    std::ranges::transform(corners, wall.points.begin(), ToPlane);
    wall.count = static_cast<int>(corners.size());
    wall.from = ToMillimetres(pier.from - kPierTestReach);
    wall.to = ToMillimetres(pier.to + kPierTestReach);
    return wall;
}

RaceTables MakeTables(const AreaTable& areas, const Area& area, const std::vector<LinePoint>& line) {
    // Held at 0 in areas shorter than the lead. At 400 m the fork is announced from the start, not
    // from -70 m.
    const double guidePoint = std::max(area.length - kGuidePointLead, 0.0);
    RaceTables tables;
    tables.branchPointAz = ToMillimetres(area.length - kBranchPointLead);
    tables.guidePointAz = ToMillimetres(guidePoint);
    std::ranges::transform(area.sections, std::back_inserter(tables.sections), MakeSection);
    AddEdges(area, tables);
    AddMarkers(area, tables);
    AddSpeedProfile(area, line, tables);
    AddTraffic(area, tables);
    AddRanges(area, tables);
    // The order of the warnings is kept, because the earlier one counts where two overlap.
    for (const Warning& warning : BuildWarnings(areas, area, guidePoint)) {
        tables.kindRanges.push_back(
            {ToMillimetres(warning.from), ToMillimetres(warning.to), warning.arrow, warning.side});
    }
    tables.kindRanges.push_back({ToMillimetres(area.length), ToMillimetres(area.length)});
    for (const Feature& feature : area.features) {
        if (feature.kind == FeatureKind::Pier) {
            tables.walls.push_back(MakePier(area, feature));
        }
    }
    return tables;
}

}  // namespace

std::vector<RaceTables> BuildRaceTables(const AreaTable& areas) {
    const std::vector<std::vector<LinePoint>> lines = BuildRacingLines(areas);
    std::vector<RaceTables> tables(areas.size());
    for (const Area& area : areas) {
        // Ids that the description lacks keep empty tables, so that the result can still be
        // indexed by id.
        if (area.id != 0) {
            tables[area.id] = MakeTables(areas, area, lines[area.id]);
        }
    }
    return tables;
}

}  // namespace course
