// What an eye inside a tunnel can see of the world outside: only what lies beyond the tunnel's two end openings. The
// tunnels are known by their footprints, quads that follow the road from cut to cut; the surroundings and the sky
// need only be drawn where those openings lie on the screen. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math/Types.h"

namespace Game {

/// A footprint quad: a little wider than the road between its walls and a little below it.
struct TunnelQuad {
    enum Corner { kNearLeft, kNearRight, kFarLeft, kFarRight };
    std::array<qoVector3, 4> corners;
};

/// A rectangle of the picture in pixels, in the viewport's terms: rows count from the bottom.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

class TunnelSight {
public:
    /// World units over a footprint that the tunnel's inside keeps clear: the walls and their ceiling stand within it.
    static constexpr float kHeadroom = 80.0f;
    /// World units by which the walls stand inside the footprint's sides, and the road above its corners.
    static constexpr float kFootprintMargin = 5.0f;
    /// World units between the walls' tops and their footprint; an eye above it may be outside.
    static constexpr float kWallTop = 60.0f;
    /// World units by which a section's models may reach beyond its ground plan square: the course is cut into road
    /// pieces of at most 360 m, each in the section whose square holds its middle, with its walls beside it.
    static constexpr float kSectionReach = 2500.0f;
    /// World units by which the openings stand inside the ends of the footprint: its corners are written in whole
    /// units, so that the walls may end short of its end edge by the rounding, and an eye that looks across the tunnel
    /// near that edge would see out past a wall's end beside the opening.
    static constexpr float kEndInset = 1.0f;

    /// A tunnel's quads in the road's order, and the one under an eye.
    struct Path {
        std::vector<int> quads;  ///< Indices into GetQuads.
        int eye = 0;             ///< Into `quads`.
    };
    /// The cross-sections of a tunnel that an eye between them sees the world through: each a footprint edge and the
    /// headroom over it.
    using Openings = std::array<std::array<qoVector3, 4>, 2>;

    /// From the footprint triangles, two to a quad: near left, near right, far left; then near right, far right and
    /// far left. A quad listed by several sections is kept once.
    void Build(std::span<const std::array<qoVector3, 3>> triangles, std::span<const int> sections);
    void Clear();

    /// False unless the eye stands inside a tunnel, between its walls and under its ceiling, and at least `reach` from
    /// them: as far as the corners of its near plane lie from it, so that the near plane cuts no hole into a wall. The
    /// path's storage is reused, so that a frame allocates nothing once it has grown.
    bool FindPath(const qoVector3& eye, float reach, Path& path) const;

    /// Where the part of the path from `first` to `last` is open: the near edge of the first quad and the far edge of
    /// the last, each moved kEndInset inwards. Seen from inside that part, whose floor, walls and ceiling are drawn,
    /// the rest of the world shows only through these two. None when the eye stands beyond either of them.
    std::optional<Openings> GetOpenings(const Path& path, int first, int last, const qoVector3& eye) const;

    std::span<const TunnelQuad> GetQuads() const { return m_quads; }

    /// Where the openings lie on a picture of `width` by `height` pixels made by the view projection (for points as
    /// rows), with a pixel to spare, so that every pixel that sees through one lies inside; its rows count from the
    /// picture's bottom, as a scissor's do in every target, whichever way the target stores them. Each opening is cut
    /// to the sides of the view before it is measured, so that one that crosses the eye's plane, as the ends do for an
    /// eye that looks across the tunnel, counts only with what lies on the picture. An empty rectangle when neither
    /// shows; none when the eye lies in an opening's plane, within it.
    static std::optional<ScreenRect> FindOpeningRect(const Openings& openings, const qoMatrix& viewProjection,
                                                     int width, int height);

    /// The four sides of the pyramid from the eye through a rectangle of such a picture, which is not empty: planes
    /// (a, b, c, d) with unit normals, in the units of the points that the view projection takes, inside where
    /// a·x + b·y + c·z + d is not negative. Whatever lies wholly outside one of them draws no pixel in the rectangle.
    static std::array<qoVector4, 4> GetRectSides(const ScreenRect& rect, const qoMatrix& viewProjection, int width,
                                                 int height);

private:
    std::vector<TunnelQuad> m_quads;
    std::vector<int> m_next;  ///< The quad whose near edge is this one's far edge, or -1.
    std::vector<int> m_previous;
};

}  // namespace Game
