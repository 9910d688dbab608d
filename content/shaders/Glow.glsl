// The passes that pick what glows out of the picture, and spread it. A key value is (threshold, scale, range).
// PASS  by the glow map, with STREAK as a streak's source    SCALED  by the mean luminance    MAP  the picture with its glow    ADAPT  the eye's luminance
// BLOOM  blurs a column, or a ROW    MERGE  two streaks    TRAIL  keeps some of the last frame's streaks

#vertex
#include "Pass.inc"

#fragment
#include "Streak.inc"

in vec2 uv;
layout(location = 0) out vec4 pixel;

layout(binding = 1) uniform sampler2D uPSSamplerMain;
layout(binding = 2) uniform sampler2D uPSSamplerBright;
layout(binding = 1) uniform sampler2D uPSSampScaled;
layout(binding = 2) uniform sampler2D uPSSampLumCur;
layout(binding = 1) uniform sampler2D uPSSampSrc;
layout(binding = 2) uniform sampler2D uPSSampBrightMap;
layout(binding = 1) uniform sampler2D uPSSampLumLast;
layout(binding = 2) uniform sampler2D uPSSampLumFinal;
layout(binding = 1) uniform sampler2D uPSSrcTex;
layout(binding = 1) uniform sampler2D uPSSampStar0;
layout(binding = 2) uniform sampler2D uPSSampStar1;
layout(binding = 1) uniform sampler2D uPSCurColor;
layout(binding = 2) uniform sampler2D uPSLastColor;
uniform vec4 uVSSrcTexSize = vec4(680.0, 384.0, 0.0, 0.0);
uniform vec4 uPSKeyValue;
uniform vec4 uPSLuminanceRange;

void main() {
#if defined(PASS)
    float glow = min(texture(uPSSamplerBright, uv).r, 1.0);
    vec3 color = texture(uPSSamplerMain, uv).rgb * glow * clamp((glow * uPSKeyValue.z - uPSKeyValue.x) * uPSKeyValue.y, 0.0, 1.0);
#ifdef STREAK
    color *= kStreakShare;
#endif
#elif defined(SCALED)
    vec3 exposed = texture(uPSSampScaled, uv).rgb / max(texture(uPSSampLumCur, vec2(0.5)).r, 0.01);
    vec3 color = max(exposed - uPSKeyValue.x, 0.0) * uPSKeyValue.y;
#elif defined(MAP)
    vec3 color = texture(uPSSampSrc, uv).rgb * (1.0 + texture(uPSSampBrightMap, uv).r * uPSLuminanceRange.x);
#elif defined(ADAPT)
    vec3 color = mix(texture(uPSSampLumLast, uv).rgb, texture(uPSSampLumFinal, uv).rgb, uPSKeyValue.x);
#elif defined(BLOOM)
#ifdef ROW
    vec2 reach = vec2(2.0 / max(uVSSrcTexSize.x, 1.0), 0.0);
#else
    vec2 reach = vec2(0.0, 2.0 / max(uVSSrcTexSize.y, 1.0));
#endif
    vec3 color = 0.5 * texture(uPSSrcTex, uv).rgb +
                 0.25 * (texture(uPSSrcTex, uv - reach).rgb + texture(uPSSrcTex, uv + reach).rgb);
#elif defined(MERGE)
    vec3 color = 0.5 * (texture(uPSSampStar0, uv).rgb + texture(uPSSampStar1, uv).rgb);
#else
    vec3 color = mix(texture(uPSCurColor, uv).rgb, texture(uPSLastColor, uv).rgb, clamp(uPSKeyValue.x, 0.0, 1.0));
#endif
    pixel = vec4(color, 1.0);
}
