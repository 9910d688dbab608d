/*
 * Draws models made from primitive blocks, by queuing one packet for each primitive that can be
 * drawn. Draw uses the stored vertices as they are, while DrawWithMatrices builds a palette and
 * posts a skinning job for primitives with bones. Both set up a GroupScope per object and pass its
 * primitives to Queue, which picks the draw list by blend code. The packets run later and point
 * into the model's data, so the model has to stay in place until they have run.
 */
#include "engine/Model/PrimitiveModel.h"

#include "engine/Display/DrawContext.h"
#include "engine/Display/Presets.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Draw/Geometry.h"
#include "engine/Draw/VertexRing.h"
#include "engine/Model/Skinning.h"
#include "engine/Program/Program.h"
#include "engine/Texture/TexturePool.h"

namespace QO::Model {
namespace {

using System::DrawContext;

class PrimitiveDrawPacket : public qoDrawCommand {
public:
    // Takes the program's snapshot while queuing, and Execute applies that one, so that later
    // changes to the program's values do not reach this draw.
    PrimitiveDrawPacket(const Primitive& primitive, Shader::Program& program)
        : m_primitive(primitive), m_program(program), m_pSnapshot(program.Snapshot()) {}

    // BeginVertices is the one step that differs for skinned primitives; the rest of the sequence
    // is shared.
    void Execute() final {
        BeginVertices();
        m_program.Apply(m_pSnapshot);
        BindTextures();
        qoDrawGetHook1()(&m_primitive.material);
        DrawContext::Get().stateCache.SetCull(GL_BACK, true);
        System::SetBlend(m_primitive.record.blendCode & kPrimitiveBlendMask);
        // Without this test, a count of 0 would wrap around in `vertexCount - 1`. For 24 vertices
        // the range is 0 to 23. The indices are held as bytes, hence the division for their
        // number.
        if (m_primitive.vertexCount > 0) {
            // Its indices name its vertices or restart, as the load checked.
            glDrawRangeElements(GL_TRIANGLE_STRIP, 0, m_primitive.vertexCount - 1,
                                m_primitive.indices.size() / sizeof(std::uint16_t), GL_UNSIGNED_SHORT,
                                m_primitive.indices.data());
        }
        // Back to code 0, so that this primitive's blending does not carry over to the next
        // command.
        System::SetBlend(0);
        DrawContext::Get().vertexStream.End();
    }

protected:
    const Primitive& m_primitive;

private:
    virtual void BeginVertices() const {
        DrawContext::Get().vertexStream.BeginBuiltIn(m_primitive.format, m_primitive.vertices.data(),
                                                     m_primitive.vertices.size());
    }

    void BindTextures() const {
        // A stage's position is its texture unit. A texture that is not found leaves its unit
        // untouched, and the later stages keep theirs.
        for (int unit = 0; unit < std::ssize(m_primitive.stages); ++unit) {
            const StageRecord& stage = m_primitive.stages[unit];
            if (Texture::Object* texture = Texture::FindForFrame(stage.textureIndex)) {
                // The record holds twice the anisotropy: 8 stands for 4.
                texture->BindToUnit(unit, {.maxAnisotropy = stage.doubledAnisotropy / 2, .lodBias = stage.lodBias});
                texture->SetWrap(GL_REPEAT, GL_REPEAT, GL_REPEAT);
            }
        }
    }

    Shader::Program& m_program;
    const std::byte* m_pSnapshot;
};

class SkinnedPrimitiveDrawPacket final : public PrimitiveDrawPacket {
public:
    SkinnedPrimitiveDrawPacket(const Primitive& primitive, Shader::Program& program, const std::byte* result)
        : PrimitiveDrawPacket(primitive, program), m_pResult(result) {}

private:
    void BeginVertices() const override {
        // Joins two sources: the vectors that the skin job writes to `m_pResult`, and the colours
        // and UV sets, which do not change with the pose.
        DrawContext::Get().vertexStream.BeginSplit(m_primitive.format, m_primitive.attributes.data(), m_pResult,
                                                   m_primitive.attributes.size(), m_primitive.ResultSize());
    }

