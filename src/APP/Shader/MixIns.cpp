#include "APP/Shader/MixIns.h"

#include <cmath>

#include "engine/Math/Vector.h"

namespace Sys {

void ShaderFog::Bind(std::uint32_t program) {
    m_nearColor.Bind(program, "cVSFogColorNear");
    m_farColor.Bind(program, "cVSFogColorFar");
    m_param.Bind(program, "cVSFogParam");
}

void ShaderFog::SendToShader(const Shader::FogBlock& fog) const {
    m_nearColor.Set(fog.nearColor);
    m_farColor.Set(fog.farColor);
    m_param.Set(fog.param);
}

void ShaderLight::Bind(std::uint32_t program) {
    m_pixelDirection.Bind(program, "cPSLightDir");
    m_vertexDirection.Bind(program, "cVSLightDir");
    m_color.Bind(program, "cPSLightCol");
    m_ambient.Bind(program, "cPSLightAmb");
}

void ShaderLight::SendToShader(const Shader::LightBlock& light) const {
    m_pixelDirection.Set(light.direction);
    m_vertexDirection.Set(light.direction);
    m_color.Set(light.color);
    m_ambient.Set(light.ambient);
}

void ShaderCarLgt::Bind(std::uint32_t program) {
    m_direction1.Bind(program, "uPSLightDir1");
    m_color1.Bind(program, "uPSLightCol1");
    m_direction2.Bind(program, "uPSLightDir2");
    m_color2.Bind(program, "uPSLightCol2");
}

void ShaderCarLgt::SendToShader(const std::array<Shader::CarLight, 2>& lights) const {
    m_direction1.Set(lights[0].direction);
    m_color1.Set(lights[0].color);
    m_direction2.Set(lights[1].direction);
    m_color2.Set(lights[1].color);
}

void ShaderOverRange::SaveNames(const std::string& path) {
    ShaderBase::SaveName(path + "/cPSOverBright");
}

void ShaderRef::Bind(std::uint32_t program) {
    m_refParam.Bind(program, "cVSRefParam");
    m_vtxColorShadow.Bind(program, "cPSVtxColorShadow");
}

void ShaderRef::SendToShader(const Shader::CourseBlock& course) const {
    m_refParam.Set(course.refParam);
    m_vtxColorShadow.Set(qoVector4{course.vtxColorShadow.x, course.vtxColorShadow.y});
}

void ShaderRef::SaveNames(const std::string& path) {
    ShaderBase::SaveName(path + "/cVSRefParam");
    ShaderBase::SaveName(path + "/cPSVtxColorShadow");
}

void ShaderShadow::Bind(std::uint32_t program) {
    for (std::size_t map = 0; map < m_maps.size(); ++map) {
        const std::string number = std::to_string(map + 1);
        m_maps[map].viewProj.Bind(program, "cVSLightViewProj" + number);
        m_maps[map].viewProjBias.Bind(program, "cVSLightViewProjBias" + number);
        m_maps[map].texture.Bind(program, "cPSshadowMap" + number);
    }
    m_param.Bind(program, "cPSShadowParam");
    m_cascade.Bind(program, "cPSShadowCascadeParam");
}

void ShaderShadow::SendToShader(const Shader::ShadowParam& shadow) const {
    for (std::size_t map = 0; map < m_maps.size(); ++map) {
        m_maps[map].viewProj.Set(shadow.lightViewProj[map]);
        m_maps[map].viewProjBias.Set(shadow.lightViewProjBias[map]);
        m_maps[map].texture.SetTexture(shadow.maps[map], kSampleShadowMap, "ShaderShadow");
    }
    m_param.Set(qoVector4{shadow.x, shadow.y, shadow.mapSize, shadow.w});
    m_cascade.Set(shadow.cascade);
}

void ShaderShadow::SaveNames(const std::string& path) {
    ShaderBase::SaveName(path + "/cPSShadowParam");
    ShaderBase::SaveName(path + "/cPSShadowCascadeParam");
}

qoVector4 NormalizeLightDirection(const qoVector4& direction) {
    return std::isnormal(qoVector4LengthSq(&direction)) ? qoVector4NormalizeFast(direction) : qoVector4{0, 1, 0, 0};
}

}  // namespace Sys
