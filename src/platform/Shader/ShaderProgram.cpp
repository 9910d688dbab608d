#include "platform/Shader/ShaderProgram.h"

#include <algorithm>

#include "platform/Gl/Gl.h"

namespace platform {
namespace {

using Kind = Uniform::Kind;

struct TypeRow {
    GLenum type;
    Kind kind;
    std::uint8_t rows = 0;
    std::uint8_t columns = 0;
};

constexpr TypeRow kTypes[] = {
    {GL_FLOAT, Kind::Vector, 1, 1},        {GL_FLOAT_VEC2, Kind::Vector, 1, 2},   {GL_FLOAT_VEC3, Kind::Vector, 1, 3},
    {GL_FLOAT_VEC4, Kind::Vector, 1, 4},   {GL_FLOAT_MAT2, Kind::Matrix, 2, 2},   {GL_FLOAT_MAT3x2, Kind::Matrix, 2, 3},
    {GL_FLOAT_MAT4x2, Kind::Matrix, 2, 4}, {GL_FLOAT_MAT2x3, Kind::Matrix, 3, 2}, {GL_FLOAT_MAT3, Kind::Matrix, 3, 3},
    {GL_FLOAT_MAT4x3, Kind::Matrix, 3, 4}, {GL_FLOAT_MAT2x4, Kind::Matrix, 4, 2}, {GL_FLOAT_MAT3x4, Kind::Matrix, 4, 3},
    {GL_FLOAT_MAT4, Kind::Matrix, 4, 4},   {GL_SAMPLER_1D, Kind::Sampler},        {GL_SAMPLER_2D, Kind::Sampler},
    {GL_SAMPLER_3D, Kind::Sampler},        {GL_SAMPLER_2D_RECT, Kind::Sampler},   {GL_SAMPLER_CUBE, Kind::Sampler},
};

/// By columns - 1.
constexpr PFNGLUNIFORM4FVPROC kVectorSetters[] = {glUniform1fv, glUniform2fv, glUniform3fv, glUniform4fv};

/// By rows - 2 and columns - 2.
constexpr PFNGLUNIFORMMATRIX4FVPROC kMatrixSetters[3][3] = {
    {glUniformMatrix2fv, glUniformMatrix3x2fv, glUniformMatrix4x2fv},
    {glUniformMatrix2x3fv, glUniformMatrix3fv, glUniformMatrix4x3fv},
    {glUniformMatrix2x4fv, glUniformMatrix3x4fv, glUniformMatrix4fv},
};

std::string ReadLog(GLuint object, PFNGLGETSHADERIVPROC query, PFNGLGETSHADERINFOLOGPROC read) {
    GLint length = 0;
    query(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(length, '\0');
    read(object, length, &length, log.data());
    log.resize(length);
    return log;
}

bool AttachStage(GLuint program, GLenum stage, std::string_view text, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const GLchar* start = text.data();
    const auto length = static_cast<GLint>(text.size());
    glShaderSource(shader, 1, &start, &length);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (!isCompiled) {
        log = stage == GL_VERTEX_SHADER ? "vertex stage:\n" : "fragment stage:\n";
        log += ReadLog(shader, glGetShaderiv, glGetShaderInfoLog);
    }
    glAttachShader(program, shader);
    glDeleteShader(shader);  // It lives on while it is attached.
    return isCompiled;
}

}  // namespace

void Uniform::Send(const float* values) const {
    if (kind == Kind::Vector) {
        kVectorSetters[columns - 1](location, 1, values);
    } else if (kind == Kind::Matrix) {
        kMatrixSetters[rows - 2][columns - 2](location, 1, GL_TRUE, values);
    }
}

bool ShaderProgram::Link(std::string_view vertexText, std::string_view fragmentText, std::string& log) {
    m_uiName = glCreateProgram();
    GLint isLinked = GL_FALSE;
    if (AttachStage(m_uiName, GL_VERTEX_SHADER, vertexText, log) &&
        AttachStage(m_uiName, GL_FRAGMENT_SHADER, fragmentText, log)) {
        glLinkProgram(m_uiName);
        glGetProgramiv(m_uiName, GL_LINK_STATUS, &isLinked);
        log = ReadLog(m_uiName, glGetProgramiv, glGetProgramInfoLog);
    }
    if (!isLinked) {
        Delete();
        return false;
    }
    glFinish();
    return true;
}

void ShaderProgram::Delete() {
    glDeleteProgram(m_uiName);
    m_uiName = 0;
}

std::optional<Uniform> ShaderProgram::FindUniform(std::string_view name) const {
    const std::string terminated(name);
    const GLchar* text = terminated.c_str();
    const GLint location = glGetUniformLocation(m_uiName, text);
    GLuint index = GL_INVALID_INDEX;
    glGetUniformIndices(m_uiName, 1, &text, &index);
    if (location < 0 || index == GL_INVALID_INDEX) {
        return std::nullopt;
    }

    GLint elements = 0;
    GLenum type = GL_NONE;
    GLchar unused = '\0';
    glGetActiveUniform(m_uiName, index, 1, nullptr, &elements, &type, &unused);
    const TypeRow* row = std::ranges::find(kTypes, type, &TypeRow::type);
    if (elements != 1 || row == std::end(kTypes)) {
        return std::nullopt;
    }

    Uniform uniform{.kind = row->kind, .rows = row->rows, .columns = row->columns, .location = location};
    if (uniform.kind == Kind::Sampler) {
        glGetUniformiv(m_uiName, location, &uniform.textureUnit);
    }
    return uniform;
}

}  // namespace platform