    const std::byte* m_pResult;
};

/// With a palette the primitive is skinned. Null when its program is missing or there is no room for its vertices.
qoDrawCommand* MakePacket(const Primitive& primitive, const MatrixPalette* palette) {
    Shader::Program* program = Shader::FindForFrame(primitive.record.shaderIndex);
    if (program == nullptr || primitive.vertexCount == 0) {
        return nullptr;
    }
    if (palette == nullptr) {
        return qoDrawNew<PrimitiveDrawPacket>(primitive, *program);
    }
    // Room for the skinned vectors alone. The job and the packet share this address: one writes
    // there and the other draws from it.
    auto* result = static_cast<std::byte*>(qoDrawVertexAlloc(primitive.ResultSize()));
    if (result == nullptr) {
        return nullptr;
    }
    const VertexRun run = {primitive.ResultLayout(), primitive.vertexCount, primitive.skinStream.data(), result};
    qoGeometryPostJob(PrimitiveSkinJob{run, *palette});
    return qoDrawNew<SkinnedPrimitiveDrawPacket>(primitive, *program, result);
}

void Queue(const Primitive& primitive, const MatrixPalette* palette, DrawItem& item) {
    qoDrawCommand* packet = MakePacket(primitive, palette);
    if (packet == nullptr) {
        return;
    }
    // Code 0 means no blending, and such primitives go first. Blended ones go to the middle list
    // if marked unsorted, and otherwise are sorted by depth, which is asked for only in that case.
    if ((primitive.record.blendCode & kPrimitiveBlendMask) == 0) {
        qoDrawAppendEarly(packet);
    } else if (primitive.record.flags & kPrimitiveUnsorted) {
        qoDrawAppendMiddle(packet);
    } else {
        // The depth belongs to the reference point that GroupScope set, so the primitives of one
        // object share it.
        qoDrawAppendSorted(packet, item.GetViewDepth());
    }
}

GroupScope::Settings SettingsOf(const ObjectRecord& object, std::uint16_t keptFlags, std::uint16_t addedFlags) {
    // Flags outside `keptFlags` are dropped, so each kind of draw chooses which of the object's
    // flags count.
    const std::uint16_t flags = (object.flags & keptFlags) | addedFlags;
    return {flags, object.node, object.sphere, object.sortOffset};
}

}  // namespace

void PrimitiveModel::ForEachProgram(std::span<const std::uint32_t>, const TakeProgram& take) const {
    // Relies on a block being there, which holds for registered models because Load recycles those
    // whose CopyIn failed. A program that several primitives share is reported once for each.
    for (const PrimitiveObject& object : m_block->objects) {
        for (const Primitive& primitive : object.primitives) {
            take(primitive.record.shaderIndex);
        }
    }
}

bool PrimitiveModel::CopyIn(common::ByteSpan image, const LoadSettings&, std::pmr::memory_resource& dataHeap) {
    // The load settings go unused, as nothing is uploaded here.
    m_block = ReadPrimitiveBlock(image, dataHeap);
    return m_block.has_value();
}

void PrimitiveModel::Draw(std::uint32_t) {
    DrawItem item;
    if (IsCulled(item, m_block->head.sphere)) {
        return;
    }
    for (const PrimitiveObject& object : m_block->objects) {
        // Only kGroupNeverCull is kept. With kGroupOwnMatrix dropped, the missing palette does not
        // hide an object that has a node of its own.
        const GroupScope scope(item, SettingsOf(object.record, kGroupNeverCull, 0), std::nullopt);
        for (const Primitive& primitive : object.primitives) {
            if (scope.IsVisible()) {
                // No palette, so a primitive with bones is drawn at rest from its whole vertices.
                Queue(primitive, nullptr, item);
            }
        }
    }
}

void PrimitiveModel::DrawWithMatrices(std::span<const qoMatrix> nodes, std::uint32_t, SkinMode, qoSkinCapture&) {
    const std::optional<MatrixPalette> palette = BuildPalette(nodes, m_block->head.firstNode, m_block->head.lastNode);
    DrawItem item;
    for (const PrimitiveObject& object : m_block->objects) {
        // kGroupNeverCull is added and the model's sphere is not tested either, so nothing is
        // culled here. Without a palette, objects that need their own matrix turn out invisible.
        const GroupScope scope(item, SettingsOf(object.record, kGroupOwnMatrix | kGroupSortAsOne, kGroupNeverCull),
                               palette);
        // The first primitive decides for the object: if it has no bones, the others are drawn at
        // rest too.
        const bool isSkinned = !object.primitives.empty() && object.primitives.front().IsSkinned();
        // With too few matrices, skinned objects are left out while rigid ones are still drawn.
        // This also makes sure that there is a palette to point to below.
        if (!scope.IsVisible() || (isSkinned && !palette)) {
            continue;
        }
        for (const Primitive& primitive : object.primitives) {
            Queue(primitive, isSkinned && primitive.IsSkinned() ? &*palette : nullptr, item);
        }
    }
}

}  // namespace QO::Model
