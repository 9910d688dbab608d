// The course description as it stands in content/course, whose README explains the syntax. Metres throughout.
#pragma once

#include "Vorna/Interface/rkEnums.h"
#include "tools/Course/Curve.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace course {

/// The lie of the land, which all roads of a region follow.
struct Terrain {
    double hillHeight = 0.0;
    double hillLength = 1000.0;  ///< From crest to crest.
    double climb = 0.0;          ///< Height gained for each metre northwards.
};

/// One area of a carriageway. With neither a length nor an end it takes the rest.
struct Piece {
    int area = 0;
    std::optional<double> length;
    std::optional<Point> end;
};

/// One direction of a road.
struct Carriageway {
    int from = 0;  ///< The area at whose end it begins; 0 for the road's own first point.
    int to = 0;    ///< The area at whose start it ends; 0 for the road's own last point.
    std::vector<Piece> pieces;
};

struct Road {
    rk::ERegion region = rk::ERegion::None;
    Terrain terrain;
    std::vector<Point> waypoints;
    bool isCircle = false;     ///< One area that closes on itself.
    double bendSpacing = 0.0;  ///< Between generated bends; 0 for none.
    double bendSway = 0.0;     ///< How far they swing out at most.
    double length = 0.0;       ///< When given, the sway is changed until the road is this long.
    int lanes = 2;
    double shoulder = 1.6;
    double sectionSpacing = 10.0;
    int verge = 0;  ///< Surface kind of the shoulders; 0 is asphalt.
    Carriageway forward;
    Carriageway backward;  ///< Without pieces on a one-way road.
};

struct Fork {
    int area = 0;
    std::array<int, 2> branches{};  ///< Left, right.
};

enum class FeatureKind { Tunnel, Pier, TollPlaza };

struct Feature {
    FeatureKind kind = FeatureKind::Tunnel;
    int area = 0;
    double from = 0.0;
    double to = 0.0;
    int bit = 0;  ///< Of a pier, in the play log.
};

struct Ramp {
    int area = 0;
    double az = 0.0;
    std::array<double, 4> startOffsets{};
};

struct Stage {
    rk::EStageKind kind = rk::EStageKind::None;
    std::vector<int> waypoints;  ///< Areas, joined by the shortest ways between them.
    int startRamp = 0;
    double distance = 0.0;
};

struct Description {
    std::vector<Road> roads;
    std::vector<Fork> forks;
    std::vector<Feature> features;
    std::array<Ramp, rk::kRampCount> ramps{};
    std::array<Stage, rk::kStageCount> stages{};
};

// Both throw std::runtime_error with the line at fault.
void ParseDescription(std::string_view text, Description& description);
/// Every .course file of the folder, in the order of their names.
Description ReadDescription(const std::filesystem::path& folder);

}  // namespace course
