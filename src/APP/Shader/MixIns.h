// The groups of uniforms that many programs share. One that is never bound sends nothing.
#pragma once

#include "APP/Shader/Params.h"
#include "APP/Shader/ShaderBase.h"

namespace Sys {

class ShaderFog {
public:
    void Bind(std::uint32_t program);
    void SendToShader(const Shader::FogBlock& fog) const;

private:
    ShaderUniform m_nearColor;
    ShaderUniform m_farColor;
    ShaderUniform m_param;
};

class ShaderEye {
public:
    void Bind(std::uint32_t program) { m_position.Bind(program, "cVSEyePos"); }
    void SendToShader(const qoVector4& position) const { m_position.Set(position); }

private:
    ShaderUniform m_position;
};

class ShaderLight {
public:
    void Bind(std::uint32_t program);
    void SendToShader(const Shader::LightBlock& light) const;

private:
    ShaderUniform m_pixelDirection;
    ShaderUniform m_vertexDirection;
    ShaderUniform m_color;
    ShaderUniform m_ambient;
};

class ShaderCarLgt {
public:
    void Bind(std::uint32_t program);
    void SendToShader(const std::array<Shader::CarLight, 2>& lights) const;

private:
    ShaderUniform m_direction1;
    ShaderUniform m_color1;
    ShaderUniform m_direction2;
    ShaderUniform m_color2;
};

class ShaderOverRange {
public:
    void Bind(std::uint32_t program) { m_overBright.Bind(program, "cPSOverBright"); }
    void SendToShader(const Shader::CourseBlock& course) const { m_overBright.Set(course.overBright); }
    static void SaveNames(const std::string& path);

private:
    ShaderUniform m_overBright;
};

class ShaderRef {
public:
    void Bind(std::uint32_t program);
    void SendToShader(const Shader::CourseBlock& course) const;
    static void SaveNames(const std::string& path);

private:
    ShaderUniform m_refParam;
    ShaderUniform m_vtxColorShadow;
};

/// Bound by the car programs, but no family sends it.
class ShaderShadow {
public:
    void Bind(std::uint32_t program);
    void SendToShader(const Shader::ShadowParam& shadow) const;
    static void SaveNames(const std::string& path);

private:
    struct Map {
        ShaderUniform viewProj;
        ShaderUniform viewProjBias;
        ShaderUniform texture;
    };

    std::array<Map, Shader::ShadowParam::kMapCount> m_maps;
    ShaderUniform m_param;
    ShaderUniform m_cascade;
};

/// Of unit length over all four components; straight up for a vector that has no direction.
qoVector4 NormalizeLightDirection(const qoVector4& direction);

}  // namespace Sys
