// The puffs of the mask that ripples the picture around an aura. Their colour runs to 1, their alpha to 255.

#vertex
#include "Model.inc"

uniform vec4 uVSKeyValue;

out vec4 tint;
out vec2 drift;

void main() {
    Place();
    tint = vec4(byteColor.rgb, VertexColor().a);
    drift = uv + vec2(0.0, fract(uVSKeyValue.z / 60.0));
}

#fragment
layout(binding = 0) uniform sampler2D surface;
layout(binding = 4) uniform sampler2D uPSDistortionTex;

in vec2 uv;
in vec4 tint;
in vec2 drift;
layout(location = 0) out vec4 pixel;

void main() {
    pixel = tint * vec4(texture(uPSDistortionTex, drift).rgb, texture(surface, uv).a);
}
