// The programs and the geometry with which these tests get resources onto the screen.
#pragma once

#include <string>

#include "common/ByteWriter.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"
#include "tools/Model/ModelWriter.h"
#include "tools/Texture/TextureWriter.h"

namespace test {

/// Hands on `uv`, `colour` and `normal`.
inline const std::string kSharedSource = R"(
    #vertex
    layout(location = 0) in vec3 position;
    layout(location = 2) in vec3 inNormal;
    layout(location = 3) in vec4 inColour;
    layout(location = 8) in vec2 inUv;
    uniform mat4 transform : MATRIX_WORLDVIEWPROJECTION;
    out vec2 uv;
    out vec4 colour;
    out vec3 normal;
    void main() {
        gl_Position = vec4(position, 1.0) * transform;
        uv = inUv;
        colour = inColour;
        normal = inNormal;
    }
    #fragment
    in vec2 uv;
    in vec4 colour;
    in vec3 normal;
)";

/// A program whose pixels are the value of `expression`.
inline std::string ProgramShowing(const std::string& expression, const std::string& declarations = "") {
    return kSharedSource + declarations + "\nvoid main() { gl_FragColor = " + expression + "; }\n";
}

/// One unit is one pixel of the 128 x 64 window, y upwards; visible depths are -1 to -100.
inline void UsePixelCamera() {
    qoCameraSetOrtho(0.0f, 128.0f, 0.0f, 64.0f, 1.0f, 100.0f);
}

/// Covers `area` of the picture under that camera, with the texture's top row at the top.
inline tools::ModelMesh Quad(Area area, const tools::Material& material, float z = -10.0f) {
    const auto corner = [&](int right, int down) {
        return tools::ModelVertex{
            .position = {static_cast<float>(area.x + right * area.width),
                         static_cast<float>(64 - area.y - down * area.height), z},
            .normal = {0.0f, 0.0f, 1.0f},
            .uv = {{{static_cast<float>(right), static_cast<float>(down)}}},
        };
    };
    tools::ModelMesh mesh = {.passes = {material}};
    mesh.AddQuad(corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0));
    return mesh;
}

inline void LoadModel(std::uint32_t index, const std::vector<tools::ModelGroup>& groups, std::uint32_t flags = 0) {
    ASSERT_EQ(qoModelLoad(tools::WriteModel({groups}), index, QO::Model::kUseCallerIndex | flags), 1)
        << qoResourceGetRefusal();
}

inline tools::Image Plain(int width, int height, Pixel pixel) {
    return tools::Image(width, height, tools::Color{pixel.r, pixel.g, pixel.b, pixel.a});
}

/// A copy of a file with one field overwritten.
template <typename T>
common::Bytes Patched(const common::Bytes& file, std::size_t offset, T value) {
    common::ByteWriter writer;
    writer.WriteBytes(file);
    writer.Patch(offset, value);
    return writer.Take();
}

/// A file spelt out as little-endian words.
inline common::Bytes Words(std::initializer_list<std::uint32_t> words) {
    common::ByteWriter writer;
    writer.WriteArray(words);
    return writer.Take();
}

inline std::uint32_t Word(const char (&characters)[5]) {
    return common::ByteReader(characters, 4).Read<std::uint32_t>();
}

inline std::uint32_t Word(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace test
