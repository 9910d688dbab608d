// Composes a car's textures. The sprite shows its sources whole and upside down, so that the render texture is then
// sampled with the sources' own coordinates.
//
// COLOR, SPECULAR  of the body      PLATE  the number plate's colour; with MASKED its finish      NEON  in its colour

#vertex
#include "../../src/engine/shader/Screen.inc"

layout(location = 0) in vec2 corner;
out vec2 uv;

void main() {
    gl_Position = ToClip(vec3(corner, 0.0));
    uv = corner + 0.5;
}

#fragment
layout(binding = 1) uniform sampler2D uPSdecalMap;
layout(binding = 2) uniform sampler2D uPScolorMask;
layout(binding = 3) uniform sampler2D uPSvinyl;
layout(binding = 4) uniform sampler2D uPSvinylMask;
layout(binding = 5) uniform sampler2D uPSnumber;
layout(binding = 6) uniform sampler2D uPSplace;
layout(binding = 7) uniform sampler2D uPSframe;
layout(binding = 8) uniform sampler2D uPSplaceMask;
layout(binding = 9) uniform sampler2D uPSframeMask;
uniform vec4 uPSBodyColor1;
uniform vec4 uPSBodyColor2;
uniform vec4 uPSVinalColor1;
uniform vec4 uPSVinalColor2;
uniform vec4 color;

in vec2 uv;
layout(location = 0) out vec4 pixel;

// A mask's red takes the first colour, its green the second.
vec3 Dye(vec4 mask, vec4 first, vec4 second) {
    return mix(mix(vec3(1.0), first.rgb, mask.r), second.rgb, mask.g);
}

void main() {
#if defined(COLOR)
    vec4 mask = texture(uPScolorMask, uv);
    vec4 vinyl = texture(uPSvinyl, uv);
    vinyl.rgb *= Dye(texture(uPSvinylMask, uv), uPSVinalColor1, uPSVinalColor2);
    pixel = texture(uPSdecalMap, uv);
    pixel.rgb *= mix(Dye(mask, uPSBodyColor1, uPSBodyColor2), vinyl.rgb, vinyl.a * max(mask.r, mask.g));
#elif defined(SPECULAR)
    vec4 mask = texture(uPScolorMask, uv);
    float cover = texture(uPSvinylMask, uv).a * max(mask.r, mask.g);
    pixel = vec4(mix(texture(uPSdecalMap, uv).rg, texture(uPSvinyl, uv).rg, cover), cover, 1.0);
#elif defined(PLATE)
    vec4 place = texture(uPSplace, uv);
    vec4 frame = texture(uPSframe, uv);
#ifdef MASKED
    place.a = texture(uPSplaceMask, uv).a;
    frame.a = texture(uPSframeMask, uv).a;
#endif
    pixel = vec4(mix(mix(texture(uPSnumber, uv).rgb, place.rgb, place.a), frame.rgb, frame.a), 1.0);
#else
    pixel = texture(uPSdecalMap, uv) * color;
#endif
}
