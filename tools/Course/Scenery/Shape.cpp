/*
 * Turns panels, boxes, buildings and cones given in metres into coloured, textured vertices, and
 * gathers them in one mesh for each surface. The adding methods go through GetMesh, which makes a
 * surface's mesh on first use, and append to what is there. Box shapes are broken down into walls
 * by ForEachWall and into roofs and floors by AddLid, except for lights, whose faces share
 * corners. GetFaces and Write read the collected meshes without changing them.
 */
#include "tools/Course/Scenery/Shape.h"

#include <algorithm>
#include <iterator>
#include <numbers>
#include <vector>

namespace scenery {
namespace {

using course::Point;

/// How bright a wall is that faces that way.
float Shade(Point facing) {
    // The direction is very nearly of length one, so a unit `facing` gives about 0.58 on a wall
    // turned away from it and about 0.98 on one turned towards it.
    constexpr Point kSun = {.z = 0.45, .x = 0.89};
    return static_cast<float>(0.78 + 0.2 * Dot(facing, kSun));
}

}  // namespace

qoVector3 ToWorld(Point point, double height) {
    return {static_cast<float>(point.x * kUnitsPerMetre), static_cast<float>(height * kUnitsPerMetre),
            static_cast<float>(point.z * kUnitsPerMetre)};
}

tools::ModelVertex MakeVertex(const qoVector3& position, double u, double v, const Rgb& color) {
    tools::ModelVertex vertex = {.position = position};
    vertex.uv[0] = {static_cast<float>(u), static_cast<float>(v)};
    // Colours may arrive brighter than one, such as building walls at night, which are scaled by
    // 1.1. They are capped here because the mesh stores its colours as bytes.
    vertex.color = {std::min(color.x, 1.0f), std::min(color.y, 1.0f), std::min(color.z, 1.0f), 1.0f};
    return vertex;
}

tools::ModelMesh& Shape::GetMesh(Surface surface) {
    // Map nodes do not move, so a reference handed out earlier stays good while other surfaces are
    // added.
    const auto [place, isNew] = m_meshes.try_emplace(surface);
    if (isNew) {
        place->second = {.passes = {GetMaterial(surface, m_look)},
                         .base = QO::Model::BaseLayout::Position,
                         .attributes = QO::Model::AttributeEncoding::ByteColorFloatUv};
    }
    return place->second;
}

void Shape::AddPanel(Surface surface, const Box& place, const Rgb& color, const Patch& patch) {
    const Point left = place.pose.Offset(0.0, -place.width / 2);
    const Point right = place.pose.Offset(0.0, place.width / 2);
    // The corners run bottom left, bottom right, top right, top left as the viewer sees them; the
    // reverse order would turn the panel away.
    GetMesh(surface).AddQuad(MakeVertex(ToWorld(left, place.bottom), patch.left, patch.bottom, color),
                             MakeVertex(ToWorld(right, place.bottom), patch.right, patch.bottom, color),
                             MakeVertex(ToWorld(right, place.top), patch.right, patch.top, color),
                             MakeVertex(ToWorld(left, place.top), patch.left, patch.top, color));
}

/// Calls `wall` with each side as a panel, and with its shade.
template <class Wall>
void Shape::ForEachWall(const Box& box, Wall wall) {
    Box side = box;
    for (int turn = 0; turn < 4; ++turn) {
        // The wall stands half the length back from the centre and faces against the direction,
        // hence the negated vector for the shade. Turning right and swapping length with width
        // puts the next wall in the same terms: a box 20 long and 10 wide gives walls 10, 20, 10
        // and 20 wide.
        side.pose.position = box.pose.position - side.pose.direction * (side.length / 2);
        wall(side, Shade(side.pose.direction * -1.0));
        side.pose.direction = RightOf(side.pose.direction);
        std::swap(side.length, side.width);
    }
}

void Shape::AddLid(Surface surface, const Box& box, bool isTop, const Rgb& color) {
    const double ahead = box.length / 2;
    // The negative half width mirrors the corners, which reverses their winding, so the lower lid
    // faces down while the upper one faces up.
    const double right = isTop ? box.width / 2 : -box.width / 2;
    const auto corner = [&](double along, double across) {
        return MakeVertex(ToWorld(box.pose.Offset(along, across), isTop ? box.top : box.bottom), 0.005, 0.005, color);
    };
    GetMesh(surface).AddQuad(corner(-ahead, -right), corner(-ahead, right), corner(ahead, right),
                             corner(ahead, -right));
}

void Shape::AddBox(Surface surface, const Box& box, const Rgb& color) {
    const bool shines = surface == Surface::Light;
    if (shines) {
        AddShiningBox(box, color);
        return;
    }
    ForEachWall(box, [&](const Box& side, float shade) { AddPanel(surface, side, shines ? color : color * shade); });
    AddLid(surface, box, true, color);
    AddLid(surface, box, false, shines ? color : color * 0.5f);
}

// A light is the same colour all round, so its faces can share their corners: one strip of 14 indices over 8 corners
// draws all six, where six quads take three times the indices and vertices.
void Shape::AddShiningBox(const Box& box, const Rgb& color) {
    // Corner bits: 4 the right side, 2 the front, 1 the top. Each triangle of the strip faces outwards.
    constexpr int kStrip[] = {0, 1, 2, 3, 7, 1, 5, 0, 4, 2, 6, 7, 4, 5};
    const auto corner = [&](int bits) {
        const double across = (bits & 4) != 0 ? box.width / 2 : -box.width / 2;
        const double along = (bits & 2) != 0 ? box.length / 2 : -box.length / 2;
        const double height = (bits & 1) != 0 ? box.top : box.bottom;
        return MakeVertex(ToWorld(box.pose.Offset(along, across), height), 0.005, 0.005, color);
    };
    tools::ModelMesh& mesh = GetMesh(Surface::Light);
    // Has to be read before the corners are pushed, since the strip counts from this box's first
    // corner: with 16 vertices already in the mesh, corner 5 becomes index 21.
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int bits = 0; bits < 8; ++bits) {
        mesh.vertices.push_back(corner(bits));
    }
    std::vector<std::uint16_t> strip;
    for (const int bits : kStrip) {
        strip.push_back(static_cast<std::uint16_t>(first + bits));
    }
    mesh.AddIndexedStrip(strip);
}

