// Small drawing helpers of the developer tools: a flat rectangle on the screen, a wireframe box, a wireframe ground
// grid, and a free camera flown with the development pad. Each draw goes straight into the caller's open draw list.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Draw/Primitives.h"
#include "engine/Input/Input.h"
#include "engine/Math/Types.h"

class ShapeEffectNode_Pkt {
public:
    virtual ~ShapeEffectNode_Pkt() = default;

private:
    // Kept from the shapes' packet records; nothing reads them.
    std::int32_t m_niPacket = 0;
    std::int32_t m_niLink = -1;
};

/// An untextured rectangle of width x height screen pixels, its top left corner at the position.
class ShapeEffect2D : public ShapeEffectNode_Pkt {
public:
    void SetPosition(float x, float y) {
        m_fX = x;
        m_fY = y;
    }
    void SetSize(float width, float height) {
        m_fWidth = width;
        m_fHeight = height;
    }
    void SetColor(float r, float g, float b, float a) { m_color = {r, g, b, a}; }
    void SetAngle(float degrees) { m_fAngle = degrees; }

    /// The sprite that Draw queues.
    qoSprite MakeSprite() const;
    void Draw() const;

    /// Degrees to the engine's 65536ths of a turn, halves away from zero.
    static qoAngle ToEngineAngle(float degrees);

private:
    float m_fAngle = 0.0f;
    float m_fX = 10.0f;
    float m_fY = 10.0f;
    float m_fWidth = 10.0f;
    float m_fHeight = 10.0f;
    qoColor m_color = {1.0f, 1.0f, 1.0f, 1.0f};
};

/// The twelve white edges of a box centred on its transform's origin.
class ShapeEffectBox : public ShapeEffectNode_Pkt {
public:
    static constexpr int kPointCount = 24;

    void SetHalfExtents(float hx, float hy, float hz);
    /// Half-extents b - a: the box stays centred on the origin, not between the points.
    void SetFromPoints(const qoVector3& a, const qoVector3& b);
    void SetTransform(const qoMatrix& transform) { m_transform = transform; }

    /// The edges' end points, two to an edge, in drawing order.
    const std::array<qoVector3, kPointCount>& BuildEdges();
    void Draw();

    const qoVector3& GetMax() const { return m_max; }
    const qoVector3& GetMin() const { return m_min; }

private:
    qoMatrix m_transform = qoMatrix::Identity();
    qoVector3 m_min = {-1.0f, -1.0f, -1.0f};
    qoVector3 m_max = {1.0f, 1.0f, 1.0f};
    std::array<qoVector3, kPointCount> m_points{};
};

/// A grid of white lines in the x-z plane.
class ShapeEffectLattice : public ShapeEffectNode_Pkt {
public:
    static constexpr int kPointCapacity = 128;
    /// Line counts whose sum is above this do not fit the point room: BuildLines refuses them.
    static constexpr unsigned kMostLineSum = kPointCapacity / 2 - 2;

    void SetTransform(const qoMatrix& transform) { m_transform = transform; }

    /// The lines' end points, two to a line; 0 (nothing drawn) when a + b is above kMostLineSum.
    int BuildLines();
    void Draw();

    const std::array<qoVector3, kPointCapacity>& GetPoints() const { return m_points; }

    float cellSizeA = 10.0f;  ///< World units.
    float cellSizeB = 10.0f;
    unsigned lineCountA = 10;  ///< Cells across.
    unsigned lineCountB = 10;

private:
    qoMatrix m_transform = qoMatrix::Identity();
    std::array<qoVector3, kPointCapacity> m_points{};
};

/// A free test camera: the analog axes and the buttons move and turn it.
class ShapeEffectTestCameraObj {
public:
    /// One step from the development pad's record.
    void Update(const qoInputPadState& pad);
    /// Sets its view as the engine's.
    void Apply() const;

    const qoVector3& GetEye() const { return m_eye; }
    const qoVector3& GetTarget() const { return m_target; }
    const qoMatrix& GetView() const { return m_view; }
    const qoMatrix& GetCameraMatrix() const { return m_camera; }
    const qoVector3& GetOffset() const { return m_offset; }
    qoAngle GetAngleX() const { return m_angleX; }
    qoAngle GetAngleY() const { return m_angleY; }

private:
    qoVector3 m_eye;
    qoVector3 m_target;
    qoVector3 m_up = {0.0f, 1.0f, 0.0f};
    qoMatrix m_view = qoMatrix::Identity();
    qoMatrix m_camera = qoMatrix::Identity();
    qoAngle m_angleX = 0;
    qoAngle m_angleY = 0;
    qoAngle m_angleZ = 0;
    qoVector3 m_offset;
};
