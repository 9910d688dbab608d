// A model converted from a primitive block. It has no GL buffers, no passes and no morphs.
#pragma once

#include <optional>
#include <vector>

#include "engine/Model/ModelObject.h"

namespace QO::Model {

/// One triangle strip.
struct Primitive {
    explicit Primitive(std::pmr::memory_resource& dataHeap);

    bool IsSkinned() const { return !skinStream.empty(); }
    BaseLayout ResultLayout() const { return static_cast<BaseLayout>(PrimitiveVertex(format).vectorCount - 1); }
    std::size_t ResultSize() const { return vertexCount * DescribeBase(ResultLayout()).stride; }

    PrimitiveRecord record;
    MaterialBlock material{};
    std::uint32_t format = 0;  ///< One of the engine's built-in vertex formats.
    std::uint32_t vertexCount = 0;
    std::pmr::vector<StageRecord> stages;
    std::pmr::vector<std::uint8_t> indices;
    std::pmr::vector<std::uint8_t> vertices;    ///< Without bones: a skinned primitive at rest.
    std::pmr::vector<std::uint8_t> skinStream;  ///< These two only when skinned: what a PrimitiveSkinJob reads,
    std::pmr::vector<std::uint8_t> attributes;  ///< and the colours and UV sets that go with its result.
};

struct PrimitiveObject {
    ObjectRecord record;
    std::pmr::vector<Primitive> primitives;
};

struct PrimitiveBlock {
    PrimitiveHead head;
    std::pmr::vector<PrimitiveObject> objects;
};

/// Nothing, with a reason for `qoResourceGetRefusal`, for a malformed image. Throws std::bad_alloc.
std::optional<PrimitiveBlock> ReadPrimitiveBlock(common::ByteSpan image, std::pmr::memory_resource& dataHeap);

class PrimitiveModel final : public Object {
public:
    explicit PrimitiveModel(std::uint32_t index) : Object(index) {}

    void Draw(std::uint32_t pass) override;
    void DrawWithMatrices(std::span<const qoMatrix> nodes, std::uint32_t pass, SkinMode mode,
                          qoSkinCapture& capture) override;
    /// A primitive's program takes no index base.
    void ForEachProgram(std::span<const std::uint32_t> bases, const TakeProgram& take) const override;

private:
    bool CopyIn(common::ByteSpan image, const LoadSettings& settings, std::pmr::memory_resource& dataHeap) override;

    std::optional<PrimitiveBlock> m_block;
};

}  // namespace QO::Model
