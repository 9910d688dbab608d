// The timed screen effects, as strong as uPSFrame / uPSFrameMax: COLOR, GRAY, SEPIA, NEGATIVE, RADIAL blur, and ROLL.

#vertex
#include "Pass.inc"

#fragment
noperspective in vec2 uv;
layout(location = 0) out vec4 pixel;

layout(binding = 0) uniform sampler2D source;
uniform float uPSFrame;
uniform float uPSFrameMax = 1.0;
uniform vec4 uVSSrcColor;
uniform mat4 uPSRotMat = 1.0;

const vec2 kAspect = vec2(16.0 / 9.0, 1.0);

vec3 Zoomed(float scale) {
    return texture(source, (uv - 0.5) * scale + 0.5).rgb;
}

void main() {
    float strength = clamp(uPSFrame / max(uPSFrameMax, 0.001), 0.0, 1.0);
    vec3 color = texture(source, uv).rgb;
    float gray = dot(color, vec3(0.299, 0.587, 0.114));
#if defined(COLOR)
    vec3 changed = color * uVSSrcColor.rgb;
#elif defined(GRAY)
    vec3 changed = vec3(gray);
#elif defined(SEPIA)
    vec3 changed = gray * vec3(1.2, 1.0, 0.75);
#elif defined(NEGATIVE)
    vec3 changed = 1.0 - color;
#elif defined(RADIAL)
    vec3 changed = 0.25 * (color + Zoomed(0.97) + Zoomed(0.94) + Zoomed(0.91));
#else
    vec3 changed = texture(source, (vec4((uv - 0.5) * kAspect, 0.0, 0.0) * uPSRotMat).xy / kAspect + 0.5).rgb;
#endif
    pixel = vec4(mix(color, changed, strength), 1.0);
}
