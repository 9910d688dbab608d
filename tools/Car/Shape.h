// Builds one part of a car from curved sheets, blocks and turned profiles.
#pragma once

#include <array>
#include <functional>
#include <numbers>

#include "tools/Car/Surfaces.h"

namespace tools::car {

inline constexpr float kTurn = 2 * std::numbers::pi_v<float>;

using Steps = std::vector<float>;
using Uv = ModelVertex::Uv;

/// `count` even steps: both ends, and what lies between.
Steps Even(float from, float to, int count);

/// It faces the side from which u turns counter-clockwise into v.
struct Sheet {
    Steps u;
    Steps v;
    std::function<qoVector3(float u, float v)> point;
    float lift = 0.0f;  ///< Along its normals.
    /// Without it the texture is laid over the whole sheet, with its top at the last v.
    std::function<Uv(float u, float v, const qoVector3& point)> uv = {};
    /// If set, the v to use in place of a step's own.
    std::function<float(float u, float v)> trim = {};
};

struct ProfilePoint {
    float x;
    float radius;
};

class Shape {
public:
    using Quad = std::array<qoVector3, 4>;

    void AddSheet(Surface surface, const Sheet& sheet);

    /// The solid between two quads, whose corners run the same way round. It takes its colour from one point.
    void AddBlock(Surface surface, const Quad& a, const Quad& b, Uv uv = kMiddle);
    void AddBox(Surface surface, const qoVector3& low, const qoVector3& high, Uv uv = kMiddle);
    void AddBeam(Surface surface, const qoVector3& from, const qoVector3& to, float thickness, Uv uv = kMiddle);

    /// Turned about the x axis. The profile faces outwards where it runs towards +x.
    void AddTurned(Surface surface, const std::vector<ProfilePoint>& profile, int segments, Uv uv = kMiddle);

    void Add(const Shape& other);
    Shape Moved(const qoVector3& offset) const;
    /// Its x axis comes to point rearwards.
    Shape TurnedRearwards() const;
    /// In the plane x = 0: the other side alone, and both sides.
    Shape Reflected() const;
    Shape BothSides() const;
    /// For what the rest of a part mostly hides, such as the floor inside its body: it is drawn after the rest.
    Shape Hidden() const;
    /// All of one surface, each vertex at the place of its own surface's colour in that surface's texture.
    Shape Flattened(Surface surface, const std::function<Uv(Surface)>& place) const;

    /// With `weigh`, the model is skinned.
    common::Bytes Write(const std::function<QO::Model::BoneBlock(const qoVector3&)>& weigh = {}) const;

private:
    static constexpr Uv kMiddle = {0.5f, 0.5f};

    struct Grid {
        Surface surface;
        std::vector<std::vector<ModelVertex>> columns;
        bool isHidden = false;
    };

    void AddFace(Surface surface, const Quad& corners, const qoVector3& inside, Uv uv);
    Shape Changed(const std::function<void(ModelVertex&)>& change) const;

    std::vector<Grid> m_grids;
};

}  // namespace tools::car
