/*
 * Turns one stretch of road into two shapes, the deck and its furniture, and a list of lamps.
 * Builder first sweeps profile bands along the cuts for the road, barriers and tunnel walls, then
 * sets boxes and panels at single cuts, and last adds the area's features. Light is painted into
 * the swept vertices by GetLight, whose bright pools follow the same spacing as the lamps, so the
 * two must change together. Cuts are numbered within the whole area, which keeps patterns and lamp
 * spacing unbroken from one stretch to the next.
 */
#include "tools/Course/Scenery/Roadway.h"

#include <algorithm>
#include <functional>
#include <numbers>

#include "APP/Game/Course/TunnelSight.h"

namespace scenery {
namespace {

using course::FeatureKind;
using Cut = course::Section;

// Metres.
constexpr double kTextureLength = 20.0;
constexpr double kBarrierHeight = 1.05;
constexpr double kBarrierThickness = 0.3;
constexpr double kDeckDepth = 1.4;
constexpr double kTunnelHeight = 6.0;
constexpr double kCeilingRise = 0.6;  ///< Of the tunnel's ceiling, from its walls to the middle.
constexpr double kLampSpacing = 40.0;
constexpr double kLampHeight = 9.0;
constexpr double kLampArm = 2.6;
constexpr double kGantrySpacing = 900.0;
constexpr double kGantryHeight = 5.6;
// Curvature is one over the radius, so bends tighter than 320 m get chevrons.
constexpr double kTightBend = 1.0 / 320.0;

// The race view, from inside a tunnel, draws the world outside only where the footprint's end edges and the headroom
// over them lie on its picture, and takes an eye below the walls' top over the footprint, between the walls, for one
// inside: the tunnel must stay within the one and reach the other.
static_assert((kTunnelHeight + kCeilingRise + kTunnelFootprintMargin) * kUnitsPerMetre <= Game::TunnelSight::kHeadroom);
static_assert((kTunnelHeight + kTunnelFootprintMargin) * kUnitsPerMetre >= Game::TunnelSight::kWallTop);
static_assert(kTunnelFootprintMargin * kUnitsPerMetre == Game::TunnelSight::kFootprintMargin);

constexpr Rgb kSodium = {1.0f, 0.74f, 0.4f};
constexpr Rgb kWhiteLamp = {0.8f, 0.92f, 1.0f};
constexpr Rgb kTunnelLamp = {1.0f, 0.8f, 0.48f};
constexpr Rgb kMoonlight = {0.13f, 0.15f, 0.24f};
constexpr Rgb kDaylight = {1.0f, 0.99f, 0.96f};
constexpr Rgb kGrass = {0.24f, 0.4f, 0.16f};

constexpr int kSides[] = {-1, 1};

/// A point of the road's profile.
struct Edge {
    // From the centre line, negative on the left.
    double right = 0.0;
    double above = 0.0;  ///< The road's surface there.
    double u = 0.0;
    // Multiplies the light at this edge, to darken parts such as the underside and the ceiling.
    float shade = 1.0f;
};

/// A line of the profile, which is seen from its left as it runs: the road's surface runs from left to right.
struct Band {
    /// The same on the left side of the road, when it was given for the right.
    Band OnSide(int side) const {
        // Mirroring alone would turn the band's face away, so the ends are swapped too: a band
        // from 5 to 8 becomes one from -8 to -5 and still runs from left to right.
        const auto mirror = [](const Edge& edge) { return Edge{-edge.right, edge.above, edge.u, edge.shade}; };
        return side > 0 ? *this : Band{mirror(to), mirror(from)};
    }

