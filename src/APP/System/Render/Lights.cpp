/*
 * Writes the ambient colour and then each enabled light into shader parameters whose names end in
 * the slot number, with the light's type deciding which geometric ones are written.
 */
#include "APP/System/Render/Lights.h"

#include <string>

#include "engine/Program/Shader.h"

namespace Sys {

void LightState::Upload(std::uint32_t program) const {
    qoShaderSetParam(program, "gGlobalAmbient", &ambient.x);
    for (int slot = 0; slot < kLightCount; ++slot) {
        const Light& light = lights[slot];
        // Nothing is written for a disabled slot, not even zeros.
        if (!light.enabled) {
            continue;
        }
        // Slot 3 turns "gDiffuseColor" into "gDiffuseColor3", which the shader must declare under
        // that name.
        const auto set = [&](const char* name, const qoVector4& value) {
            qoShaderSetParam(program, name + std::to_string(slot), &value.x);
        };
        set("gDiffuseColor", light.diffuse);
        set("gSpecularColor", light.specular);
        if (light.type != Light::Type::Point) {
            set("gLightDirection", light.direction);
        }
        if (light.type != Light::Type::Directional) {
            set("gLightPosition", light.position);
            set("gLightAttenRefer", light.attenuationReference);
            set("gLightRange", light.range);
        }
        if (light.type == Light::Type::Spot) {
            set("gLightSpot", light.spot);
        }
    }
}

}  // namespace Sys
