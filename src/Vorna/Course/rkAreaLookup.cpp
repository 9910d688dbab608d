/*
 * Answers questions about a spot in an area by finding the table entry that governs it, then
 * blending it with its neighbour or testing its range. Find does the binary search and FindBetween
 * adds the blend weight, which some callers clamp. CountAreaTables has to run first, because Find
 * takes its upper bound from the counts. Nothing is kept between calls: crossings are worked out
 * from the previous position that the caller passes in.
 */
#include "Vorna/Course/rkAreaLookup.h"

#include "Vorna/Base/rkPrint.h"

#include <algorithm>

namespace rk {
namespace {

constexpr float kWheelReach = 950.0f;   ///< From a car's middle to the outside of its tyres.
constexpr float kAxleReach = 1400.0f;   ///< From a car's middle to an axle.
constexpr float kRibSpacing = 3000.0f;  ///< Of a rumble strip.

// The key is a section number and not a distance, so the table is bounded by the section count and
// searched by section.
float KeyOf(const SEdgeZone& zone) {
    return static_cast<float>(zone.firstSection);
}
float KeyOf(const SValueRange& range) {
    return range.from;
}
float KeyOf(const SKindRange& range) {
    return range.from;
}
float KeyOf(const auto& entry) {
    return entry.az;
}

// Relies on the closing entry having a key of at least `bound`, since nothing else stops the loop.
// That entry is not counted.
template <class Entry>
void Count(SAreaTable<Entry>& table, float bound) {
    table.count = 0;
    while (KeyOf(table[table.count]) < bound) {
        ++table.count;
    }
}

/// The last entry whose key is below `key`, or the first.
template <class Entry>
int Find(const SAreaTable<Entry>& table, float key) {
    // The first key is not compared, so a key before it gives 0, and so does an empty table, whose
    // entry 0 is the closing one. With keys 0, 10 and 20, key 15 gives 1, but key 10 gives 0
    // because an equal key is not below.
    int low = 0;
    int high = table.count - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (key > KeyOf(table[middle + 1])) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

/// Two neighbouring entries and where a position lies between them.
template <class Entry>
struct Between {
    int index;
    const Entry& first;
    const Entry& second;
    float w;  ///< Not limited to 0..1.
};

// Before the first entry w is negative, so blends extrapolate unless the caller clamps. Two
// neighbours with the same az would divide by zero.
template <class Entry>
Between<Entry> FindBetween(const SAreaTable<Entry>& table, float az) {
    const int i = Find(table, az);
    return {i, table[i], table[i + 1], (az - table[i].az) / (table[i + 1].az - table[i].az)};
}

struct SZoneHit {
    int kind = 0;
    float height = 0.0f;
};

// The sign of the inset picks the edge. With the left edge at -5000 and an inset of 1000 the zone
// ends at -4000, so px -4500 is 500 deep, and a slope of 0.1 gives a height of 50.
SZoneHit TestEdgeZone(const SArea& area, const SAreaTable<SEdgeZone>& zones, int section, float w, float px) {
    // Find wants keys strictly below, so section + 1 admits a zone that begins at this very
    // section.
    const int i = Find(zones, static_cast<float>(section + 1));
    const SEdgeZone& zone = zones[i];
    if (zone.kind == 0) {
        return {};
    }
    // The edges are those of the following section.
    const SSection& a = area.sections[std::min(section + 1, area.sections.count)];
    const SSection& b = area.sections[std::min(section + 2, area.sections.count)];
    const float inset = Lerp(zone.inset, zones[i + 1].inset, w);
    const float depth = inset > 0.0f ? Lerp(a.left, b.left, w) + inset - px : px - (Lerp(a.right, b.right, w) + inset);
    if (depth <= 0.0f) {
        return {};
    }
    return {zone.kind, Lerp(zone.slope, zones[i + 1].slope, w) * depth};
}

// Find yields the last marker below `high`, so testing that one is enough. `high` itself is
// excluded: a marker exactly there counts when the next step starts from it, and not twice.
bool PassedMarker(const SArea& area, float low, float high) {
    const float marker = area.markers[Find(area.markers, high)].az;
    return area.markers.count > 0 && marker >= low && marker < high;
}

}  // namespace

void CountAreaTables(SArea& area) {
    for (int side = 0; side < 2; ++side) {
        Count(area.edgeZones[side], static_cast<float>(area.sections.count));
        Count(area.lateralZones[side], area.length);
        Count(area.sideRanges[side], area.length);
        Count(area.valueRanges[side], area.length);
    }
    Count(area.markers, area.length);
    Count(area.speedProfile, area.length);
    Count(area.traffic, area.length);
    Count(area.trafficPoints, area.length);
    Count(area.flagRanges, area.length);
    Count(area.kindRanges, area.length);
    Count(area.marks, area.length);
}

int FindSection(const SArea& area, float az) {
    return Find(area.sections, az);
}

SRoadEdges GetRoadEdges(const SArea& area, float az) {
    const auto [index, a, b, w] = FindBetween(area.sections, az);
    return {Lerp(GetSectionLeft(a), GetSectionLeft(b), w), Lerp(GetSectionRight(a), GetSectionRight(b), w)};
}

SRoadPoints GetRoadPoints(const SArea& area, float az, float ratio) {
    const auto [left, right] = GetRoadEdges(area, az);
    return {left, right, Lerp(left, right, (ratio + 1.0f) * 0.5f)};
}

float GetCurvature(const SArea& area, float az) {
    int i = FindSection(area, az);
    // Three sections are read, and stepping back in the second half keeps i + 2 within the table:
    // of 10 sections, index 9 becomes 8, which reads up to the closing entry 10.
    if (i > area.sections.count / 2) {
        --i;
    }
    const Vec2 first = area.sections[i + 1].centre - area.sections[i].centre;
    const Vec2 second = area.sections[i + 2].centre - area.sections[i + 1].centre;
    return std::abs(ToRadians(WrapAngle(HeadingOf(second) - HeadingOf(first)))) / Length(first);
}

int GetEdgeZoneKind(const SArea& area, const SAreaTable<SEdgeZone>& zones, int section, float w, float px) {
    return TestEdgeZone(area, zones, section, w, px).kind;
}

float GetEdgeZoneHeight(const SArea& area, const SAreaTable<SEdgeZone>& zones, int section, float w, float px) {
    return TestEdgeZone(area, zones, section, w, px).height;
}

float SumEdgeZoneHeight(const SArea& area, int section, float w, float px) {
    return GetEdgeZoneHeight(area, area.edgeZones[0], section, w, px) +
           GetEdgeZoneHeight(area, area.edgeZones[1], section, w, px);
}

int FindEdgeZoneKind(const SArea& area, float az, float px) {
    const auto place = FindBetween(area.sections, az);
    const int kind = GetEdgeZoneKind(area, area.edgeZones[0], place.index, place.w, px);
    return kind != 0 ? kind : GetEdgeZoneKind(area, area.edgeZones[1], place.index, place.w, px);
}

float FindEdgeZoneHeight(const SArea& area, float az, float px) {
    const auto place = FindBetween(area.sections, az);
    return SumEdgeZoneHeight(area, place.index, place.w, px);
}

// The strip is widened by the wheel reach on both sides: one from -4000 to -3700 is hit by a car
// whose middle lies between -4950 and -2750.
bool InLateralZone(const SAreaTable<SLateralZone>& zones, float az, float px) {
    const auto [index, a, b, w] = FindBetween(zones, az);
    return a.isOff == 0 && px >= Lerp(a.from, b.from, w) - kWheelReach && px <= Lerp(a.to, b.to, w) + kWheelReach;
}

int GetZoneTick(const SArea& area, float az, float previousAz, float px) {
    if (!InLateralZone(area.lateralZones[0], az, px) && !InLateralZone(area.lateralZones[1], az, px)) {
        return 0;
    }
    const auto [low, high] = std::minmax(az, previousAz);
    // Takes the last rib up to `high`: moving from 5900 to 6100 gives rib 2 at 6000 and the result
    // 2, while rib 3 would give 1.
    const int rib = static_cast<int>(high / kRibSpacing);
    const float ribAz = static_cast<float>(rib) * kRibSpacing;
    return ribAz >= low && ribAz < high ? 2 - (rib & 1) : 0;
}

int GetMarkerPass(const SArea& area, float az, float previousAz) {
    const auto [low, high] = std::minmax(az, previousAz);
    // The front axle wins if both axles cross a marker in one step.
    if (PassedMarker(area, low + kAxleReach, high + kAxleReach)) {
        return 1;
    }
    return PassedMarker(area, low - kAxleReach, high - kAxleReach) ? 2 : 0;
}

int FindRangeValue(const SAreaTable<SValueRange>& ranges, float az) {
    const SValueRange& range = ranges[Find(ranges, az)];
    // The start is tested too, since Find returns the first range even for a position before it.
    // Gaps between ranges give 0.
    return az >= range.from && az < range.to ? range.value : 0;
}

bool IsSideRangeFree(const SArea& area, float az, float px) {
    return FindRangeValue(area.sideRanges[px < 0.0f ? kLeftBranch : kRightBranch], az) == 0;
}

bool IsFlagBit0Clear(const SArea& area, float az) {
    return (FindRangeValue(area.flagRanges, az) & kNoTrafficFlag) == 0;
}

bool IsFlagBit1Clear(const SArea& area, float az) {
    return (FindRangeValue(area.flagRanges, az) & kTunnelFlag) == 0;
}

int GetValueRange1(const SArea& area, float az) {
    return FindRangeValue(area.valueRanges[0], az);
}

int GetValueRange2(const SArea& area, float az) {
    return FindRangeValue(area.valueRanges[1], az);
}

EArrow FindKindRange(const SArea& area, float az, ESide kind) {
    // Scans up to the None entry instead of using the count; where ranges overlap, the first match
    // wins.
    for (const SKindRange* range = area.kindRanges.entries; range->result != EArrow::None; ++range) {
        if (az >= range->from && az < range->to && (range->kind == ESide::Both || range->kind == kind)) {
            return range->result;
        }
    }
    return EArrow::None;
}

SMarkValue LerpMarkValue(const SMarkValue& a, const SMarkValue& b, float t) {
    return {a.kind != 0 ? a.kind : b.kind, Lerp(a.value, b.value, t)};
}

SMarkValue GetMark(const SArea& area, float az) {
    const auto [index, a, b, w] = FindBetween(area.marks, az);
    // A first entry of kind 0 gives an empty mark, even if the next entry has a kind.
    return a.kind != 0 ? LerpMarkValue({a.kind, a.value}, {b.kind, b.value}, w) : SMarkValue{};
}

int FindSpeedProfile(const SArea& area, float az) {
    return Find(area.speedProfile, az);
}

SSpeedProfile LerpSpeedProfile(const SSpeedProfile& a, const SSpeedProfile& b, float t) {
    SSpeedProfile blend{Lerp(a.az, b.az, t), Lerp(a.px, b.px, t)};
    for (int i = 0; i < kSpeedClassCount; ++i) {
        blend.speed[i] = Lerp(a.speed[i], b.speed[i], t);
    }
    return blend;
}

SSpeedProfile GetSpeedProfile(const SArea& area, float az) {
    const auto [index, a, b, w] = FindBetween(area.speedProfile, az);
    return LerpSpeedProfile(a, b, Clamp01(w));
}

void PrintSpeedProfile(const SSpeedProfile& profile) {
    const auto& speed = profile.speed;
    Print(
        "ZX=(%f, %f) / speed = (norm)%3.0f, (10handle)%3.0f, (10pow)%3.0f, (600ps)%3.0f, (22handle)%3.0f, "
        "(22pow)%3.0f \n",
        profile.az * kToMetres, profile.px * kToMetres, speed[0] * kToKmh, speed[1] * kToKmh, speed[2] * kToKmh,
        speed[3] * kToKmh, speed[4] * kToKmh, speed[5] * kToKmh);
}

STrafficEntry GetTrafficEntry(const SArea& area, float az) {
    const auto [index, a, b, w] = FindBetween(area.traffic, az);
    const float t = Clamp01(w);
    // Lanes 0..2 and 1..3 leave 1..2. Entries with no lane in common leave the lowest above the
    // highest, an empty range.
    STrafficEntry blend{Lerp(a.az, b.az, t), std::max(a.lowestLane, b.lowestLane),
                        std::min(a.highestLane, b.highestLane), Lerp(a.laneWidth, b.laneWidth, t)};
    for (int lane = 0; lane < kLaneCount; ++lane) {
        blend.lanePx[lane] = Lerp(a.lanePx[lane], b.lanePx[lane], t);
    }
    return blend;
}

int FindIndexEntry(const SArea& area, float az) {
    return Find(area.trafficPoints, az);
}

const SIndexEntry* GetIndexEntry(const SArea& area, int index) {
    // Also turns the 0 that FindIndexEntry gives for an empty table into null.
    return index >= 0 && index < area.trafficPoints.count ? &area.trafficPoints[index] : nullptr;
}

}  // namespace rk
