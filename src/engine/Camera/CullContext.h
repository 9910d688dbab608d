// What one draw asks of the camera: whether an object is in sight, and how deep it lies. Both records live on the
// caller's stack and work in the space of the calling thread's current matrix.
#pragma once

#include <optional>

#include "engine/Camera/Planes.h"

namespace QO {

/// Brings the camera's planes into the object's space when first asked, and keeps them.
class CullContext {
public:
    /// Forgets the planes; call it again whenever the current matrix has changed.
    void Init();

    /// In the object's units; negative outside.
    qoVector4 SideDistances(const qoVector3& point);
    float NearDistance(const qoVector3& point);

    /// True when the sphere lies wholly behind a plane. One that touches it is drawn.
    bool IsCulled(const qoVector3& centre, float radius);

private:
    std::optional<qoPlaneSet> m_sidePlanes;
    std::optional<qoPlane> m_nearPlane;
};

class DrawItem {
public:
    DrawItem() = default;
    DrawItem(const qoVector3& point, float depthOffset) : m_point(point), m_fDepthOffset(depthOffset) {}

    /// The point whose depth sorts the draw. Forgets the depth.
    void SetReference(const qoVector3& point, float depthOffset);

    /// The key for the sorted list: smaller for what is farther away. Worked out by the first call.
    float GetViewDepth();

    CullContext cull;

private:
    qoVector3 m_point;
    float m_fDepthOffset = 0.0f;
    std::optional<float> m_viewDepth;
};

}  // namespace QO
