// The highway network as built from its description: the one geometry behind the race library's tables, the road
// models and the section polygons. Metres, in the world's axes; the library takes them x 1000, the renderer x 10.
// Each region is a world of its own around the origin.
#pragma once

#include "Vorna/Course/rkArea.h"
#include "tools/Course/Description.h"

#include <array>
#include <vector>

namespace course {

inline constexpr double kLaneWidth = 3.6;
inline constexpr double kPierHalfWidth = 0.5;

/// A cut across the road.
struct Section {
    double az = 0.0;
    Pose pose;               ///< Of the centre line.
    double curvature = 0.0;  ///< 1/m, positive in a left bend.
    double height = 0.0;
    double bank = 0.0;  ///< Height gained for each metre to the right.
    double halfWidth = 0.0;
    std::array<double, rk::kLaneCount> lanes{};  ///< Offsets of the lane centres, positive to the right.
    std::array<bool, 2> hasWall{true, true};     ///< Left and right; false where the edge lies on the other branch.
    bool isShared = false;  ///< Overlaps the other branch of a fork or a merge, at the same height.

    Point PointAt(double right) const { return pose.Offset(0.0, right); }
    double HeightAt(double right) const { return height + bank * right; }
};

/// The route of a stage that runs the other way beside an area.
struct Opposite {
    int stage = 0;  ///< 0 for none.
    double atStart = 0.0;
    double atEnd = 0.0;
};

struct Area {
    int id = 0;  ///< 0 for an area that the description lacks.
    rk::ERegion region = rk::ERegion::None;
    std::vector<int> prev;  ///< Left before right.
    std::vector<int> next;  ///< Left before right.
    double length = 0.0;
    int lanes = 0;
    double shoulder = 0.0;
    int verge = 0;
    Terrain terrain;
    std::vector<Section> sections;  ///< Evenly spaced; the last one is the first of the next area.
    std::vector<Feature> features;
    Opposite opposite;

    int LowestLane() const { return (rk::kLaneCount - lanes) / 2; }
    int HighestLane() const { return LowestLane() + lanes - 1; }
    /// The feature of that kind within `margin` of `az`, or null.
    const Feature* FindFeature(FeatureKind kind, double az, double margin = 0.0) const;
};

using AreaTable = std::vector<Area>;  ///< Indexed by id.

struct Network {
    AreaTable areas;
    std::array<Ramp, rk::kRampCount> ramps{};
    std::array<Stage, rk::kStageCount> stages{};
    std::array<std::vector<int>, rk::kStageCount> routes{};  ///< The whole area list of each stage.
};

/// Throws std::runtime_error when the description contradicts itself, such as by a road that leads nowhere.
Network BuildNetwork(const Description& description);

double GroundHeight(const Terrain& terrain, Point point);

}  // namespace course
