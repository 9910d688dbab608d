// Collects the faces of one model, a mesh for each surface. Places are in metres; the model is in the renderer's units.
#pragma once

#include <map>

#include "tools/Course/Curve.h"
#include "tools/Course/Scenery/Palette.h"

namespace scenery {

inline constexpr double kUnitsPerMetre = 10.0;

qoVector3 ToWorld(course::Point point, double height);
tools::ModelVertex MakeVertex(const qoVector3& position, double u, double v, const Rgb& color);

/// Upright, around the pose's position.
struct Box {
    course::Pose pose;
    double length = 0.0;
    double width = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

/// A part of a texture.
struct Patch {
    double left = 0.0;
    double top = 0.0;
    double right = 1.0;
    double bottom = 1.0;
};

class Shape {
public:
    explicit Shape(const Look& look) : m_look(look) {}

    tools::ModelMesh& GetMesh(Surface surface);

    /// Upright, and seen by those who come along the pose's direction. The box's length is not used.
    void AddPanel(Surface surface, const Box& place, const Rgb& color, const Patch& patch = {});

    /// All six faces of one colour, shaded by the way they face unless the surface is a light.
    void AddBox(Surface surface, const Box& box, const Rgb& color);
    /// Four walls of windows and a roof.
    void AddBuilding(const Box& box, const Rgb& color, int seed);
    void AddCone(course::Point centre, double radius, double bottom, double top, const Rgb& color);

    bool IsEmpty() const;
    common::Bytes Write() const;

    /// Every face, corners in drawing order. `solidOnly` leaves out what does not hide what lies behind it: the
    /// translucent surfaces, the sky and the lights, which only the night has.
    std::vector<std::array<qoVector3, 3>> GetFaces(bool solidOnly) const;

private:
    template <class Wall>
    void ForEachWall(const Box& box, Wall wall);
    void AddLid(Surface surface, const Box& box, bool isTop, const Rgb& color);
    void AddShiningBox(const Box& box, const Rgb& color);

    Look m_look;
    std::map<Surface, tools::ModelMesh> m_meshes;
};

}  // namespace scenery
