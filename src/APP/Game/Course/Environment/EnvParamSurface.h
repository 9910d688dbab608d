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

/// Polygons with the bounds of their runs, made together and fixed from then on.
class EnvParamSurface {
public:
    /// The polygons are bounded in runs of this many, which lie together where a strip lists them in order.
    static constexpr std::size_t kChunkSize = 16;

    /// An extent seen from above, with a margin wider than any rounding of the tests of a polygon.
    struct Bounds {
        float minX = 0.0f;
        float maxX = 0.0f;
        float minZ = 0.0f;
        float maxZ = 0.0f;

        /// False for a point that is not a number.
        bool Holds(const qoVector3& point) const {
            return point.x >= minX && point.x <= maxX && point.z >= minZ && point.z <= maxZ;
        }
    };

    EnvParamSurface() = default;

    /// Bounds the polygons. A surface with a polygon that has no area, or whose edges are not the steps from each
    /// vertex to the next, gets none: its tests may then hold beside its vertices.
    explicit EnvParamSurface(std::vector<EnvParamPolygon> polygons);

    /// The number of the nearest polygon that lies less than `limit` below the point; of equally near ones the first.
    std::optional<std::size_t> Drop(const qoVector3& point, float limit) const;

    /// Whether any polygon contains the point, as EnvParamPolygon::Contains.
    bool Contains(const qoVector3& point) const;

    const std::vector<EnvParamPolygon>& GetPolygons() const { return m_polygons; }

    /// Of each kChunkSize polygons in turn, then of all; the tests of a polygon hold nowhere outside its chunk's. When
    /// empty, every polygon is tested.
    const std::vector<Bounds>& GetBounds() const { return m_bounds; }

private:
    /// The bounds of `polygons` as GetBounds lists them, or none.
    static std::vector<Bounds> FindBounds(const std::vector<EnvParamPolygon>& polygons);

    /// Calls `test` with the number of each polygon whose chunk's bounds hold the point, in order, until it answers
    /// true; answers whether one did.
    template <class Test>
    bool AnyNear(const qoVector3& point, Test test) const;

    std::vector<EnvParamPolygon> m_polygons;
    std::vector<Bounds> m_bounds;
};

}  // namespace Game
