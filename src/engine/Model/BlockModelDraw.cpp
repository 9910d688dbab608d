/*
 * Turns a model's tables into draw commands. The four ways of drawing share DrawGroups, which
 * walks groups and meshes, narrows each mesh to the run of its strip in sight, picks the layer for
 * the pass and has QueueMesh append a packet to a draw list. They differ in the flags they mask or
 * demand and in the callback that supplies moved vertices. The two that take matrices must call
 * SetUpPalette first, since it also clears the vertices remembered in each mesh's `result`; later
 * draws with the same palette then reuse what is stored there.
 */
#include "engine/Draw/Geometry.h"
#include "engine/Draw/VertexRing.h"
#include "engine/Model/BlockModel.h"
#include "engine/Program/Program.h"
#include "engine/Texture/Texture.h"

namespace QO::Model {
namespace {

/// Of each mesh's vertices within a captured result.
constexpr std::size_t kResultAlignment = 128;

// The flags count in order: without the translucent flag the other two are not looked at, and the
// late flag matters only to a translucent layer that is also unsorted.
qoDrawList ListOf(const LayerRecord& layer) {
    if (!(layer.flags & kLayerTranslucent)) {
        return qoDrawList::Early;
    }
    if (!(layer.flags & kLayerUnsorted)) {
        return qoDrawList::Sorted;
    }
    return (layer.flags & kLayerLate) ? qoDrawList::Late : qoDrawList::Middle;
}

std::byte* ReserveResult(std::size_t size) {
    return static_cast<std::byte*>(qoDrawVertexAlloc(size));
}

// Both must be split because SourceOf addresses the skin section, where an unsplit mesh has no
// vertices.
bool HasSameVertices(const Mesh& a, const Mesh& b) {
    return a.isSplit && b.isSplit && a.record.base == b.record.base && a.record.skin == b.record.skin &&
           a.record.vertexCount == b.record.vertexCount;
}

}  // namespace

// Masking the skinned flag makes `isSkinned` false for every group, so the callback is never asked
// and the meshes are drawn from their stored vertices.
void BlockModel::Draw(std::uint32_t pass) {
    DrawGroups(pass, {.ignoredFlags = kGroupSkinned | kGroupOwnMatrix, .cullsModel = true},
               [](Mesh&) { return nullptr; });
}

void BlockModel::DrawWithMatrices(std::span<const qoMatrix> nodes, std::uint32_t pass, SkinMode mode,
                                  qoSkinCapture& capture) {
    // Goes before the capture and the replay: it may clear every mesh's `result`, which both of
    // them then fill.
    SetUpPalette(nodes);
    if (mode == SkinMode::Capture) {
        capture = {SkinAllMeshes(), this, qoDrawGetFrameNumber()};
    }
    // A capture of another model or frame is worthless; the meshes are then skinned afresh.
    if (mode == SkinMode::Replay && capture.result && capture.model == this &&
        capture.frame == qoDrawGetFrameNumber()) {
        // The same walk that laid the capture out gives the same offsets again, so no job is
        // posted for these meshes.
        ForEachSkinnedMesh([&capture](Mesh& mesh, std::size_t offset) { mesh.result = capture.result + offset; });
    }
    // Capture and replay draw whole strips, since this flag turns off the test of each mesh's box
    // and pieces.
    const std::uint16_t addedFlags = mode == SkinMode::Fresh ? 0 : kGroupNeverCull;
    DrawGroups(pass, {.addedFlags = addedFlags}, [this](Mesh& mesh) {
        // A null answer is not remembered as a failure: the mesh is left out now, and the next
        // draw tries again.
        if (mesh.result == nullptr) {
            mesh.result = SkinMesh(mesh);
        }
        return mesh.result;
    });
}

// The morphed vertices are not kept in `result`, which belongs to the palette, so each call morphs
// its meshes anew.
void BlockModel::DrawMorph(const Morph& morph, std::uint32_t pass) {
    DrawGroups(pass, {.ignoredFlags = kGroupOwnMatrix, .requiredFlags = kGroupSkinned, .cullsModel = true},
               [&](Mesh& mesh) { return MorphMesh(mesh, morph, nullptr); });
}

void BlockModel::DrawMorphWithMatrices(std::span<const qoMatrix> nodes, const Morph& morph, std::uint32_t pass) {
    SetUpPalette(nodes);
    DrawGroups(pass, {}, [&](Mesh& mesh) {
        // What is stored serves until SetUpPalette clears it. Without a palette nothing is made,
        // and a mesh with no result is left out.
        if (mesh.result == nullptr && m_palette) {
            mesh.result = MorphMesh(mesh, morph, &*m_palette);
        }
        return mesh.result;
    });
}

/// `deform(mesh)` gives the vertices of a skinned group's mesh, or null to leave the mesh out.
template <typename Deform>
void BlockModel::DrawGroups(std::uint32_t pass, const Walk& walk, Deform deform) {
    DrawItem item;
    if (walk.cullsModel && IsCulled(item, m_tables->head.sphere)) {
        return;
    }
    for (const Group& group : m_tables->groups) {
        const GroupRecord& record = group.record;
        // Flags are taken away before others are added, so a flag in both sets ends up set.
        const std::uint16_t flags = (record.flags & ~walk.ignoredFlags) | walk.addedFlags;
        const GroupScope scope(item, {flags, record.node, record.sphere, record.sortOffset}, m_palette);
        if (!scope.IsVisible() || (flags & walk.requiredFlags) != walk.requiredFlags) {
            continue;
        }
        const bool isSkinned = (flags & kGroupSkinned) != 0;
        const bool cullsMeshes = !(flags & kGroupNeverCull);
        for (Mesh& mesh : group.meshes.In(m_tables->meshes)) {
            const std::optional<StripRun> run = cullsMeshes ? FindRunInSight(mesh, item) : mesh.WholeStrip();
            if (!run) {
                continue;
            }
            Layer* layer = FindVisibleLayer(mesh, pass);
            // Asked last, once a run and a layer are known, so that no memory is reserved and no
            // job posted for a mesh that is not drawn.
            const std::byte* result = layer != nullptr && isSkinned ? deform(mesh) : nullptr;
            if (layer != nullptr && (result != nullptr || !isSkinned)) {
                QueueMesh(mesh, *run, *layer, result, item);
            }
        }
    }
}

// Answers one unbroken run from the first piece in sight to the last, including pieces between
// them that are out of sight, so that a single draw suffices. A mesh without a box or without
// pieces is drawn whole; nothing is answered if its box, or each of its pieces, is culled.
std::optional<StripRun> BlockModel::FindRunInSight(const Mesh& mesh, DrawItem& item) const {
    if (!mesh.bounds) {
        return mesh.WholeStrip();
    }
    if (item.cull.IsCulled(*mesh.bounds)) {
        return std::nullopt;
    }
    const std::span pieces = mesh.pieces.In(m_tables->pieces);
    const auto isInSight = [&item](const StripPiece& piece) { return !item.cull.IsCulled(piece.bounds); };
    const auto first = std::ranges::find_if(pieces, isInSight);
    if (first == pieces.end()) {
        return pieces.empty() ? std::optional(mesh.WholeStrip()) : std::nullopt;
    }
    // Searches backwards and stops short of `first`, which has already passed. If no later piece
    // is in sight, base() is `first + 1`, so `last` becomes `first`.
    const auto last = std::ranges::find_if(pieces.rbegin(), std::reverse_iterator(first + 1), isInSight).base() - 1;
    StripRun run = first->run;
    for (auto piece = first + 1; piece <= last; ++piece) {
        run.firstVertex = std::min(run.firstVertex, piece->run.firstVertex);
        run.lastVertex = std::max(run.lastVertex, piece->run.lastVertex);
    }
    // Neighbouring pieces share two indices, so counts cannot be summed. With pieces 1 to 3 of 32
    // triangles each, the run starts at index 32 and the last piece at 96 with 34 indices: 96 + 34
    // - 32 = 98 indices, for 96 triangles.
    run.indexCount = last->run.firstIndex + last->run.indexCount - first->run.firstIndex;
    return run;
}

// `pass` must be below kPassCount. The fallback stands in for a pass without a layer, not for one
// whose layer is hidden.
Layer* BlockModel::FindVisibleLayer(const Mesh& mesh, std::uint32_t pass) {
    std::int32_t number = mesh.layers[pass];
    if (number == Mesh::kNoLayer) {
        number = mesh.layers[mesh.record.flags & kMeshFallbackPassMask];
    }
    // An empty mesh must stop here, because `lastVertex` of its whole strip is 0 - 1u, which wraps
    // to the largest value.
    if (number == Mesh::kNoLayer || mesh.record.vertexCount == 0) {
        return nullptr;
    }
    Layer& layer = m_tables->layers[number];
    return (layer.record.flags & kLayerHidden) ? nullptr : &layer;
}

void BlockModel::QueueMesh(const Mesh& mesh, const StripRun& run, Layer& layer, const std::byte* result,
                           DrawItem& item) {
    Shader::Program* program = PrepareProgram(layer);
    if (program == nullptr) {
        return;
    }
    // The contents point at the mesh, the layer's record and the buffers, so the model's tables
    // must stay in place while the packet is in use.
    const MeshDrawPacket::Contents contents = {
        .buffers = &m_buffers,
        .mesh = &mesh,
        .run = run,
        .layer = &layer.record,
        .bindings = layer.bindings.In(m_tables->bindings),
        .program = program,
        .snapshot = program->Snapshot(),
        .textureIndexBase = qoTextureGetIndexBase(),
    };
    qoDrawCommand* packet =
        result != nullptr ? qoDrawNew<SkinnedMeshDrawPacket>(contents, result) : qoDrawNew<MeshDrawPacket>(contents);
    const qoDrawList list = ListOf(layer.record);
    // Depth is worked out for the sorted list alone; the others get zero.
    qoDrawAppendTo(list, packet, list == qoDrawList::Sorted ? item.GetViewDepth() : 0.0f);
}

void BlockModel::SetUpPalette(std::span<const qoMatrix> nodes) {
    const std::uint64_t frame = qoDrawGetFrameNumber();
    const std::uint32_t list = qoDrawGetListNumber();
    // A call without nodes keeps the palette already set in this frame and list, with all vertices
    // made from it. A call with nodes always rebuilds.
    if (nodes.empty() && frame == m_uiPaletteFrame && list == m_uiPaletteList) {
        return;
    }
    m_palette = BuildPalette(nodes, m_tables->head.firstNode, m_tables->head.lastNode);
    m_uiPaletteFrame = frame;
    m_uiPaletteList = list;
    // Everything skinned with the old palette goes out of use together; a `result` left behind
    // would draw the mesh in its former pose.
    m_pCapturedResult = nullptr;
    for (Mesh& mesh : m_tables->meshes) {
        mesh.result = nullptr;
    }
}

const std::uint8_t* BlockModel::SourceOf(const Mesh& mesh) const {
    return m_buffers.skin.bytes.data() + mesh.record.skinOffset;
}

VertexRun BlockModel::RunOf(const Mesh& mesh, std::byte* result) const {
    return {mesh.record.base, mesh.record.vertexCount, SourceOf(mesh), result};
}

const std::byte* BlockModel::SkinMesh(const Mesh& mesh) {
    const bool canSkin = m_palette && CanSkin(mesh.record.base, mesh.record.skin);
    // Null if there is no palette, the layout cannot be skinned or no room is left; callers then
    // leave the mesh out.
    std::byte* result = canSkin ? ReserveResult(mesh.PositionSize()) : nullptr;
    if (result != nullptr) {
        qoGeometryPostJob(SkinJob{RunOf(mesh, result), *m_palette});
    }
    return result;
}

/// Null also when a target has no mesh of the same make at this one's place.
const std::byte* BlockModel::MorphMesh(const Mesh& mesh, const Morph& morph, const MatrixPalette* palette) {
    if (!CanMorph(mesh.record.base, mesh.record.skin)) {
        return nullptr;
    }
    auto* block = qoDrawNew<MorphBlock>();
    std::ranges::copy(morph.weights, block->weights.begin());
    // Works only for a reference into this model's own table, not for a copy of a mesh.
    const std::size_t number = &mesh - m_tables->meshes.data();
    for (const Object* object : morph.targets) {
        const auto* target = dynamic_cast<const BlockModel*>(object);
        // One unfit target gives up the whole morph. A null object also ends here, as dynamic_cast
        // passes null through.
        if (target == nullptr || number >= target->m_tables->meshes.size() ||
            !HasSameVertices(mesh, target->m_tables->meshes[number])) {
            return nullptr;
        }
        block->targets[block->targetCount++] = target->SourceOf(target->m_tables->meshes[number]);
    }

    std::byte* result = ReserveResult(mesh.PositionSize());
    if (result != nullptr && palette != nullptr) {
        qoGeometryPostJob(MorphSkinJob{RunOf(mesh, result), *palette, block});
    } else if (result != nullptr) {
        qoGeometryPostJob(MorphJob{RunOf(mesh, result), block});
    }
    return result;
}

/// One reservation for all, whatever this pass hides, so that a replay in any pass finds each mesh at its offset.
const std::byte* BlockModel::SkinAllMeshes() {
    // A second capture with the same palette gets the first one's vertices. SetUpPalette resets
    // the pointer, so it is null when the palette is missing.
    if (m_pCapturedResult != nullptr || !m_palette) {
        return m_pCapturedResult;
    }
    // The first walk merely measures; the second posts a job for each mesh at the offset the first
    // one counted.
    const std::size_t size = ForEachSkinnedMesh([](Mesh&, std::size_t) {});
    std::byte* results = size != 0 ? ReserveResult(size) : nullptr;
    if (results != nullptr) {
        ForEachSkinnedMesh([this, results](Mesh& mesh, std::size_t offset) {
            qoGeometryPostJob(SkinJob{RunOf(mesh, results + offset), *m_palette});
            mesh.result = results + offset;
        });
    }
    return m_pCapturedResult = results;
}

/// Calls `visit(mesh, its offset in a captured result)`, and answers that result's size.
template <typename Visitor>
std::size_t BlockModel::ForEachSkinnedMesh(Visitor visit) {
    // Offsets must depend on the tables alone, never on culling or the pass, or a replay would
    // find other meshes' vertices.
    std::size_t offset = 0;
    for (const Group& group : m_tables->groups) {
        const bool isSkinned = (group.record.flags & (kGroupSkinned | kGroupHidden)) == kGroupSkinned;
        for (Mesh& mesh : group.meshes.In(m_tables->meshes)) {
            if (isSkinned && CanSkin(mesh.record.base, mesh.record.skin)) {
                visit(mesh, offset);
                // Rounds up to the alignment: 300 bytes take (300 + 127) / 128 * 128 = 384, while
                // 256 stay 256.
                offset += (mesh.PositionSize() + kResultAlignment - 1) / kResultAlignment * kResultAlignment;
            }
        }
    }
    return offset;
}

}  // namespace QO::Model
