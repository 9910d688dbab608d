#include "engine/Camera/CullContext.h"

#include "engine/Camera/CameraState.h"
#include "engine/Math/Math.h"

namespace QO {

void CullContext::Init() {
    m_sidePlanes.reset();
    m_nearPlane.reset();
}

qoVector4 CullContext::SideDistances(const qoVector3& point) {
    if (!m_sidePlanes) {
        m_sidePlanes = Camera::GetWorldSidePlanes();
        qoPlaneSetTransform(&*m_sidePlanes);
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

bool CullContext::IsCulled(const qoVector3& centre, float radius) {
    if (-NearDistance(centre) > radius) {
        return true;
    }
    const qoVector4 sides = SideDistances(centre);
    return -sides.x > radius || -sides.y > radius || -sides.z > radius || -sides.w > radius;
}

void DrawItem::SetReference(const qoVector3& point, float depthOffset) {
    m_point = point;
    m_fDepthOffset = depthOffset;
    m_viewDepth.reset();
}

float DrawItem::GetViewDepth() {
    if (!m_viewDepth) {
        m_viewDepth = (qoVectorTransformFast(&m_point) * Camera::GetView()).z + m_fDepthOffset;
    }
    return *m_viewDepth;
}

}  // namespace QO
