/*
 * Finds the triangles of a surface that lie around or below a point, with x and z as the plan and
 * y as the height. The constructor groups the polygons into chunks and gives each a widened box,
 * so that AnyNear can pass over chunks far from the point. The boxes only save time: where they
 * might change an answer, FindBounds returns none and every polygon is tested. Contains stops at
 * the first hit, while Drop looks on for the smallest drop.
 */
#include "APP/Game/Course/Environment/EnvParamSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "APP/Game/Math/Vectors.h"

namespace Game {
namespace {

constexpr float kSamePoint = 0.0001f;
/// Of the bounds, in units and in parts of the largest coordinate: far more than the few units in the last place by
/// which the rounded side tests of a polygon can stray from its exact edges.
constexpr float kBoundsMargin = 1.0f;
constexpr float kBoundsShare = 1.0f / 1024.0f;

// The sign tells on which side of b the vector a lies: for (1, 0) and (0, 1) in x and z it is 1,
// swapped it is -1, and for parallel vectors 0.
float CrossInPlan(const qoVector3& a, const qoVector3& b) {
    return a.x * b.z - b.x * a.z;
}

}  // namespace

// Takes triangles of either winding: the point is inside when it is on the same side of all edges.
// A side of exactly 0, on an edge's line, leaves the decision to the other edges.
bool EnvParamPolygon::Contains(const qoVector3& point) const {
    bool left = false;
    bool right = false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float side = CrossInPlan(point - vertices[i], edges[i]);
        left = left || side > 0.0f;
        right = right || side < 0.0f;
    }
    // On no side of any edge: the polygon has no area, or the point is not a number.
    return left != right;
}

std::optional<float> EnvParamPolygon::GetDrop(const qoVector3& point) const {
    const qoVector3 a = vertices[0] - point;
    const qoVector3 b = vertices[1] - point;
    const qoVector3 c = vertices[2] - point;
    // Unlike Contains, this accepts one winding only; a point right on an edge passes.
    if (CrossInPlan(a, b) > 0.0f || CrossInPlan(b, c) > 0.0f || CrossInPlan(c, a) > 0.0f) {
        return std::nullopt;
    }
    const qoVector3 normal = Cross(edges[0], edges[1]);
    if (normal.y == 0.0f) {
        return std::nullopt;
    }
    // The drop is how far the point must sink to meet the triangle's plane, negative if the plane
    // is above it. For a level triangle at height 2 and a point at 5, a.y is -3 and the drop is 3.
    return -Dot(normal, a) / normal.y;
}

std::array<float, 3> EnvParamPolygon::GetWeights(const qoVector3& point) const {
    const qoVector3 ray = point - vertices[0];
    const qoVector3 base = vertices[2] - vertices[1];
    const float crossing = CrossInPlan(ray, base);
    // At the first vertex, or with a ray parallel to the opposite edge, the divisions below would
    // be by zero, so the first vertex gets all the weight.
    if (Length(ray) < kSamePoint || crossing == 0.0f) {
        return {1.0f, 0.0f, 0.0f};
    }
    // The foot is where the ray from the first vertex through the point meets the opposite edge.
    // With the point halfway to it and the foot a quarter of the way from the second vertex to the
    // third, the weights are 0.5, 0.375 and 0.125. They add up to 1.
    const qoVector3 foot = Horizontal(vertices[0] + ray * (CrossInPlan(vertices[1] - vertices[0], base) / crossing));
    const float first = 1.0f - Length(ray) / Length(foot - vertices[0]);
    const float along = 1.0f - Length(foot - vertices[1]) / Length(base);
    return {first, along * (1.0f - first), (1.0f - along) * (1.0f - first)};
}

// The bounds are found from m_polygons because the parameter has been moved from by then, which
// needs m_polygons to be declared before m_bounds.
EnvParamSurface::EnvParamSurface(std::vector<EnvParamPolygon> polygons)
    : m_polygons(std::move(polygons)), m_bounds(FindBounds(m_polygons)) {}

