// The draw commands of a model block: each draws one mesh with one layer.
#pragma once

#include "engine/Draw/DrawCommand.h"
#include "engine/Model/BlockTables.h"
#include "platform/Gl/Gl.h"

namespace QO::Model {

/// Where a model's bulk data lies.
struct BufferRecord {
    struct Section {
        common::ByteSpan bytes;
        GLuint buffer = 0;  ///< With the same bytes; without one, every draw uploads its share.
    };

    Section indices;
    Section vertices;
    Section skin;
};

class MeshDrawPacket : public qoDrawCommand {
public:
    struct Contents {
        const BufferRecord* buffers;
        const Mesh* mesh;
        StripRun run;  ///< Of its strip: the whole, or what may be in sight.
        const LayerRecord* layer;
        std::span<const Binding> bindings;
        Shader::Program* program;
        const std::byte* snapshot;
        std::uint32_t textureIndexBase;  ///< Of the thread that queued the draw.
    };

    explicit MeshDrawPacket(const Contents& contents) : m_contents(contents) {}

    void Execute() final;

    /// An opaque layer that writes depth, without stencil or polygon offset, by its program, textures and states.
    std::uint64_t GetStateKey() const final;
    /// The model: its meshes meet at equal depths along their seams, and another pass may draw one again.
    const void* GetSurface() const final { return m_contents.buffers; }

protected:
    Contents m_contents;

private:
    /// Returns the base vertex of the draw.
    virtual GLint BeginVertices() const;
    void BindTextures() const;
    void DrawStrip(GLint baseVertex) const;
};

/// Takes its position parts from a geometry job's result.
class SkinnedMeshDrawPacket final : public MeshDrawPacket {
public:
    SkinnedMeshDrawPacket(const Contents& contents, const std::byte* result)
        : MeshDrawPacket(contents), m_pResult(result) {}

private:
    GLint BeginVertices() const override;

    const std::byte* m_pResult;
};

}  // namespace QO::Model
