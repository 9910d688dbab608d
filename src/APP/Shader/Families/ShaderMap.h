// The course's programs. They differ only by the rows of MapStems.h, so one class serves them all. RefRender and
// EnvFilter have no uniforms, and so no object.
#pragma once

#include <deque>

#include "APP/Shader/MixIns.h"

namespace Sys {

class ShaderMap final : public ShaderFamily {
public:
    /// For the programs that are sent one by one.
    struct DrawValues {
        qoVector4 keyValue;
        qoVector4 reflectivity;
        const Shader::Projection* projection = nullptr;  ///< In place of the family's, and sent as it is.
    };

    ShaderMap();

    /// To every program that needs nothing but the record.
    void SendToShader(const Shader::MapParam& param, std::uint32_t groupOffset);

    /// To one of the others, together with what the family was last sent.
    void SendToShader(std::uint32_t baseIndex, const DrawValues& values, std::uint32_t groupOffset);

    /// Before draws with that variant (as for Sys::Shader::SetCurrent): the mirror variants of the stems take the last
    /// record only when the mirror variant is chosen, and have not had it yet.
    void SendHeld(std::uint32_t variant);

private:
    class Object final : public ShaderBase {
    public:
        /// Without a capture path it captures nothing.
        Object(std::uint32_t baseIndex, const std::string& name, unsigned parts, const char* capturePath);

        void Bind(std::uint32_t program) override;
        /// Without `tell`, a texture that is not loaded is not logged.
        void SendToShader(const Shader::MapParam& shared, const DrawValues& values, bool tell = true);
        /// Logs each texture that is not loaded, as a send of the record would.
        void TellMissingTextures(const Shader::Projection& projection) const;

        bool Has(unsigned parts) const { return (m_uiParts & parts) != 0; }

    private:
        void SendProjection(const Shader::Projection& projection) const;
        void Capture(const Shader::MapParam& shared, const DrawValues& values) const;

        std::string m_failureText;  ///< Its error line for a texture that is not loaded.
        unsigned m_uiParts;
        const char* m_pCapturePath;

        ShaderFog m_fog;
        ShaderOverRange m_overRange;
        ShaderEye m_eye;
        ShaderRef m_ref;
        ShaderUniform m_reflectMap;
        ShaderUniform m_headLightMap;
        ShaderUniform m_leftLight;
        ShaderUniform m_rightLight;
        ShaderUniform m_keyValue;
        ShaderUniform m_reflectivity;
        ShaderUniform m_lampDepth;
        ShaderUniform m_lampBright;
        ShaderUniform m_mirrorKey;
    };

    /// A held object is sent the record in SendHeld.
    void Create(std::uint32_t baseIndex, const std::string& name, unsigned parts, const char* capturePath = nullptr,
                bool isHeld = false);

    std::deque<Object> m_frameObjects;
    std::deque<Object> m_heldObjects;  ///< The stems' Mirror and MirrorBright objects that need only the record.
    bool m_bHeldStale = false;         ///< They have not had the last record yet.
    std::deque<Object> m_drawObjects;
    Shader::MapParam m_shared;  ///< The last record, with matrices that lead into the head-light texture.
};

}  // namespace Sys
