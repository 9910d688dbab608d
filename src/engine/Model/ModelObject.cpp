/*
 * Carries the steps that the model encodings share: turning load failures into results, leaving
 * the manager, and setting up the matrix and culling for one group of meshes. A GroupScope changes
 * the current matrix and the draw item when built and puts the matrix back when it ends, so scopes
 * must not outlive their group.
 */
#include "engine/Model/ModelObject.h"

#include "engine/Math/Matrix.h"
#include "engine/Model/ModelManager.h"

namespace QO::Model {

qoResult Object::Load(common::ByteSpan image, const LoadSettings& settings, std::pmr::memory_resource& dataHeap) {
    try {
        return CopyIn(image, settings, dataHeap) ? kOk : kFailure;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

void Object::Unregister() {
    // Out of the directory and the list first, so that a walk over the loaded models no longer
    // meets one whose resources are gone.
    Manager::Get().Remove(*this);
    ReleaseResources();
}

void Object::Recycle() {
    Manager::Get().Recycle(this);
}

std::optional<MatrixPalette> BuildPalette(std::span<const qoMatrix> nodes, std::uint16_t first, std::uint16_t last) {
    // `last` is inclusive: nodes 4 to 9 need at least 10 matrices, as the span is indexed from
    // node 0.
    if (nodes.size() <= last) {
        return std::nullopt;
    }
    MatrixPalette palette;
    palette.Build(nodes.data(), first, last);
    return palette;
}

bool IsCulled(DrawItem& item, const Sphere& sphere) {
    return item.cull.IsCulled({sphere.x, sphere.y, sphere.z}, sphere.radius);
}

GroupScope::GroupScope(DrawItem& item, const Settings& group, const std::optional<MatrixPalette>& palette)
    : m_item(item) {
    const bool hasOwnMatrix = (group.flags & kGroupOwnMatrix) != 0;
    if ((group.flags & kGroupHidden) || (hasOwnMatrix && !palette)) {
        return;
    }
    if (hasOwnMatrix) {
        m_modelMatrix = qoMatrixCurrent();
        qoMatrixSet(&palette->Matrix(group.node));
        // The cull state depends on the current matrix, so it is set up anew after each change of
        // it.
        item.cull.Init();
    }
    m_bVisible = (group.flags & kGroupNeverCull) || !IsCulled(item, group.sphere);
    item.SetReference({group.sphere.x, group.sphere.y, group.sphere.z}, group.sortOffset);
    if (m_bVisible && (group.flags & kGroupSortAsOne)) {
        // Worked out while the group's own matrix is still current, since the meshes are then
        // queued under the model's matrix.
        item.GetViewDepth();  // The item keeps it.
        RestoreMatrix();
    }
}

void GroupScope::RestoreMatrix() {
    if (m_modelMatrix) {
        qoMatrixSet(&*m_modelMatrix);
        m_item.cull.Init();
        // Emptied so that the destructor does nothing after an early restore.
        m_modelMatrix.reset();
    }
}

}  // namespace QO::Model
