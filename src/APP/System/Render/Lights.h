// The general-purpose lights, for programs outside the shader library's families.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Math/Types.h"

namespace Sys {

struct Light {
    enum class Type { Spot, Directional, Point };

    bool enabled = false;
    Type type = Type::Directional;
    qoVector4 diffuse;
    qoVector4 specular;
    qoVector4 direction = {0.0f, -1.0f, 0.0f, 1.0f};  ///< Not of a point light.
    qoVector4 position = {0.0f, 1.0f, 0.0f, 1.0f};    ///< Not of a directional light, as the next two.
    qoVector4 attenuationReference;
    qoVector4 range;
    qoVector4 spot;  ///< Of a spot light only.
};

struct LightState {
    static constexpr int kLightCount = 8;

    /// Sets the ambient colour, and what each enabled light's type uses, in the program of that global index.
    void Upload(std::uint32_t program) const;

    qoVector4 ambient;
    std::array<Light, kLightCount> lights;
};

}  // namespace Sys
