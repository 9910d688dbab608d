/*
 * Checks a model's image and takes its descriptors apart into flat tables. ReadSections first
 * splits the block into descriptors, bulk data and strings; then each group is read with its
 * meshes, and each mesh with its layers, their bindings and parameters. Rows refer to one another
 * by number through Range, so the tables may grow while they are being filled. The first refusal
 * ends the reading, and the checks made here are what let drawing use offsets and indices without
 * testing them again.
 */
#include "engine/Model/BlockTables.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory_resource>

#include "engine/Resource/HalfFloat.h"
#include "engine/Resource/Resource.h"

namespace QO::Model {
namespace {

using common::ByteReader;
using Resource::Refuse;

/// Of a strip's pieces: enough that a piece's test costs little against its draw, and few enough that a mesh that
/// reaches out of sight leaves most of what lies there out. Even, so that each piece begins with an even triangle.
constexpr std::size_t kPieceTriangles = 32;

bool IsKnown(CullFace face) {
    return face == CullFace::Unchanged || face == CullFace::Front || face == CullFace::Back || face == CullFace::Both;
}

// Tests the highest code of each kind against the last one known, which relies on the codes being
// numbered without gaps up to it.
bool IsKnown(const BindingRecord& binding) {
    return std::max({binding.wrapS, binding.wrapT, binding.wrapR}) <= Wrap::MirrorClampToEdge &&
           std::max(binding.magnify, binding.minify) <= Filter::LinearMipLinear;
}

bool Holds(common::ByteSpan section, std::size_t offset, std::size_t size) {
    return ByteReader(section).Slice(offset, size).IsOk();
}

// Serves for one reading: the count of unclaimed bytes and the map of layers belong to a single
// image.
class BlockReader {
public:
    BlockReader(BlockTables& tables, BlockSections& sections)
        : m_tables(tables), m_sections(sections), m_layerAtOffset(tables.groups.get_allocator()) {}

    bool Read(common::ByteSpan image) {
        if (!ReadSections(image)) {
            return false;
        }
        // Group records follow the head back to back, so the end of the descriptors bounds their
        // number without a claim.
        ByteReader records = m_descriptors.At(sizeof(BlockHead));
        for (int i = 0; i < m_tables.head.groupCount; ++i) {
            const auto record = records.Read<GroupRecord>();
            if (!records.IsOk()) {
                return Refuse("a group lies outside the model's descriptors");
            }
            if (!ReadGroup(record)) {
                return false;
            }
        }
        return true;
    }

private:
    bool ReadSections(common::ByteSpan image) {
        const BlockHead& head = m_tables.head = ByteReader(image).Read<BlockHead>();
        ByteReader block = ByteReader(image).Slice(0, head.totalSize);
        // The head is read again as part of the descriptors, so that an offset from the block's
        // start can be used as it is.
        m_descriptors = ByteReader(block.ReadBytes(sizeof(BlockHead) + head.descriptorSize));
        m_sections.indices = block.ReadBytes(head.indexSize);
        m_sections.vertices = block.ReadBytes(head.vertexSize);
        m_sections.skin = block.ReadBytes(head.skinSize);
        // Whatever the named sections leave of the block is strings.
        m_strings = block.ReadBytes(block.Remaining());
        // One test after all the reads suffices, because a read past the end leaves the reader
        // failed.
        if (!block.IsOk()) {
            return Refuse("the model is cut off, or its sections do not add up");
        }
        // Copied from the section's start, so a name's offset in the file is also its place in the
        // table.
        m_tables.strings.assign(m_strings.begin(), m_strings.end());
        m_uiUnclaimed = head.descriptorSize;
        // Both ends belong to the range, so equal numbers mean a single node.
        return head.firstNode <= head.lastNode || Refuse("the model's range of nodes is reversed");
    }

    /// Records do not overlap, so together they fit their section. That bounds what a lying file can make us build.
    bool Claim(std::size_t bytes) {
        // Compared before subtracting, as the unsigned count would wrap. Groups that name the same
        // mesh records claim them again each time, so repetition uses up the count too.
        if (bytes > m_uiUnclaimed) {
            return Refuse("the model has more records than its descriptors hold");
        }
        m_uiUnclaimed -= bytes;
        return true;
    }

    bool HasNode(std::uint32_t node) const { return node >= m_tables.head.firstNode && node <= m_tables.head.lastNode; }

