#include "APP/Game/Course/TunnelSight.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Game {
namespace {

/// The footprints are written in whole units, so an edge that two quads share has the same numbers in both.
using EdgeKey = std::array<long, 6>;

EdgeKey MakeKey(const qoVector3& left, const qoVector3& right) {
    return {std::lround(left.x),  std::lround(left.y),  std::lround(left.z),
            std::lround(right.x), std::lround(right.y), std::lround(right.z)};
}

/// How far the point lies on the inner side of the line through a and b, seen from above; `inside` is a point
/// on that side.
float GetInnerDistance(const qoVector3& a, const qoVector3& b, const qoVector3& inside, const qoVector3& point) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length == 0.0f) {
        return -1.0f;
    }
    const auto side = [&](const qoVector3& p) { return (dx * (p.z - a.z) - dz * (p.x - a.x)) / length; };
    return side(inside) >= 0.0f ? side(point) : -side(point);
}

bool IsInside(const TunnelQuad& quad, const qoVector3& eye, float reach) {
    using enum TunnelQuad::Corner;
    const auto& c = quad.corners;
    const qoVector3 middle = {(c[kNearLeft].x + c[kFarRight].x) / 2, 0, (c[kNearLeft].z + c[kFarRight].z) / 2};
    const float wallClearance = TunnelSight::kFootprintMargin + 1.0f + reach;
    if (GetInnerDistance(c[kNearLeft], c[kFarLeft], middle, eye) < wallClearance ||
        GetInnerDistance(c[kNearRight], c[kFarRight], middle, eye) < wallClearance ||
        GetInnerDistance(c[kNearLeft], c[kNearRight], middle, eye) < 0.0f ||
        GetInnerDistance(c[kFarLeft], c[kFarRight], middle, eye) < 0.0f) {
        return false;
    }
    const auto [low, high] = std::ranges::minmax(c, {}, &qoVector3::y);
    return eye.y > high.y + TunnelSight::kFootprintMargin + reach && eye.y < low.y + TunnelSight::kWallTop - reach;
}

std::array<qoVector3, 4> MakeOpening(const qoVector3& left, const qoVector3& right) {
    const qoVector3 up = {0, TunnelSight::kHeadroom, 0};
    return {left, right, left + up, right + up};
}

/// Of clip w: a corner of an opening that the view's sides leave nearer to the eye than this counts as the eye itself.
constexpr float kInFront = 1e-3f;

/// One side of the view's pyramid in clip space: the points where w plus `sign` times the coordinate is not negative.
/// Each such plane passes through the eye, so that what lies inside all four lies in front of it, and on the picture.
struct ClipPlane {
    float qoVector4::*coordinate;
    float sign;

    float Distance(const qoVector4& point) const { return point.w + sign * (point.*coordinate); }
};

constexpr ClipPlane kSidePlanes[] = {
    {&qoVector4::x, 1.0f}, {&qoVector4::x, -1.0f}, {&qoVector4::y, 1.0f}, {&qoVector4::y, -1.0f}};

/// A convex polygon in clip space, cut by planes one at a time; each cut adds at most one corner.
class ClipPolygon {
public:
    void Add(const qoVector4& corner) {
        if (m_count < m_corners.size()) {
            m_corners[m_count++] = corner;
        }
    }

    /// Keeps the part on the plane's inner side.
    void Clip(const ClipPlane& plane) {
        const std::array<qoVector4, kMostCorners> corners = m_corners;
        const std::size_t count = m_count;
        m_count = 0;
        for (std::size_t each = 0; each < count; ++each) {
            const qoVector4& from = corners[each];
            const qoVector4& to = corners[(each + 1) % count];
            const float fromDistance = plane.Distance(from);
            const float toDistance = plane.Distance(to);
            if (fromDistance >= 0.0f) {
                Add(from);
            }
            if ((fromDistance >= 0.0f) != (toDistance >= 0.0f)) {
                const float share = fromDistance / (fromDistance - toDistance);
                Add({from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share,
                     from.z + (to.z - from.z) * share, from.w + (to.w - from.w) * share});
            }
        }
    }

