// A model's node matrices and their normal matrices, copied into frame memory so that the geometry and draw threads
// can read them after the caller's array has changed. Valid for the frame in which it was built.
#pragma once

#include <cstdint>

#include "engine/Math/Types.h"

namespace QO {

struct MatrixPalette {
    /// Copies the nodes `firstNode` to `lastNode` of an array that starts with node 0.
    void Build(const qoMatrix* nodeMatrices, std::uint16_t firstNode, std::uint16_t lastNode);

    /// Points at what an earlier Build of this frame left in `matrices`.
    void Reuse(const qoMatrix* built, std::uint16_t firstNode, std::uint16_t lastNode);

    const qoMatrix& Matrix(std::uint32_t node) const { return matrices[node - first]; }
    const qoMatrix& NormalMatrix(std::uint32_t node) const { return normalMatrices[node - first]; }

    const qoMatrix* matrices = nullptr;  ///< From the first node on.
    const qoMatrix* normalMatrices = nullptr;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
};

}  // namespace QO