    bool ReadGroup(const GroupRecord& record) {
        // The node of a group without its own matrix goes unchecked, so nothing may rely on it.
        if ((record.flags & kGroupOwnMatrix) && !HasNode(record.node)) {
            return Refuse("a group's node lies outside the model's range");
        }
        // The range starts at the meshes' present end and holds because this group's meshes are
        // appended next, with no others between. After a refusal it may reach past the table.
        m_tables.groups.push_back({record, {static_cast<std::uint32_t>(m_tables.meshes.size()), record.meshCount}});
        ByteReader records = m_descriptors.At(record.meshOffset);
        for (int i = 0; i < record.meshCount; ++i) {
            Mesh mesh = {.record = records.Read<MeshRecord>()};
            if (!records.IsOk()) {
                return Refuse("a mesh lies outside the model's descriptors");
            }
            // A mesh without a skin layout can sit in a skinned group; it is split only if its own
            // flag says so.
            const bool isSkinned = (record.flags & kGroupSkinned) && mesh.record.skin != SkinLayout::None;
            mesh.isSplit = isSkinned || (mesh.record.flags & kMeshTwoStream);
            // The order matters: PlaceVertices sets the stride that CheckBones steps by and proves
            // that the vertices are there, and CheckIndices proves that each index names one.
            // Measuring and cutting below read positions on the strength of both.
            if (!Claim(sizeof(MeshRecord)) || !PlaceVertices(mesh) || !CheckIndices(mesh.record) ||
                (isSkinned && !CheckBones(mesh)) || !ReadLayers(mesh)) {
                return false;
            }
            // The group's flag decides here, not `isSkinned`, so even a mesh without a skin layout
            // gets no box in a skinned group.
            if (!(record.flags & kGroupSkinned)) {
                mesh.bounds = Measure(mesh);
                CutIntoPieces(mesh);
            }
            // The table takes a copy, so everything must be filled in by now.
            m_tables.meshes.push_back(mesh);
        }
        return true;
    }

    bool PlaceVertices(Mesh& mesh) const {
        const MeshRecord& record = mesh.record;
        const std::size_t attributeStride = DescribeAttributes(record.attributes, record.uvSets).stride;
        mesh.baseStride = DescribeBase(record.base).stride;
        // A stride of zero marks a layout that is not known. The skin code is tested before
        // SourceStride looks up its size below.
        if (mesh.baseStride == 0 || attributeStride == 0 || record.skin > SkinLayout::Extra32) {
            return Refuse("a mesh has an unknown vertex layout");
        }
        // A split mesh keeps only attributes here and its positions in the skin section. If the
        // base took 12 bytes and the attributes 8, 100 vertices would need 2000 bytes here
        // unsplit, but 800 when split, with 1200 and the skin's extra bytes in the other section.
        const std::size_t vertexStride = attributeStride + (mesh.isSplit ? 0 : mesh.baseStride);
        if (!Holds(m_sections.vertices, record.vertexOffset, record.vertexCount * vertexStride) ||
            (mesh.isSplit && !Holds(m_sections.skin, record.skinOffset, record.vertexCount * mesh.SourceStride()))) {
            return Refuse("a mesh's vertices lie outside their section");
        }
        return true;
    }

    /// The position of one of a mesh's vertices, where PlaceVertices found them.
    qoVector3 PositionOf(const Mesh& mesh, std::size_t vertex) const {
        const MeshRecord& record = mesh.record;
        const std::size_t stride = mesh.isSplit
                                       ? mesh.SourceStride()
                                       : mesh.baseStride + DescribeAttributes(record.attributes, record.uvSets).stride;
        const common::ByteSpan section = mesh.isSplit ? m_sections.skin : m_sections.vertices;
        const std::uint8_t* bytes =
            section.data() + (mesh.isSplit ? record.skinOffset : record.vertexOffset) + vertex * stride;
        // The position is the first element of a vertex in either section, either as three halves
        // or as three floats. It is copied out bytewise because the vertex offsets are not checked
        // for alignment.
        if (DescribeBase(record.base).elements[0].encoding == Encoding::Half) {
            std::array<std::uint16_t, 3> halves;
            std::memcpy(halves.data(), bytes, sizeof(halves));
            return {HalfToFloat(halves[0]), HalfToFloat(halves[1]), HalfToFloat(halves[2])};
        }
        qoVector3 point;
        std::memcpy(&point, bytes, sizeof(point));
        return point;
    }

    // The box must already hold a real point; one begun at zero would always reach to the origin.
    static void Enclose(Box& box, const qoVector3& point) {
        box.least = {std::min(box.least.x, point.x), std::min(box.least.y, point.y), std::min(box.least.z, point.z)};
        box.most = {std::max(box.most.x, point.x), std::max(box.most.y, point.y), std::max(box.most.z, point.z)};
    }

    /// The box round a mesh's vertices; none without any.
    std::optional<Box> Measure(const Mesh& mesh) const {
        if (mesh.record.vertexCount == 0) {
            return std::nullopt;
        }
        Box box = {PositionOf(mesh, 0), PositionOf(mesh, 0)};
        for (std::size_t vertex = 1; vertex < mesh.record.vertexCount; ++vertex) {
            Enclose(box, PositionOf(mesh, vertex));
        }
        return box;
    }

