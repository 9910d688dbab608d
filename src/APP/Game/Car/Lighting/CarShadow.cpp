/*
 * Projects the corners of a car's shadow model away from a light and derives how strong the shadow
 * is. The light is brought into the car's frame, a ray is cast past each corner, and the resulting
 * offsets go into one of two matrix buffers. Call init first, then set, since init clears the
 * resource; update does nothing until both have succeeded.
 */
#include "APP/Game/Car/Lighting/CarShadow.h"

#include <algorithm>
#include <memory>

#include "APP/System/Log/Log.h"
#include "engine/Math/Math.h"
#include "engine/Motion/MotionResource.h"

namespace {

constexpr int kMatrixCount = 2 * CarShadow::kNodeCount;
constexpr float kCasterHeight = 12.0f;
constexpr float kLevelRay = -0.00001f;
constexpr float kSteepnessGain = 1.5f;
constexpr float kFullPointLight = 0.6f;  ///< From this strength on, a point light casts a full shadow.

}  // namespace

void CarShadow::init() {
    set(nullptr, false);
    // A repeated call keeps the block it has but starts again from the first buffer and from
    // identity matrices.
    m_niToggle = 0;
    if (m_pMatrices == nullptr) {
        void* block = qoMemoryAlloc(qoMemoryKind::Main, alignof(qoMatrix), kMatrixCount * sizeof(qoMatrix));
        m_pMatrices.reset(static_cast<qoMatrix*>(block));
    }
    if (m_pMatrices == nullptr) {
        Sys::Printf(Sys::kLogError, "Failed CarShadow::init() : memory allocation error\n");
        return;
    }
    // The block is raw memory, so the matrices are constructed here. Nodes before the first corner
    // are not written by update and keep this identity.
    std::uninitialized_fill_n(m_pMatrices.get(), kMatrixCount, qoMatrix::Identity());
}

void CarShadow::set(const Sys::MotionResource* resource, bool isDirectional) {
    m_pResource = resource;
    m_bDirectional = isDirectional;
}

void CarShadow::update(const qoMatrix& world, const qoVector4& light) {
    // Asking for the last node shows whether the resource has them all, since the lookups below
    // are dereferenced unchecked. On this return the old matrices and strength stay.
    if (m_pResource == nullptr || m_pMatrices == nullptr ||
        getMotionResourceNode(m_pResource, kNodeCount - 1) == nullptr) {
        return;
    }
    // Flipped before writing, so that the matrices handed out after the last update are left
    // alone.
    m_niToggle ^= 1;

    // A direction only turns into the car's frame. A position moves too, and its rays fan out over the corners.
    const float spread = m_bDirectional ? 0.0f : 1.0f;
    const qoMatrixScope scope;
    qoMatrixSet(&world);
    qoMatrixInverseAffine();
    const qoVector3 localLight = (qoVector4{light.x, light.y, light.z, spread} * qoMatrixCurrent()).Xyz();

    const float referenceHeight = getMotionResourceNode(m_pResource, kReferenceNode)->state.translation.y;
    m_fStrength = 1.0f;
    for (int node = kFirstCornerNode; node < kNodeCount; ++node) {
        qoVector3 corner = getMotionResourceNode(m_pResource, node)->state.translation;
        corner.y += referenceHeight;
        qoVector3 ray = qoVector3{corner.x, kCasterHeight + corner.y, corner.z} * spread - localLight;
        qoVectorNormalizeFast(&ray, &ray);

        qoMatrix placement = qoMatrix::Identity();
        float factor = 0.0f;
        // A level or rising ray would never come down to the ground, so its corner stays put and
        // its factor of 0 makes the whole shadow vanish.
        if (ray.y < kLevelRay) {
            // For a corner at height 2 and a ray of (0.5, -0.5, z), the length is (12 - 2) / 0.5 =
            // 20, which pushes the corner 10 along x. The factor is 1.5 * 0.5 = 0.75.
            const float length = (kCasterHeight - corner.y) / -ray.y;
            placement.SetRow(3, {length * ray.x, 0.0f, length * ray.z});
            factor = std::min(kSteepnessGain * -ray.y, 1.0f);
        }
        m_pMatrices.get()[m_niToggle * kNodeCount + node] = placement;
        m_fStrength = std::min(m_fStrength, factor);
    }
    // A point light of strength 0.5 halves the shadow, while one of 0.6 or more leaves it whole. A
    // directional light scales it at any strength.
    m_fStrength *= m_bDirectional || light.w < kFullPointLight ? light.w : 1.0f;
}

std::span<const qoMatrix> CarShadow::getMatrices() const {
    if (m_pMatrices == nullptr) {
        return {};
    }
    return {m_pMatrices.get() + m_niToggle * kNodeCount, kNodeCount};
}
