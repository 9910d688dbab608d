// Makes model files (".qod"):
//
//     ModelMesh wall = {.passes = {Material{.shader = kWallShader, .textures = {BindTexture(kBricks)}}}};
//     wall.AddQuad({{0, 0, 0}}, {{4, 0, 0}}, {{4, 3, 0}}, {{0, 3, 0}});
//     const common::Bytes file = WriteModel({.groups = {{.meshes = {wall}}}});
//
// Spheres and the range of nodes are worked out, and equal materials are stored once. What the engine would refuse
// throws std::invalid_argument.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "engine/Math/Types.h"
#include "engine/Model/ModelFormat.h"

namespace tools {

/// A mesh stores only what its layouts have.
struct ModelVertex {
    struct Uv {
        float u = 0.0f;
        float v = 0.0f;
    };

    qoVector3 position;
    qoVector3 normal;  ///< The packed layouts cannot hold negative components.
    std::array<Uv, QO::Model::kMaxUvSets> uv{};
    qoColor color = {1.0f, 1.0f, 1.0f, 1.0f};
    qoVector3 tangent;
    qoVector3 binormal;
    QO::Model::BoneBlock bones = {.weights = {1.0f}};  ///< In a skinned group; the weights should sum to 1.
};

/// A binding that is filtered linearly, between mip levels too.
constexpr QO::Model::BindingRecord BindTexture(std::uint32_t index, QO::Model::Wrap wrap = QO::Model::Wrap::Repeat) {
    return {.textureIndex = index,
            .wrapS = wrap,
            .wrapT = wrap,
            .wrapR = wrap,
            .minify = QO::Model::Filter::LinearMipLinear};
}

struct Material {
    struct Parameter {
        std::string name;  ///< The semantic or the name of a uniform.
        std::vector<float> value;
    };

    std::uint32_t shader = 0;
    std::vector<QO::Model::BindingRecord> textures;  ///< By texture unit.
    std::vector<Parameter> parameters;
    std::uint16_t flags = 0;      ///< QO::Model::LayerFlag.
    std::uint16_t blendCode = 0;  ///< The colour's qoBlend, and above its four bits the alpha's.
    QO::Model::AlphaTest alphaTest = QO::Model::AlphaTest::Off;
    std::uint8_t alphaReference = 0;
    QO::Model::CullFace cullFace = QO::Model::CullFace::Back;  ///< There is no way to cull neither.
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
};

/// At most 65535 vertices and as many indices. Faces are seen from where their corners run counter-clockwise.
struct ModelMesh {
    void AddTriangle(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c);
    void AddQuad(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c, const ModelVertex& d);
    void AddStrip(std::span<const ModelVertex> strip);

    /// A strip over vertices that are there already.
    void AddIndexedStrip(std::span<const std::uint16_t> strip);

    std::array<std::optional<Material>, QO::Model::kPassCount> passes;
    std::uint16_t fallbackPass = 0;  ///< Whose material serves the passes that have none.
    QO::Model::BaseLayout base = QO::Model::BaseLayout::Normal;
    QO::Model::AttributeEncoding attributes = QO::Model::AttributeEncoding::FloatUv;
    std::uint8_t uvSets = 1;
    bool isTwoStream = false;
    std::vector<ModelVertex> vertices;
    std::vector<std::uint16_t> indices;
};

struct ModelGroup {
    std::vector<ModelMesh> meshes;
    std::uint16_t flags = 0;  ///< QO::Model::GroupFlag.
    std::uint16_t node = 0;   ///< With kGroupOwnMatrix.
    float sortOffset = 0.0f;
    std::optional<QO::Model::Sphere> sphere;  ///< For a group that skinning moves out of its vertices' own sphere.
    std::string name;
};

struct Model {
    std::vector<ModelGroup> groups;
    std::optional<std::uint32_t> index;  ///< With one, the file is an index container.
};

/// The size is a multiple of 16, so that files can be joined.
common::Bytes WriteModel(const Model& model);

}  // namespace tools
