// The cars' programs: nine roles in a day, a night, an event and a menu set, and the passes that compose their
// textures.
#pragma once

#include <deque>

#include "APP/Shader/MixIns.h"
#include "APP/Shader/RecordShader.h"

namespace Sys {

class ShaderCar final : public ShaderFamily {
public:
    ShaderCar();

    /// To every role of every set except the shadow's, so that a draw may choose any of them. The day set takes the
    /// values at once; the night, event and menu sets, which only a variant reaches, take them in SendHeld.
    void SendToShader(const Shader::CarParam& param, std::uint32_t groupOffset);

    /// Before draws with that variant (as for Sys::Shader::SetCurrent): gives the set it chooses the values of the
    /// last send, where that set has not had them yet.
    void SendHeld(std::uint32_t variant);

    /// Whether the fog of the last send leaves every point of the sphere, in the world, as it is, so that the lean
    /// programs draw what the full ones do there.
    bool IsClearOfFog(const qoVector3& centre, float radius) const;

    /// To the day's shadow, with the fog that the family was last sent.
    void SendShadow(float density, std::uint32_t groupOffset);

    RecordShader<Shader::CarPaintParam> CarColorBlend;
    RecordShader<Shader::CarPaintParam> CarSpecularBlend;
    RecordShader<Shader::CarNumberParam> CarNumberColorBlend;
    RecordShader<Shader::CarNumberParam> CarNumberSpecularBlend;
    RecordShader<Shader::CarNeonParam> CarNeonColorBlend;

    /// A row of the table of classes.
    struct Class;

private:
    class Object final : public ShaderBase {
    public:
        static constexpr int kVectorCount = 7;

        explicit Object(const Class& row);

        void Bind(std::uint32_t program) override;
        /// Without `tell`, an environment texture that is not loaded is not logged.
        void SendToShader(const Shader::CarParam& param, bool tell = true);
        /// Logs the environment texture if it is not loaded, as a send would.
        void TellMissingTexture(std::uint32_t texture) const;

        Shader::Category GetSet() const;

    private:
        const Class& m_row;
        std::string m_failureText;  ///< Its error line for a texture that is not loaded.

        std::array<ShaderUniform, kVectorCount> m_vectors;
        ShaderUniform m_envMap;
        ShaderCarLgt m_carLights;
        ShaderFog m_fog;
        ShaderLight m_light;
        ShaderEye m_eye;
        ShaderShadow m_shadow;
    };

    /// The other sets' shadows are never sent, and keep their programs' defaults.
    class CarShadow final : public ShaderBase {
    public:
        CarShadow() : ShaderBase(Shader::MakeIndex(Shader::kCategoryPlain, Shader::kCarShadow)) {}

        void Bind(std::uint32_t program) override;
        void SendToShader(float density, const Shader::FogBlock& fog) const;

    private:
        ShaderUniform m_density;
        ShaderFog m_fog;
    };

    std::deque<Object> m_objects;
    CarShadow m_carShadow;
    Shader::CarParam m_held;                   ///< The last send, with its car lights' directions normalised.
    unsigned m_uiHeldSets = 0;                 ///< A bit for each set that has not been given m_held yet.
    static inline Shader::FogBlock s_lastFog;  ///< Of whichever group's family was sent last.
};

}  // namespace Sys