    /// Cuts a long strip without restarts into pieces of kPieceTriangles, each with the box round the vertices of its
    /// triangles. A draw of the pieces from one to another then reads the vertices that they name, and no more.
    void CutIntoPieces(Mesh& mesh) {
        const MeshRecord& record = mesh.record;
        // The least is 2 * 32 + 2 = 66 indices, for 64 triangles. A shorter strip would not give
        // two full pieces.
        if (!mesh.bounds || record.indexCount < 2 * kPieceTriangles + 2) {
            return;
        }
        // Read where they lie, which CheckIndices found in the section and aligned.
        const auto indexAt = [&](std::size_t at) {
            std::uint16_t index;
            std::memcpy(&index, m_sections.indices.data() + record.indexOffset + at * sizeof(index), sizeof(index));
            return index;
        };
        // A strip with restarts keeps an empty range of pieces and is culled by its box alone.
        // Past this loop each index names a vertex, so PositionOf can take it.
        for (std::size_t at = 0; at < record.indexCount; ++at) {
            if (indexAt(at) == kRestartIndex) {
                return;
            }
        }
        mesh.pieces.first = static_cast<std::uint32_t>(m_tables.pieces.size());
        const std::size_t triangles = record.indexCount - 2u;
        for (std::size_t first = 0; first < triangles; first += kPieceTriangles) {
            // A strip of n triangles needs n + 2 indices, so a piece shares its last two with the
            // next. 100 indices make 98 triangles: pieces start at 0, 32, 64 and 96 with 34, 34,
            // 34 and 4 indices, and the last ends at 100.
            const std::size_t count = std::min(kPieceTriangles, triangles - first) + 2;
            // Box and vertex range both begin at the piece's first vertex, so the loop need only
            // widen them.
            StripPiece piece = {.bounds = {PositionOf(mesh, indexAt(first)), PositionOf(mesh, indexAt(first))},
                                .run = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count),
                                        indexAt(first), indexAt(first)}};
            for (std::size_t at = first; at < first + count; ++at) {
                const std::uint16_t index = indexAt(at);
                Enclose(piece.bounds, PositionOf(mesh, index));
                piece.run.firstVertex = std::min<std::uint32_t>(piece.run.firstVertex, index);
                piece.run.lastVertex = std::max<std::uint32_t>(piece.run.lastVertex, index);
            }
            m_tables.pieces.push_back(piece);
        }
        mesh.pieces.count = static_cast<std::uint32_t>(m_tables.pieces.size()) - mesh.pieces.first;
    }

    bool CheckIndices(const MeshRecord& record) const {
        ByteReader section = ByteReader(m_sections.indices).At(record.indexOffset);
        const common::ByteSpan indices = section.ReadBytes(record.indexCount * sizeof(std::uint16_t));
        // An odd offset is refused even if the indices lie inside, since they are 16-bit values.
        if (!section.IsOk() || record.indexOffset % sizeof(std::uint16_t) != 0) {
            return Refuse("a mesh's indices lie outside their section");
        }
        return AreIndicesInRange(indices, record.vertexCount);
    }

    bool CheckBones(const Mesh& mesh) const {
        ByteReader vertices = ByteReader(m_sections.skin).At(mesh.record.skinOffset);
        // Only the FourBones layout is checked for nodes; for others the loop does not run. No
        // test of the reader is needed, as PlaceVertices has found the whole run in the section,
        // provided a BoneBlock is just the extra part of the stride.
        for (int i = 0; mesh.record.skin == SkinLayout::FourBones && i < mesh.record.vertexCount; ++i) {
            vertices.Skip(mesh.baseStride);
            const auto bones = vertices.Read<BoneBlock>();
            if (!std::ranges::all_of(bones.nodes, [this](std::uint32_t node) { return HasNode(node); })) {
                return Refuse("a vertex's node lies outside the model's range");
            }
        }
        return true;
    }

    bool ReadLayers(Mesh& mesh) {
        for (int pass = 0; pass < kPassCount; ++pass) {
            const std::uint32_t offset = mesh.record.layerOffset[pass];
            // Zero means that the pass has no layer, and the entry stays kNoLayer.
            if (offset == 0) {
                continue;
            }
            // The number is taken before the layer exists. It comes out right because ReadLayer
            // appends exactly one layer when it succeeds: with two in the table, a new offset gets
            // 2. A known offset is neither read nor claimed again.
            const auto [known, isNew] = m_layerAtOffset.try_emplace(offset, m_tables.layers.size());
            if (isNew && !ReadLayer(m_descriptors.At(offset))) {
                return false;
            }
            mesh.layers[pass] = known->second;
        }
        return true;
    }

