/*
 * Refreshes a car's two point lights from the frame's input, fading each colour by its distance
 * from the car.
 */
#include "APP/Game/Car/Lighting/CarPointLight.h"

#include <algorithm>

#include "engine/Math/Vector.h"

void CarPointLight::update(const qoVector3& carPosition, const Input& input) {
    for (int index = 0; index < kLightCount; ++index) {
        Light& light = m_lights[index];
        light.position = input.position[index];
        light.color = input.color[index];
        light.toLight = light.position - carPosition;
        light.distance = qoVectorLengthFast(&light.toLight).x;

        const float d = light.distance;
        const float divisor = light.quadratic * d * d + light.linear * d + light.constant;
        // With the default factors, a distance of 100 gives 1 / (5 + 1), about 0.17. The cap keeps
        // a divisor below 1 from brightening the light.
        const float attenuation = d > light.range ? 0.0f : std::min(1.0f / divisor, 1.0f);
        qoVector4Scale(&light.attenuatedColor, &light.color, attenuation);
    }
}
