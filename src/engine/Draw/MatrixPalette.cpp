/*
 * Lays node matrices and their inverse transposes out as two runs of equal length in one block of
 * command memory. Build fills the block and hands it to Reuse, which sets the pointers and the
 * range.
 */
#include "engine/Draw/MatrixPalette.h"

#include "engine/Draw/DrawCommand.h"
#include "engine/Math/Matrix.h"

namespace QO {
namespace {

// Both ends count: 3 to 5 gives 3, and a last below the first gives 0.
std::size_t CountNodes(std::uint16_t first, std::uint16_t last) {
    return last >= first ? last - first + 1 : 0;
}

}  // namespace

void MatrixPalette::Build(const qoMatrix* nodeMatrices, std::uint16_t firstNode, std::uint16_t lastNode) {
    const std::size_t count = CountNodes(firstNode, lastNode);
    void* memory = nullptr;
    qoDrawAllocCommand(2 * count * sizeof(qoMatrix), &memory);
    auto* entries = static_cast<qoMatrix*>(memory);

    const qoMatrixScope scope;
    for (std::size_t i = 0; i < count; ++i) {
        entries[i] = nodeMatrices[firstNode + i];
        qoMatrixSet(&entries[i]);
        qoMatrixInverseTranspose();
        qoMatrixGet(&entries[count + i]);
    }
    Reuse(entries, firstNode, lastNode);
}

void MatrixPalette::Reuse(const qoMatrix* built, std::uint16_t firstNode, std::uint16_t lastNode) {
    matrices = built;
    // For nodes 3 to 5 this is `built + 3`, so the range must be the one that Build had.
    normalMatrices = built + CountNodes(firstNode, lastNode);
    first = firstNode;
    last = lastNode;
}

}  // namespace QO
