// What one draw asks of the camera: whether an object is in sight, and how deep it lies. Both records live on the
// caller's stack and work in the space of the calling thread's current matrix.
#pragma once

#include <optional>
#include <span>

#include "engine/Camera/Planes.h"

namespace QO {

/// A box whose sides follow the axes.
struct Box {
    qoVector3 least;
    qoVector3 most;
};

/// What an eye inside a closed room sees of the world outside it: only what lies in the pyramid from the eye through
/// the room's openings. While it is set, a thread's draws leave out whatever lies wholly outside the room and wholly
/// outside one of the pyramid's sides. Its units are the world's, as the camera's.
struct CullPortal {
    /// The pyramid's sides as the camera's side planes are, inside where not negative; none where no opening shows.
    std::optional<qoPlaneSet> sides;
    /// Boxes that together hold the room's walls and all that stands within them; none for a room that holds nothing
    /// that the view draws, so that the pyramid bounds all that it shows.
    std::span<const Box> room;
};

/// For the calling thread's draws until it is set again; null for none. The portal must outlive those draws.
void SetCullPortal(const CullPortal* portal);

/// Brings the camera's planes into the object's space when first asked, and keeps them.
class CullContext {
public:
    /// Forgets the planes; call it again whenever the current matrix has changed.
    void Init();

    /// In the object's units; negative outside.
    qoVector4 SideDistances(const qoVector3& point);
    float NearDistance(const qoVector3& point);

    /// True when the sphere lies wholly behind a plane, or, with a portal, outside both its room and its pyramid. One
    /// that touches it is drawn.
    bool IsCulled(const qoVector3& centre, float radius);
    /// The same for a box.
    bool IsCulled(const Box& box);

private:
    /// Of a box given by its middle and its half sizes.
    bool IsCulled(const qoVector3& middle, const qoVector3& half);
    /// A sphere comes as the cube round it, its radius each half size: it reaches that far along any unit normal.
    bool IsOutsidePortal(const CullPortal& portal, const qoVector3& middle, const qoVector3& half, bool isSphere);

    std::optional<qoPlaneSet> m_sidePlanes;
    std::optional<qoPlane> m_nearPlane;
    std::optional<qoPlaneSet> m_portalSides;  ///< In the object's space.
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
