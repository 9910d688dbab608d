// Questions about a loaded model's groups, meshes and material layers.
#pragma once

#include <cstdint>

#include "engine/Model/ModelFormat.h"

namespace QO::Model {

struct BlockTables;

/// A query with a number out of range answers kAbsent. Indices come back as signed words.
class MaterialList {
public:
    static constexpr std::int32_t kAbsent = -1;
    static constexpr std::int32_t kNoLayer = -2;  ///< The mesh has no layer for that pass.

    explicit MaterialList(const BlockTables& tables) : m_tables(tables) {}

    int GroupCount() const;

    /// The spheres answer 1, or kAbsent with zeros.
    int ModelSphere(Sphere* sphere) const;
    int GroupSphere(int group, Sphere* sphere) const;

    std::int32_t GroupFlags(int group) const;
    std::int32_t GroupMeshCount(int group) const;

    std::int32_t MeshFlags(int group, int mesh) const;
    std::int32_t MeshVertexCount(int group, int mesh) const;
    std::int32_t MeshIndexCount(int group, int mesh) const;

    std::int32_t LayerFlags(int group, int mesh, int pass) const;
    std::int32_t LayerShader(int group, int mesh, int pass) const;
    std::int32_t LayerTextureCount(int group, int mesh, int pass) const;
    std::int32_t LayerTexture(int group, int mesh, int pass, int binding) const;

private:
    const BlockTables& m_tables;
};

}  // namespace QO::Model
