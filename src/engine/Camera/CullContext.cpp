/*
 * Decides whether a sphere or box can be seen and how deep a draw lies for sorting. The camera's
 * world planes are brought into the object's space once and kept, so that further tests cost a few
 * products. A test tries the near plane first, then the four side planes, and last the thread's
 * portal, if one is set. The kept planes belong to the current matrix they were made with, so Init
 * has to come before tests under another one.
 */
#include "engine/Camera/CullContext.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera/CameraState.h"
#include "engine/Math/Math.h"

namespace QO {
namespace {

// Borrowed, not owned, and separate for each thread.
thread_local const CullPortal* t_portal = nullptr;

/// How far the corners of a box reach from its middle along each plane's normal, in the units of the planes' distances.
qoVector4 GetReach(const qoPlaneSet& planes, const qoVector3& half) {
    // Each column of the set is a plane. The absolute values pick the corner that lies farthest
    // along the normal: for normal (0.6, -0.8, 0) and half sizes (1, 2, 5) the reach is 0.6 + 1.6
    // = 2.2.
    const auto& m = planes.m;
    const auto along = [&](int side) {
        return std::abs(m[0][side]) * half.x + std::abs(m[1][side]) * half.y + std::abs(m[2][side]) * half.z;
    };
    return {along(0), along(1), along(2), along(3)};
}

// Strict comparisons keep a box that just touches a plane. A plane cleared to zeros gives distance
// 0 and reach 0, so it rejects nothing.
bool IsBehindOne(const qoVector4& distances, const qoVector4& reach) {
    return distances.x < -reach.x || distances.y < -reach.y || distances.z < -reach.z || distances.w < -reach.w;
}

/// The box in world units round a box of the current matrix's space.
Box ToWorld(const qoVector3& middle, const qoVector3& half) {
    const qoMatrix matrix = qoMatrixCurrent();
    const auto& m = matrix.m;
    // Moves the middle as a point and adds up the absolute matrix terms for the extent, which
    // spares moving eight corners. With a scale of 2 and a shift of 10, a middle of 0 and a half
    // size of 1 give 8 to 12. The box may be larger than a turned object needs, which errs towards
    // drawing.
    const auto axis = [&](int column, float point) {
        const float centre = middle.x * m[0][column] + middle.y * m[1][column] + middle.z * m[2][column] + point;
        const float reach =
            std::abs(m[0][column]) * half.x + std::abs(m[1][column]) * half.y + std::abs(m[2][column]) * half.z;
        return std::pair{centre - reach, centre + reach};
    };
    const auto [leastX, mostX] = axis(0, m[3][0]);
    const auto [leastY, mostY] = axis(1, m[3][1]);
    const auto [leastZ, mostZ] = axis(2, m[3][2]);
    return {{leastX, leastY, leastZ}, {mostX, mostY, mostZ}};
}

bool Overlap(const Box& a, const Box& b) {
    return a.least.x <= b.most.x && a.most.x >= b.least.x && a.least.y <= b.most.y && a.most.y >= b.least.y &&
           a.least.z <= b.most.z && a.most.z >= b.least.z;
}

}  // namespace

void SetCullPortal(const CullPortal* portal) {
    t_portal = portal;
}

// The portal's planes are dropped as well; kept ones would also be used for a portal set later.
void CullContext::Init() {
    m_sidePlanes.reset();
    m_nearPlane.reset();
    m_portalSides.reset();
}

qoVector4 CullContext::SideDistances(const qoVector3& point) {
    if (!m_sidePlanes) {
        m_sidePlanes = Camera::GetWorldSidePlanes();
        qoPlaneSetTransform(&*m_sidePlanes);
        // Normalising comes after the transform, because a scaling matrix changes the normals'
        // lengths. Under a scale of 2, a point 6 world units inside a plane is then 3 object units
        // inside it.
        qoPlaneSetNormalize(&*m_sidePlanes);
    }
    return qoPlaneSetDistances(*m_sidePlanes, point);
}

float CullContext::NearDistance(const qoVector3& point) {
    if (!m_nearPlane) {
        m_nearPlane = qoPlaneTransform(qoMatrixCurrent(), Camera::GetWorldNearPlane());
    }
    const qoVector4 position = {point.x, point.y, point.z, 1.0f};
    return qoVector4Dot(&*m_nearPlane, &position);
}

// The radius is in the object's units, as the distances are. The portal comes last, so it is asked
// just about what the camera's own planes let through.
bool CullContext::IsCulled(const qoVector3& centre, float radius) {
    if (-NearDistance(centre) > radius) {
        return true;
    }
    const qoVector4 sides = SideDistances(centre);
    if (-sides.x > radius || -sides.y > radius || -sides.z > radius || -sides.w > radius) {
        return true;
    }
    return t_portal != nullptr && IsOutsidePortal(*t_portal, centre, {radius, radius, radius}, true);
}

bool CullContext::IsCulled(const Box& box) {
    const qoVector3 middle = (box.least + box.most) * 0.5f;
    return IsCulled(middle, (box.most - box.least) * 0.5f);
}

bool CullContext::IsCulled(const qoVector3& middle, const qoVector3& half) {
    // Has to come before the next line, since this call fills m_nearPlane.
    const float near = NearDistance(middle);
    const qoPlane& plane = *m_nearPlane;
    if (near < -(std::abs(plane.x) * half.x + std::abs(plane.y) * half.y + std::abs(plane.z) * half.z)) {
        return true;
    }
    // Likewise fills m_sidePlanes, which GetReach reads below.
    const qoVector4 sides = SideDistances(middle);
    if (IsBehindOne(sides, GetReach(*m_sidePlanes, half))) {
        return true;
    }
    return t_portal != nullptr && IsOutsidePortal(*t_portal, middle, half, false);
}

// True when the object is behind a side of the pyramid and also overlaps no box of the room.
// Without sides, the room alone decides; with an empty room as well, everything is outside.
bool CullContext::IsOutsidePortal(const CullPortal& portal, const qoVector3& middle, const qoVector3& half,
                                  bool isSphere) {
    if (portal.sides) {
        if (!m_portalSides) {
            m_portalSides = *portal.sides;
            qoPlaneSetTransform(&*m_portalSides);
            qoPlaneSetNormalize(&*m_portalSides);
        }
        // The planes are normalised, so a sphere reaches exactly its radius. GetReach would treat
        // it as a cube and give up to 1.73 times as much.
        const qoVector4 reach = isSphere ? qoVector4{half.x, half.x, half.x, half.x} : GetReach(*m_portalSides, half);
        if (!IsBehindOne(qoPlaneSetDistances(*m_portalSides, middle), reach)) {
            return false;
        }
    }
    // The room's boxes are in world units, so the object is taken there rather than the boxes
    // brought to it.
    const Box world = ToWorld(middle, half);
    return std::ranges::none_of(portal.room, [&](const Box& box) { return Overlap(world, box); });
}

void DrawItem::SetReference(const qoVector3& point, float depthOffset) {
    m_point = point;
    m_fDepthOffset = depthOffset;
    m_viewDepth.reset();
}

// The camera looks along -z, so a point 10 units ahead gives -10, and an offset of 3 makes that
// -7, which sorts as nearer. The kept value ignores later changes to the matrix or the camera
// until SetReference is called.
float DrawItem::GetViewDepth() {
    if (!m_viewDepth) {
        m_viewDepth = (qoVectorTransformFast(&m_point) * Camera::GetView()).z + m_fDepthOffset;
    }
    return *m_viewDepth;
}

}  // namespace QO
