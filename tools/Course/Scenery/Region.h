// The roads of one map, and the square tiles of its plan that are the course's sections. Metres.
#pragma once

#include <map>

#include "tools/Course/Network.h"

namespace scenery {

/// Every other row is shifted by half a tile, so that a tile touches six others and no four meet in a point.
struct Tile {
    static constexpr double kSize = 2200.0;  ///< Chosen so that no tile has six close neighbours.

    static Tile At(course::Point point);
    /// The north-west one.
    course::Point GetCorner() const;

    auto operator<=>(const Tile&) const = default;

    int row = 0;
    int column = 0;
};

/// A piece of an area that becomes one model of each kind: its cuts from `first` to `last`.
struct Stretch {
    const course::Section& GetMiddle() const { return area->sections[(first + last) / 2]; }

    const course::Area* area = nullptr;
    int first = 0;
    int last = 0;
};

/// One of the course's sections; its id is its number from 1.
struct District {
    Tile tile;
    std::vector<Stretch> stretches;
    std::vector<int> neighbours;  ///< The ids of those whose scenery is seen from here, nearest first.
};

class Region {
public:
    /// Throws std::runtime_error when a district lies close to more others than can be loaded with it.
    Region(const course::Network& network, rk::ERegion region);

    const std::vector<const course::Area*>& GetAreas() const { return m_areas; }
    const std::vector<District>& GetDistricts() const { return m_districts; }

    /// Whether a road's edge comes within `margin` of the point, with its surface between the two heights.
    bool HasRoad(course::Point point, double margin, double lowest = -1e9, double highest = 1e9) const;
    /// Whether another road passes over the cut.
    bool IsCovered(const course::Section& cut) const;

private:
    using Cell = std::pair<int, int>;

    static Cell GetCell(course::Point point);
    void FindNeighbours(District& district) const;

    std::vector<const course::Area*> m_areas;
    std::vector<District> m_districts;
    std::map<Cell, std::vector<const course::Section*>> m_cuts;
};

}  // namespace scenery
