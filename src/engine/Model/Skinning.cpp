/*
 * Writes deformed position parts for a run of vertices, by skinning, morphing or both. Each job
 * takes every element of every vertex, loads it into an SSE register, computes its new value and
 * stores it. Three jobs share one loop, DeformMesh, and hand it their arithmetic as a lambda; the
 * primitive job has its own loop because its bones are packed differently. Elements must be stored
 * in ascending order of offset, since a store can run into the next element's bytes.
 */
#include "engine/Model/Skinning.h"

#include <xmmintrin.h>

#include <cstring>

#include "engine/Resource/HalfFloat.h"

namespace QO::Model {
namespace {

using Halves = std::array<std::uint16_t, 4>;

template <typename T>
T ReadAt(const std::uint8_t* source) {
    // Copied bytewise because vertex data need not be aligned for T, which must be trivially
    // copyable.
    T value;
    std::memcpy(&value, source, sizeof(T));
    return value;
}

/// The fourth component is 0.
__m128 Load(const std::uint8_t* vertex, const Element& element) {
    // Every encoding but Half is read as three floats, so packed layouts have to be kept out
    // beforehand, as CanSkin and CanMorph do.
    if (element.encoding == Encoding::Half) {
        const auto halves = ReadAt<Halves>(vertex + element.offset);
        return _mm_setr_ps(HalfToFloat(halves[0]), HalfToFloat(halves[1]), HalfToFloat(halves[2]), 0.0f);
    }
    const auto floats = ReadAt<std::array<float, 3>>(vertex + element.offset);
    return _mm_setr_ps(floats[0], floats[1], floats[2], 0.0f);
}

/// Writes four components. Where the next element takes the fourth's place, it is stored afterwards.
void Store(std::byte* vertex, const Element& element, __m128 value) {
    std::array<float, 4> floats;
    _mm_storeu_ps(floats.data(), value);
    if (element.encoding == Encoding::Half) {
        const Halves halves = {FloatToHalf(floats[0]), FloatToHalf(floats[1]), FloatToHalf(floats[2]), 0};
        std::memcpy(vertex + element.offset, &halves, sizeof(halves));
    } else {
        // With HalfNormal, the position fills bytes 0 to 15 and the normal then overwrites 12 to
        // 19.
        std::memcpy(vertex + element.offset, &floats, sizeof(floats));
    }
}

__m128 Scale(__m128 vector, float factor) {
    return _mm_mul_ps(vector, _mm_set1_ps(factor));
}

// One component, repeated in all lanes, times one matrix row: vectors are rows, and the
// translation sits in row 3. The aligned load needs the matrix on a 16-byte boundary.
template <int Row>
__m128 RowTerm(__m128 vector, const qoMatrix& matrix) {
    return _mm_mul_ps(_mm_shuffle_ps(vector, vector, _MM_SHUFFLE(Row, Row, Row, Row)), _mm_load_ps(matrix.m[Row]));
}

__m128 TransformDirection(__m128 vector, const qoMatrix& matrix) {
    return _mm_add_ps(_mm_add_ps(RowTerm<0>(vector, matrix), RowTerm<1>(vector, matrix)), RowTerm<2>(vector, matrix));
}

__m128 TransformPoint(__m128 point, const qoMatrix& matrix) {
    return _mm_add_ps(TransformDirection(point, matrix), _mm_load_ps(matrix.m[3]));
}

__m128 Skin(const std::uint8_t* vertex, const Element& element, const BoneBlock& bones, const MatrixPalette& palette) {
    const __m128 vector = Load(vertex, element);
    __m128 sum = _mm_setzero_ps();
    // A weight of 0 still looks up its node's matrix, so unused slots need a usable node number
    // too. Weights that add up to 0.9 pull a point a tenth of the way to the origin.
    for (std::size_t i = 0; i < bones.nodes.size(); ++i) {
        const __m128 moved = element.location == kPositionLocation
                                 ? TransformPoint(vector, palette.Matrix(bones.nodes[i]))
                                 : TransformDirection(vector, palette.NormalMatrix(bones.nodes[i]));
        sum = _mm_add_ps(sum, Scale(moved, bones.weights[i]));
    }
    return sum;
}

/// The weighted sum of `value(vertex)` over the source's vertex and the same one of every target.
template <typename Value>
__m128 Morph(const VertexRun& run, const MorphBlock& morph, std::size_t offset, Value value) {
    // Weights 0.5, 0.25 and 0.25 over values 2, 4 and 8 give 1 + 1 + 2 = 4.
    __m128 sum = Scale(value(run.source + offset), morph.weights[0]);
    for (std::uint32_t i = 0; i < morph.targetCount; ++i) {
        sum = _mm_add_ps(sum, Scale(value(morph.targets[i] + offset), morph.weights[i + 1]));
    }
    return sum;
}

/// Stores `deform(offset of the source vertex, element, bones)` for every vector of every vertex of a mesh.
template <typename Deform>
void DeformMesh(const VertexRun& run, Deform deform) {
    const PartLayout layout = DescribeBase(run.layout);
    for (std::size_t i = 0; i < run.count; ++i) {
        // Source and result advance differently. With a 32-byte position part and the 32-byte bone
        // block, vertex 2 is read at 128, its bones at 160, and it is written at 64.
        const std::size_t offset = i * (layout.stride + sizeof(BoneBlock));
        const auto bones = ReadAt<BoneBlock>(run.source + offset + layout.stride);
        for (const Element& element : layout.Elements()) {
            Store(run.result + i * layout.stride, element, deform(offset, element, bones));
        }
    }
}

}  // namespace

void SkinJob::Execute() const {
    DeformMesh(run, [this](std::size_t offset, const Element& element, const BoneBlock& bones) {
        return Skin(run.source + offset, element, bones, palette);
    });
}

void MorphJob::Execute() const {
    DeformMesh(run, [this](std::size_t offset, const Element& element, const BoneBlock&) {
        return Morph(run, *morph, offset, [&](const std::uint8_t* vertex) { return Load(vertex, element); });
    });
}

void MorphSkinJob::Execute() const {
    DeformMesh(run, [this](std::size_t offset, const Element& element, const BoneBlock& bones) {
        // Each target's vector is skinned first and weighted afterwards, with the bones that
        // DeformMesh read from the source.
        return Morph(run, *morph, offset,
                     [&](const std::uint8_t* vertex) { return Skin(vertex, element, bones, palette); });
    });
}

void PrimitiveSkinJob::Execute() const {
    const PartLayout layout = DescribeBase(run.layout);
    for (std::size_t i = 0; i < run.count; ++i) {
        const std::uint8_t* vertex = run.source + i * (layout.stride + kRowSize);
        BoneBlock bones = {.weights = ReadAt<decltype(BoneBlock::weights)>(vertex + layout.stride)};
        // The node bytes lie where the position's fourth float would be, which Load does not read.
        // They are widened to the 32-bit numbers that Skin looks up.
        std::copy_n(vertex + kNodesOffset, bones.nodes.size(), bones.nodes.begin());
        for (const Element& element : layout.Elements()) {
            Store(run.result + i * layout.stride, element, Skin(vertex, element, bones, palette));
        }
    }
}

}  // namespace QO::Model