    std::span<const qoVector4> Corners() const { return std::span(m_corners).first(m_count); }

private:
    static constexpr std::size_t kMostCorners = 8;  ///< A quad cut by four planes.
    std::array<qoVector4, kMostCorners> m_corners;
    std::size_t m_count = 0;
};

}  // namespace

void TunnelSight::Build(std::span<const std::array<qoVector3, 3>> triangles, std::span<const int> sections) {
    using enum TunnelQuad::Corner;
    Clear();
    std::map<std::array<long, 12>, int> known;
    for (std::size_t first = 0; first + 1 < triangles.size() && first + 1 < sections.size(); first += 2) {
        const std::array<qoVector3, 3>& a = triangles[first];
        const std::array<qoVector3, 3>& b = triangles[first + 1];
        if (!(b[0] == a[1] && b[2] == a[2]) || sections[first] != sections[first + 1]) {
            continue;
        }
        const TunnelQuad quad = {{a[0], a[1], a[2], b[1]}};
        const EdgeKey nearEdge = MakeKey(quad.corners[kNearLeft], quad.corners[kNearRight]);
        const EdgeKey farEdge = MakeKey(quad.corners[kFarLeft], quad.corners[kFarRight]);
        std::array<long, 12> key;
        std::ranges::copy(nearEdge, key.begin());
        std::ranges::copy(farEdge, key.begin() + 6);
        if (known.try_emplace(key, static_cast<int>(m_quads.size())).second) {
            m_quads.push_back(quad);
        }
    }
    std::map<EdgeKey, int> byNearEdge;
    for (int quad = 0; quad < std::ssize(m_quads); ++quad) {
        byNearEdge.try_emplace(MakeKey(m_quads[quad].corners[kNearLeft], m_quads[quad].corners[kNearRight]), quad);
    }
    m_next.assign(m_quads.size(), -1);
    m_previous.assign(m_quads.size(), -1);
    for (int quad = 0; quad < std::ssize(m_quads); ++quad) {
        const auto found = byNearEdge.find(MakeKey(m_quads[quad].corners[kFarLeft], m_quads[quad].corners[kFarRight]));
        if (found != byNearEdge.end() && found->second != quad && m_previous[found->second] < 0) {
            m_next[quad] = found->second;
            m_previous[found->second] = quad;
        }
    }
}

void TunnelSight::Clear() {
    m_quads.clear();
    m_next.clear();
    m_previous.clear();
}

bool TunnelSight::FindPath(const qoVector3& eye, float reach, Path& path) const {
    const auto under =
        std::ranges::find_if(m_quads, [&](const TunnelQuad& quad) { return IsInside(quad, eye, reach); });
    path.quads.clear();
    path.eye = 0;
    if (under == m_quads.end()) {
        return false;
    }
    // A chain that closes on itself would have no end; the walks stop once they have passed every quad.
    const auto start = static_cast<int>(under - m_quads.begin());
    int first = start;
    for (std::size_t steps = 0; m_previous[first] >= 0 && steps < m_quads.size(); ++steps) {
        first = m_previous[first];
    }
    for (int quad = first; quad >= 0 && path.quads.size() < m_quads.size(); quad = m_next[quad]) {
        if (quad == start) {
            path.eye = static_cast<int>(path.quads.size());
        }
        path.quads.push_back(quad);
    }
    return path.quads[path.eye] == start;
}

