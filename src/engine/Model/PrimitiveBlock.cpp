/*
 * Turns the image of a primitive block into objects and primitives that own copies of their data.
 * One reader walks the records in sequence, while a second one jumps to the materials, vertices
 * and indices at the offsets that the records give. Counts, node numbers and indices are checked
 * on the way, and the first failure ends the whole read. Vertices with bones are stored twice:
 * whole, for drawing at rest, and split into a stream for skinning and the attributes that
 * skinning leaves alone.
 */
#include "engine/Model/BlockTables.h"
#include "engine/Model/PrimitiveModel.h"
#include "engine/Model/Skinning.h"
#include "engine/Resource/Heap.h"

namespace QO::Model {
namespace {

using common::ByteReader;
using common::ByteSpan;
using Resource::Refuse;

constexpr std::size_t kVectorSize = 3 * sizeof(float);
constexpr std::size_t kColorSize = 4;
constexpr std::size_t kUvSize = 2 * sizeof(float);

/// The colour follows the position and the normal.
constexpr std::size_t kVectorsBeforeColor = 2;

// Copies the raw bytes of a contiguous range, so the elements have to be plain data.
template <typename Range>
void Append(std::pmr::vector<std::uint8_t>& stream, const Range& values) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(std::data(values));
    stream.insert(stream.end(), bytes, bytes + std::span(values).size_bytes());
}

class PrimitiveReader {
public:
    PrimitiveReader(ByteSpan image, std::pmr::memory_resource& dataHeap)
        : m_image(image), m_records(image), m_dataHeap(dataHeap) {}

    bool Read(PrimitiveBlock& block) {
        // Kept in the reader too, because HasNode checks every later node against its range.
        m_head = block.head = m_records.Read<PrimitiveHead>();
        if (!m_records.IsOk() || m_head.firstNode > m_head.lastNode || !HasRoomFor<ObjectRecord>(m_head.objectCount)) {
            return Refuse("the model's head is cut off, or its range of nodes is reversed");
        }
        block.objects.reserve(m_head.objectCount);
        for (int i = 0; i < m_head.objectCount; ++i) {
            // The inner vector gets its heap by hand, since the outer one does not pass its own
            // down to a plain struct. The record is stored before ReadObject runs, which takes the
            // primitive count from it.
            block.objects.push_back({m_records.Read<ObjectRecord>(), std::pmr::vector<Primitive>(&m_dataHeap)});
            if (!ReadObject(block.objects.back())) {
                return false;
            }
        }
        return true;
    }

private:
    template <typename Record>
    bool HasRoomFor(std::size_t count) const {
        // Dividing avoids the overflow that multiplying a large count could cause. With 100 bytes
        // left and records of 40, two fit and a count of 3 is refused. Callers ask before they
        // reserve, so a false count cannot claim a huge amount of memory.
        return m_records.IsOk() && count <= m_records.Remaining() / sizeof(Record);
    }

    bool HasNode(std::uint32_t node) const { return node >= m_head.firstNode && node <= m_head.lastNode; }

    bool ReadObject(PrimitiveObject& object) {
        if (!HasRoomFor<PrimitiveRecord>(object.record.primitiveCount)) {
            return Refuse("an object of the model is cut off");
        }
        // GroupScope uses the node only with this flag, so without it any value is accepted.
        if ((object.record.flags & kGroupOwnMatrix) && !HasNode(object.record.node)) {
            return Refuse("an object's node lies outside the model's range");
        }
        object.primitives.reserve(object.record.primitiveCount);
        for (std::uint32_t i = 0; i < object.record.primitiveCount; ++i) {
            Primitive& primitive = object.primitives.emplace_back(m_dataHeap);
            // The order matters: ReadRecords supplies the offsets, and ReadVertices sets the
            // vertex count that ReadIndices checks against.
            if (!ReadRecords(primitive) || !ReadVertices(primitive) || !ReadIndices(primitive)) {
                return false;
            }
        }
        return true;
    }

    bool ReadRecords(Primitive& primitive) {
        primitive.record = m_records.Read<PrimitiveRecord>();
        // The stages follow their primitive's record directly, so reading them also brings
        // m_records to the next record. The material lies elsewhere and has a reader of its own.
        const std::vector<StageRecord> stages = m_records.ReadArray<StageRecord>(primitive.record.stageCount);
        ByteReader material = m_image.At(primitive.record.materialOffset);
        primitive.material = material.Read<MaterialBlock>();
        if (!m_records.IsOk() || !material.IsOk() || stages.size() > kMaxBindings) {
            return Refuse("a primitive is cut off, or has too many textures");
        }
        primitive.stages.assign(stages.begin(), stages.end());
        return true;
    }

    bool ReadIndices(Primitive& primitive) const {
        ByteReader block = m_image.At(primitive.record.indexOffset);
        // The head is read while the argument is worked out, so the bytes taken are those right
        // behind it.
        const ByteSpan indices = block.ReadBytes(block.Read<IndexBlockHead>().indexCount * sizeof(std::uint16_t));
        if (!block.IsOk()) {
            return Refuse("a primitive's indices lie outside the model");
        }
        Append(primitive.indices, indices);
        return AreIndicesInRange(indices, primitive.vertexCount);
    }

