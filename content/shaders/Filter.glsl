// Filters of the sprite's own texture; without a switch a copy.
// BLUR  four filtered samples    STAR  one streak    FOCUS  blurs towards the rim    RIPPLE  behind an aura's mask

#vertex
#if defined(BLUR)
// The samples lie at the same offsets from every pixel, so their places are found once a corner.
uniform vec4 uVSSrcTexSize = vec4(680.0, 384.0, 0.0, 0.0);

layout(location = 0) in vec2 corner;
out vec4 tapsRising;
out vec4 tapsFalling;

const float kBlurTexels = 1.5;

void main() {
    gl_Position = vec4(corner * 2.0, -0.999, 1.0);
    vec2 uv = corner + 0.5;
    vec2 reach = kBlurTexels / max(uVSSrcTexSize.xy, 1.0);
    vec2 across = vec2(reach.x, -reach.y);
    tapsRising = vec4(uv + reach, uv - reach);
    tapsFalling = vec4(uv + across, uv - across);
}
#elif defined(STAR)
// A streak's samples lie at the same offsets from every pixel, so their places and weights are found once a corner.
uniform mat4 uPSOffset;
uniform mat4 uPSWeight1;
uniform mat4 uPSWeight2;

layout(location = 0) in vec2 corner;
out vec4 tapsNear;
out vec4 tapsFar;
flat out vec4 weights[4];

void main() {
    gl_Position = vec4(corner * 2.0, -0.999, 1.0);
    vec2 uv = corner + 0.5;
    mat4 offsets = transpose(uPSOffset);
    mat4 near = transpose(uPSWeight1);
    mat4 far = transpose(uPSWeight2);
    // One filtered sample between two stands for both: without a GPU the streaks are the dearest passes of a night.
    vec4 between = 0.5 * vec4(offsets[0].xy + offsets[0].zw, offsets[1].xy + offsets[1].zw);
    vec4 betweenFar = 0.5 * vec4(offsets[2].xy + offsets[2].zw, offsets[3].xy + offsets[3].zw);
    tapsNear = uv.xyxy + between;
    tapsFar = uv.xyxy + betweenFar;
    weights[0] = near[0] + near[1];
    weights[1] = near[2] + near[3];
    weights[2] = far[0] + far[1];
    weights[3] = far[2] + far[3];
}
#else
#include "Pass.inc"
#endif

#fragment
layout(location = 0) out vec4 pixel;
#if defined(BLUR)
in vec4 tapsRising;
in vec4 tapsFalling;
#elif defined(STAR)
in vec4 tapsNear;
in vec4 tapsFar;
flat in vec4 weights[4];
#else
in vec2 uv;
#endif

layout(binding = 0) uniform sampler2D source;
layout(binding = 1) uniform sampler2D uPSOpacity;
layout(binding = 2) uniform sampler2D uPSRedTex;
layout(binding = 3) uniform sampler2D uPSRenderTex;
uniform vec4 uPSCenterPos;
uniform vec4 uPSDistortionAmouont;

const float kRippleReach = 0.02;

void main() {
#if defined(BLUR)
    pixel = 0.25 * (texture(source, tapsRising.xy) + texture(source, tapsRising.zw) + texture(source, tapsFalling.xy) +
                    texture(source, tapsFalling.zw));
#elif defined(STAR)
    pixel = texture(source, tapsNear.xy) * weights[0] + texture(source, tapsNear.zw) * weights[1] +
            texture(source, tapsFar.xy) * weights[2] + texture(source, tapsFar.zw) * weights[3];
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
