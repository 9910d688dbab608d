/*
 * Gathers a part's faces as grids of finished vertices and turns them into the bytes of a model.
 * Curved and turned pieces become grids through AddSheet, flat-sided ones through AddFace; a
 * grid's columns follow u and its rows follow v, and that order decides which side its triangles
 * face. The methods that move, mirror or recolour work on a copy and leave the shape they are
 * called on as it was. Write comes last: it merges the grids by layer and surface into meshes,
 * gives each its material, and weighs the vertices where they finally stand.
 */
#include "tools/Car/Shape.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Math/Vector.h"

namespace tools::car {
namespace {

qoVector3 Cross(const qoVector3& a, const qoVector3& b) {
    qoVector3 result;
    return *qoVectorCross(&result, &a, &b);
}

// A vector without length gives straight up instead of a division by zero, so a collapsed face
// still gets a normal of length 1.
qoVector3 Unit(const qoVector3& v) {
    const float length = qoVectorLength(&v);
    return length > 0 ? v * (1 / length) : qoVector3{0, 1, 0};
}

ModelVertex MakeVertex(const qoVector3& position, const qoVector3& normal, Uv uv) {
    ModelVertex vertex;
    vertex.position = position;
    vertex.normal = normal;
    vertex.uv[0] = uv;
    return vertex;
}

// How far the value lies from the first step to the last: 3 in steps from 2 to 6 gives 0.25, which
// AddSheet turns into 0.75 for a v. The two ends must differ.
float Share(const Steps& steps, float value) {
    return (value - steps.front()) / (steps.back() - steps.front());
}

/// Taken a little inside the sheet, whose edges may shrink to a point.
qoVector3 GetNormal(const Sheet& sheet, float u, float v) {
    constexpr float kStep = 0.004f;
    // The slope is measured between points one step to either side, so a value at an end is first
    // moved in by a step. With steps from 0 to 1, u = 0 becomes 0.004 and is measured from 0 to
    // 0.008. At a pole, where the radius is 0, the edge itself would give no slope around the axis
    // and so no normal.
    const auto moveInside = [=](const Steps& steps, float value) {
        return value + (value < steps.front() + kStep ? kStep : 0) - (value > steps.back() - kStep ? kStep : 0);
    };
    u = moveInside(sheet.u, u);
    v = moveInside(sheet.v, v);
    return Unit(Cross(sheet.point(u + kStep, v) - sheet.point(u - kStep, v),
                      sheet.point(u, v + kStep) - sheet.point(u, v - kStep)));
}

}  // namespace

// One value more than `count` comes back: 20 from 0 to kTurn gives 21, 18 degrees apart, the last
// at the same place as the first, which closes a ring. `count` must be above 0, as it divides.
Steps Even(float from, float to, int count) {
    Steps steps;
    for (int step = 0; step <= count; ++step) {
        steps.push_back(std::lerp(from, to, static_cast<float>(step) / count));
    }
    return steps;
}

void Shape::AddSheet(Surface surface, const Sheet& sheet) {
    Grid& grid = m_grids.emplace_back(Grid{surface, {}});
    for (const float u : sheet.u) {
        std::vector<ModelVertex>& column = grid.columns.emplace_back();
        for (const float step : sheet.v) {
            // A trimmed v stands in for the step in the point, the normal and the texture alike,
            // so the edge can follow a curve while every column keeps the same number of rows.
            const float v = sheet.trim ? sheet.trim(u, step) : step;
            const qoVector3 point = sheet.point(u, v);
            const qoVector3 normal = GetNormal(sheet, u, v);
            const Uv uv = sheet.uv ? sheet.uv(u, v, point) : Uv{Share(sheet.u, u), 1 - Share(sheet.v, v)};
            // The lift comes after the normal and the texture place are found, so a lifted sheet
            // keeps the texture of the spot it lies over.
            column.push_back(MakeVertex(point + normal * sheet.lift, normal, uv));
        }
    }
}

void Shape::AddFace(Surface surface, const Quad& corners, const qoVector3& inside, Uv uv) {
    const qoVector3 outwards = (corners[0] + corners[2]) * 0.5f - inside;
    // The product of the diagonals still gives a normal where two neighbouring corners coincide;
    // that of two edges could vanish.
    const qoVector3 normal = Unit(Cross(corners[2] - corners[0], corners[3] - corners[1]));
    const bool isReversed = qoVectorDot(&normal, &outwards) < 0;
    const auto at = [&](int corner) { return MakeVertex(corners[corner], isReversed ? -normal : normal, uv); };
    Grid grid = {surface, {{at(0), at(3)}, {at(1), at(2)}}};
    // The normal alone would only change the lighting. Swapping the columns turns the triangles
    // too, so both agree on the outer side.
    if (isReversed) {
        std::ranges::reverse(grid.columns);
    }
    m_grids.push_back(grid);
}

void Shape::AddBlock(Surface surface, const Quad& a, const Quad& b, Uv uv) {
    // A point in the middle lets AddFace turn each of the six faces by itself, so the two quads
    // may come in either order.
    const qoVector3 inside = (a[0] + a[2] + b[0] + b[2]) * 0.25f;
    AddFace(surface, a, inside, uv);
    AddFace(surface, b, inside, uv);
    for (std::size_t corner = 0; corner < a.size(); ++corner) {
        const std::size_t next = (corner + 1) % a.size();
        AddFace(surface, {a[corner], a[next], b[next], b[corner]}, inside, uv);
    }
}

void Shape::AddBox(Surface surface, const qoVector3& low, const qoVector3& high, Uv uv) {
    const auto at = [&](float y) {
        return Quad{{{low.x, y, low.z}, {high.x, y, low.z}, {high.x, y, high.z}, {low.x, y, high.z}}};
    };
    AddBlock(surface, at(low.y), at(high.y), uv);
}

void Shape::AddBeam(Surface surface, const qoVector3& from, const qoVector3& to, float thickness, Uv uv) {
    const qoVector3 along = Unit(to - from);
    // The helper axis must not run along the beam, or the product would vanish; from 0.9 of x on,
    // the y axis takes over. `first` and `second` are each half the thickness long, so the corners
    // below make a square with sides of one thickness.
    const qoVector3 first =
        Unit(Cross(along, std::abs(along.x) < 0.9f ? qoVector3{1, 0, 0} : qoVector3{0, 1, 0})) * (thickness / 2);
    const qoVector3 second = Cross(along, first);
    const auto at = [&](const qoVector3& end) {
        return Quad{end + first + second, end + first - second, end - first - second, end - first + second};
    };
    AddBlock(surface, at(from), at(to), uv);
}

void Shape::AddTurned(Surface surface, const std::vector<ProfilePoint>& profile, int segments, Uv uv) {
    // Each stretch between two profile points is a sheet of its own, so normals are not shared
    // across a point and a bend there shows as a crease. Fewer than two points add nothing.
    for (std::size_t index = 1; index < profile.size(); ++index) {
        const auto point = [from = profile[index - 1], to = profile[index]](float angle, float share) {
            const float radius = std::lerp(from.radius, to.radius, share);
            return qoVector3{std::lerp(from.x, to.x, share), radius * std::cos(angle), radius * std::sin(angle)};
        };
        AddSheet(surface, {.u = Even(0, kTurn, segments),
                           .v = {0, 1},
                           .point = point,
                           .uv = [uv](float, float, const qoVector3&) { return uv; }});
    }
}

void Shape::Add(const Shape& other) {
    // `other` has to be another shape, as a vector may not insert a range of its own elements.
    m_grids.insert(m_grids.end(), other.m_grids.begin(), other.m_grids.end());
}

Shape Shape::Changed(const std::function<void(ModelVertex&)>& change) const {
    Shape shape = *this;
    for (Grid& grid : shape.m_grids) {
        for (std::vector<ModelVertex>& column : grid.columns) {
            std::ranges::for_each(column, change);
        }
    }
    return shape;
}

Shape Shape::Moved(const qoVector3& offset) const {
    return Changed([&](ModelVertex& vertex) { vertex.position = vertex.position + offset; });
}

Shape Shape::TurnedRearwards() const {
    return Changed([](ModelVertex& vertex) {
        // +x goes to -z and +z to +x. This is a pure quarter turn about y, so the triangles keep
        // their facing and the columns their order.
        for (qoVector3* v : {&vertex.position, &vertex.normal}) {
            *v = {v->z, v->y, -v->x};
        }
    });
}

Shape Shape::Reflected() const {
    Shape shape = Changed([](ModelVertex& vertex) {
        vertex.position.x = -vertex.position.x;
        vertex.normal.x = -vertex.normal.x;
    });
    // Mirroring turns the triangles inside out; reversing the columns turns them back to match the
    // mirrored normals.
    for (Grid& grid : shape.m_grids) {
        std::ranges::reverse(grid.columns);
    }
    return shape;
}

Shape Shape::Flattened(Surface surface, const std::function<Uv(Surface)>& place) const {
    Shape shape = *this;
    for (Grid& grid : shape.m_grids) {
        // Asked before the grid's own surface is overwritten below.
        const Uv uv = place(grid.surface);
        for (std::vector<ModelVertex>& column : grid.columns) {
            for (ModelVertex& vertex : column) {
                vertex.uv[0] = uv;
            }
        }
        grid.surface = surface;
        // Write keeps hidden grids in a mesh apart, so the mark must go if all is to become one
        // mesh.
        grid.isHidden = false;
    }
    return shape;
}

Shape Shape::Hidden() const {
    Shape shape = *this;
    for (Grid& grid : shape.m_grids) {
        grid.isHidden = true;
    }
    return shape;
}

Shape Shape::BothSides() const {
    Shape shape = *this;
    shape.Add(Reflected());
    return shape;
}

common::Bytes Shape::Write(const std::function<QO::Model::BoneBlock(const qoVector3&)>& weigh) const {
    // The depth test passes over what is already covered, so the meshes are drawn from the outermost in: first what
    // lies on the paint (lamps, trim, plates), then the paint, then what the paint hides.
    const auto getLayer = [](const Grid& grid) {
        const bool isPaint = grid.surface == Surface::Paint ||
                             (grid.surface >= Surface::FirstTrafficPaint && !IsTrafficFarBody(grid.surface));
        return grid.isHidden ? 2 : isPaint ? 1 : 0;
    };
    std::map<std::pair<int, Surface>, ModelMesh> meshes;
    for (const Grid& grid : m_grids) {
        ModelMesh& mesh = meshes[{getLayer(grid), grid.surface}];
        const std::size_t first = mesh.vertices.size();
        const std::size_t rows = grid.columns.front().size();
        const std::size_t columns = grid.columns.size();
        for (const std::vector<ModelVertex>& column : grid.columns) {
            mesh.vertices.insert(mesh.vertices.end(), column.begin(), column.end());
        }
        const auto at = [&](std::size_t column, std::size_t row) {
            // Indices have 16 bits, so all grids of one layer and surface together must stay
            // within 65536 vertices.
            return static_cast<std::uint16_t>(first + column * rows + row);
        };
        // Every strip is joined to the next by a few triangles without area, so the strips run the long way of the
        // grid, which takes the fewest. Both ways give the same triangles, turned the same way.
        if (columns > rows) {
            // A turned stretch of 21 columns and 2 rows becomes one strip of 42 indices here,
            // where the other way would need 20 strips of 4.
            for (std::size_t row = 1; row < rows; ++row) {
                std::vector<std::uint16_t> strip;
                for (std::size_t column = 0; column < columns; ++column) {
                    strip.push_back(at(column, row));
                    strip.push_back(at(column, row - 1));
                }
                mesh.AddIndexedStrip(strip);
            }
            continue;
        }
        for (std::size_t column = 1; column < columns; ++column) {
            std::vector<std::uint16_t> strip;
            for (std::size_t row = 0; row < rows; ++row) {
                strip.push_back(at(column - 1, row));
                strip.push_back(at(column, row));
            }
            mesh.AddIndexedStrip(strip);
        }
    }
    ModelGroup group;
    for (auto& [key, mesh] : meshes) {
        mesh.passes[0] = GetMaterial(key.second);
        for (ModelVertex& vertex : mesh.vertices) {
            vertex.bones = weigh ? weigh(vertex.position) : vertex.bones;
        }
        group.meshes.push_back(std::move(mesh));
    }
    group.flags = weigh ? QO::Model::kGroupSkinned : 0;
    return WriteModel({.groups = {group}, .index = {}});
}

}  // namespace tools::car
