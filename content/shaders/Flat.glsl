// Unlit and blended: particles, effect models, and a car's shadow, glowing brakes and neon.
//
// TINT   times the vertex colour      COLORED  times uPSColor          KEYED   as opaque as the key value, and blooms
// SHIFT  moved by uVSTexCoord         SCROLL   runs along v            SHADOW  black, of the texture's shape

#vertex
#include "Model.inc"

uniform vec4 uVSTexCoord;
uniform vec4 uVSKeyValue;

out vec4 tint;

const float kScrollFrames = 60.0;

void main() {
    Place();
    tint = VertexColor();
#ifdef SHIFT
    uv += uVSTexCoord.xy;
#endif
#ifdef SCROLL
    uv.y += fract(uVSKeyValue.x / kScrollFrames);
#endif
}

#fragment
#include "Scene.inc"

layout(binding = 0) uniform sampler2D surface;
uniform vec4 uPSColor = 1.0;
uniform vec4 uPSKeyValue = 1.0;
uniform float uVSShadowDensity = 0.6;

in vec2 uv;
in vec4 tint;

const float kNeonGlow = 0.1;

void main() {
    vec4 color = texture(surface, uv);
    float glow = 0.0;
#ifdef TINT
    color *= tint;
#endif
#ifdef COLORED
    color *= uPSColor;
#endif
#ifdef KEYED
    color.a *= uPSKeyValue.x;
    glow = Luminance(color.rgb) * kNeonGlow;
#endif
#ifdef SHADOW
    color = vec4(0.0, 0.0, 0.0, color.a * uVSShadowDensity);
#endif
    EmitFaded(color, glow);
}
