// Filters of the sprite's own texture; without a switch a copy.
// BLUR  four filtered samples    STAR  one streak    FOCUS  blurs towards the rim    RIPPLE  behind an aura's mask

#vertex
#include "Pass.inc"

#fragment
in vec2 uv;
layout(location = 0) out vec4 pixel;

layout(binding = 0) uniform sampler2D source;
layout(binding = 1) uniform sampler2D uPSOpacity;
layout(binding = 2) uniform sampler2D uPSRedTex;
layout(binding = 3) uniform sampler2D uPSRenderTex;
uniform vec4 uVSSrcTexSize = vec4(680.0, 384.0, 0.0, 0.0);
uniform mat4 uPSOffset;
uniform mat4 uPSWeight1;
uniform mat4 uPSWeight2;
uniform vec4 uPSCenterPos;
uniform vec4 uPSDistortionAmouont;

const float kBlurTexels = 1.5;
const float kRippleReach = 0.02;

// One filtered sample between two stands for both: without a GPU the streaks are the dearest passes of a night.
vec4 Streak(vec4 offsets, vec4 firstWeight, vec4 secondWeight) {
    return texture(source, uv + 0.5 * (offsets.xy + offsets.zw)) * (firstWeight + secondWeight);
}

void main() {
#if defined(BLUR)
    vec2 reach = kBlurTexels / max(uVSSrcTexSize.xy, 1.0);
    vec2 across = vec2(reach.x, -reach.y);
    pixel = 0.25 * (texture(source, uv + reach) + texture(source, uv - reach) + texture(source, uv + across) +
                    texture(source, uv - across));
#elif defined(STAR)
    mat4 offsets = transpose(uPSOffset);
    mat4 near = transpose(uPSWeight1);
    mat4 far = transpose(uPSWeight2);
    pixel = Streak(offsets[0], near[0], near[1]) + Streak(offsets[1], near[2], near[3]) +
            Streak(offsets[2], far[0], far[1]) + Streak(offsets[3], far[2], far[3]);
#elif defined(FOCUS)
    float blur = mix(uPSCenterPos.z, uPSCenterPos.w, length(uv - 0.5) * 2.0);
    pixel = texture(uPSRedTex, uv);
    pixel = mix(pixel, texture(uPSRenderTex, uv), clamp(1.0 - blur, 0.0, 1.0));
#elif defined(RIPPLE)
    vec4 mask = texture(uPSOpacity, uv);
    pixel = texture(source, uv + mask.rg * uPSDistortionAmouont.xy * kRippleReach);
#else
    pixel = texture(source, uv);
#endif
}
