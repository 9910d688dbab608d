// Glyphs and cached texts: ink times the letter colour, plus the second one, and nothing where there is no ink.
// MULTIPLY: for that blend. SPRITE: a screen sprite of its own colour instead.

#vertex
#include "../../src/engine/shader/Screen.inc"
#include "../../src/engine/shader/Sprite.inc"

#fragment
#include "Multiply.inc"

layout(binding = 0) uniform sampler2D surface;
uniform vec4 uVSletterColor = 1.0;
uniform vec4 uVSshadowColor;

in vec2 uv;
in vec4 tint;

void main() {
    vec4 ink = texture(surface, uv);
#ifdef SPRITE
    Emit(ink * tint);
#else
    Emit(vec4(ink.rgb * uVSletterColor.rgb + uVSshadowColor.rgb, ink.a * min(uVSletterColor.a + uVSshadowColor.a, 1.0)));
#endif
}
