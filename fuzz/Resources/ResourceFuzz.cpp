// The readers of textures, shader objects, glyph tables and models, and the skinning of whatever model they accept;
// also of each entry when the input is a container, as a car's models and a texture bank come. A draw tells the driver
// that a strip's indices stay within its vertices and reads all of those vertices, so every model that a reader accepts
// must hold that.

#include "common/Xmd/Xmd.h"
#include "engine/Core/Print.h"
#include "engine/Display/VertexStream.h"
#include "engine/Font/BitmapFont.h"
#include "engine/Memory/Memory.h"
#include "engine/Model/BlockTables.h"
#include "engine/Model/PrimitiveModel.h"
#include "engine/Model/Skinning.h"
#include "engine/Texture/TextureFormat.h"

namespace {

using namespace QO::Model;

void ReadFont(common::ByteSpan image) {
    QO::BitmapFont font;
    if (qoBitmapFontCreate(&font, image) == 0) {
        for (int key = 0; key <= 0xFFFF; key += 251) {
            qoBitmapFontFindGlyph(&font, key);
        }
    }
}

/// With a palette and a result of just the sizes that the model states.
template <typename Job>
void Skin(std::uint16_t firstNode, std::uint16_t lastNode, BaseLayout layout, std::uint32_t count,
          const std::uint8_t* source) {
    const std::vector<qoMatrix> matrices(lastNode - firstNode + 1);
    std::vector<std::byte> result(count * DescribeBase(layout).stride);
    Job{{layout, count, source, result.data()}, {matrices.data(), matrices.data(), firstNode, lastNode}}.Execute();
}

/// Stops the run where an accepted model would let a draw read outside what it holds.
void Expect(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void ExpectIndicesWithin(common::ByteSpan indices, std::size_t vertexCount) {
    for (std::size_t at = 0; at + 1 < indices.size(); at += 2) {
        const unsigned index = indices[at] | indices[at + 1] << 8;
        Expect(index == kRestartIndex || index < vertexCount);
    }
}

bool Fits(common::ByteSpan section, std::size_t offset, std::size_t size) {
    return offset <= section.size() && size <= section.size() - offset;
}

/// What a mesh's draw reads: its whole strip, and every one of its vertices in each of its streams.
void ExpectDrawableMesh(const Mesh& mesh, const BlockSections& sections) {
    const MeshRecord& record = mesh.record;
    const std::size_t count = record.vertexCount;
    const std::size_t attributes = DescribeAttributes(record.attributes, record.uvSets).stride;
    const std::size_t indexBytes = std::size_t{record.indexCount} * sizeof(std::uint16_t);
    Expect(Fits(sections.indices, record.indexOffset, indexBytes));
    ExpectIndicesWithin(sections.indices.subspan(record.indexOffset, indexBytes), count);
    if (mesh.isSplit) {
        Expect(Fits(sections.vertices, record.vertexOffset, count * attributes));
        Expect(Fits(sections.skin, record.skinOffset,
                    count * (DescribeBase(record.base).stride + SkinExtraSize(record.skin))));
    } else {
        Expect(Fits(sections.vertices, record.vertexOffset, count * (DescribeBase(record.base).stride + attributes)));
    }
}

void ExpectDrawablePrimitive(const Primitive& primitive) {
    ExpectIndicesWithin(primitive.indices, primitive.vertexCount);
    Expect(primitive.vertices.size() == primitive.vertexCount * QO::System::GetBuiltInLayout(primitive.format).stride);
    if (primitive.IsSkinned()) {
        const PrimitiveVertex vertex(primitive.format);
        // A colour of four bytes, then UV sets of two floats each.
        Expect(primitive.attributes.size() ==
               primitive.vertexCount * ((vertex.hasColor ? 4 : 0) + vertex.uvSets * 2 * sizeof(float)));
    }
}

void ReadModelBlock(common::ByteSpan image) {
    BlockTables tables;
    BlockSections sections;
    if (!ReadBlock(image, tables, sections)) {
        return;
    }
    for (const Group& group : tables.groups) {
        for (const Mesh& mesh : group.meshes.In(tables.meshes)) {
            ExpectDrawableMesh(mesh, sections);
            if ((group.record.flags & kGroupSkinned) && CanSkin(mesh.record.base, mesh.record.skin)) {
                Skin<SkinJob>(tables.head.firstNode, tables.head.lastNode, mesh.record.base, mesh.record.vertexCount,
                              sections.skin.data() + mesh.record.skinOffset);
            }
        }
    }
}

void ReadPrimitives(common::ByteSpan image) try {
    const std::optional<PrimitiveBlock> block = ReadPrimitiveBlock(image, *std::pmr::new_delete_resource());
    if (!block) {
        return;
    }
    for (const PrimitiveObject& object : block->objects) {
        for (const Primitive& primitive : object.primitives) {
            ExpectDrawablePrimitive(primitive);
            if (primitive.IsSkinned()) {
                Skin<PrimitiveSkinJob>(block->head.firstNode, block->head.lastNode, primitive.ResultLayout(),
                                       primitive.vertexCount, primitive.skinStream.data());
            }
        }
    }
} catch (const std::bad_alloc&) {
    // The loader answers this with its out-of-memory result.
}

void ReadAll(common::ByteSpan image) {
    QO::Texture::CheckFile(image);
    QO::Shader::ReadObject(image);
    ReadFont(image);
    ReadModelBlock(image);
    ReadPrimitives(image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qoMemoryInitSizes(16 << 20, 0);
    qoSetLogSink([](qoLogLevel, const char*, std::va_list) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAll({data, size});
    // The container is set up in place.
    common::Bytes container(data, data + size);
    if (XmdSetup(container.data(), container.size())) {
        for (std::uint32_t index = 0; index < XmdGetCount(container.data()); ++index) {
            // In a block of its own, so that a read beyond the entry is seen.
            const common::ByteSpan entry = XmdGetBytes(container.data(), container.size(), index);
            ReadAll(common::Bytes(entry.begin(), entry.end()));
        }
    }
    return 0;
}
