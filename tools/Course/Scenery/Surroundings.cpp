/*
 * Fills the land beside a stretch of road with buildings or trees, and builds the sphere of the
 * sky. Build walks along the road's cuts, samples points to both sides and snaps them to a square
 * grid. The set of taken plots lives on between calls, so the order in which stretches are built
 * decides which one gets a plot that lies near two of them. Sizes, colours and gaps come from
 * noise keyed by the plot's numbers.
 */
#include "tools/Course/Scenery/Surroundings.h"

#include <numbers>

namespace scenery {
namespace {

using course::Point;

struct Zoning {
    double plotSize;
    double depth;  ///< How far from the road plots are filled.
};

constexpr Zoning kCity = {52.0, 150.0};
constexpr Zoning kForest = {11.0, 36.0};

constexpr Rgb kWallColors[] = {{1.0f, 0.96f, 0.88f}, {0.8f, 0.88f, 1.0f}, {0.95f, 0.8f, 0.7f}, {0.85f, 0.85f, 0.85f}};
constexpr Rgb kNeonColors[] = {{1.0f, 0.15f, 0.45f}, {0.1f, 0.8f, 1.0f}, {1.0f, 0.55f, 0.1f}, {0.3f, 1.0f, 0.5f}};
constexpr Rgb kBeacon = {1.0f, 0.1f, 0.05f};

template <std::size_t N>
const Rgb& Pick(const Rgb (&colors)[N], float chance) {
    // `chance` has to be at least 0 and below 1: with four colours 0.6 picks index 2, and 1 would
    // index past the end.
    return colors[static_cast<std::size_t>(chance * N)];
}

}  // namespace

Shape Surroundings::Build(const Stretch& stretch) {
    const bool city = m_look.landscape == Landscape::City;
    const Zoning zoning = city ? kCity : kForest;
    Shape shape(m_look);
    for (int number = stretch.first; number < stretch.last; ++number) {
        const course::Section& cut = stretch.area->sections[number];
        // With half-plot steps, neighbouring samples land in the same plot or in adjoining ones.
        // In the city a sample at z 100 divides to 1.92, rounds to plot 2 and gets its centre at
        // 104.
        for (double right = -zoning.depth; right <= zoning.depth; right += zoning.plotSize / 2) {
            const Point near = cut.PointAt(right) * (1.0 / zoning.plotSize);
            const Plot plot = {std::lround(near.z), std::lround(near.x)};
            // A plot counts as taken even if nothing comes to stand on it, so a later cut does not
            // try it again at another height.
            if (m_taken.insert(plot).second) {
                const Point centre = {plot.first * zoning.plotSize, plot.second * zoning.plotSize};
                city ? AddBuilding(shape, plot, centre, cut) : AddTree(shape, plot, centre, cut);
            }
        }
    }
    return shape;
}

void Surroundings::AddBuilding(Shape& shape, Plot plot, Point centre, const course::Section& cut) const {
    constexpr double kStreetLevel = -40.0;  // Below the road: far enough for the barriers to hide the foot.
    constexpr double kTall = 60.0;
    constexpr int kQuarterPlots = 14;

    const auto chance = [&](int what) { return Noise(plot.first, plot.second, what); };
    const double length = 20.0 + 16.0 * chance(1);
    const double width = 20.0 + 16.0 * chance(2);
    // Quarters differ in how densely and how high they are built.
    const float downtown = Noise(plot.first / kQuarterPlots, plot.second / kQuarterPlots);
    // The radius is half the ground plan's diagonal plus 6 metres, which holds however the
    // building is turned: 20 by 20 gives about 20.1.
    if (chance(3) > 0.35f + 0.4f * downtown || m_region.HasRoad(centre, std::hypot(length, width) / 2 + 6.0)) {
        return;
    }
    // The power keeps high buildings rare: with `downtown` at 1, a chance of 0.5 gives about 28
    // metres above the road, and one near 1 almost 123.
    const double height = 8.0 + (30.0 + 85.0 * downtown) * std::pow(chance(4), 2.5);
    const Box box = {{centre, cut.pose.direction}, length, width, cut.height + kStreetLevel, cut.height + height};
    const Rgb& color = Pick(kWallColors, chance(5));
    shape.AddBuilding(box, m_look.night ? color * 1.1f : color, plot.first * 977 + plot.second * 31);
    if (!m_look.night) {
        return;
    }
    if (height > kTall) {
        shape.AddBox(Surface::Light, {box.pose, 1.6, 1.6, box.top + 5.0, box.top + 6.6}, kBeacon);
    }
    if (chance(6) < 0.14f) {
        // The band reaches 0.3 metres beyond the walls on each side, so it does not lie in the
        // same plane as they do.
        shape.AddBox(Surface::Light, {box.pose, length + 0.6, width + 0.6, box.top - 1.6, box.top - 0.7},
                     Pick(kNeonColors, chance(7)));
    }
}

void Surroundings::AddTree(Shape& shape, Plot plot, Point centre, const course::Section& cut) const {
    constexpr double kRadius = 5.0;
    constexpr double kFoot = -10.0;
    const auto chance = [&](int what) { return Noise(plot.first, plot.second, what); };
    // Chances from 0 to 1 move the tree by up to 3.85 metres along each axis. The road is then
    // checked against the moved place, not the plot's centre.
    const Point place = centre + Point{chance(1) - 0.5, chance(2) - 0.5} * (kForest.plotSize * 0.7);
    if (chance(3) < 0.75f && !m_region.HasRoad(place, kRadius)) {
        const Rgb leaves = m_look.night ? Rgb{0.05f, 0.11f, 0.1f} : Rgb{0.17f + 0.12f * chance(5), 0.42f, 0.18f};
        shape.AddCone(place, kRadius, cut.height + kFoot, cut.height + 6.0 + 10.0 * chance(4), leaves);
    }
}

Shape BuildSky(Surface surface, const Look& look) {
    constexpr double kRadius = 3000.0;
    constexpr int kSegments = 32;
    constexpr int kRepeats = 4;  // Of the texture around the horizon.
    // Has to descend from the zenith to the nadir: neighbouring entries bound one ring, and a pair
    // out of order would turn its ring's faces round.
    constexpr double kElevations[] = {90, 55, kSkyTop, 12, kSkyBottom, -40, -90};
    constexpr double kRadians = std::numbers::pi / 180;

    const auto vertex = [](int segment, double elevation) {
        const double turn = static_cast<double>(segment) / kSegments;
        const Point outwards = {-std::cos(360 * turn * kRadians), std::sin(360 * turn * kRadians)};
        const qoVector3 position =
            ToWorld(outwards * (kRadius * std::cos(elevation * kRadians)), kRadius * std::sin(elevation * kRadians));
        return MakeVertex(position, turn * kRepeats, (kSkyTop - elevation) / (kSkyTop - kSkyBottom), {1, 1, 1});
    };
    Shape shape(look);
    for (std::size_t ring = 0; ring + 1 < std::size(kElevations); ++ring) {
        std::vector<tools::ModelVertex> strip;
        // One column more than there are segments: the last stands where the first does but has a
        // u of 4 instead of 0, so the texture does not run backwards across the seam.
        for (int segment = 0; segment <= kSegments; ++segment) {
            strip.push_back(vertex(segment, kElevations[ring]));
            strip.push_back(vertex(segment, kElevations[ring + 1]));
        }
        shape.GetMesh(surface).AddStrip(strip);
    }
    return shape;
}

}  // namespace scenery
