/*
 * Decides from matrices alone whether a beam can matter to a view. CanLight carries the corners of
 * the view's frustum back into the world and on into the lamp's clip space, while IsNearLamp
 * carries only the eye there. Where CanLight cannot tell, it answers true.
 */
#include "APP/Game/Course/HeadLightSight.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Math/Matrix.h"

namespace Game::HeadLightSight {
namespace {

/// A lamp's clip position, by the beam's bounds: each is above 0 where the beam may light the point.
std::array<float, 6> Bounds(const qoVector4& clip) {
    // At a clip w of 1200 the second is -200: beyond the reach.
    return {clip.w, kBeamReach - clip.w, clip.w - clip.x, clip.w + clip.x, clip.w - clip.y, clip.w + clip.y};
}

}  // namespace

bool CanLight(const qoMatrix& lamp, const qoMatrix& viewProjection) {
    constexpr float kSingular = 1e-12f;
    const qoMatrixScope scope;
    qoMatrixSet(&viewProjection);
    if (std::fabs(qoMatrixDeterminant()) < kSingular) {
        return true;
    }
    qoMatrixInverse();
    const qoMatrix unproject = qoMatrixCurrent();

    // Depths from -1 to 1 hold the frustum whichever depth range the projection has.
    std::array<bool, 6> anyInside{};
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            for (const float z : {-1.0f, 1.0f}) {
                const qoVector4 corner = qoVector4{x, y, z, 1.0f} * unproject;
                // Dividing by such a w gives no usable corner, so the beam is taken to reach the
                // view.
                if (!(corner.w > 0.0f)) {
                    return true;
                }
                const qoVector4 world = {corner.x / corner.w, corner.y / corner.w, corner.z / corner.w, 1.0f};
                const std::array<float, 6> bounds = Bounds(world * lamp);
                for (std::size_t bound = 0; bound < bounds.size(); ++bound) {
                    anyInside[bound] = anyInside[bound] || bounds[bound] >= 0.0f;
                }
            }
        }
    }
    // The bounds are linear in position, so when all corners fail the same one, everything between
    // them does too. Corners that fail different bounds prove nothing.
    return std::ranges::all_of(anyInside, [](bool inside) { return inside; });
}

bool IsNearLamp(const qoMatrix& lamp, const qoVector3& eye) {
    const qoVector4 clip = qoVector4{eye.x, eye.y, eye.z, 1.0f} * lamp;
    return std::fabs(clip.x) <= kNearLamp && std::fabs(clip.y) <= kNearLamp && std::fabs(clip.w) <= kNearLamp;
}

}  // namespace Game::HeadLightSight
