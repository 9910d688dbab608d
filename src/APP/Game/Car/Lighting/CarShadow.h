// A car's cast shadow: a model on the ground whose four corner nodes are pushed away from a light. Main thread only.
#pragma once

#include <span>

#include "engine/Math/Types.h"
#include "engine/Memory/Memory.h"

namespace Sys {
struct MotionResource;
}

class CarShadow {
public:
    static constexpr int kNodeCount = 7;
    static constexpr int kReferenceNode = 2;  ///< The corners' heights count from it.
    static constexpr int kFirstCornerNode = 3;

    /// May be repeated.
    void init();
    void free() { m_pMatrices.reset(); }

    /// The resource must outlive its use here. Without one, nothing is updated.
    void set(const Sys::MotionResource* resource, bool isDirectional);

    /// `light` is the direction towards the light or, for a point light, its position; w is its strength.
    void update(const qoMatrix& world, const qoVector4& light);

    float getStrength() const { return m_fStrength; }
    int getToggle() const { return m_niToggle; }

    /// Each node's offset in the car's frame, from the last update. They stay as they are through the next update.
    /// Empty without init.
    std::span<const qoMatrix> getMatrices() const;

private:
    const Sys::MotionResource* m_pResource = nullptr;
    float m_fStrength = 0.0f;
    bool m_bDirectional = false;
    int m_niToggle = 0;
    qoMemoryPtr<qoMatrix> m_pMatrices;  ///< Two buffers.
};
