/*
 * Sends fog and at most one vector to seven effect programs, and leaves two others to record
 * shaders. Each Fogged member adds itself to the family while it is being constructed, which works
 * because the ShaderFamily base is complete by then. Bind looks up the uniforms, after which one
 * SendToShader call serves all seven from a single record.
 */
#include "APP/Shader/Families/ShaderEff.h"

namespace Sys {

using namespace Shader;

ShaderEff::ShaderEff()
    : Aura(*this, kEffAura, "ShaderEff::Aura::SendToShader()\tget texture size faild...[ 0x%x ]",
           {{"uVSKeyValue", &EffAuraParam::keyValue},
            {"uPSDistortionTex", Sampled{&EffAuraParam::distortion, kSampleNearestRepeat}}}),
      VtxColorScroll(*this, kEffVtxColorScroll,
                     "ShaderEff::VtxColorScroll::SendToShader()\tget texture size faild...[ 0x%x ]",
                     {{"uVSKeyValue", &EffScrollParam::keyValue}, {"uPSColor", &EffScrollParam::color}}) {}

void ShaderEff::SendToShader(const EffParam& param, std::uint32_t groupOffset) {
    // Turns w into its complement, so 0.25 goes out as 0.75. The result is a new vector and the
    // record keeps its value.
    const auto withOpacity = [](const qoVector4& color) {
        return qoVector4{color.x, color.y, color.z, 1.0f - color.w};
    };
    qoShaderSetIndexBase(groupOffset);
    m_constant.SendToShader(param.fog);
    m_vtxColor.SendToShader(param.fog);
    m_sprite2D.SendToShader(param.fog);
    m_vtxConstUV.SendToShader(param.fog, param.vtxConstUV);
    m_constUV.SendToShader(param.fog, param.constUV);
    m_mdlTexConstant.SendToShader(param.fog, withOpacity(param.mdlTexConstantColor));
    m_mdlTexVtxColor.SendToShader(param.fog, withOpacity(param.mdlTexVtxColor));
}

// Keeps just the pointer to the name until Bind, so the string has to outlive the object, as a
// literal does.
ShaderEff::Fogged::Fogged(ShaderFamily& family, Program program, const char* vectorName)
    : ShaderBase(GetProgramRow(program).baseIndex), m_pVectorName(vectorName) {
    family.Add(*this);
}

void ShaderEff::Fogged::Bind(std::uint32_t program) {
    if (m_pVectorName != nullptr) {
        m_vector.Bind(program, m_pVectorName);
    }
    m_fog.Bind(program);
}

void ShaderEff::Fogged::SendToShader(const FogBlock& fog, const qoVector4& vector) const {
    m_vector.Set(vector);
    m_fog.SendToShader(fog);
}

}  // namespace Sys