template <class Test>
bool EnvParamSurface::AnyNear(const qoVector3& point, Test test) const {
    if (m_bounds.empty()) {
        for (std::size_t i = 0; i < m_polygons.size(); ++i) {
            if (test(i)) {
                return true;
            }
        }
        return false;
    }
    // The last box is that of the whole surface; the ones before it belong to the chunks in order.
    if (!m_bounds.back().Holds(point)) {
        return false;
    }
    for (std::size_t first = 0; first < m_polygons.size(); first += kChunkSize) {
        if (!m_bounds[first / kChunkSize].Holds(point)) {
            continue;
        }
        for (std::size_t i = first; i < std::min(first + kChunkSize, m_polygons.size()); ++i) {
            if (test(i)) {
                return true;
            }
        }
    }
    return false;
}

std::optional<std::size_t> EnvParamSurface::Drop(const qoVector3& point, float limit) const {
    std::optional<std::size_t> nearest;
    AnyNear(point, [&](std::size_t i) {
        // The limit shrinks with each hit: from 80, drops of 50, 60 and 10 leave 50, 50 and 10.
        // Polygons above the point have a negative drop and are passed over, and of equal drops
        // the earlier polygon stays.
        if (const std::optional<float> drop = m_polygons[i].GetDrop(point); drop && *drop >= 0.0f && *drop < limit) {
            limit = *drop;
            nearest = i;
        }
        // Never true, so that AnyNear goes on to the remaining polygons.
        return false;
    });
    return nearest;
}

bool EnvParamSurface::Contains(const qoVector3& point) const {
    return AnyNear(point, [&](std::size_t i) { return m_polygons[i].Contains(point); });
}

std::vector<EnvParamSurface::Bounds> EnvParamSurface::FindBounds(const std::vector<EnvParamPolygon>& polygons) {
    float largest = 0.0f;
    std::vector<Bounds> found;
    for (std::size_t index = 0; index < polygons.size(); ++index) {
        const EnvParamPolygon& polygon = polygons[index];
        if (index % kChunkSize == 0) {
            found.push_back(
                {polygon.vertices[0].x, polygon.vertices[0].x, polygon.vertices[0].z, polygon.vertices[0].z});
        }
        Bounds& chunk = found.back();
        for (std::size_t i = 0; i < polygon.vertices.size(); ++i) {
            const qoVector3& vertex = polygon.vertices[i];
            const qoVector3& next = polygon.vertices[(i + 1) % polygon.vertices.size()];
            const qoVector3& edge = polygon.edges[i];
            // The side tests use the stored edges. If these differ from the vertices, a polygon
            // can accept points outside its box, so the whole surface does without boxes.
            if (edge.x != next.x - vertex.x || edge.z != next.z - vertex.z || !std::isfinite(vertex.x) ||
                !std::isfinite(vertex.z)) {
                return {};
            }
            chunk.minX = std::min(chunk.minX, vertex.x);
            chunk.maxX = std::max(chunk.maxX, vertex.x);
            chunk.minZ = std::min(chunk.minZ, vertex.z);
            chunk.maxZ = std::max(chunk.maxZ, vertex.z);
            largest = std::max({largest, std::abs(vertex.x), std::abs(vertex.z)});
        }
        // Without an area, rounding alone decides the side tests, and no box can be relied on.
        if (CrossInPlan(polygon.edges[0], polygon.edges[1]) == 0.0f) {
            return {};
        }
    }
    if (found.empty()) {
        return {};
    }
    Bounds all = found.front();
    for (const Bounds& chunk : found) {
        all = {std::min(all.minX, chunk.minX), std::max(all.maxX, chunk.maxX), std::min(all.minZ, chunk.minZ),
               std::max(all.maxZ, chunk.maxZ)};
    }
    // Goes in last, where AnyNear expects it, and before the widening, so that it gets the margin
    // too.
    found.push_back(all);
    // With a largest coordinate of 2048 each side moves out by 1 + 2 = 3 units.
    const float margin = kBoundsMargin + largest * kBoundsShare;
    for (Bounds& each : found) {
        each = {each.minX - margin, each.maxX + margin, each.minZ - margin, each.maxZ + margin};
    }
    return found;
}

}  // namespace Game