    Edge from;
    Edge to;
};

Rgb Tint(const Rgb& light, const Rgb& paint) {
    return {light.x * paint.x, light.y * paint.y, light.z * paint.z};
}

// Boards are counted along the rows. Board 6 is in column 0 of row 3, so its patch runs from 0 to
// 0.5 across and from 0.75 to 1 down.
Patch GetBoardPatch(int board) {
    const double left = static_cast<double>(board % kBoardColumns) / kBoardColumns;
    const double top = static_cast<double>(board / kBoardColumns) / kBoardRows;
    return {left, top, left + 1.0 / kBoardColumns, top + 1.0 / kBoardRows};
}

// Keeps references to its arguments and serves for one Build, which moves the result out.
class Builder {
public:
    Builder(const Region& region, const Stretch& stretch, const Look& look)
        : m_region(region),
          m_stretch(stretch),
          m_area(*stretch.area),
          m_look(look),
          m_result{Shape(look), Shape(look)} {}

    Roadway Build() && {
        AddSurface();
        for (const int side : kSides) {
            AddSide(side);
        }
        // The last cut is left out because the next stretch begins with it and would set the same
        // fixtures again. The sweeps do include it, so that the surfaces meet.
        for (int cut = m_stretch.first; cut < m_stretch.last; ++cut) {
            AddFixtures(cut);
        }
        for (const course::Feature& feature : m_area.features) {
            AddFeature(feature);
        }
        return std::move(m_result);
    }

private:
    const Cut& At(int cut) const { return m_area.sections[cut]; }
    // Takes the spacing of the first two cuts for the whole area. With cuts 10 m apart, 40 m gives
    // 4; the result is at least 1, so it can serve as a divisor.
    int CutsIn(double length) const {
        return std::max(1, static_cast<int>(std::round(length / (At(1).az - At(0).az))));
    }
    // Speaks of the segment from this cut to the next, so the cut must not be the area's last. The
    // flags are indexed 0 for left and 1 for right.
    bool HasWall(int cut, int side) const { return At(cut).hasWall[side > 0] && At(cut + 1).hasWall[side > 0]; }
    bool IsShared(int cut) const { return At(cut).isShared && At(cut + 1).isShared; }
    Rgb GetLampColor() const { return m_area.lanes > 2 ? kWhiteLamp : kSodium; }

    /// A box that stands across the road, measured from its surface.
    Box PlaceBox(int cut, double right, double length, double width, double bottom, double top) const {
        // The height is taken at the box's own offset, so its foot follows the surface there and
        // not at the centre line.
        const double base = At(cut).HeightAt(right);
        return {{At(cut).PointAt(right), At(cut).pose.direction}, length, width, base + bottom, base + top};
    }

    /// The lamps stand on the left. Where two branches overlap both are lit evenly, so that neither shows through.
    Rgb GetLight(int cut, double right) const {
        const int period = CutsIn(kLampSpacing);
        // Runs from 1 at a lamp to 0 halfway between two: with a period of 4 cuts it is 1, 0.5, 0,
        // 0.5. AddFixtures sets lamps at the same multiples.
        const auto pool = static_cast<float>(0.5 + 0.5 * std::cos(2 * std::numbers::pi * cut / period));
        if (IsInTunnel(m_area, cut)) {
            return kTunnelLamp * (0.8f + 0.12f * pool);
        }
        if (!m_look.night) {
            return kDaylight * (!At(cut).isShared && m_region.IsCovered(At(cut)) ? 0.55f : 1.0f);
        }
        // The colour is fixed here, because GetLampColor depends on the number of lanes and could
        // differ between the two branches.
        if (At(cut).isShared) {
            return kMoonlight + kSodium * 0.55f;
        }
        // 1.0 at the left edge, 0.8 in the middle and 0.6 at the right edge.
        const auto nearness = static_cast<float>(0.8 - 0.2 * std::clamp(right / At(cut).halfWidth, -1.0, 1.0));
        return kMoonlight + GetLampColor() * ((0.32f + 0.68f * pool) * nearness);
    }

