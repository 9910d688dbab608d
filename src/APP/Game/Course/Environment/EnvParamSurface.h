// Triangles laid over the map, and the two ways of finding the one that belongs to a point.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/Math/Types.h"

namespace Game {

struct EnvParamPolygon {
    /// Seen from above, with either winding; the edges belong to it.
    bool Contains(const qoVector3& point) const;

    /// How far it lies below the point. No value beside it, or when it is wound clockwise seen from above.
    std::optional<float> GetDrop(const qoVector3& point) const;

    /// The shares of the three vertices in what is interpolated at the point.
    std::array<float, 3> GetWeights(const qoVector3& point) const;

    std::array<qoVector3, 3> vertices;
    std::array<qoVector3, 3> edges;  ///< Each from its vertex to the next.
};

struct EnvParamSurface {
    /// The number of the nearest polygon that lies less than `limit` below the point.
    std::optional<std::size_t> Drop(const qoVector3& point, float limit) const;

    std::vector<EnvParamPolygon> polygons;
};

}  // namespace Game
