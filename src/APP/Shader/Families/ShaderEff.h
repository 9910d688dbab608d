// The programs of particles, billboards and effect models.
#pragma once

#include "APP/Shader/MixIns.h"
#include "APP/Shader/RecordShader.h"

namespace Sys {

class ShaderEff final : public ShaderFamily {
public:
    ShaderEff();

    /// To all but the two below.
    void SendToShader(const Shader::EffParam& param, std::uint32_t groupOffset);

    RecordShader<Shader::EffAuraParam> Aura;
    RecordShader<Shader::EffScrollParam> VtxColorScroll;

private:
    /// Fog, and at most one vector of its own.
    class Fogged final : public ShaderBase {
    public:
        Fogged(ShaderFamily& family, Shader::Program program, const char* vectorName = nullptr);

        void Bind(std::uint32_t program) override;
        void SendToShader(const Shader::FogBlock& fog, const qoVector4& vector = {}) const;

    private:
        const char* m_pVectorName;
        ShaderUniform m_vector;
        ShaderFog m_fog;
    };

    Fogged m_constant{*this, Shader::kEffConstant};
    Fogged m_vtxColor{*this, Shader::kEffVtxColor};
    Fogged m_sprite2D{*this, Shader::kEffSprite2D};
    Fogged m_constUV{*this, Shader::kEffConstUV, "uVSTexCoord"};
    Fogged m_vtxConstUV{*this, Shader::kEffVtxConstUV, "uVSTexCoord"};
    Fogged m_mdlTexConstant{*this, Shader::kEffMdlTexConstant, "uPSColor"};
    Fogged m_mdlTexVtxColor{*this, Shader::kEffMdlTexVtxColor, "uPSColor"};
};

}  // namespace Sys
