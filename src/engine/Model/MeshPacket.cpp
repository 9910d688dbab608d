/*
 * Draws one mesh with one layer when a queued command runs. The vertex layout is put together from
 * parts, then the vertex stream opens with one interleaved source, with positions and attributes
 * from two sections, or with positions from a skinning result beside the attributes. Textures, a
 * hook and the layer's states follow, then one triangle strip, and the stream is closed. The base
 * vertex found at the opening must reach the strip draw, since it makes up for a shortened source
 * offset.
 */
#include "engine/Model/MeshPacket.h"

#include <bit>

#include "engine/Display/DrawContext.h"
#include "engine/Display/Presets.h"
#include "engine/Draw/Draw.h"
#include "engine/Program/Program.h"
#include "engine/Texture/TexturePool.h"

namespace QO::Model {
namespace {

using System::DrawContext;
using System::VertexLayout;
using System::VertexSource;

/// By the codes of the same names.
constexpr GLenum kEncodings[] = {GL_FLOAT, GL_HALF_FLOAT, GL_UNSIGNED_BYTE, GL_UNSIGNED_INT_10F_11F_11F_REV};
constexpr GLenum kWraps[] = {
    GL_REPEAT,
    GL_REPEAT,
    GL_MIRRORED_REPEAT,
    GL_CLAMP_TO_EDGE,
    GL_CLAMP_TO_BORDER,
    GL_CLAMP,
    GL_MIRROR_CLAMP_EXT,
    GL_MIRROR_CLAMP_TO_BORDER_EXT,
    GL_MIRROR_CLAMP_TO_EDGE_EXT,
};

struct FilterRow {
    GLenum minify;
    GLenum magnify;  ///< GL knows no mip levels here.
};

// Rows stand in the order of Filter. For magnifying, a code keeps only its base filter:
// LinearMipNearest, code 4, gives GL_LINEAR_MIPMAP_NEAREST and GL_LINEAR.
constexpr FilterRow kFilters[] = {
    {GL_LINEAR, GL_LINEAR},
    {GL_NEAREST, GL_NEAREST},
    {GL_LINEAR, GL_LINEAR},
    {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
    {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
    {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
};

// Keeps the colour preset in the low four bits and the alpha preset in the next four: 0x123
// becomes 0x23.
constexpr std::uint16_t kBlendCodeMask = 0xFF;

template <typename Row, std::size_t Count, typename Code>
const Row& ByCode(const Row (&table)[Count], Code code) {
    return table[static_cast<std::size_t>(code)];
}

// Puts a part behind those already in the layout. Its offsets count from its own start, so the
// stride so far is added: after a 12-byte part, an element at 4 lands at 16.
void Append(VertexLayout& layout, const PartLayout& part) {
    for (const Element& element : part.Elements()) {
        layout.attributes[layout.count++] = {element.location, element.components, ByCode(kEncodings, element.encoding),
                                             layout.stride + element.offset};
    }
    layout.stride += part.stride;
}

VertexLayout PositionsOf(const MeshRecord& mesh) {
    VertexLayout layout;
    Append(layout, DescribeBase(mesh.base));
    return layout;
}

// The source points to the layout, which must therefore outlive it. The bytes asked for,
// vertexCount strides from the offset, must lie within the section.
VertexSource SourceIn(const BufferRecord::Section& section, std::size_t offset, const VertexLayout& layout,
                      std::size_t vertexCount) {
    return {&layout, std::as_bytes(section.bytes.subspan(offset, vertexCount * layout.stride)), section.buffer, offset};
}

void BeginWithPositions(const BufferRecord& buffers, const MeshRecord& mesh, const VertexSource& positions) {
    VertexLayout attributes;
    Append(attributes, DescribeAttributes(mesh.attributes, mesh.uvSets));
    const VertexSource sources[] = {positions,
                                    SourceIn(buffers.vertices, mesh.vertexOffset, attributes, mesh.vertexCount)};
    DrawContext::Get().vertexStream.Begin(sources);
}

/// Returns the number of vertices in the buffer before the mesh's first. Meshes of one layout in a GL buffer then
/// point at the same place, and a draw of the next one changes no attribute.
GLint BeginInterleaved(const BufferRecord& buffers, const MeshRecord& mesh) {
    VertexLayout layout = PositionsOf(mesh);
    Append(layout, DescribeAttributes(mesh.attributes, mesh.uvSets));
    VertexSource source = SourceIn(buffers.vertices, mesh.vertexOffset, layout, mesh.vertexCount);
    GLint baseVertex = 0;
    if (source.buffer != 0 && layout.stride != 0) {
        // With a stride of 32 and an offset of 100 the base is 3 and the offset left is 4. Without
        // a buffer the bytes already start at the mesh's first vertex, so the base stays 0.
        baseVertex = static_cast<GLint>(source.offset / layout.stride);
        source.offset %= layout.stride;
    }
    DrawContext::Get().vertexStream.Begin({&source, 1});
    return baseVertex;
}

void BeginTwoStream(const BufferRecord& buffers, const MeshRecord& mesh) {
    VertexLayout layout = PositionsOf(mesh);
    // No attribute describes the skin data of a vertex, but the stride has to step over it to
    // reach the next position.
    layout.stride += SkinExtraSize(mesh.skin);
    BeginWithPositions(buffers, mesh, SourceIn(buffers.skin, mesh.skinOffset, layout, mesh.vertexCount));
}

void BeginSkinned(const BufferRecord& buffers, const MeshRecord& mesh, const std::byte* result) {
    const VertexLayout layout = PositionsOf(mesh);
    BeginWithPositions(buffers, mesh, {.layout = &layout, .data = {result, mesh.vertexCount * layout.stride}});
}

/// Sets a layer's render states, and at its end undoes all but the face to cull.
class LayerStates {
public:
    // The destructor reads the layer again to see what to undo, so the layer must outlive this
    // object unchanged.
    explicit LayerStates(const LayerRecord& layer) : m_layer(layer) {
        System::StateCache& cache = DrawContext::Get().stateCache;
        cache.SetCull(static_cast<GLenum>(layer.cullFace), true);
        cache.SetAlphaTest(static_cast<GLenum>(layer.alphaTest), layer.alphaReference * System::kAlphaReferenceScale);
        System::SetBlend(layer.blendCode & kBlendCodeMask);
        System::StencilBegin(StencilPreset());
        cache.SetDepthMask(!(layer.flags & kLayerNoDepthWrite));
        if (HasPolygonOffset()) {
            System::PolygonOffsetOn(layer.offsetFactor, layer.offsetUnits, System::OffsetUnit::Step24Bit);
        }
    }

    ~LayerStates() {
        System::StateCache& cache = DrawContext::Get().stateCache;
        if (HasPolygonOffset()) {
            System::PolygonOffsetOff(m_layer.offsetFactor, m_layer.offsetUnits);
        }
        // Set whatever the layer's flags say: between draws, depth writing counts as on.
        cache.SetDepthMask(true);
        System::StencilEnd(StencilPreset());
        if (m_layer.blendCode != 0) {
            System::SetBlend(0);
        }
        cache.DisableAlphaTest();
    }

    LayerStates(const LayerStates&) = delete;
    LayerStates& operator=(const LayerStates&) = delete;

private:
    // Flags of 0x64 give 0x60 under the mask and preset 3 after the shift.
    std::uint32_t StencilPreset() const { return (m_layer.flags & kLayerStencilMask) >> kLayerStencilShift; }
    // A factor of 1 with units of 0 sets no offset. Constructor and destructor both ask here, so
    // on and off stay paired.
    bool HasPolygonOffset() const { return m_layer.offsetFactor != 0.0f && m_layer.offsetUnits != 0.0f; }

    const LayerRecord& m_layer;
};

}  // namespace

void MeshDrawPacket::Execute() {
    m_contents.program->Apply(m_contents.snapshot);
    const GLint baseVertex = BeginVertices();
    BindTextures();
    // The hook runs with program, vertex stream and textures set up, but before the layer's states
    // are.
    qoDrawGetHook2()(m_contents.layer);
    {
        // The inner scope ends the layer's states before the vertex stream is ended.
        const LayerStates states(*m_contents.layer);
        DrawStrip(baseVertex);
    }
    DrawContext::Get().vertexStream.End();
}

std::uint64_t MeshDrawPacket::GetStateKey() const {
    const LayerRecord& layer = *m_contents.layer;
    const bool hasPolygonOffset = layer.offsetFactor != 0.0f && layer.offsetUnits != 0.0f;
    // A layer that leaves the face to cull as it was culls as whatever was drawn before it.
    const bool inheritsCulling = layer.cullFace == CullFace::Unchanged;
    if (layer.blendCode != 0 || (layer.flags & (kLayerNoDepthWrite | kLayerStencilMask)) != 0 || hasPolygonOffset ||
        inheritsCulling) {
        return 0;
    }
    // FNV-1a over what the draw sets; two states that share a key only lose the grouping's gain.
    std::uint64_t key = 0xCBF29CE484222325u;
    // Takes a value byte by byte from the lowest. Each step builds on the last, so the order of
    // the bindings counts as well as their contents.
    const auto mix = [&key](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            key = (key ^ (value >> (8 * byte) & 0xFF)) * 0x100000001B3u;
        }
    };
    mix(reinterpret_cast<std::uintptr_t>(m_contents.program));
    // Each of the three is 16 bits wide, so they share a word without overlap: Back, Greater and
    // 128 make 0x40502040080.
    mix(static_cast<std::uint64_t>(layer.cullFace) << 32 | static_cast<std::uint64_t>(layer.alphaTest) << 16 |
        layer.alphaReference);
    for (const auto& [record, held] : m_contents.bindings) {
        // The index is resolved first because draws with different index bases can hold the same
        // textureIndex and mean different textures.
        mix(held != nullptr ? reinterpret_cast<std::uintptr_t>(held)
                            : Texture::ResolveIndex(record.textureIndex, m_contents.textureIndexBase));
        mix(static_cast<std::uint64_t>(record.wrapS) | static_cast<std::uint64_t>(record.wrapT) << 8 |
            static_cast<std::uint64_t>(record.wrapR) << 16 | static_cast<std::uint64_t>(record.magnify) << 24 |
            static_cast<std::uint64_t>(record.minify) << 32 | static_cast<std::uint64_t>(record.anisotropy) << 40);
        mix(std::bit_cast<std::uint32_t>(record.lodBias));
    }
    // 0 is the answer for a draw without a key, so a hash of 0 becomes 1.
    return key != 0 ? key : 1;
}

GLint MeshDrawPacket::BeginVertices() const {
    if (m_contents.mesh->isSplit) {
        BeginTwoStream(*m_contents.buffers, m_contents.mesh->record);
        return 0;
    }
    return BeginInterleaved(*m_contents.buffers, m_contents.mesh->record);
}

void MeshDrawPacket::BindTextures() const {
    for (int unit = 0; unit < std::ssize(m_contents.bindings); ++unit) {
        const auto& [record, held] = m_contents.bindings[unit];
        const std::uint32_t index = Texture::ResolveIndex(record.textureIndex, m_contents.textureIndexBase);
        // When no texture is held and none is found, the unit keeps whatever was bound to it.
        Texture::Object* texture = held != nullptr ? held : Texture::FindForFrame(index);
        if (texture != nullptr) {
            texture->BindToUnit(unit, {.magFilter = ByCode(kFilters, record.magnify).magnify,
                                       .minFilter = ByCode(kFilters, record.minify).minify,
                                       .maxAnisotropy = record.anisotropy,
                                       .lodBias = record.lodBias});
            texture->SetWrap(ByCode(kWraps, record.wrapS), ByCode(kWraps, record.wrapT), ByCode(kWraps, record.wrapR));
        }
    }
}

void MeshDrawPacket::DrawStrip(GLint baseVertex) const {
    const BufferRecord::Section& indices = m_contents.buffers->indices;
    const MeshRecord& mesh = m_contents.mesh->record;
    const StripRun& run = m_contents.run;
    if (mesh.vertexCount == 0) {
        return;  // Its indices, if any, can only be restarts.
    }
    // With a buffer bound, GL reads the pointer argument as a byte offset into it; without one, as
    // an address. An indexOffset of 64 and a firstIndex of 10 give 64 + 10 * 2 = 84 bytes past the
    // base.
    const std::uintptr_t base = indices.buffer != 0 ? 0 : reinterpret_cast<std::uintptr_t>(indices.bytes.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.buffer);
    // Every index of the run names one of the vertices of its range or restarts, as the load found. Told so, the
    // software driver shades each vertex of the range once and reads them in their order, where it would otherwise
    // look each index up in a small cache of the vertices already shaded.
    const std::uintptr_t first = base + mesh.indexOffset + run.firstIndex * sizeof(std::uint16_t);
    glDrawRangeElementsBaseVertex(GL_TRIANGLE_STRIP, run.firstVertex, run.lastVertex, run.indexCount, GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(first), baseVertex);
    // Left bound, the buffer would turn a later draw's client-memory index pointer into an offset.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Only the positions come from the job's result. The attributes are read at the mesh's
// vertexOffset, so both sources begin at its first vertex and the base is 0.
GLint SkinnedMeshDrawPacket::BeginVertices() const {
    BeginSkinned(*m_contents.buffers, m_contents.mesh->record, m_pResult);
    return 0;
}

}  // namespace QO::Model
