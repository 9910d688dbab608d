/*
 * Sorts one region's roads into shifted square tiles and answers what road lies near a point. The
 * constructor indexes the cuts by small cells, divides the areas it keeps into stretches, and
 * gives each stretch to the tile under its middle cut. The tiles become districts in sorted order,
 * and their neighbours are sought last, since that needs the finished index and list. Areas and
 * cuts are held as pointers into the network, which must outlive the region.
 */
#include "tools/Course/Scenery/Region.h"

#include <algorithm>
#include <stdexcept>

#include "APP/Game/Course/Loader/DataBlock.h"

namespace scenery {
namespace {

using course::Point;

constexpr double kStretchLength = 240.0;
constexpr double kCameraReach = 60.0;  ///< How far from the road a camera must still find a section.
constexpr double kCellSize = 64.0;

constexpr double kLongestRoad = 100000.0;  ///< The proving ground's ring would take more sections than a map can have.
constexpr std::size_t kMaxNeighbours = DataBlock::kNeighbourCount - 1;
constexpr double kSight = 1200.0;
constexpr double kMissed = 450.0;  ///< Scenery that is absent at this distance leaves a hole in the picture.

// Rounds towards minus infinity, so -0.5 gives -1. A plain cast would give 0 and merge the cells
// on both sides of an axis.
int Floor(double value) {
    return static_cast<int>(std::floor(value));
}

double GetRowShift(int row) {
    return row % 2 != 0 ? 0.5 : 0.0;
}

}  // namespace

// For z = 3000 and x = 1000 the row is 1 and the column floor(0.45 - 0.5) = -1; GetCorner turns
// that tile into z = 2200, x = -1100.
Tile Tile::At(Point point) {
    const int row = Floor(point.z / kSize);
    return {row, Floor(point.x / kSize - GetRowShift(row))};
}

Point Tile::GetCorner() const {
    return {row * kSize, (column + GetRowShift(row)) * kSize};
}

Region::Region(const course::Network& network, rk::ERegion region) {
    std::map<Tile, std::vector<Stretch>> tiles;
    for (const course::Area& area : network.areas) {
        if (area.id == 0 || area.region != region || area.length > kLongestRoad) {
            continue;
        }
        m_areas.push_back(&area);
        for (const course::Section& cut : area.sections) {
            m_cuts[GetCell(cut.pose.position)].push_back(&cut);
            for (const double side : {-kCameraReach, kCameraReach}) {
                // The lookup creates the tile, so a district exists wherever this reach leads,
                // even if no stretch falls to it.
                tiles[Tile::At(cut.PointAt(side))];
            }
            tiles[Tile::At(cut.pose.position)];
        }
        const int segments = static_cast<int>(area.sections.size()) - 1;
        // An area needs at least one segment, or the clamp's bounds would cross. With 1000 m and
        // 50 segments the count is 4, and the stretches run 0-12, 12-25, 25-37 and 37-50, sharing
        // the cuts where they meet.
        const int count = std::clamp(static_cast<int>(std::round(area.length / kStretchLength)), 1, segments);
        for (int number = 0; number < count; ++number) {
            const Stretch stretch = {&area, segments * number / count, segments * (number + 1) / count};
            tiles[Tile::At(stretch.GetMiddle().pose.position)].push_back(stretch);
        }
    }
    if (tiles.size() > DataBlock::kMaxSections) {
        throw std::runtime_error("a map has too many sections");
    }
    for (const auto& [tile, stretches] : tiles) {
        m_districts.push_back({tile, stretches});
    }
    for (District& district : m_districts) {
        FindNeighbours(district);
    }
}

void Region::FindNeighbours(District& district) const {
    std::vector<Point> viewpoints;
    for (const auto& [cell, cuts] : m_cuts) {
        for (const double side : {-kCameraReach, 0.0, kCameraReach}) {
            for (const course::Section* cut : {cuts.front(), cuts.back()}) {
                if (Tile::At(cut->PointAt(side)) == district.tile) {
                    viewpoints.push_back(cut->PointAt(side));
                }
            }
        }
    }

    std::vector<std::pair<double, int>> seen;
    for (int id = 1; id <= std::ssize(m_districts); ++id) {
        const District& other = m_districts[id - 1];
        // A district without stretches stays at kSight and so is never taken for a neighbour.
        double nearest = kSight;
        for (const Stretch& stretch : other.stretches) {
            for (const Point viewpoint : viewpoints) {
                nearest = std::min(nearest, Length(stretch.GetMiddle().pose.position - viewpoint));
            }
        }
        if (&other != &district && nearest < kSight) {
            seen.emplace_back(nearest, id);
        }
    }
    std::ranges::sort(seen);
    if (seen.size() > kMaxNeighbours && seen[kMaxNeighbours].first < kMissed) {
        throw std::runtime_error("a section has six close neighbours: change the tiles' size");
    }
    for (std::size_t i = 0; i < std::min(seen.size(), kMaxNeighbours); ++i) {
        district.neighbours.push_back(seen[i].second);
    }
}

Region::Cell Region::GetCell(Point point) {
    return {Floor(point.z / kCellSize), Floor(point.x / kCellSize)};
}

bool Region::HasRoad(Point point, double margin, double lowest, double highest) const {
    // Must not be less than any road's halfWidth: it sets which cells are searched, while isNear
    // tests the real width.
    constexpr double kWidestHalf = 16.0;
    const Point reach = {margin + kWidestHalf, margin + kWidestHalf};
    const Cell from = GetCell(point - reach);
    const Cell to = GetCell(point + reach);
    const auto isNear = [&](const course::Section* cut) {
        return cut->height >= lowest && cut->height <= highest &&
               Length(cut->pose.position - point) < margin + cut->halfWidth;
    };
    for (int row = from.first; row <= to.first; ++row) {
        const auto end = m_cuts.upper_bound({row, to.second});
        for (auto cell = m_cuts.lower_bound({row, from.second}); cell != end; ++cell) {
            if (std::ranges::any_of(cell->second, isNear)) {
                return true;
            }
        }
    }
    return false;
}

// A road counts when it lies at least 4 m higher and the two half widths overlap; the height also
// rules out the cut itself.
bool Region::IsCovered(const course::Section& cut) const {
    constexpr double kHeadroom = 4.0;
    return HasRoad(cut.pose.position, cut.halfWidth, cut.height + kHeadroom);
}

}  // namespace scenery
