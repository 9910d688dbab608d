/*
 * Finds out which candidate models can be seen from a series of eyes, given the occluders that may
 * hide them. Occluders and candidates are added first; Look then takes one eye, draws the nearby
 * occluders into a depth picture for each face of a cube around it, and tests the candidates that
 * no earlier look has seen. Widen turns the picture into farthest depths, by pixel and by tile,
 * which Shows and ShowsFace compare with the nearest depth a candidate can have. Several steps
 * lean towards calling a candidate seen. The depth buffers are shared and overwritten for each
 * cube face, so drawing, widening and testing must keep that order.
 */
#include "tools/Course/Sight/SightProof.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace sight {
namespace {

// Being the largest float, it survives the maxima taken in Widen, so an open pixel also opens the
// pixels around it.
constexpr float kOpen = std::numeric_limits<float>::max();  ///< The depth where no occluder is.
constexpr double kClusterSize = 300.0;                      ///< World units: about one building.
constexpr int kTileSize = 8;                                ///< Pixels.
constexpr double kCellSize = 500.0;                         ///< World units, of the occluders' grid.

std::pair<long, long> CellOf(Vec point) {
    // Rounding down rather than towards zero keeps the cells equally wide on both sides of the
    // origin: x -100 lies in cell -1 and x 100 in cell 0.
    return {std::lround(std::floor(point.x / kCellSize)), std::lround(std::floor(point.z / kCellSize))};
}

/// The six faces of the cube, each a right, up and ahead axis.
constexpr std::array<std::array<Vec, 3>, 6> kFaces = {{
    {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
    {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
    {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
}};

/// A point in a face's terms: across, up and depth.
struct Local {
    double u = 0.0;
    double v = 0.0;
    double w = 0.0;
};

/// On the face: pixels, and the depth.
struct Projected {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
};

/// A triangle, or what is left of it after one cut: at most four corners.
template <class Point>
struct Polygon {
    std::array<Point, 4> corners;
    int count = 0;

    // Does not check for room. ClipNear stays within the four corners, since one plane cuts at
    // most one corner off a triangle and puts two in its place.
    void Add(const Point& point) { corners[count++] = point; }
};

/// The part of a triangle at or beyond the depth `near`.
Polygon<Local> ClipNear(const std::array<Local, 3>& triangle, double near) {
    // Walks the edges, keeps the corners that are deep enough and adds a corner where an edge
    // crosses the plane. Depths 5, 5 and 1 with `near` at 2 give four corners, the crossings at t
    // 0.75 and 0.25. The result has no corners, three or four. Callers divide by the depth
    // afterwards, so `near` has to be above zero.
    Polygon<Local> kept;
    for (std::size_t i = 0; i < 3; ++i) {
        const Local& a = triangle[i];
        const Local& b = triangle[(i + 1) % 3];
        if (a.w >= near) {
            kept.Add(a);
        }
        if ((a.w >= near) != (b.w >= near)) {
            const double t = (near - a.w) / (b.w - a.w);
            kept.Add({a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t, near});
        }
    }
    return kept;
}

std::array<Local, 3> ToLocal(const Triangle& face, Vec eye, Vec right, Vec up, Vec ahead) {
    std::array<Local, 3> local;
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec d = face[i] - eye;
        local[i] = {Dot(d, right), Dot(d, up), Dot(d, ahead)};
    }
    return local;
}

/// Wholly beyond one side of the face's square.
bool IsOutside(const std::array<Local, 3>& t) {
    // The face sees the points where neither u nor v exceeds w in size. The three corners must
    // fail the same side, as only then does the whole triangle lie beyond it; this also holds for
    // corners behind the eye, so the test can come before clipping. A triangle that merely passes
    // by a corner of the square is not caught, which costs time but not correctness.
    const auto all = [&](auto test) { return test(t[0]) && test(t[1]) && test(t[2]); };
    return all([](const Local& p) { return p.u > p.w; }) || all([](const Local& p) { return p.u < -p.w; }) ||
           all([](const Local& p) { return p.v > p.w; }) || all([](const Local& p) { return p.v < -p.w; });
}

Vec Min(Vec a, Vec b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vec Max(Vec a, Vec b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

double HorizontalDistance(Vec a, Vec b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A face seen exactly edge-on gives zero and does not count as a front.
bool Proof::IsFront(const Triangle& face, Vec eye) {
    // Counter-clockwise as seen from the eye.
    return Dot(Cross(face[1] - face[0], face[2] - face[0]), eye - face[0]) > 0.0;
}

// The other buffers take their sizes from `m_depth`, which therefore has to be declared before
// them. The extra `faceSize` in `m_tiles` makes room for partly filled tiles: a face of 100 pixels
// needs 13 by 13, or 169 tiles, where 10000 / 64 alone gives 156.
Proof::Proof(const ProofSettings& settings)
    : m_settings(settings),
      m_depth(static_cast<std::size_t>(settings.faceSize) * settings.faceSize),
      m_farthest(m_depth.size()),
      m_tiles(m_depth.size() / (kTileSize * kTileSize) + settings.faceSize) {}

void Proof::AddOccluder(int group, const std::vector<Triangle>& faces) {
    for (const Triangle& face : faces) {
        for (int i = 0; i < 3; ++i) {
            const Vec edge = face[(i + 1) % 3] - face[i];
            m_longestEdge = std::max(m_longestEdge, std::sqrt(Dot(edge, edge)));
        }
        // A triangle is filed under its first corner's cell alone. Its other corners lie at most
        // `m_longestEdge` away, which Look adds to its search distance to make up for that.
        m_cells[CellOf(face[0])].push_back(static_cast<int>(m_occluders.size()));
        m_occluders.push_back({group, face});
    }
}

int Proof::AddCandidate(const std::vector<Triangle>& faces) {
    std::map<std::pair<long, long>, Cluster> cells;
    for (const Triangle& face : faces) {
        // The middle picks the cluster, so each face belongs to exactly one, while the cluster's
        // box grows around whole faces and may reach beyond its cell.
        const Vec middle = (face[0] + face[1] + face[2]) * (1.0 / 3);
        Cluster& cluster =
            cells[{std::lround(std::floor(middle.x / kClusterSize)), std::lround(std::floor(middle.z / kClusterSize))}];
        // The first face starts the box off; growing it from the default values could pull in a
        // place where no face is.
        if (cluster.faces.empty()) {
            cluster.low = cluster.high = face[0];
        }
        for (const Vec& corner : face) {
            cluster.low = Min(cluster.low, corner);
            cluster.high = Max(cluster.high, corner);
        }
        cluster.faces.push_back(face);
    }
    Candidate candidate;
    for (auto& [cell, cluster] : cells) {
        candidate.clusters.push_back(std::move(cluster));
    }
    m_candidates.push_back(std::move(candidate));
    // Runs in step with `m_candidates`: the number returned indexes both. A candidate without
    // faces gets no clusters and is never seen.
    m_seen.push_back(false);
    return static_cast<int>(m_candidates.size()) - 1;
}

void Proof::Look(Vec eye, const std::vector<int>& groups) {
    ++m_looks;
    std::vector<const Triangle*> occluders;
    const double reach = m_settings.occluderReach + m_longestEdge;
    const auto [lowX, lowZ] = CellOf(eye - Vec{reach, 0, reach});
    const auto [highX, highZ] = CellOf(eye + Vec{reach, 0, reach});
    // The map is sorted by x and then z, so the walk can stop at the first cell beyond `highX`,
    // but cells outside the z range turn up in between and have to be skipped.
    for (auto cell = m_cells.lower_bound({lowX, lowZ}); cell != m_cells.end() && cell->first.first <= highX; ++cell) {
        if (cell->first.second < lowZ || cell->first.second > highZ) {
            continue;
        }
        for (const int number : cell->second) {
            const Occluder& occluder = m_occluders[number];
            const bool near = std::ranges::any_of(occluder.face, [&](const Vec& corner) {
                return HorizontalDistance(corner, eye) < m_settings.occluderReach;
            });
            // Any corner of a model within its draw distance puts the centre of its sphere within that distance plus
            // its radius, which is the renderer's test.
            if (near && std::ranges::find(groups, occluder.group) != groups.end() && IsFront(occluder.face, eye)) {
                occluders.push_back(&occluder.face);
            }
        }
    }
    for (const auto& axes : kFaces) {
        const Basis basis = {axes[0], axes[1], axes[2]};
        // DrawOccluder keeps the nearer depth, so what the previous cube face left behind would
        // hide things here.
        std::ranges::fill(m_depth, kOpen);
        for (const Triangle* face : occluders) {
            DrawOccluder(basis, eye, *face);
        }
        // Has to follow the last occluder and precede the first test: Shows and ShowsFace read the
        // widened depths and the tiles, not `m_depth`.
        Widen();
        for (std::size_t number = 0; number < m_candidates.size(); ++number) {
            // Once seen, a candidate stays seen for good, and later faces and eyes spend no time
            // on it.
            if (m_seen[number]) {
                continue;
            }
            m_seen[number] = std::ranges::any_of(m_candidates[number].clusters,
                                                 [&](const Cluster& cluster) { return Shows(basis, eye, cluster); });
        }
    }
}

void Proof::DrawOccluder(const Basis& basis, Vec eye, const Triangle& face) {
    const int size = m_settings.faceSize;
    const std::array<Local, 3> local = ToLocal(face, eye, basis.right, basis.up, basis.ahead);
    // With a corner at or beyond the near depth, clipping leaves at least three corners, so
    // `points[0]` to `points[2]` are filled below.
    if ((local[0].w < m_settings.occluderNear && local[1].w < m_settings.occluderNear &&
         local[2].w < m_settings.occluderNear) ||
        IsOutside(local)) {
        return;
    }
    const Polygon<Local> polygon = ClipNear(local, m_settings.occluderNear);
    std::array<Projected, 4> points;
    for (int i = 0; i < polygon.count; ++i) {
        const Local& p = polygon.corners[i];
        // Maps -1 to 1 across the square onto 0 to `size`: with 512 pixels, a u of half the depth
        // lands at 384.
        points[i] = {(p.u / p.w + 1) * 0.5 * size, (p.v / p.w + 1) * 0.5 * size, p.w};
    }
    const int count = polygon.count;
    // The inverse depth is linear on the screen.
    const Projected& a = points[0];
    const Projected& b = points[1];
    const Projected& c = points[2];
    const double twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Without area on the screen the slopes cannot be worked out. Leaving out an occluder can only
    // make more visible, never less.
    if (twice == 0.0) {
        return;
    }
    // Solves for the plane through the inverse depths of the first three corners. A fourth corner
    // from clipping lies in the same plane, so the slopes hold for it too.
    const double slopeX = ((1 / b.w - 1 / a.w) * (c.y - a.y) - (1 / c.w - 1 / a.w) * (b.y - a.y)) / twice;
    const double slopeY = ((1 / c.w - 1 / a.w) * (b.x - a.x) - (1 / b.w - 1 / a.w) * (c.x - a.x)) / twice;
    double yLow = points[0].y;
    double yHigh = yLow;
    for (int i = 1; i < count; ++i) {
        yLow = std::min(yLow, points[i].y);
        yHigh = std::max(yHigh, points[i].y);
    }
    // Pixels whose centres lie on an edge belong to the face, whatever the rounding.
    constexpr double kEdge = 1e-7;
    // Takes the rows whose centres lie within the polygon: from 10.2 to 12.4 these are rows 10 and
    // 11, with centres at 10.5 and 11.5.
    const int bottom = std::max(0, static_cast<int>(std::ceil(yLow - 0.5 - kEdge)));
    const int top = std::min(size - 1, static_cast<int>(std::floor(yHigh - 0.5 + kEdge)));
    for (int y = bottom; y <= top; ++y) {
        const double centre = y + 0.5;
        double left = std::numeric_limits<double>::max();
        double right = std::numeric_limits<double>::lowest();
        // The polygon is convex, so the outermost crossings of its edges with the row's centre
        // line bound the span to fill.
        for (int i = 0; i < count; ++i) {
            const Projected& p = points[i];
            const Projected& q = points[(i + 1) % count];
            if (std::min(p.y, q.y) - kEdge > centre || std::max(p.y, q.y) + kEdge < centre) {
                continue;
            }
            // A level edge has no single crossing and would divide by zero below, so both its ends
            // count.
            if (p.y == q.y) {
                left = std::min({left, p.x, q.x});
                right = std::max({right, p.x, q.x});
                continue;
            }
            // `kEdge` lets in rows just past an edge's end; the clamp keeps their crossing on the
            // edge itself.
            const double t = std::clamp((centre - p.y) / (q.y - p.y), 0.0, 1.0);
            const double x = p.x + (q.x - p.x) * t;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int first = std::max(0, static_cast<int>(std::ceil(left - 0.5 - kEdge)));
        const int last = std::min(size - 1, static_cast<int>(std::floor(right - 0.5 + kEdge)));
        float* row = &m_depth[static_cast<std::size_t>(y) * size];
        double inverse = 1 / a.w + slopeX * (first + 0.5 - a.x) + slopeY * (centre - a.y);
        for (int x = first; x <= last; ++x, inverse += slopeX) {
            // The floor keeps the division away from zero and from negative values; it yields a
            // very great depth, which hides little.
            const auto depth = static_cast<float>(1 / std::max(inverse, 1e-12));
            row[x] = std::min(row[x], depth);
        }
    }
}

// Gives each pixel the farthest depth in the square of `widening` pixels around it, first along
// the rows and then along the columns. An occluder thus counts only where the whole square is
// covered: with a widening of 2, a wall 10 pixels wide still hides its middle 6. The square is cut
// off at the face's border.
void Proof::Widen() {
    const int size = m_settings.faceSize;
    const int reach = m_settings.widening;
    // A separate buffer, since writing into the depths while still reading them would spread a
    // value farther than the reach.
    std::vector<float> rows(m_depth.size());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float farthest = 0.0f;
            for (int k = std::max(0, x - reach); k <= std::min(size - 1, x + reach); ++k) {
                farthest = std::max(farthest, m_depth[static_cast<std::size_t>(y) * size + k]);
            }
            rows[static_cast<std::size_t>(y) * size + x] = farthest;
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float farthest = 0.0f;
            for (int k = std::max(0, y - reach); k <= std::min(size - 1, y + reach); ++k) {
                farthest = std::max(farthest, rows[static_cast<std::size_t>(k) * size + x]);
            }
            m_farthest[static_cast<std::size_t>(y) * size + x] = farthest;
        }
    }
    const int tiles = (size + kTileSize - 1) / kTileSize;
    // The buffer may hold more entries than are used. The tiles are packed `tiles` to a row, and
    // Shows has to use the same stride.
    std::fill(m_tiles.begin(), m_tiles.begin() + tiles * tiles, 0.0f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float& tile = m_tiles[static_cast<std::size_t>(y / kTileSize) * tiles + x / kTileSize];
            tile = std::max(tile, m_farthest[static_cast<std::size_t>(y) * size + x]);
        }
    }
}

bool Proof::Shows(const Basis& basis, Vec eye, const Cluster& cluster) const {
    // The box's extent along each of the face's axes, which are those of the world.
    const auto range = [&](Vec axis) {
        // Two opposite corners suffice because an axis has a single non-zero part. Along a
        // negative axis they change places, hence the minimum and maximum.
        const Vec low = cluster.low - eye;
        const Vec high = cluster.high - eye;
        const double a = Dot(low, axis);
        const double b = Dot(high, axis);
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    const auto [wLow, wHigh] = range(basis.ahead);
    const double near = m_settings.candidateNear;
    if (wHigh < near) {
        return false;
    }
    const int size = m_settings.faceSize;
    const int tiles = (size + kTileSize - 1) / kTileSize;
    int left = 0;
    int right = tiles - 1;
    int bottom = 0;
    int top = tiles - 1;
    double nearest = near;
    // A box that crosses the near depth cannot be projected, so the whole face is searched then,
    // with `near` as its nearest depth.
    if (wLow >= near) {
        nearest = wLow;
        const auto [uLow, uHigh] = range(basis.right);
        const auto [vLow, vHigh] = range(basis.up);
        // The quotient is most extreme at one end of the depth range, but the sign decides which:
        // 10 over depths 2 to 5 is largest at 2, and -10 is largest at 5.
        const auto pixel = [&](double value, double low, double high) {
            const double least = std::min(value / low, value / high);
            const double most = std::max(value / low, value / high);
            return std::pair{(least + 1) * 0.5 * size, (most + 1) * 0.5 * size};
        };
        const auto [x0, x1] = pixel(uLow, wLow, wHigh);
        const auto [x2, x3] = pixel(uHigh, wLow, wHigh);
        const auto [y0, y1] = pixel(vLow, wLow, wHigh);
        const auto [y2, y3] = pixel(vHigh, wLow, wHigh);
        // One pixel of margin on each side keeps rounding from cutting off a tile that the box
        // touches.
        const double xLow = std::min(x0, x2) - 1;
        const double xHigh = std::max(x1, x3) + 1;
        const double yLow = std::min(y0, y2) - 1;
        const double yHigh = std::max(y1, y3) + 1;
        if (xHigh < 0 || yHigh < 0 || xLow >= size || yLow >= size) {
            return false;
        }
        left = std::max(0, static_cast<int>(xLow) / kTileSize);
        right = std::min(tiles - 1, static_cast<int>(xHigh) / kTileSize);
        bottom = std::max(0, static_cast<int>(yLow) / kTileSize);
        top = std::min(tiles - 1, static_cast<int>(yHigh) / kTileSize);
    }
    bool open = false;
    for (int y = bottom; y <= top && !open; ++y) {
        for (int x = left; x <= right && !open; ++x) {
            // If no tile's farthest depth lies beyond the box's nearest one, none of its faces can
            // show and they need no closer look.
            open = m_tiles[static_cast<std::size_t>(y) * tiles + x] > nearest;
        }
    }
    return open &&
           std::ranges::any_of(cluster.faces, [&](const Triangle& face) { return ShowsFace(basis, eye, face); });
}

// Looks for a pixel that the face touches and where it may lie nearer than the widened occluders.
// Which way the face is turned does not matter, unlike for occluders.
bool Proof::ShowsFace(const Basis& basis, Vec eye, const Triangle& face) const {
    const int size = m_settings.faceSize;
    const std::array<Local, 3> local = ToLocal(face, eye, basis.right, basis.up, basis.ahead);
    if (IsOutside(local)) {
        return false;
    }
    const Polygon<Local> polygon = ClipNear(local, m_settings.candidateNear);
    if (polygon.count < 3) {
        return false;
    }
    std::vector<Projected> points;
    double nearest = std::numeric_limits<double>::max();
    for (int i = 0; i < polygon.count; ++i) {
        const Local& p = polygon.corners[i];
        points.push_back({(p.u / p.w + 1) * 0.5 * size, (p.v / p.w + 1) * 0.5 * size, p.w});
        nearest = std::min(nearest, p.w);
    }
    double area = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Projected& a = points[i];
        const Projected& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Makes the edge test below work for either winding by flipping the edges of a clockwise
    // polygon.
    const double turn = area < 0 ? -1.0 : 1.0;
    double xLow = points[0].x;
    double xHigh = xLow;
    double yLow = points[0].y;
    double yHigh = yLow;
    for (const Projected& p : points) {
        xLow = std::min(xLow, p.x);
        xHigh = std::max(xHigh, p.x);
        yLow = std::min(yLow, p.y);
        yHigh = std::max(yHigh, p.y);
    }
    // The inverse depth is linear on the screen: its largest value over a pixel gives the nearest that the face can
    // come there.
    const Projected& a = points[0];
    const Projected& b = points[1];
    const Projected& c = points[2];
    const double twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    double slopeX = 0.0;
    double slopeY = 0.0;
    // Nearly edge-on faces would give wild slopes; `nearestAt` then uses the nearest corner for
    // the whole face, which leans towards visible.
    if (std::abs(twice) > 1e-9) {
        slopeX = ((1 / b.w - 1 / a.w) * (c.y - a.y) - (1 / c.w - 1 / a.w) * (b.y - a.y)) / twice;
        slopeY = ((1 / c.w - 1 / a.w) * (b.x - a.x) - (1 / b.w - 1 / a.w) * (c.x - a.x)) / twice;
    }
    const auto nearestAt = [&](int x, int y) {
        if (std::abs(twice) <= 1e-9) {
            return nearest;
        }
        // Starts at the pixel's centre and adds the most that half a pixel either way can bring:
        // slopes of 0.001 and -0.002 add 0.0015. The plane may rise beyond the face itself, so the
        // result is held at the nearest corner's depth or more.
        const double most =
            1 / a.w + slopeX * (x + 0.5 - a.x) + slopeY * (y + 0.5 - a.y) + 0.5 * (std::abs(slopeX) + std::abs(slopeY));
        return most > 0 ? std::max(nearest, 1 / most) : nearest;
    };
    // Takes in the pixels that the face's bounds merely touch, whereas DrawOccluder fills by
    // centres, so a sliver between two centres is still tested.
    const int left = std::max(0, static_cast<int>(std::floor(xLow)));
    const int right = std::min(size - 1, static_cast<int>(std::floor(xHigh)));
    const int bottom = std::max(0, static_cast<int>(std::floor(yLow)));
    const int top = std::min(size - 1, static_cast<int>(std::floor(yHigh)));
    for (int y = bottom; y <= top; ++y) {
        for (int x = left; x <= right; ++x) {
            // Equal depths count as hidden, so a candidate's face that coincides with an occluder
            // does not show through it.
            if (m_farthest[static_cast<std::size_t>(y) * size + x] <= nearestAt(x, y)) {
                continue;
            }
            // The pixel's square and the polygon overlap unless one of the polygon's edges parts them.
            bool overlaps = true;
            for (std::size_t i = 0; i < points.size() && overlaps; ++i) {
                const Projected& a = points[i];
                const Projected& b = points[(i + 1) % points.size()];
                const double dx = (b.x - a.x) * turn;
                const double dy = (b.y - a.y) * turn;
                const double inside = dx * (y + 0.5 - a.y) - dy * (x + 0.5 - a.x);
                // The second term is the most that a corner of the pixel can gain over its centre.
                // For an edge with dx 4 and dy 0, a centre 0.4 outside gives -1.6 + 2 and still
                // overlaps, while 0.6 outside gives -2.4 + 2 and is parted.
                overlaps = inside + 0.5 * (std::abs(dx) + std::abs(dy)) >= 0;
            }
            if (overlaps) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace sight
