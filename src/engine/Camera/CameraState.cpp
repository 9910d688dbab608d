/*
 * Keeps one camera record for the whole process under a mutex and gives each thread its own copy
 * of the matrices. A setter changes the record, empties the derived items that the change outdates
 * and raises a counter. A getter compares that counter with its thread's copy and takes the mutex
 * only when they differ. The culling planes are not part of the copy: they are worked out in the
 * record on request, under the mutex.
 */
#include "engine/Camera/CameraState.h"

#include <atomic>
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

/// What a thread reads of the record, copied once after each change, so that a draw reads it without a lock.
struct ThreadCopy {
    // The record's counter starts at 1, so a thread's first read finds a difference and copies.
    std::uint64_t change = 0;  ///< The record's change that it was copied at; 0 for none yet.
    bool zeroToOne = false;
    qoMatrix view;
    qoMatrix projection;
    qoMatrix viewport;
    qoMatrix viewProjection;
    qoMatrix pixelProjection;
};

std::mutex g_mutex;
qoCameraState g_state;
std::atomic<std::uint64_t> g_change = 1;  ///< Counts the changes to the record; written under the mutex.
thread_local ThreadCopy t_copy;

// Empties what depends on the view. The planes in view space come from the projection alone and
// survive a change of view.
void ForgetWorldItems() {
    g_state.viewProjection.reset();
    g_state.worldNearPlane.reset();
    g_state.worldSidePlanes.reset();
}

// For a change of projection or depth mode, which outdates the view space planes and whatever was
// built from them.
void ForgetAllItems() {
    ForgetWorldItems();
    g_state.viewNearPlane.reset();
    g_state.viewSidePlanes.reset();
}

/// Under the mutex.
void Changed() {
    // Must follow a write to the record before the mutex is released; without it, threads would go
    // on reading their old copies.
    g_change.fetch_add(1, std::memory_order_release);
}

// The viewport's scales are half the width and minus half the height, so their inverses turn
// pixels into steps of the -1 to 1 range. At a width of 640, x = 0 gives -1 and x = 640 gives 640
// / 320 - 1 = 1. y starts at 1 and falls. A viewport with a width and a height has to be set
// first.
qoMatrix PixelProjectionLocked() {
    qoMatrix p = g_state.projection;
    p.m[0][0] = 1.0f / g_state.viewport.m[0][0];
    p.m[1][1] = 1.0f / g_state.viewport.m[1][1];
    p.m[3][0] = -1.0f;
    p.m[3][1] = 1.0f;
    return p;
}

const ThreadCopy& Copy() {
    // While nothing has changed, this one atomic load is the whole cost of a read.
    if (t_copy.change != g_change.load(std::memory_order_acquire)) {
        const std::lock_guard lock(g_mutex);
        // The first thread to read after a change multiplies; the others take the product from the
        // record.
        if (!g_state.viewProjection) {
            g_state.viewProjection = g_state.view * g_state.projection;
        }
        // The counter is read under the mutex, where no setter can raise it, so the number belongs
        // to exactly the values copied with it.
        t_copy = {
            .change = g_change.load(std::memory_order_relaxed),
            .zeroToOne = g_state.zeroToOne,
            .view = g_state.view,
            .projection = g_state.projection,
            .viewport = g_state.viewport,
            .viewProjection = *g_state.viewProjection,
            .pixelProjection = PixelProjectionLocked(),
        };
    }
    return t_copy;
}

}  // namespace

void Reset() {
    const std::lock_guard lock(g_mutex);
    g_state = {};
    Changed();
}

void SetView(const qoMatrix& view) {
    const std::lock_guard lock(g_mutex);
    g_state.view = view;
    ForgetWorldItems();
    Changed();
}

qoMatrix GetView() {
    return Copy().view;
}

void SetProjection(const qoMatrix& projection) {
    const std::lock_guard lock(g_mutex);
    g_state.projection = projection;
    ForgetAllItems();
    Changed();
}

qoMatrix GetProjection() {
    return Copy().projection;
}

qoMatrix GetViewProjection() {
    return Copy().viewProjection;
}

// The depth terms follow the mode in force at the call. For depths 0 to 1, the -1 to 1 mode gives
// scale 0.5 and offset 0.5, so -1 lands on 0 and 1 on 1; the other mode gives scale 1 and offset
// 0. y is scaled by a negative number because pixels count downwards.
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
    // No derived item in the record depends on the viewport, so raising the counter is enough.
    Changed();
}

qoMatrix GetViewportTransform() {
    return Copy().viewport;
}

qoMatrix GetPixelProjection() {
    return Copy().pixelProjection;
}

void SetDepthZeroToOne(bool zeroToOne) {
    const std::lock_guard lock(g_mutex);
    g_state.zeroToOne = zeroToOne;
    ForgetAllItems();
    Changed();
}

bool IsDepthZeroToOne() {
    return Copy().zeroToOne;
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

// Works in two stages, so that a moved camera repeats just the second. A plane goes from view
// space back to world space by multiplying it with the view matrix itself; no inverse is needed.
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
        // Reads the record directly: GetView could try to lock the mutex that this thread already
        // holds. The scope gives the caller's matrix back afterwards.
        qoMatrixSet(&g_state.view);
        g_state.worldSidePlanes = g_state.viewSidePlanes;
        qoPlaneSetTransform(&*g_state.worldSidePlanes);
    }
    return *g_state.worldSidePlanes;
}

}  // namespace QO::Camera