    /// Draws the band along those segments for which `applies` holds.
    void Sweep(Surface surface, const std::function<bool(int)>& applies, const std::function<Band(const Cut&)>& profile,
               const Rgb& paint = {1, 1, 1}) {
        // Taking off whole repeats keeps v small without a seam. A stretch that starts at 1210 m
        // has 60.5 repeats, so v begins at 0.5, just where the texture of the stretch before it
        // ended.
        const double origin = std::floor(At(m_stretch.first).az / kTextureLength);
        std::vector<tools::ModelVertex> strip;
        for (int cut = m_stretch.first; cut <= m_stretch.last; ++cut) {
            // `applies` is asked about the segment that starts at the cut. The range is tested
            // first, so it may look at the following cut.
            const bool goesOn = cut < m_stretch.last && applies(cut);
            if (goesOn || !strip.empty()) {
                // The cut that ends a run still gives its pair of vertices: if segments 3 and 4
                // apply, the strip has cuts 3, 4 and 5.
                const Band band = profile(At(cut));
                for (const Edge& edge : {band.from, band.to}) {
                    const qoVector3 position =
                        ToWorld(At(cut).PointAt(edge.right), At(cut).HeightAt(edge.right) + edge.above);
                    strip.push_back(MakeVertex(position, edge.u, At(cut).az / kTextureLength - origin,
                                               Tint(GetLight(cut, edge.right), paint) * edge.shade));
                }
            }
            if (!goesOn && !strip.empty()) {
                m_result.deck.GetMesh(surface).AddStrip(strip);
                strip.clear();
            }
        }
    }

    /// From the centre line to the outer edge of the lanes on that side.
    double GetLaneEdge(const Cut& cut, int side) const {
        const double centre = cut.lanes[side < 0 ? m_area.LowestLane() : m_area.HighestLane()];
        return std::min(side * centre + course::kLaneWidth / 2, cut.halfWidth - kBarrierThickness);
    }

    // Marked segments get lanes and two shoulders. Shared ones get bare asphalt from the centre
    // line outwards, so that the lines of two branches do not cross.
    void AddSurface() {
        constexpr double kLineInset = 0.03;   // Of a lane: the outer edges have the shoulders' line in place of dashes.
        constexpr double kBareAsphalt = 0.8;  // Of the shoulders' texture: the part without the line.
        const auto marked = [this](int cut) { return !IsShared(cut); };
        Sweep(Surface::Lanes, marked, [this](const Cut& cut) {
            // With three lanes u runs from 0.03 to 2.97.
            return Band{{-GetLaneEdge(cut, -1), 0, kLineInset}, {GetLaneEdge(cut, 1), 0, m_area.lanes - kLineInset}};
        });
        for (const int side : kSides) {
            Sweep(Surface::Asphalt, marked, [&](const Cut& cut) {
                return Band{{GetLaneEdge(cut, side), 0, 1}, {cut.halfWidth, 0, 0}}.OnSide(side);
            });
            Sweep(Surface::Asphalt, std::not_fn(marked), [=](const Cut& cut) {
                return Band{{0, 0, kBareAsphalt}, {cut.halfWidth, 0, 0}}.OnSide(side);
            });
        }
        Sweep(
            Surface::Plain, [](int) { return true; },
            [](const Cut& cut) {
                // Runs from right to left, so that it faces down, and ends where the skirts of
                // AddSide end.
                const double half = cut.halfWidth + kBarrierThickness;
                return Band{{half, -kDeckDepth, 0, 0.25f}, {-half, -kDeckDepth, 0, 0.25f}};
            });
    }

