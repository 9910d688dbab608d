// Makes shader objects ("QSLX") from annotated GLSL. One source holds one program:
//
//     #index 0x10000000                    the program's own global index; optional
//     #include "Fog.glsl"                  relative to the including file; each file at most once for a stage
//     const float kByte = 1.0 / 255.0;     whatever precedes the first stage goes into both
//
//     #vertex
//     layout(location = 0) in vec3 position;
//     uniform mat4 transform : MATRIX_WORLDVIEWPROJECTION;
//     void main() { gl_Position = vec4(position, 1.0) * transform; }
//
//     #fragment
//     layout(binding = 0) uniform sampler2D picture;
//     uniform vec4 tint : TINT = vec4(1.0, 0.5, 0.5, 1.0);
//     ...
//
// The version line is added. A uniform stands alone on its line and is a float, a vector, a matrix or a sampler. Its
// semantic and its default (all components in the engine's order, one number for all, or for a matrix its diagonal) go
// into the object's tables, not into the text. Attribute locations: engine/Model/VertexLayout.h.
//
// Every failure throws std::runtime_error, naming the file and the line.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/Program/ShaderFormat.h"

namespace tools {

struct ShaderUniform {
    std::string name;
    std::string semantic;
    std::vector<float> value;  ///< 4 floats for a vector, 16 for a matrix, none for a sampler.
};

struct ShaderStage {
    std::string text;
    std::vector<ShaderUniform> uniforms;
};

struct ShaderProgram {
    std::int32_t index = 0;
    std::array<ShaderStage, QO::Shader::kStageCount> stages;
};

/// Macros for the head of both stages, which make several programs of one source.
using ShaderDefines = std::map<std::string, std::string>;

/// `path` names the source in errors, and its folder is where includes are looked for.
ShaderProgram ParseShader(std::string_view source, const ShaderDefines& defines = {},
                          const std::filesystem::path& path = "shader");

ShaderProgram ReadShader(const std::filesystem::path& path, const ShaderDefines& defines = {});

common::Bytes WriteShaderObject(std::span<const ShaderProgram> programs);

inline common::Bytes WriteShaderObject(const ShaderProgram& program) {
    return WriteShaderObject({&program, 1});
}

}  // namespace tools
