#include "APP/Game/Course/Environment/EnvParamSurface.h"

#include "APP/Game/Math/Vectors.h"

namespace Game {
namespace {

constexpr float kSamePoint = 0.0001f;

float CrossInPlan(const qoVector3& a, const qoVector3& b) {
    return a.x * b.z - b.x * a.z;
}

}  // namespace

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
    if (CrossInPlan(a, b) > 0.0f || CrossInPlan(b, c) > 0.0f || CrossInPlan(c, a) > 0.0f) {
        return std::nullopt;
    }
    const qoVector3 normal = Cross(edges[0], edges[1]);
    if (normal.y == 0.0f) {
        return std::nullopt;
    }
    return -Dot(normal, a) / normal.y;
}

std::array<float, 3> EnvParamPolygon::GetWeights(const qoVector3& point) const {
    const qoVector3 ray = point - vertices[0];
    const qoVector3 base = vertices[2] - vertices[1];
    const float crossing = CrossInPlan(ray, base);
    if (Length(ray) < kSamePoint || crossing == 0.0f) {
        return {1.0f, 0.0f, 0.0f};
    }
    const qoVector3 foot = Horizontal(vertices[0] + ray * (CrossInPlan(vertices[1] - vertices[0], base) / crossing));
    const float first = 1.0f - Length(ray) / Length(foot - vertices[0]);
    const float along = 1.0f - Length(foot - vertices[1]) / Length(base);
    return {first, along * (1.0f - first), (1.0f - along) * (1.0f - first)};
}

std::optional<std::size_t> EnvParamSurface::Drop(const qoVector3& point, float limit) const {
    std::optional<std::size_t> nearest;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (const std::optional<float> drop = polygons[i].GetDrop(point); drop && *drop >= 0.0f && *drop < limit) {
            limit = *drop;
            nearest = i;
        }
    }
    return nearest;
}

}  // namespace Game