    void AddSide(int side) {
        const auto tunnel = [&](int cut) { return IsInTunnel(m_area, cut); };
        // Excludes the tunnel's segments, so a barrier and a tunnel wall never stand in the same
        // place.
        const auto open = [&](int cut) { return HasWall(cut, side) && !tunnel(cut); };
        const auto band = [side](Edge from, Edge to) {
            // The edges are given from the road's edge.
            return [=](const Cut& cut) {
                Band placed = {from, to};
                placed.from.right += cut.halfWidth;
                placed.to.right += cut.halfWidth;
                return placed.OnSide(side);
            };
        };
        const Edge crown = {kBarrierThickness / 2, kBarrierHeight, 0};
        const Edge skirt = {kBarrierThickness, -kDeckDepth, 1, 0.4f};
        // The inner face runs upwards and the outer one downwards, which turns the first to the
        // road and the second away from it.
        Sweep(Surface::Barrier, open, band({0, 0, 1}, crown));
        Sweep(Surface::Plain, open, band({crown.right, crown.above, 0, 0.6f}, skirt));
        if (m_look.landscape == Landscape::Mountains) {
            Sweep(Surface::Plain, open, band({kBarrierThickness, -0.8}, {26, -9, 0, 0.5f}), kGrass);
        }

        Sweep(Surface::TunnelWall, tunnel, band({0, 0, 1}, {0, kTunnelHeight, 0}));
        // Built without `band`, because its inner end lies on the centre line and not at a
        // distance from the road's edge. The halves of both sides meet there at 6.6 m.
        Sweep(Surface::TunnelWall, tunnel, [side](const Cut& cut) {
            return Band{{cut.halfWidth, kTunnelHeight, 0.4, 0.8f}, {0, kTunnelHeight + kCeilingRise, 0, 0.45f}}.OnSide(
                side);
        });
        // The outer shell, seen from outside. It starts at 7 m, above the ceiling's highest point.
        Sweep(Surface::Plain, tunnel, band({0.1, kTunnelHeight + 1, 0, 0.25f}, skirt));
    }

    void AddFixtures(int cut) {
        if (IsInTunnel(m_area, cut)) {
            AddTunnelLights(cut);
        }
        // A portal stands wherever the answer changes: for a tunnel over cuts 10 to 15, at 10 and
        // at 16. The test for 0 guards the look at the cut before.
        if (cut > 0 && IsInTunnel(m_area, cut) != IsInTunnel(m_area, cut - 1)) {
            const Box portal = PlaceBox(cut, 0, 1.5, 2 * At(cut).halfWidth + 1, kTunnelHeight - 0.4, kTunnelHeight + 4);
            m_result.deck.AddBox(Surface::Plain, portal, GetMetal());
        }
        // Comes before the return below, since a deck needs its supports in tunnels and under
        // other roads too.
        if (cut % CutsIn(kLampSpacing) == 0) {
            AddSupport(cut);
        }
        if (IsInTunnel(m_area, cut) || m_region.IsCovered(At(cut))) {
            return;
        }
        if (cut % CutsIn(kLampSpacing) == 0 && (HasWall(cut, -1) || HasWall(cut, 1))) {
            // The left side is preferred because GetLight is brightest there; the right one serves
            // where the left has no wall.
            AddLamp(cut, HasWall(cut, -1) ? -1 : 1);
        }
        if (cut % CutsIn(kLampSpacing / 2) == 0 && std::abs(At(cut).curvature) > kTightBend) {
            AddChevrons(cut, At(cut).curvature > 0 ? 1 : -1);
        }
        AddGuideSigns(cut);
    }

    Rgb GetMetal() const { return m_look.night ? Rgb{0.3f, 0.27f, 0.26f} : Rgb{0.7f, 0.72f, 0.74f}; }

    void AddSupport(int cut) {
        constexpr double kThickness = 2.2;
        constexpr double kDepth = 40.0;
        // Looks for a road within 4.4 m of the pillar and at least 2.8 m below the deck. That
        // height limit also keeps the road from finding itself.
        const bool overRoad =
            m_region.HasRoad(At(cut).pose.position, 2 * kThickness, -1e9, At(cut).height - 2 * kDeckDepth);
        if (m_look.landscape == Landscape::City && !overRoad) {
            m_result.deck.AddBox(Surface::Plain, PlaceBox(cut, 0, kThickness, kThickness, -kDepth, -kDeckDepth),
                                 GetMetal() * 0.6f);
        }
    }

    void ListLamp(const Box& head, const Rgb& color, std::int32_t flags) {
        m_result.lamps.push_back({ToWorld(head.pose.position, head.bottom), color, flags});
    }

