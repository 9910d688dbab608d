// The layout of a shader object ("QSLX"): pairs of GLSL texts, each with a table of its uniforms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/ByteReader.h"
#include "engine/Resource/Tag.h"

namespace QO::Shader {

inline constexpr Tag kObjectMagic = TagOf("QSLX");
inline constexpr std::uint16_t kObjectVersion = 2;

/// Every stage text begins with this line.
inline constexpr std::string_view kVersionLine = "#version 420 compatibility";

struct ObjectHead {
    Tag magic = kObjectMagic;
    std::uint32_t totalSize = 0;
    std::uint16_t version = kObjectVersion;
    std::uint16_t programCount = 0;
    std::array<std::uint32_t, 5> reserved{};
};

enum Stage { kVertexStage, kFragmentStage, kStageCount };

/// The first one follows the head. All offsets here and in the records below count from the start of the entry.
struct EntryHead {
    std::int32_t globalIndex = 0;
    std::uint32_t reserved = 0;
    std::array<std::uint32_t, kStageCount> stageOffset{};
    std::array<std::uint32_t, kStageCount> tableOffset{};
    std::uint32_t nextOffset = 0;
};

struct StageRecord {
    std::uint32_t textOffset = 0;  ///< The text ends with a zero byte.
    std::uint32_t reserved0 = 0;
    std::uint32_t textLength = 0;  ///< Not read.
    std::uint32_t reserved1 = 0;
};

struct ParameterTable {
    std::uint32_t recordOffset = 0;
    std::uint32_t recordCount = 0;
    std::array<std::uint32_t, 2> reserved{};
};

struct ParameterRecord {
    std::uint32_t nameOffset = 0;
    std::uint32_t valueOffset = 0;
    std::uint32_t semanticOffset = 0;
    std::array<std::uint32_t, 2> reserved0{};
    std::uint32_t valueCount = 0;  ///< Floats of the default value: 4, 16 or 0.
    std::array<std::uint32_t, 2> reserved1{};
};

static_assert(sizeof(ObjectHead) == 32 && sizeof(EntryHead) == 28 && sizeof(StageRecord) == 16);
static_assert(sizeof(ParameterTable) == 16 && sizeof(ParameterRecord) == 32);

inline constexpr std::size_t kVectorFloats = 4;
inline constexpr std::size_t kMatrixFloats = 16;

/// The matrices that the engine computes for a draw; a vertex uniform asks for one by its semantic.
enum class AutoMatrix { WorldViewProjection, LocalWorld, WorldView, View, Projection, ViewProjection, NormalWorld };

/// In the order of `AutoMatrix`.
inline constexpr std::array<std::string_view, 7> kAutoMatrixSemantics = {
    "MATRIX_WORLDVIEWPROJECTION",
    "MATRIX_LOCAL_WORLD",
    "MATRIX_WORLDVIEW",
    "MATRIX_VIEW",
    "MATRIX_PROJECTION",
    "MATRIX_VIEWPROJECTION",
    "MATRIX_INVERSETRANSPOSEWORLD",
};

constexpr std::optional<AutoMatrix> FindAutoMatrix(std::string_view semantic) {
    for (std::size_t i = 0; i < kAutoMatrixSemantics.size(); ++i) {
        if (kAutoMatrixSemantics[i] == semantic) {
            return static_cast<AutoMatrix>(i);
        }
    }
    return std::nullopt;
}

/// One program of an object as read; its texts lie in the object's image.
struct ProgramEntry {
    struct Parameter {
        std::string_view name;
        std::string_view semantic;
        std::array<float, kMatrixFloats> value{};
    };

    const void* start = nullptr;
    std::int32_t globalIndex = 0;
    std::array<std::string_view, kStageCount> text;
    std::array<std::vector<Parameter>, kStageCount> parameters;
};

/// Nothing, with a reason for `qoResourceGetRefusal`, when any part of the image is malformed.
std::optional<std::vector<ProgramEntry>> ReadObject(common::ByteSpan image);

}  // namespace QO::Shader
