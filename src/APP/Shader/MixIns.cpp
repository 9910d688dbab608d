/*
 * Implements the uniform blocks that several shader classes have in common: fog, lights, course
 * reflection and shadow maps. Each block works in two steps: Bind looks its uniforms up by name in
 * one program, and SendToShader then sets values through the handles this left behind, so Bind has
 * to come first and again whenever the program changes. SaveNames registers capture names under a
 * class's path and touches no handle.
 */
#include "APP/Shader/MixIns.h"

#include <cmath>
#include <cstdio>

#include "engine/Math/Vector.h"

namespace Sys {
namespace {

/// Writes one capture name, made by filling the format's one %s with the class's capture path.
void SaveNameOf(const char* format, const std::string& path) {
    // A name longer than 255 characters is cut off, not written past the buffer.
    char name[256];
    std::snprintf(name, sizeof name, format, path.c_str());
    ShaderBase::SaveName(name);
}

constexpr const char* kViewProjNames[] = {"cVSLightViewProj1", "cVSLightViewProj2", "cVSLightViewProj3",
                                          "cVSLightViewProj4", "cVSLightViewProj5"};
constexpr const char* kViewProjBiasNames[] = {"cVSLightViewProjBias1", "cVSLightViewProjBias2", "cVSLightViewProjBias3",
                                              "cVSLightViewProjBias4", "cVSLightViewProjBias5"};
constexpr const char* kShadowMapNames[] = {"cPSshadowMap1", "cPSshadowMap2", "cPSshadowMap3", "cPSshadowMap4",
                                           "cPSshadowMap5"};
// Checks the texture names alone. The two lists above are indexed by the same map number, so all
// three have to grow together.
static_assert(std::size(kShadowMapNames) == Shader::ShadowParam::kMapCount);

}  // namespace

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
    // The same direction goes out twice because the pixel and the vertex stage each have a uniform
    // of their own for it.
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
    SaveNameOf("%s/cPSOverBright", path);
}

void ShaderRef::Bind(std::uint32_t program) {
    m_refParam.Bind(program, "cVSRefParam");
    m_vtxColorShadow.Bind(program, "cPSVtxColorShadow");
}

void ShaderRef::SendToShader(const Shader::CourseBlock& course) const {
    m_refParam.Set(course.refParam);
    // Only x and y come from the course; z and w are left to the vector's defaults.
    m_vtxColorShadow.Set(qoVector4{course.vtxColorShadow.x, course.vtxColorShadow.y});
}

void ShaderRef::SaveNames(const std::string& path) {
    SaveNameOf("%s/cVSRefParam", path);
    SaveNameOf("%s/cPSVtxColorShadow", path);
}

void ShaderShadow::Bind(std::uint32_t program) {
    // The map's number picks its entry in all three name lists: map 0 gets cVSLightViewProj1,
    // cVSLightViewProjBias1 and cPSshadowMap1.
    for (std::size_t map = 0; map < m_maps.size(); ++map) {
        m_maps[map].viewProj.Bind(program, kViewProjNames[map]);
        m_maps[map].viewProjBias.Bind(program, kViewProjBiasNames[map]);
        m_maps[map].texture.Bind(program, kShadowMapNames[map]);
    }
    m_param.Bind(program, "cPSShadowParam");
    m_cascade.Bind(program, "cPSShadowCascadeParam");
}

void ShaderShadow::SendToShader(const Shader::ShadowParam& shadow) const {
    for (std::size_t map = 0; map < m_maps.size(); ++map) {
        m_maps[map].viewProj.Set(shadow.lightViewProj[map]);
        m_maps[map].viewProjBias.Set(shadow.lightViewProjBias[map]);
        m_maps[map].texture.SetTexture(shadow.maps[map], kSampleShadowMap,
                                       "ShaderShadow::SendToShader()\tget texture size faild...[ 0x%x ]");
    }
    // The map size travels as the third component, between the block's y and w.
    m_param.Set(qoVector4{shadow.x, shadow.y, shadow.mapSize, shadow.w});
    m_cascade.Set(shadow.cascade);
}

void ShaderShadow::SaveNames(const std::string& path) {
    SaveNameOf("%s/cPSShadowParam", path);
    SaveNameOf("%s/cPSShadowCascadeParam", path);
}

qoVector4 NormalizeLightDirection(const qoVector4& direction) {
    // A zero, subnormal, infinite or NaN squared length can't be divided by usefully, so such
    // input becomes straight up. For example (0, 0, 0, 0) gives 0 and returns (0, 1, 0, 0), while
    // (0, 3, 4, 0) gives 25 and is scaled to about (0, 0.6, 0.8, 0).
    return std::isnormal(qoVector4LengthSq(&direction)) ? qoVector4NormalizeFast(direction) : qoVector4{0, 1, 0, 0};
}

}  // namespace Sys