    void AddLamp(int cut, int side) {
        constexpr double kHaloRadius = 3.2;
        Shape& shape = m_result.furniture;
        // Just outside the barrier. With a half width of 8 m on the right, the foot is at 8.3 and
        // the head, 2.6 m back along the arm, at 5.7.
        const double foot = side * (At(cut).halfWidth + kBarrierThickness);
        const Box pole = PlaceBox(cut, foot, 0.2, 0.2, 0, kLampHeight);
        const auto onArm = [&](double reach, double length, double width, double bottom, double top) {
            return Box{{At(cut).PointAt(foot - side * reach), pole.pose.direction},
                       length,
                       width,
                       pole.top + bottom,
                       pole.top + top};
        };
        const Box head = onArm(kLampArm, 0.5, 1.2, -0.25, 0);
        shape.AddBox(Surface::Plain, pole, GetMetal());
        shape.AddBox(Surface::Plain, onArm(kLampArm / 2, 0.14, kLampArm, -0.05, 0.1), GetMetal());
        // Listed by day as well, with the flag that limits it to the night; only the glowing head
        // and the halo depend on the look.
        ListLamp(head, GetLampColor(), Game::StreetLamp::kLightsCars | Game::StreetLamp::kNightOnly);
        if (!m_look.night) {
            shape.AddBox(Surface::Plain, head, kDaylight);
            return;
        }
        shape.AddBox(Surface::Light, head, GetLampColor() + Rgb{0.15f, 0.15f, 0.15f});
        Box halo = onArm(kLampArm, 0, 2 * kHaloRadius, -kHaloRadius, kHaloRadius);
        for (int face = 0; face < 2; ++face) {
            shape.AddPanel(Surface::Halo, halo, GetLampColor());
            // Turned round after the first panel, so that the halo faces both ways along the road.
            halo.pose.direction = halo.pose.direction * -1.0;
        }
    }

    void AddTunnelLights(int cut) {
        for (const int side : kSides) {
            const Box light =
                PlaceBox(cut, side * (At(cut).halfWidth - 0.5), 1.8, 0.3, kTunnelHeight - 0.7, kTunnelHeight - 0.45);
            m_result.furniture.AddBox(Surface::Light, light, kTunnelLamp);
            // Both sides have a fitting at each cut, but only one is listed as a lamp: the left at
            // even cuts, the right at odd ones. These burn by day too, so they lack kNightOnly.
            if (cut % 2 == (side > 0 ? 1 : 0)) {
                ListLamp(light, kTunnelLamp, Game::StreetLamp::kLightsCars);
            }
        }
    }

    /// On the outer barrier of a bend, pointing into it.
    void AddChevrons(int cut, int side) {
        if (HasWall(cut, side)) {
            Patch patch = GetBoardPatch(kChevronBoard);
            if (side > 0) {
                // Mirrors the picture, so one board serves for bends either way.
                std::swap(patch.left, patch.right);
            }
            const Box board =
                PlaceBox(cut, side * (At(cut).halfWidth + 0.6), 0, 1.5, kBarrierHeight, kBarrierHeight + 0.9);
            m_result.furniture.AddPanel(Surface::Signs, board, kDaylight, patch);
        }
    }

    void AddGuideSigns(int cut) {
        constexpr double kForkWarning = 170.0;
        const int remaining = static_cast<int>(m_area.sections.size()) - 1 - cut;
        // An equality, so that the warning stands at a single cut. With cuts 10 m apart it is 17
        // segments before the end.
        if (m_area.next.size() > 1 && remaining == CutsIn(kForkWarning)) {
            AddGantry(cut, kLeftBranchBoard, kRightBranchBoard);
        } else if (cut % CutsIn(kGantrySpacing) == CutsIn(kGantrySpacing / 2) && remaining > 2 * CutsIn(kForkWarning)) {
            constexpr int kPlaces = kTollBoard - kFirstPlaceBoard;
            // Noise stays below 1, so the place is 0 to 3. The remainder keeps the second board
            // different and within the places: place 3 pairs boards 5 and 2.
            const int place = static_cast<int>(Noise(m_area.id, cut) * kPlaces);
            AddGantry(cut, kFirstPlaceBoard + place, kFirstPlaceBoard + (place + 1) % kPlaces);
        }
    }

