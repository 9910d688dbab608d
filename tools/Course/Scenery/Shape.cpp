#include "tools/Course/Scenery/Shape.h"

#include <algorithm>
#include <numbers>

namespace scenery {
namespace {

using course::Point;

/// How bright a wall is that faces that way.
float Shade(Point facing) {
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
    vertex.color = {std::min(color.x, 1.0f), std::min(color.y, 1.0f), std::min(color.z, 1.0f), 1.0f};
    return vertex;
}

tools::ModelMesh& Shape::GetMesh(Surface surface) {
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
        side.pose.position = box.pose.position - side.pose.direction * (side.length / 2);
        wall(side, Shade(side.pose.direction * -1.0));
        side.pose.direction = RightOf(side.pose.direction);
        std::swap(side.length, side.width);
    }
}

void Shape::AddLid(Surface surface, const Box& box, bool isTop, const Rgb& color) {
    const double ahead = box.length / 2;
    const double right = isTop ? box.width / 2 : -box.width / 2;
    const auto corner = [&](double along, double across) {
        return MakeVertex(ToWorld(box.pose.Offset(along, across), isTop ? box.top : box.bottom), 0.005, 0.005, color);
    };
    GetMesh(surface).AddQuad(corner(-ahead, -right), corner(-ahead, right), corner(ahead, right),
                             corner(ahead, -right));
}

void Shape::AddBox(Surface surface, const Box& box, const Rgb& color) {
    const bool shines = surface == Surface::Light;
    ForEachWall(box, [&](const Box& side, float shade) { AddPanel(surface, side, shines ? color : color * shade); });
    AddLid(surface, box, true, color);
    AddLid(surface, box, false, shines ? color : color * 0.5f);
}

void Shape::AddBuilding(const Box& box, const Rgb& color, int seed) {
    constexpr double kWindowPitch = 3.4;
    const auto cells = [](double count) { return std::round(count) / kFacadeWindows; };
    ForEachWall(box, [&](const Box& side, float shade) {
        const double left = cells(Noise(++seed, 1) * kFacadeWindows);
        const double top = cells(Noise(seed, 2) * kFacadeWindows);
        AddPanel(
            Surface::Facade, side, color * shade,
            {left, top, left + cells(side.width / kWindowPitch), top + cells((box.top - box.bottom) / kWindowPitch)});
    });
    AddLid(Surface::Facade, box, true, color * 0.7f);
}

void Shape::AddCone(Point centre, double radius, double bottom, double top, const Rgb& color) {
    constexpr int kSides = 5;
    const auto rim = [&](int side) {
        const double angle = 2 * std::numbers::pi * side / kSides;
        const Point outwards = {std::cos(angle), std::sin(angle)};
        return MakeVertex(ToWorld(centre + outwards * radius, bottom), 0, 0, color * (Shade(outwards) - 0.3f));
    };
    for (int side = 0; side < kSides; ++side) {
        GetMesh(Surface::Plain).AddTriangle(rim(side), rim(side + 1), MakeVertex(ToWorld(centre, top), 0, 0, color));
    }
}

bool Shape::IsEmpty() const {
    return m_meshes.empty();
}

common::Bytes Shape::Write() const {
    tools::ModelGroup group;
    for (const auto& [surface, mesh] : m_meshes) {
        group.meshes.push_back(mesh);
    }
    return tools::WriteModel({.groups = {group}});
}

}  // namespace scenery
