/*
 * Answers questions about a model's groups, meshes, layers and textures, each named by its
 * position, without changing the tables. Every lookup goes down from group to mesh to layer, and a
 * position that does not exist at any step yields kAbsent instead of a read outside a table.
 */
#include "engine/Model/MaterialList.h"

#include "engine/Model/BlockTables.h"

namespace QO::Model {
namespace {

// Bits outside these masks are dropped from the answers, so a new flag stays unseen by callers
// until it is added here.
constexpr std::int32_t kReportedGroupFlags =
    kGroupHidden | kGroupSkinned | kGroupOwnMatrix | kGroupNeverCull | kGroupSortAsOne;
constexpr std::int32_t kReportedMeshFlags = kMeshFallbackPassMask | kMeshTwoStream;
constexpr std::int32_t kReportedLayerFlags = 0xFF;

// Compares as signed numbers, so a negative position is refused, not turned into a huge one. The
// pointer leads into the table itself.
template <typename Row>
const Row* RowAt(std::span<const Row> rows, int position) {
    return position >= 0 && position < std::ssize(rows) ? &rows[position] : nullptr;
}

const Group* FindGroup(const BlockTables& tables, int group) {
    // Row is spelled out because it cannot be deduced from a vector.
    return RowAt<Group>(tables.groups, group);
}

const Mesh* FindMesh(const BlockTables& tables, int group, int mesh) {
    const Group* owner = FindGroup(tables, group);
    // Counts within the group: if its meshes start at row 5 and number 3, mesh 2 is row 7, and
    // mesh 3 is null even if the table has a row 8.
    return owner != nullptr ? RowAt(owner->meshes.In(tables.meshes), mesh) : nullptr;
}

// Tells a position that does not exist from a pass without a layer, and calls `ask` only with a
// real layer. The fallback pass that drawing would use is not followed.
template <typename Question>
std::int32_t AskLayer(const BlockTables& tables, int group, int mesh, int pass, Question ask) {
    const Mesh* owner = FindMesh(tables, group, mesh);
    if (owner == nullptr || pass < 0 || pass >= kPassCount) {
        return MaterialList::kAbsent;
    }
    return owner->layers[pass] == Mesh::kNoLayer ? MaterialList::kNoLayer : ask(tables.layers[owner->layers[pass]]);
}

}  // namespace

int MaterialList::GroupCount() const {
    return m_tables.head.groupCount;
}

int MaterialList::ModelSphere(Sphere* sphere) const {
    *sphere = m_tables.head.sphere;
    return 1;
}

// Writes to `sphere` in either case, a default one if the group is absent, so the pointer must be
// valid.
int MaterialList::GroupSphere(int group, Sphere* sphere) const {
    const Group* found = FindGroup(m_tables, group);
    *sphere = found != nullptr ? found->record.sphere : Sphere{};
    return found != nullptr ? 1 : kAbsent;
}

std::int32_t MaterialList::GroupFlags(int group) const {
    const Group* found = FindGroup(m_tables, group);
    return found != nullptr ? found->record.flags & kReportedGroupFlags : kAbsent;
}

std::int32_t MaterialList::GroupMeshCount(int group) const {
    const Group* found = FindGroup(m_tables, group);
    return found != nullptr ? found->record.meshCount : kAbsent;
}

// Includes the fallback pass, so a caller can follow it after LayerFlags answers kNoLayer.
std::int32_t MaterialList::MeshFlags(int group, int mesh) const {
    const Mesh* found = FindMesh(m_tables, group, mesh);
    return found != nullptr ? found->record.flags & kReportedMeshFlags : kAbsent;
}

std::int32_t MaterialList::MeshVertexCount(int group, int mesh) const {
    const Mesh* found = FindMesh(m_tables, group, mesh);
    return found != nullptr ? found->record.vertexCount : kAbsent;
}

std::int32_t MaterialList::MeshIndexCount(int group, int mesh) const {
    const Mesh* found = FindMesh(m_tables, group, mesh);
    return found != nullptr ? found->record.indexCount : kAbsent;
}

std::int32_t MaterialList::LayerFlags(int group, int mesh, int pass) const {
    return AskLayer(m_tables, group, mesh, pass,
                    [](const Layer& layer) { return layer.record.flags & kReportedLayerFlags; });
}

std::int32_t MaterialList::LayerShader(int group, int mesh, int pass) const {
    return AskLayer(m_tables, group, mesh, pass,
                    [](const Layer& layer) { return static_cast<std::int32_t>(layer.record.shaderIndex); });
}

std::int32_t MaterialList::LayerTextureCount(int group, int mesh, int pass) const {
    return AskLayer(m_tables, group, mesh, pass, [](const Layer& layer) { return layer.record.textureCount; });
}

// `binding` counts within the layer, from 0 to one less than LayerTextureCount; beyond that the
// answer is kAbsent.
std::int32_t MaterialList::LayerTexture(int group, int mesh, int pass, int binding) const {
    return AskLayer(m_tables, group, mesh, pass, [&](const Layer& layer) {
        const Binding* found = RowAt(layer.bindings.In(m_tables.bindings), binding);
        return found != nullptr ? static_cast<std::int32_t>(found->record.textureIndex) : kAbsent;
    });
}

}  // namespace QO::Model