    void AddGantry(int cut, int leftBoard, int rightBoard) {
        constexpr double kBoardWidth = 4.8;
        Shape& shape = m_result.furniture;
        const double half = At(cut).halfWidth + kBarrierThickness;
        shape.AddBox(Surface::Plain, PlaceBox(cut, 0, 0.4, 2 * half, kGantryHeight + 0.9, kGantryHeight + 1.4),
                     GetMetal());
        for (const int side : kSides) {
            if (HasWall(cut, side)) {
                shape.AddBox(Surface::Plain, PlaceBox(cut, side * half, 0.35, 0.35, 0, kGantryHeight + 2), GetMetal());
            }
            Box board = PlaceBox(cut, 0, 0.3, kBoardWidth, kGantryHeight, kGantryHeight + kBoardWidth / 2);
            // The boards' centres lie 2.5 m either side of the middle, which leaves 0.2 m between
            // them.
            board.pose.position = board.pose.Offset(-0.4, side * (kBoardWidth / 2 + 0.1));
            shape.AddBox(Surface::Plain, board, GetMetal());
            // Moves on from the backing's position, so the picture lies in front of the 0.3 m
            // thick box and not inside it.
            board.pose.position = board.pose.Offset(-0.4, 0);
            shape.AddPanel(Surface::Signs, board, kDaylight, GetBoardPatch(side < 0 ? leftBoard : rightBoard));
        }
    }

    void AddFeature(const course::Feature& feature) {
        const double middle = (feature.from + feature.to) / 2;
        // Finds the nearest cut, counting distances from 0 at the area's first cut. A feature from
        // 1000 to 1008 m, with cuts 10 m apart, has its middle at 1004 and belongs to cut 100.
        const int cut = static_cast<int>(std::round(middle / (At(1).az - At(0).az)));
        // The range leaves out its end, so a feature on the cut between two stretches is built by
        // just one of them.
        if (cut < m_stretch.first || cut >= m_stretch.last) {
            return;
        }
        const double span = 2 * At(cut).halfWidth + 1;
        if (feature.kind == FeatureKind::Pier) {
            Box pier = PlaceBox(cut, 0, std::max(feature.to - feature.from, 2.0), 2 * course::kPierHalfWidth, 0,
                                kTunnelHeight);
            // Shifts the pier from the cut to the feature's true middle, 4 m further on in that
            // example.
            pier.pose.position = pier.pose.Offset(middle - At(cut).az, 0);
            m_result.deck.AddBox(Surface::Plain, pier, Tint(GetLight(cut, 0), {0.9f, 0.85f, 0.6f}));
            m_result.deck.AddBox(Surface::Plain, PlaceBox(cut, 0, 12, span, kTunnelHeight, kTunnelHeight + 2),
                                 GetMetal());
        } else if (feature.kind == FeatureKind::TollPlaza) {
            constexpr double kRoofLength = 16.0;
            AddGantry(cut, kTollBoard, kTollBoard);
            // 8.2 m, just above the boards, which reach 8.0 m.
            const double roof = kGantryHeight + 2.6;
            m_result.deck.AddBox(Surface::Plain, PlaceBox(cut, 0, kRoofLength, span, roof, roof + 0.8), GetMetal());
            // The next cut exists because the feature's cut lies before the stretch's last. The
            // strip glows but is not listed as a lamp.
            m_result.furniture.AddBox(Surface::Light, PlaceBox(cut + 1, 0, 0.4, span - 2, roof - 0.2, roof),
                                      kWhiteLamp);
        }
    }

    const Region& m_region;
    const Stretch& m_stretch;
    const course::Area& m_area;
    const Look& m_look;
    Roadway m_result;
};

}  // namespace

// Judges the cut by its own position. Where a segment is meant, its first cut decides.
bool IsInTunnel(const course::Area& area, int cut) {
    return area.FindFeature(FeatureKind::Tunnel, area.sections[cut].az) != nullptr;
}

Roadway BuildRoadway(const Region& region, const Stretch& stretch, const Look& look) {
    return Builder(region, stretch, look).Build();
}

}  // namespace scenery
