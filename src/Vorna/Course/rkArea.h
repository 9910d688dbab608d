// An area is one stretch of one-way road with its links to its neighbours and its tables.
//
// `az` is the distance along the area and `px` the distance across it, positive to the right, both in millimetres.
#pragma once

#include "Vorna/Base/rkMath.h"
#include "Vorna/Interface/rkEnums.h"

#include <array>
#include <span>

namespace rk {

inline constexpr int kLaneCount = 4;
inline constexpr int kSpeedClassCount = 6;

/// Index into an area's `prev` and `next`.
inline constexpr int kLeftBranch = 0;
inline constexpr int kRightBranch = 1;

/// A cut across the road, about every 10 m.
struct SSection {
    float az = 0.0f;
    Vec2 centre;
    Vec2 lateral;        ///< Unit vector to the right.
    float left = 0.0f;   ///< px of the left edge.
    float right = 0.0f;  ///< px of the right edge.
    float height = 0.0f;
    float slope = 0.0f;  ///< Height gained for each millimetre of px.
    float value = 0.0f;  ///< Spare; the tracker blends it.
};

/// A verge with another surface along one edge of the road.
struct SEdgeZone {
    int firstSection = 0;
    float inset = 0.0f;  ///< Its width: positive along the left edge, negative along the right.
    float slope = 0.0f;  ///< Height gained for each millimetre into the zone.
    int kind = 0;        ///< Surface 1 or 2; 0 for no zone.
};

/// A rumble strip.
struct SLateralZone {
    float az = 0.0f;
    float from = 0.0f;  ///< px.
    float to = 0.0f;    ///< px.
    int isOff = 0;      ///< No strip up to the next entry.
};

/// A joint across the road that the tyres thump over.
struct SMarkerPoint {
    float az = 0.0f;
};

struct SValueRange {
    float from = 0.0f;
    float to = 0.0f;
    int value = 0;
};

/// Bits of the flag ranges.
inline constexpr int kNoTrafficFlag = 1 << 0;  ///< No traffic appears and rivals keep to the ideal line.
inline constexpr int kTunnelFlag = 1 << 1;
/// Second value range of a toll plaza.
inline constexpr int kTollPlazaCode = 16;

/// The ideal line.
struct SSpeedProfile {
    float az = 0.0f;
    float px = 0.0f;
    /// mm/s for the car classes norm, 10handle, 10pow, 600ps, 22handle and 22pow.
    std::array<float, kSpeedClassCount> speed{};
};

struct STrafficEntry {
    float az = 0.0f;
    int lowestLane = 0;
    int highestLane = 0;
    float laneWidth = 0.0f;
    std::array<float, kLaneCount> lanePx{};  ///< From the left; a lane that the road lacks lies on its nearest one.
};

/// A place where a traffic car appears in the races that have no random traffic.
struct SIndexEntry {
    float az = 0.0f;
    int lane = 0;
    int carType = 0;
    int word = 0;
};

/// A stretch in which a guide arrow is shown.
struct SKindRange {
    float from = 0.0f;
    float to = 0.0f;
    EArrow result = EArrow::None;  ///< None ends the table.
    ESide kind = ESide::Both;
};

struct SMark {
    float az = 0.0f;
    int kind = 0;
    float value = 0.0f;
};

/// A convex obstacle on the road, such as a bridge pier.
struct SWallOutline {
    static constexpr int kMaxPoints = 8;

    std::array<Vec2, kMaxPoints> points{};  ///< World positions; the inside lies to the left of every edge.
    int count = 0;
    float from = 0.0f;  ///< The az range in which cars test it.
    float to = 0.0f;
};

/// Entries sorted by their key. One more than `count` exists: its key reaches the end of the area.
template <class Entry>
struct SAreaTable {
    const Entry* entries = nullptr;
    int count = 0;

    const Entry& operator[](int index) const { return entries[index]; }
};

struct SArea {
    int id = 0;
    ERegion region = ERegion::None;
    std::array<const SArea*, 2> prev{};  ///< The second is null unless two roads merge into the area.
    std::array<const SArea*, 2> next{};  ///< The second is null unless the road forks at its end.
    int branchGuide = 0;                 ///< Guide sign of the area as a branch to take.
    int mergeGuide = 0;                  ///< Guide sign of the area as a road that joins.
    float length = 0.0f;
    float branchPointAz = 0.0f;    ///< Where the branch at its end is decided.
    float branchThreshold = 0.0f;  ///< The right branch is taken above this px.
    float guidePointAz = 0.0f;     ///< Where the fork is announced.

    /// The stage that holds the opposite carriageway, 0 without one, and the positions on that stage's route which
    /// lie beside the start and the end of this area.
    int oppositeStage = 0;
    float oppositeAtStart = 0.0f;
    float oppositeAtEnd = 0.0f;

    SAreaTable<SSection> sections{};
    std::array<SAreaTable<SEdgeZone>, 2> edgeZones{};
    std::array<SAreaTable<SLateralZone>, 2> lateralZones{};
    SAreaTable<SMarkerPoint> markers{};
    std::array<SAreaTable<SValueRange>, 2> sideRanges{};  ///< Left and right: 1 where the edge has no wall.
    SAreaTable<SSpeedProfile> speedProfile{};
    SAreaTable<STrafficEntry> traffic{};
    SAreaTable<SIndexEntry> trafficPoints{};
    SAreaTable<SValueRange> flagRanges{};
    SAreaTable<SKindRange> kindRanges{};
    std::array<SAreaTable<SValueRange>, 2> valueRanges{};  ///< The first holds a bit for each pier.
    SAreaTable<SMark> marks{};
    std::span<const SWallOutline> walls{};

    bool Forks() const { return next[kRightBranch] != nullptr; }
    bool Merges() const { return prev[kRightBranch] != nullptr; }
};

/// The point of a section's surface at `px`.
constexpr Vec3 GetSectionPoint(const SSection& section, float px) {
    return ToSpace(section.centre + section.lateral * px, section.height + section.slope * px);
}
constexpr Vec3 GetSectionLeft(const SSection& section) {
    return GetSectionPoint(section, section.left);
}
constexpr Vec3 GetSectionRight(const SSection& section) {
    return GetSectionPoint(section, section.right);
}

}  // namespace rk
