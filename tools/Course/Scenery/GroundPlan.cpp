/*
 * Turns a region's districts and road cuts into script text, for the most part tables of ground
 * polygons. The zone tables share one path: a test picks segments of road, each segment becomes a
 * quad a little larger than the road, and the quads are grouped under the ids of the districts
 * that they touch. Ids count from 1 in the order of GetDistricts, and the stage writer counts the
 * same way, so the two must stay in step. The effect spots depend on the region alone, which lets
 * their users find them separately and still agree on the numbers.
 */
#include "tools/Course/Scenery/GroundPlan.h"

#include <functional>
#include <set>

#include "tools/Course/Scenery/Roadway.h"

namespace scenery {
namespace {

using course::Point;
using SegmentTest = std::function<bool(const course::Area& area, int cut)>;

/// A key is an effect set's name behind eleven characters of the course's own.
constexpr const char* kEffectKeyPrefix = "EFFECT_POS_";
// Behind the prefix stands the name of the set that StageWriter::Write stores for each stage, so
// the two must match.
constexpr const char* kTunnelEffect = "EFFECT_POS_SET_PE_Tunnel";

/// Two triangles that face upwards. The corners are near left, near right, far left and far right.
std::string WriteQuad(const std::array<qoVector3, 4>& corners) {
    // Both triangles run the same way round and share the diagonal from near right to far left.
    // Swapping two corners of one would turn it face down.
    constexpr int kTriangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
    std::string text;
    for (const auto& triangle : kTriangles) {
        text += '{';
        for (const int corner : triangle) {
            for (const float value : {corners[corner].x, corners[corner].y, corners[corner].z}) {
                // Rounded to whole world units. The comma after the last number may stay, since
                // Lua allows one at a table's end.
                text += std::to_string(std::lround(value)) + ',';
            }
        }
        text += "},\n";
    }
    return text;
}

std::string WriteSquare(Point northWest, double size, const std::function<double(Point)>& height) {
    const auto corner = [&](double south, double east) {
        const Point point = northWest + Point{south, east};
        return ToWorld(point, height(point));
    };
    // As seen when looking north: the south side is near and the west is left, which is the order
    // that WriteQuad needs.
    return WriteQuad({corner(size, 0), corner(size, size), corner(0, 0), corner(0, size)});
}

/// A little wider and lower than the road.
std::array<qoVector3, 4> GetFootprint(const course::Section& near, const course::Section& far) {
    // The height is read at the widened edge, not at the road's own, and then lowered by the same
    // margin.
    const auto corner = [](const course::Section& cut, int side) {
        const double right = side * (cut.halfWidth + kTunnelFootprintMargin);
        return ToWorld(cut.PointAt(right), cut.HeightAt(right) - kTunnelFootprintMargin);
    };
    return {corner(near, -1), corner(near, 1), corner(far, -1), corner(far, 1)};
}

/// One entry for each section that holds a part of the chosen segments.
std::string WriteZoneEntries(const Region& region, const SegmentTest& chosen, const std::string& fields) {
    std::map<Tile, std::string> polygons;
    for (const course::Area* area : region.GetAreas()) {
        // Segment `cut` lies between `cut` and `cut + 1`, so five cuts make four segments.
        // std::ssize is signed, so an area without cuts simply has none.
        for (int cut = 0; cut + 1 < std::ssize(area->sections); ++cut) {
            if (!chosen(*area, cut)) {
                continue;
            }
            const std::array<qoVector3, 4> corners = GetFootprint(area->sections[cut], area->sections[cut + 1]);
            // A set, because corners often share a tile: four corners in one tile give one quad,
            // while a quad across a border goes whole into the sections on both sides.
            std::set<Tile> tiles;
            for (const qoVector3& corner : corners) {
                // A point holds south before east, so the world's z comes first.
                tiles.insert(Tile::At({corner.z / kUnitsPerMetre, corner.x / kUnitsPerMetre}));
            }
            for (const Tile& tile : tiles) {
                polygons[tile] += WriteQuad(corners);
            }
        }
    }
    std::string text;
    int id = 0;
    for (const District& district : region.GetDistricts()) {
        // Counted for districts without a polygon too: if only the third has any, its entry still
        // gets id 3.
        ++id;
        if (polygons.contains(district.tile)) {
            text += "{id = " + std::to_string(id) + ", " + fields + '\n' + polygons[district.tile] + "},\n";
        }
    }
    return text;
}

std::string WriteZones(const Region& region, const char* table, const SegmentTest& chosen,
                       const std::string& fields = "") {
    return std::string(table) + " = {\n" + WriteZoneEntries(region, chosen, fields) + "}\n";
}

std::string NameField(const std::string& key) {
    return "name = \"" + key + "\",";
}

}  // namespace

// The entries carry no id, so their order alone tells which section a square belongs to.
std::string WritePlan(const Region& region) {
    std::string text = "TOTAL_SECT = " + std::to_string(region.GetDistricts().size()) + "\nPLAN = {\n";
    for (const District& district : region.GetDistricts()) {
        text += "{\n" + WriteSquare(district.tile.GetCorner(), Tile::kSize, [](Point) { return 0.0; }) + "},\n";
    }
    return text + "}\n";
}

// A single stage holds every section: three districts give {{1,2,3,}}.
std::string WriteStages(const Region& region) {
    std::string text = "STAGES = {{";
    for (std::size_t id = 1; id <= region.GetDistricts().size(); ++id) {
        text += std::to_string(id) + ',';
    }
    return text + "}}\n";
}

std::string WriteTunnels(const Region& region) {
    return WriteZones(region, "TUNNELS", IsInTunnel);
}

// The cut at a segment's start decides for the whole segment.
std::string WriteShadows(const Region& region) {
    return WriteZones(region, "SHADOWS",
                      [&](const course::Area& area, int cut) { return region.IsCovered(area.sections[cut]); });
}

std::vector<EffectSpot> FindEffectSpots(const Region& region) {
    constexpr int kReach = 15;  ///< Cuts before and after the ring: 150 m each way.
    std::vector<EffectSpot> spots;
    for (const course::Area* area : region.GetAreas()) {
        const int cuts = static_cast<int>(area->sections.size());
        // At least 32 cuts are needed. With exactly 32 the middle is 16 and the stretch runs from
        // 1 to 31, the last index, so cuts `middle + 1` and `last` exist for every spot.
        if (cuts < 2 * kReach + 2) {
            continue;
        }
        const int middle = cuts / 2;
        bool open = true;
        for (int cut = middle - kReach; cut <= middle + kReach; ++cut) {
            open = open && !IsInTunnel(*area, cut);
        }
        if (open) {
            // Numbered by the spots found so far, so an area that is passed over leaves no gap.
            spots.push_back({static_cast<int>(spots.size()) + 1, area, middle, middle - kReach, middle + kReach});
        }
    }
    return spots;
}

std::string GetSpotSetName(const char* kind, const EffectSpot& spot) {
    char number[8];
    // The remainder holds the number to three digits: 7 becomes "007". An empty kind gives the
    // digits alone, as the rails' names use them.
    std::snprintf(number, sizeof number, "%03d", spot.number % 1000);
    return kind + std::string(number);
}

std::string WriteEffects(const Region& region, const std::vector<ClipZone>& zones) {
    std::string text = "EFFECTS = {\n" + WriteZoneEntries(region, IsInTunnel, NameField(kTunnelEffect));
    for (const ClipZone& zone : zones) {
        const SegmentTest inside = [&](const course::Area& area, int cut) {
            // `last` itself is left out because segment `cut` already ends at `cut + 1`: a zone
            // from 4 to 6 is made of segments 4 and 5.
            return &area == zone.area && cut >= zone.first && cut < zone.last;
        };
        text += WriteZoneEntries(region, inside, NameField(zone.name));
    }
    for (const EffectSpot& spot : FindEffectSpots(region)) {
        const SegmentTest inside = [&](const course::Area& area, int cut) {
            return &area == spot.area && cut >= spot.first && cut < spot.last;
        };
        // The three sets lie on the same polygons and differ only in their keys, such as
        // EFFECT_POS_SET_EF_Halo_001.
        for (const char* kind : {kHaloSet, kLanternSet, kFireworksSet}) {
            text += WriteZoneEntries(region, inside, NameField(kEffectKeyPrefix + GetSpotSetName(kind, spot)));
        }
    }
    return text + "}\n";
}

/// One sheet under the whole map, sloped as the land is, so that it is always within a fog query's reach.
std::string WriteFog(const Region& region, const Look& look) {
    constexpr double kHalfSize = 40000.0;
    constexpr double kDepth = 130.0;
    // Only the first area's climb is used, for the whole map, so the region must have at least one
    // area.
    const course::Terrain slope = {.climb = region.GetAreas().front()->terrain.climb};
    const Rgb haze = look.GetHaze();
    return "FOG = {near = 600, far = 12000, nearValue = 0.8, farValue = 1, color = {" + std::to_string(haze.x) + ", " +
           std::to_string(haze.y) + ", " + std::to_string(haze.z) + "},\n" +
           WriteSquare({-kHalfSize, -kHalfSize}, 2 * kHalfSize,
                       [&](Point point) { return GroundHeight(slope, point) - kDepth; }) +
           "}\n";
}

}  // namespace scenery