std::optional<TunnelSight::Openings> TunnelSight::GetOpenings(const Path& path, int first, int last,
                                                              const qoVector3& eye) const {
    using enum TunnelQuad::Corner;
    // An end edge's corner moved along the quad's side towards the other end.
    const auto inset = [](const qoVector3& corner, const qoVector3& other) {
        const qoVector3 along = other - corner;
        const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
        return length > 0.0f ? corner + along * std::min(kEndInset / length, 0.5f) : corner;
    };
    const auto& behind = m_quads[path.quads[first]].corners;
    const auto& ahead = m_quads[path.quads[last]].corners;
    const std::array<qoVector3, 2> near = {inset(behind[kNearLeft], behind[kFarLeft]),
                                           inset(behind[kNearRight], behind[kFarRight])};
    const std::array<qoVector3, 2> far = {inset(ahead[kFarLeft], ahead[kNearLeft]),
                                          inset(ahead[kFarRight], ahead[kNearRight])};
    // Seen from above, the eye must lie between the two, on the inner side of each.
    const auto& under = m_quads[path.quads[path.eye]].corners;
    const qoVector3 middle = {(under[kNearLeft].x + under[kFarRight].x) / 2, 0,
                              (under[kNearLeft].z + under[kFarRight].z) / 2};
    if ((path.eye == first && GetInnerDistance(near[0], near[1], middle, eye) <= 0.0f) ||
        (path.eye == last && GetInnerDistance(far[0], far[1], middle, eye) <= 0.0f)) {
        return std::nullopt;
    }
    return Openings{MakeOpening(near[0], near[1]), MakeOpening(far[0], far[1])};
}

std::optional<ScreenRect> TunnelSight::FindOpeningRect(const Openings& openings, const qoMatrix& viewProjection,
                                                       int width, int height) {
    float left = 1.0f;
    float right = -1.0f;
    float bottom = 1.0f;
    float top = -1.0f;
    for (const std::array<qoVector3, 4>& opening : openings) {
        ClipPolygon polygon;
        // The opening's corners go round it: its foot from left to right, then its top from right to left.
        for (const int corner : {0, 1, 3, 2}) {
            const qoVector3& point = opening[corner];
            polygon.Add(qoVector4{point.x, point.y, point.z, 1.0f} * viewProjection);
        }
        for (const ClipPlane plane : kSidePlanes) {
            polygon.Clip(plane);
        }
        for (const qoVector4& corner : polygon.Corners()) {
            if (corner.w <= kInFront) {
                return std::nullopt;
            }
            left = std::min(left, corner.x / corner.w);
            right = std::max(right, corner.x / corner.w);
            bottom = std::min(bottom, corner.y / corner.w);
            top = std::max(top, corner.y / corner.w);
        }
    }
    if (left > right || bottom > top) {
        return ScreenRect{};
    }
    // Truncated outwards with a pixel to spare, within the picture.
    const auto toPixels = [](float value, int size) { return (value + 1.0f) * 0.5f * static_cast<float>(size); };
    const auto clamp = [](float value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(limit)));
    };
    const int x0 = clamp(std::floor(toPixels(left, width)) - 1.0f, width);
    const int x1 = clamp(std::ceil(toPixels(right, width)) + 1.0f, width);
    const int y0 = clamp(std::floor(toPixels(bottom, height)) - 1.0f, height);
    const int y1 = clamp(std::ceil(toPixels(top, height)) + 1.0f, height);
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

std::array<qoVector4, 4> TunnelSight::GetRectSides(const ScreenRect& rect, const qoMatrix& viewProjection, int width,
                                                   int height) {
    // A point p lies left of the rectangle's left side where its clip x is less than that side's x times its clip w:
    // each side is a column of the projection less another times a normalised coordinate.
    const auto column = [&](int index) {
        const auto& m = viewProjection.m;
        return qoVector4{m[0][index], m[1][index], m[2][index], m[3][index]};
    };
    const auto toClip = [](int pixels, int size) { return 2.0f * static_cast<float>(pixels) / size - 1.0f; };
    const auto side = [&](int coordinate, float bound, float sign) {
        const qoVector4 along = column(coordinate);
        const qoVector4 w = column(3);
        const qoVector4 plane = {sign * (along.x - bound * w.x), sign * (along.y - bound * w.y),
                                 sign * (along.z - bound * w.z), sign * (along.w - bound * w.w)};
        const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
        return length > 0.0f ? qoVector4{plane.x / length, plane.y / length, plane.z / length, plane.w / length}
                             : qoVector4{};
    };
    return {side(0, toClip(rect.x, width), 1.0f), side(0, toClip(rect.x + rect.width, width), -1.0f),
            side(1, toClip(rect.y, height), 1.0f), side(1, toClip(rect.y + rect.height, height), -1.0f)};
}

}  // namespace Game