    bool ReadVertices(Primitive& primitive) const {
        ByteReader block = m_image.At(primitive.record.vertexOffset);
        const auto head = block.Read<VertexBlockHead>();
        // The skinning bit is masked off for the search, as the table lists the types without it.
        // The position found becomes the format: a match with the third entry gives 2.
        const auto type = std::ranges::find(kVertexTypes, head.vertexType & ~kSkinnedVertexType);
        if (type == kVertexTypes.end()) {
            return Refuse("a primitive has an unknown vertex type");
        }
        primitive.format = type - kVertexTypes.begin();
        primitive.vertexCount = head.vertexCount;

        const PrimitiveVertex vertex(primitive.format);
        const bool isSkinned = (head.vertexType & kSkinnedVertexType) != 0;
        const std::size_t attributeSize = (vertex.hasColor ? kColorSize : 0) + vertex.uvSets * kUvSize;
        // Size of a vertex without its bones. Two vectors, a colour and one UV set make 2 * 12 + 4
        // + 8 = 36 bytes, 12 of them attributes.
        const std::size_t rigidSize = vertex.vectorCount * kVectorSize + attributeSize;
        ByteReader vertices(block.ReadBytes(head.vertexCount * (rigidSize + (isSkinned ? sizeof(PrimitiveBones) : 0))));
        if (!block.IsOk()) {
            return Refuse("a primitive's vertices lie outside the model");
        }

        primitive.vertices.reserve(head.vertexCount * rigidSize);
        if (isSkinned) {
            // One row for each vector and one more for the weights.
            primitive.skinStream.reserve(head.vertexCount * (vertex.vectorCount + 1) * PrimitiveSkinJob::kRowSize);
            primitive.attributes.reserve(head.vertexCount * attributeSize);
        }
        // The span holds whole vertices only, so this runs once for each. With none, skinStream
        // stays empty and the primitive counts as not skinned.
        while (!vertices.IsAtEnd()) {
            const ByteSpan rigid = vertices.ReadBytes(rigidSize);
            Append(primitive.vertices, rigid);
            // The bones come after the rigid part of their vertex, and are read only when the type
            // has them.
            if (isSkinned && !SplitVertex(ByteReader(rigid), vertices.Read<PrimitiveBones>(), primitive)) {
                return false;
            }
        }
        return true;
    }

    // Sorts one vertex into the rows that the skin job reads and the attributes that bypass it.
    // `bones` is a copy, so replacing the alias leaves the image as it was.
    bool SplitVertex(ByteReader rigid, PrimitiveBones bones, Primitive& primitive) const {
        for (std::uint8_t& node : bones.nodes) {
            node = node == kFirstNodeAlias ? m_head.firstNode : node;
            // Checked for each of the vertex's nodes, whatever its weight, because the palette is
            // built for the head's range alone.
            if (!HasNode(node)) {
                return Refuse("a vertex's node lies outside the model's range");
            }
        }
        const PrimitiveVertex vertex(primitive.format);
        for (std::size_t i = 0; i < vertex.vectorCount; ++i) {
            Append(primitive.skinStream, rigid.ReadBytes(kVectorSize));
            // The nodes fill up the first vector's row; the other rows get zeros there, which
            // keeps them all the same size.
            Append(primitive.skinStream, i == 0 ? bones.nodes : decltype(bones.nodes){});
            // Finds the colour's place among the vectors. With one vector it follows that one;
            // with four it follows the second, and the reader then goes on to the third.
            if (vertex.hasColor && i + 1 == std::min(vertex.vectorCount, kVectorsBeforeColor)) {
                Append(primitive.attributes, rigid.ReadBytes(kColorSize));
            }
        }
        Append(primitive.skinStream, bones.weights);
        // The vectors and the colour have been taken by now, so what remains is the UV sets.
        Append(primitive.attributes, rigid.ReadBytes(rigid.Remaining()));
        return true;
    }

    ByteReader m_image;
    ByteReader m_records;
    std::pmr::memory_resource& m_dataHeap;
    PrimitiveHead m_head;
};

}  // namespace

// The stages and the skin stream use the data heap. The indices, vertices and attributes, which
// draw packets pass on by pointer, use the main heap.
Primitive::Primitive(std::pmr::memory_resource& dataHeap)
    : stages(&dataHeap),
      indices(&Resource::MainHeap()),
      vertices(&Resource::MainHeap()),
      skinStream(&dataHeap),
      attributes(&Resource::MainHeap()) {}

std::optional<PrimitiveBlock> ReadPrimitiveBlock(ByteSpan image, std::pmr::memory_resource& dataHeap) {
    // The vector keeps this heap when the block is moved out, so the heap has to outlive the
    // block.
    PrimitiveBlock block = {.objects = std::pmr::vector<PrimitiveObject>(&dataHeap)};
    if (!PrimitiveReader(image, dataHeap).Read(block)) {
        return std::nullopt;
    }
    return block;
}

}  // namespace QO::Model