void Shape::AddBuilding(const Box& box, const Rgb& color, int seed) {
    constexpr double kWindowPitch = 3.4;
    // Rounds to whole windows, so that a wall neither starts nor ends inside one: 34 metres give
    // 10 windows, which is 10 / kFacadeWindows of the texture.
    const auto cells = [](double count) { return std::round(count) / kFacadeWindows; };
    // Each wall's left edge meets the right edge of the wall that comes after it, so the walls, taken backwards, make
    // one strip: the triangles between two walls join corners that stand in one place, and cover nothing.
    std::vector<tools::ModelVertex> walls;
    ForEachWall(box, [&](const Box& side, float shade) {
        // Raised once for each wall and reused for `top`, so the walls draw their offsets from
        // seed + 1 to seed + 4.
        const double left = cells(Noise(++seed, 1) * kFacadeWindows);
        const double top = cells(Noise(seed, 2) * kFacadeWindows);
        const Patch patch = {left, top, left + cells(side.width / kWindowPitch),
                             top + cells((box.top - box.bottom) / kWindowPitch)};
        const Point leftFoot = side.pose.Offset(0.0, -side.width / 2);
        const Point rightFoot = side.pose.Offset(0.0, side.width / 2);
        const Rgb shaded = color * shade;
        const tools::ModelVertex wall[] = {
            MakeVertex(ToWorld(leftFoot, side.top), patch.left, patch.top, shaded),
            MakeVertex(ToWorld(leftFoot, side.bottom), patch.left, patch.bottom, shaded),
            MakeVertex(ToWorld(rightFoot, side.top), patch.right, patch.top, shaded),
            MakeVertex(ToWorld(rightFoot, side.bottom), patch.right, patch.bottom, shaded),
        };
        // Inserting at the front gives the backwards order that the strip needs; appending would
        // stretch triangles across the building from wall to wall.
        walls.insert(walls.begin(), std::begin(wall), std::end(wall));
    });
    GetMesh(Surface::Facade).AddStrip(walls);
    AddLid(Surface::Facade, box, true, color * 0.7f);
}

void Shape::AddCone(Point centre, double radius, double bottom, double top, const Rgb& color) {
    constexpr int kSides = 5;
    const auto rim = [&](int side) {
        const double angle = 2 * std::numbers::pi * side / kSides;
        const Point outwards = {std::cos(angle), std::sin(angle)};
        // The rim is darker by 0.3 than a wall that faces the same way, and the tip has the full
        // colour, so the cone brightens upwards.
        return MakeVertex(ToWorld(centre + outwards * radius, bottom), 0, 0, color * (Shade(outwards) - 0.3f));
    };
    // The last side ends at a full turn, which closes the ring. The cone has no base.
    for (int side = 0; side < kSides; ++side) {
        GetMesh(Surface::Plain).AddTriangle(rim(side), rim(side + 1), MakeVertex(ToWorld(centre, top), 0, 0, color));
    }
}

bool Shape::IsEmpty() const {
    return m_meshes.empty();
}

std::vector<std::array<qoVector3, 3>> Shape::GetFaces(bool solidOnly) const {
    constexpr Surface kSeeThrough[] = {Surface::Halo, Surface::Sky, Surface::SmallSky, Surface::Light};
    std::vector<std::array<qoVector3, 3>> faces;
    for (const auto& [surface, mesh] : m_meshes) {
        if (solidOnly && std::ranges::find(kSeeThrough, surface) != std::end(kSeeThrough)) {
            continue;
        }
        // One strip: every other triangle runs the other way round.
        const std::vector<std::uint16_t>& strip = mesh.indices;
        // The strip 0 1 2 3 gives the triangles 0 1 2 and 2 1 3, wound the same way. Comparing i +
        // 2 keeps a strip of fewer than three indices from wrapping below zero.
        for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
            const std::uint16_t a = strip[i % 2 == 0 ? i : i + 1];
            const std::uint16_t b = strip[i % 2 == 0 ? i + 1 : i];
            const std::uint16_t c = strip[i + 2];
            // A triangle that repeats an index has no area; such triangles serve to join pieces
            // within a strip.
            if (a != b && b != c && a != c) {
                faces.push_back({mesh.vertices[a].position, mesh.vertices[b].position, mesh.vertices[c].position});
            }
        }
    }
    return faces;
}

common::Bytes Shape::Write() const {
    tools::ModelGroup group;
    for (const auto& [surface, mesh] : m_meshes) {
        group.meshes.push_back(mesh);
    }
    return tools::WriteModel({.groups = {group}});
}

}  // namespace scenery
