// A model block's descriptors, checked and taken apart, with the state that loading and drawing add to them.
#pragma once

#include <memory_resource>
#include <optional>
#include <string_view>
#include <vector>

#include "common/ByteReader.h"
#include "engine/Camera/CullContext.h"
#include "engine/Model/ModelFormat.h"
#include "engine/Program/ShaderFormat.h"

class qoShaderParamBinder;

namespace QO::Shader {
class Program;
}

namespace QO::Texture {
class Object;
}

namespace QO::Model {

/// Consecutive rows of one of the tables.
struct Range {
    template <typename Table>
    auto In(Table& table) const {
        return std::span(table).subspan(first, count);
    }

    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct Binding {
    BindingRecord record;
    Texture::Object* held = nullptr;  ///< A global texture that existed at the load.
};

struct Parameter {
    Range name;  ///< In the strings.
    std::uint32_t floatCount = 0;
    std::array<float, Shader::kMatrixFloats> value{};
    qoShaderParamBinder* handle = nullptr;
};

struct Layer {
    LayerRecord record;
    Range bindings;
    Range parameters;
    Shader::Program* held = nullptr;  ///< A global program that existed at the load.
    std::uint64_t handlesSerial = 0;  ///< Of the program that the parameters' handles belong to.
};

/// What a draw of a mesh's strip reads: a run of its indices, and the range of its vertices that they name.
struct StripRun {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t lastVertex = 0;
};

/// Consecutive triangles of a strip, culled by the box round their vertices. A piece begins with an even triangle,
/// so that drawn from its start they face as in the whole strip.
struct StripPiece {
    Box bounds;
    StripRun run;
};

struct Mesh {
    static constexpr std::int32_t kNoLayer = -1;

    StripRun WholeStrip() const { return {0, record.indexCount, 0, record.vertexCount - 1u}; }

    std::size_t SourceStride() const { return baseStride + SkinExtraSize(record.skin); }
    std::size_t PositionSize() const { return std::size_t{record.vertexCount} * baseStride; }

    MeshRecord record;
    std::array<std::int32_t, kPassCount> layers = {kNoLayer, kNoLayer, kNoLayer, kNoLayer};
    std::uint32_t baseStride = 0;
    bool isSplit = false;               ///< Its position parts lie in the skin section.
    std::optional<Box> bounds;          ///< Round its vertices, which stand still: none in a skinned group.
    Range pieces;                       ///< Of a long strip with bounds, in order; none for the others.
    const std::byte* result = nullptr;  ///< Its vertices as skinned with the model's current palette.
};

struct Group {
    GroupRecord record;
    Range meshes;
};

struct BlockTables {
    BlockTables() = default;
    /// Empty tables that grow in `memory`.
    explicit BlockTables(std::pmr::memory_resource& memory)
        : groups(&memory),
          meshes(&memory),
          pieces(&memory),
          layers(&memory),
          bindings(&memory),
          parameters(&memory),
          strings(&memory) {}
    /// A copy whose tables take just the room they need from `memory`.
    BlockTables(const BlockTables& other, std::pmr::memory_resource& memory);

    std::string_view NameOf(const Parameter& parameter) const {
        return {parameter.name.In(strings).data(), parameter.name.count};
    }

    BlockHead head;
    std::pmr::vector<Group> groups;
    std::pmr::vector<Mesh> meshes;
    std::pmr::vector<StripPiece> pieces;
    std::pmr::vector<Layer> layers;  ///< Each once, however many meshes share it.
    std::pmr::vector<Binding> bindings;
    std::pmr::vector<Parameter> parameters;
    std::pmr::vector<char> strings;
};

/// The bulk data, where it lies in the image.
struct BlockSections {
    common::ByteSpan indices;
    common::ByteSpan vertices;
    common::ByteSpan skin;
};

/// False, with a reason for `qoResourceGetRefusal`, unless every offset, index, code and node number is in range.
bool ReadBlock(common::ByteSpan image, BlockTables& tables, BlockSections& sections);

/// Whether every index of a strip names one of its vertices or restarts it.
bool AreIndicesInRange(common::ByteSpan indices, std::size_t vertexCount);

}  // namespace QO::Model
