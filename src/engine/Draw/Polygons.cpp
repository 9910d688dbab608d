/*
 * Turns a caller's polygon into a queued PrimitiveCommand. A draw is checked first, then its
 * vertices are placed, the command is filled in with a snapshot of the program's parameters,
 * indices are added if there are any, and the list is chosen last. A step that fails ends the call
 * before anything is queued. The flags word is decoded here, so that the command carries plain
 * state and the draw thread needs nothing of the caller's qoPolygon.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

#include "engine/Display/Presets.h"
#include "engine/Display/VertexStream.h"
#include "engine/Draw/PrimitiveCommand.h"
#include "engine/Program/Program.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/TexturePool.h"

namespace QO::Draw {
namespace {

/// In the order of qoPrimitiveKind.
constexpr GLenum kModes[] = {GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_QUADS, GL_POINTS};

/// 0 for a number that is no qoVertexType.
std::size_t VertexSize(std::uint32_t type) {
    // The polygon formats follow kFormatPolygon in the order of qoVertexType, so the type serves
    // as an offset. The bound keeps the lookup within them.
    return type <= qoVertexTwoColorsUv ? System::GetBuiltInLayout(System::kFormatPolygon + type).stride : 0;
}

bool Has(const qoPolygon& polygon, std::uint32_t flag) {
    return (polygon.flags & flag) != 0;
}

RenderState StateOf(const qoPolygon& polygon) {
    const std::uint32_t flags = polygon.flags;
    RenderState state;
    // The colour's code lies in bits 0 to 3 and the alpha's in bits 12 to 15: flags of 0x2001 give
    // colour 1 and alpha 2.
    state.blend =
        System::BlendCode(BitField(flags, 0, kBlendBits), BitField(flags, qoPolygonAlphaBlendShift, kBlendBits));
    state.stencil = BitField(flags, qoPolygonStencilShift, kStencilBits);
    // With both cull flags set, qoPolygonCullNone wins.
    state.culling = Has(polygon, qoPolygonCullNone)    ? Culling::Off
                    : Has(polygon, qoPolygonCullFront) ? Culling::Front
                                                       : Culling::Back;
    state.noDepthWrite = Has(polygon, qoPolygonNoDepthWrite);
    state.noDepthTest = Has(polygon, qoPolygonNoDepthTest);
    state.SetAlphaTest(Has(polygon, qoPolygonAlphaNotZero), Has(polygon, qoPolygonAlphaOne),
                       BitField(flags, qoPolygonAlphaFunctionShift, kAlphaFunctionBits), polygon.alphaReference);
    state.offsetFactor = polygon.offsetFactor;
    state.offsetUnits = polygon.depthOffset;
    return state;
}

qoDrawList ListOf(const qoPolygon& polygon, const RenderState& state) {
    // A blend code of 0 goes to the early list whatever the other list flags say; they matter to
    // blended polygons alone.
    if (state.blend == 0 || Has(polygon, qoPolygonEarlyList)) {
        return qoDrawList::Early;
    }
    if (Has(polygon, qoPolygonMiddleList)) {
        return qoDrawList::Middle;
    }
    return Has(polygon, qoPolygonLateList) ? qoDrawList::Late : qoDrawList::Sorted;
}

/// The vertices, packed, where the draw thread can read them; null when the ring has no room.
const void* PlaceVertices(const qoPolygon& polygon, const void* vertices, int count) {
    // The stride is ignored here: vertices in place must already be packed, and must stay as they
    // are until the draw thread has executed the command.
    if (Has(polygon, qoPolygonVerticesInPlace)) {
        return vertices;
    }
    auto* packed = static_cast<std::byte*>(qoDrawPolygonAllocVertices(nullptr, polygon.vertexType, count));
    if (packed == nullptr) {
        return nullptr;
    }
    const std::size_t size = VertexSize(polygon.vertexType);
    // Without gaps one copy does. Otherwise each vertex is gathered on its own: with a stride of
    // 80 and a size of 64, vertex 2 is read at byte 160 and written at byte 128.
    if (polygon.stride == 0 || polygon.stride == size) {
        return std::memcpy(packed, vertices, count * size);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        std::memcpy(packed + i * size, static_cast<const std::byte*>(vertices) + i * polygon.stride, size);
    }
    return packed;
}

// With the in-place flag, `indices` is not looked at. Null means no index address or no room in
// the ring, and qoDrawPolygonIndexed then drops the draw.
const void* PlaceIndices(const qoPolygon& polygon, const std::uint16_t* indices, int count) {
    if (Has(polygon, qoPolygonIndicesInPlace)) {
        return polygon.indexAddress != nullptr ? polygon.indexAddress->address : nullptr;
    }
    std::uint16_t* copy = qoDrawPolygonAllocIndices(nullptr, count);
    return copy != nullptr ? std::memcpy(copy, indices, count * sizeof(*indices)) : nullptr;
}

/// The mean position of the vertices that the command draws.
qoVector3 MeanPosition(const PrimitiveCommand& command) {
    // The placed vertices are packed, so the format's own stride steps through them, not the
    // caller's.
    const std::size_t size = System::GetBuiltInLayout(command.format).stride;
    const auto* indices = static_cast<const std::uint16_t*>(command.indices);
    qoVector3 sum;
    int summed = 0;
    for (int i = 0; i < (indices != nullptr ? command.indexCount : command.vertexCount); ++i) {
        const int vertex = indices != nullptr ? indices[i] : i;
        // Neither a restart nor an index past the vertices has a position to read. A vertex named
        // twice counts twice: indices 0 1 2 2 1 3 give vertices 1 and 2 double weight.
        if (indices != nullptr && (vertex == qoRestartIndex || vertex >= command.vertexCount)) {
            continue;
        }
        qoVector3 position;
        std::memcpy(&position, static_cast<const std::byte*>(command.vertices) + vertex * size, sizeof(position));
        sum = sum + position;
        ++summed;
    }
    // When every index was skipped there is nothing to divide by.
    return summed > 0 ? sum * (1.0f / static_cast<float>(summed)) : sum;
}

/// Null when the polygon cannot be drawn.
PrimitiveCommand* NewCommand(const qoPolygon& polygon, const void* vertices, int count) {
    Shader::Program* program = Shader::FindForFrame(polygon.program);
    Texture::Object* texture = Texture::FindForFrame(polygon.texture);
    // A program that needs no texture, or binds its own, may be given an empty fixed slot.
    if (program == nullptr || (texture == nullptr && !Resource::IsFixedIndex(polygon.texture))) {
        return nullptr;
    }
    // Checked before any ring room is taken, and before `kind` picks an entry of kModes.
    if (polygon.kind >= std::size(kModes) || VertexSize(polygon.vertexType) == 0 || count <= 0) {
        return nullptr;
    }
    const void* placed = PlaceVertices(polygon, vertices, count);
    if (placed == nullptr) {
        return nullptr;
    }
    auto* command = qoDrawNew<PrimitiveCommand>();
    command->program = program;
    // Taken now, because the draw thread applies the parameters later, when the caller may have
    // set others for its next draw.
    command->parameters = program->Snapshot();
    command->texture = texture;
    command->sampler = polygon.sampler;
    command->lodBias = polygon.lodBias;
    command->isPolygon = true;
    command->state = StateOf(polygon);
    command->mode = kModes[polygon.kind];
    command->format = System::kFormatPolygon + polygon.vertexType;
    command->vertices = placed;
    command->vertexCount = count;
    // The list ends at the first qoSpriteNoTarget, so {7, none, 9} joins 7 alone. When the first
    // entry is already none, `joined` stays null and the draw goes to the current targets.
    const auto more = std::ranges::find(polygon.moreTargets, qoSpriteNoTarget);
    if (more != std::begin(polygon.moreTargets)) {
        command->joined = qoRenderTextureJoin(polygon.moreTargets,
                                              static_cast<int>(std::distance(std::begin(polygon.moreTargets), more)));
    }
    return command;
}

// Runs after the indices are set, since MeanPosition reads them from the command. Only the sorted
// list needs a centre, so the walk over the vertices is spared for the others, and for a polygon
// that brings its own.
void Queue(PrimitiveCommand& command, const qoPolygon& polygon) {
    const qoDrawList list = ListOf(polygon, command.state);
    if (list != qoDrawList::Sorted) {
        command.Queue(list);
    } else if (Has(polygon, qoPolygonOwnCenter) && polygon.center != nullptr) {
        command.Queue(list, polygon.center->Xyz(), polygon.sortBias);
    } else {
        command.Queue(list, MeanPosition(command), polygon.sortBias);
    }
}

}  // namespace
}  // namespace QO::Draw

using namespace QO::Draw;

void qoDrawPolygon(const qoPolygon* polygon, const void* vertices, int vertexCount) {
    if (QO::PrimitiveCommand* command = NewCommand(*polygon, vertices, vertexCount)) {
        Queue(*command, *polygon);
    }
}

void qoDrawPolygonIndexed(const qoPolygon* polygon, const void* vertices, int vertexCount, const std::uint16_t* indices,
                          int indexCount) {
    // The index count is tested first, so that an empty draw takes neither vertex room nor a
    // command.
    QO::PrimitiveCommand* command = indexCount > 0 ? NewCommand(*polygon, vertices, vertexCount) : nullptr;
    if (command == nullptr) {
        return;
    }
    command->indices = PlaceIndices(*polygon, indices, indexCount);
    command->indexCount = indexCount;
    if (command->indices != nullptr) {
        Queue(*command, *polygon);
    }
}

void* qoDrawPolygonAllocVertices(qoDrawVertexAddress* address, std::uint32_t vertexType, int count) {
    const std::size_t size = VertexSize(vertexType);
    // A negative count would turn into a huge size in the multiplication, so it is refused before
    // that.
    return size != 0 && count >= 0 ? qoDrawVertexAlloc(count * size, address) : nullptr;
}

std::uint16_t* qoDrawPolygonAllocIndices(qoDrawVertexAddress* address, int count) {
    return static_cast<std::uint16_t*>(count >= 0 ? qoDrawVertexAlloc(count * sizeof(std::uint16_t), address)
                                                  : nullptr);
}
