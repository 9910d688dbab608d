#include "engine/Camera/CameraState.h"

#include <mutex>
#include <optional>

#include "engine/Math/Math.h"

namespace QO::Camera {
namespace {

/// Derived items are empty while they are stale.
struct qoCameraState {
    bool zeroToOne = false;
    qoMatrix view;
    qoMatrix projection;
    qoMatrix viewport;
    std::optional<qoMatrix> viewProjection;
    std::optional<qoPlane> viewNearPlane;
    std::optional<qoPlaneSet> viewSidePlanes;
    std::optional<qoPlane> worldNearPlane;
    std::optional<qoPlaneSet> worldSidePlanes;
};

std::mutex g_mutex;
qoCameraState g_state;

void ForgetWorldItems() {
    g_state.viewProjection.reset();
    g_state.worldNearPlane.reset();
    g_state.worldSidePlanes.reset();
}

void ForgetAllItems() {
    ForgetWorldItems();
    g_state.viewNearPlane.reset();
    g_state.viewSidePlanes.reset();
}

}  // namespace

void Reset() {
    const std::lock_guard lock(g_mutex);
    g_state = {};
}

void SetView(const qoMatrix& view) {
    const std::lock_guard lock(g_mutex);
    g_state.view = view;
    ForgetWorldItems();
}

qoMatrix GetView() {
    const std::lock_guard lock(g_mutex);
    return g_state.view;
}

void SetProjection(const qoMatrix& projection) {
    const std::lock_guard lock(g_mutex);
    g_state.projection = projection;
    ForgetAllItems();
}

qoMatrix GetProjection() {
    const std::lock_guard lock(g_mutex);
    return g_state.projection;
}

qoMatrix GetViewProjection() {
    const std::lock_guard lock(g_mutex);
    if (!g_state.viewProjection) {
        g_state.viewProjection = g_state.view * g_state.projection;
    }
    return *g_state.viewProjection;
}

void SetViewportTransform(float x, float y, float width, float height, float minDepth, float maxDepth) {
    const std::lock_guard lock(g_mutex);
    const float depthScale = g_state.zeroToOne ? maxDepth - minDepth : (maxDepth - minDepth) / 2.0f;
    const float depthOffset = g_state.zeroToOne ? minDepth : minDepth + depthScale;
    g_state.viewport = {{
        {width / 2.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, -height / 2.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, depthScale, 0.0f},
        {x + width / 2.0f, y + height / 2.0f, depthOffset, 1.0f},
    }};
}

qoMatrix GetViewportTransform() {
    const std::lock_guard lock(g_mutex);
    return g_state.viewport;
}

qoMatrix GetPixelProjection() {
    const std::lock_guard lock(g_mutex);
    qoMatrix p = g_state.projection;
    p.m[0][0] = 1.0f / g_state.viewport.m[0][0];
    p.m[1][1] = 1.0f / g_state.viewport.m[1][1];
    p.m[3][0] = -1.0f;
    p.m[3][1] = 1.0f;
    return p;
}

void SetDepthZeroToOne(bool zeroToOne) {
    const std::lock_guard lock(g_mutex);
    g_state.zeroToOne = zeroToOne;
    ForgetAllItems();
}

bool IsDepthZeroToOne() {
    const std::lock_guard lock(g_mutex);
    return g_state.zeroToOne;
}

void MultiplyView() {
    const qoMatrix view = GetView();
    qoMatrixMultiply(&view);
}

void MultiplyViewProjection() {
    const qoMatrix viewProjection = GetViewProjection();
    qoMatrixMultiply(&viewProjection);
}

void MultiplyViewport() {
    const qoMatrix viewport = GetViewportTransform();
    qoMatrixMultiply(&viewport);
}

qoPlane GetWorldNearPlane() {
    const std::lock_guard lock(g_mutex);
    if (!g_state.viewNearPlane) {
        g_state.viewNearPlane = qoFrustumNearPlane(g_state.projection, g_state.zeroToOne);
    }
    if (!g_state.worldNearPlane) {
        g_state.worldNearPlane = qoPlaneTransform(g_state.view, *g_state.viewNearPlane);
    }
    return *g_state.worldNearPlane;
}

qoPlaneSet GetWorldSidePlanes() {
    const std::lock_guard lock(g_mutex);
    if (!g_state.viewSidePlanes) {
        g_state.viewSidePlanes = qoFrustumSidePlanes(g_state.projection, g_state.zeroToOne);
    }
    if (!g_state.worldSidePlanes) {
        const qoMatrixScope scope;
        qoMatrixSet(&g_state.view);
        g_state.worldSidePlanes = g_state.viewSidePlanes;
        qoPlaneSetTransform(&*g_state.worldSidePlanes);
    }
    return *g_state.worldSidePlanes;
}

}  // namespace QO::Camera