    // Bindings follow the layer's record directly, and parameters follow them. A read past the
    // descriptors is noticed in ReadParameters, whose copy of the reader carries the failure
    // along.
    bool ReadLayer(ByteReader reader) {
        Layer layer = {.record = reader.Read<LayerRecord>()};
        // The count is tested before the loop that trusts it.
        if (layer.record.textureCount > kMaxBindings || !IsKnown(layer.record.cullFace)) {
            return Refuse("a layer has too many textures or an unknown face to cull");
        }
        layer.bindings = {static_cast<std::uint32_t>(m_tables.bindings.size()), layer.record.textureCount};
        for (int i = 0; i < layer.record.textureCount; ++i) {
            if (!IsKnown(m_tables.bindings.emplace_back(Binding{reader.Read<BindingRecord>()}).record)) {
                return Refuse("a layer has an unknown wrap or filter code");
            }
        }
        // Layers are read one at a time, so the parameters appended from here on are this layer's
        // alone.
        layer.parameters.first = m_tables.parameters.size();
        if (!Claim(sizeof(LayerRecord) + layer.record.textureCount * sizeof(BindingRecord)) ||
            !ReadParameters(reader)) {
            return false;
        }
        layer.parameters.count = m_tables.parameters.size() - layer.parameters.first;
        m_tables.layers.push_back(layer);
        return true;
    }

    // Records form a chain in which `nextOffset` counts from the record's own start and zero marks
    // the last. The reader moves forward and each record is claimed, so the chain must end.
    bool ReadParameters(ByteReader reader) {
        for (bool isLast = false; !isLast;) {
            const auto record = reader.Read<ParameterRecord>();
            isLast = record.nextOffset == 0;
            // The last value has no stated end: it is as long as its uniform asks, within the section.
            const common::ByteSpan value =
                reader.ReadBytes(isLast ? reader.Remaining() : record.nextOffset - sizeof(record));
            if (!reader.IsOk()) {
                return Refuse("a layer lies outside the model's descriptors");
            }
            // A record without a name adds no parameter, yet still uses up its claim.
            if (!Claim(sizeof(record)) || (record.nameOffset != 0 && !AddParameter(record.nameOffset, value))) {
                return false;
            }
        }
        return true;
    }

    bool AddParameter(std::uint32_t nameOffset, common::ByteSpan value) {
        ByteReader name = ByteReader(m_strings).At(nameOffset);
        Parameter& parameter = m_tables.parameters.emplace_back();
        parameter.name = {nameOffset, static_cast<std::uint32_t>(name.ReadTerminatedText().size())};
        // Bytes short of a whole float are dropped, so 10 bytes give 2 floats, and a value longer
        // than the array is cut. Floats not given stay zero.
        parameter.floatCount = std::min(value.size() / sizeof(float), parameter.value.size());
        ByteReader floats(value);
        std::generate_n(parameter.value.begin(), parameter.floatCount, [&floats] { return floats.Read<float>(); });
        // Tested after the row is added; a refusal ends the whole reading, so the row is of no use
        // then.
        return name.IsOk() || Refuse("a parameter's name lies outside the model's strings");
    }

    BlockTables& m_tables;
    BlockSections& m_sections;
    ByteReader m_descriptors;  ///< With the head, since offsets count from the start of the block.
    common::ByteSpan m_strings;
    std::size_t m_uiUnclaimed = 0;
    std::pmr::map<std::uint32_t, std::int32_t> m_layerAtOffset;  ///< In the tables' memory.
};

}  // namespace

// Ranges are row numbers and hold in the copy as they are, while pointers such as `held` and
// `result` still point where they did. Each table names `memory` because a pmr vector copied
// without it would use the default resource.
BlockTables::BlockTables(const BlockTables& other, std::pmr::memory_resource& memory)
    : head(other.head),
      groups(other.groups, &memory),
      meshes(other.meshes, &memory),
      pieces(other.pieces, &memory),
      layers(other.layers, &memory),
      bindings(other.bindings, &memory),
      parameters(other.parameters, &memory),
      strings(other.strings, &memory) {}

// After false, the tables and sections may be partly filled and are to be dropped. After true, the
// sections still point into `image`, which must outlive them; the strings are a copy.
bool ReadBlock(common::ByteSpan image, BlockTables& tables, BlockSections& sections) {
    return BlockReader(tables, sections).Read(image);
}

// Expects a whole number of 16-bit indices. With 4 vertices, 0 to 3 pass and 4 is refused, while
// the restart index passes whatever the count. No indices at all are in range.
bool AreIndicesInRange(common::ByteSpan indices, std::size_t vertexCount) {
    for (ByteReader reader(indices); !reader.IsAtEnd();) {
        const auto index = reader.Read<std::uint16_t>();
        if (index >= vertexCount && index != kRestartIndex) {
            return Refuse("an index names a vertex that its mesh lacks");
        }
    }
    return true;
}

}  // namespace QO::Model
