// The two lights nearest to a car, such as street lamps or the head lights behind it, as its shader wants them.
#pragma once

#include <array>

#include "engine/Math/Types.h"

class CarPointLight {
public:
    static constexpr int kLightCount = 2;

    struct Input {
        std::array<qoVector3, kLightCount> position;
        std::array<qoVector4, kLightCount> color;
    };

    struct Light {
        // The colour is divided by quadratic * d * d + linear * d + constant, and is black beyond the range.
        float quadratic = 0.0f;
        float linear = 0.05f;
        float constant = 1.0f;
        float range = 400.0f;

        qoVector3 position = {0, 1, 0};
        qoVector4 color;
        qoVector3 toLight = {0, 1, 0};  ///< From the car; as long as the distance.
        qoVector4 attenuatedColor;
        float distance = 0.0f;
    };

    void reset() { m_lights = {}; }
    void update(const qoVector3& carPosition, const Input& input);

    const Light& getLight(int index) const { return m_lights[index]; }

private:
    std::array<Light, kLightCount> m_lights;
};
