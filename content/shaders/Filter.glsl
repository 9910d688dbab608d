// Filters of the sprite's own texture; without a switch a copy.
// BLUR  four filtered samples    STAR  one streak    FOCUS  blurs towards the rim    RIPPLE  behind an aura's mask
// ACROSS  a STAR also draws the streak across it into its second output, from a source and with values of its own
// BLURRED  a STAR ACROSS also draws a BLUR of a source of its own into its third output
// SHORT  a STAR whose samples lie within a texel or so of the pixel: one filtered sample stands for the first four

#vertex
// As every post pass's, the sprite's corners lie at w = 1, so its values are interpolated without perspective.
// A blur's samples lie at the same offsets from every pixel, so their places are found once a corner.
const float kBlurTexels = 1.5;

void BlurTaps(vec2 uv, vec4 sourceSize, out vec4 rising, out vec4 falling) {
    vec2 reach = kBlurTexels / max(sourceSize.xy, 1.0);
    vec2 across = vec2(reach.x, -reach.y);
    rising = vec4(uv + reach, uv - reach);
    falling = vec4(uv + across, uv - across);
}

#if defined(BLUR)
uniform vec4 uVSSrcTexSize = vec4(680.0, 384.0, 0.0, 0.0);

layout(location = 0) in vec2 corner;
noperspective out vec4 tapsRising;
noperspective out vec4 tapsFalling;

void main() {
    gl_Position = vec4(corner * 2.0, -0.999, 1.0);
    BlurTaps(corner + 0.5, uVSSrcTexSize, tapsRising, tapsFalling);
}
#elif defined(STAR)
// A streak's samples lie at the same offsets from every pixel, so their places and weights are found once a corner.
uniform mat4 uPSOffset;
uniform mat4 uPSWeight1;
uniform mat4 uPSWeight2;

uniform mat4 uPSAcrossOffset;
uniform mat4 uPSAcrossWeight1;
uniform mat4 uPSAcrossWeight2;
uniform vec4 uVSBlurSourceSize = vec4(680.0, 384.0, 0.0, 0.0);

#ifdef SHORT
const int kTaps = 3;
#define FarTaps vec2
#else
const int kTaps = 4;
#define FarTaps vec4
#endif

layout(location = 0) in vec2 corner;
noperspective out vec4 tapsNear;
noperspective out FarTaps tapsFar;
flat out vec4 weights[kTaps];
#ifdef ACROSS
noperspective out vec4 acrossNear;
noperspective out FarTaps acrossFar;
flat out vec4 acrossWeights[kTaps];
#endif
#ifdef BLURRED
noperspective out vec4 tapsRising;
noperspective out vec4 tapsFalling;
#endif

// One filtered sample between two stands for both: without a GPU the streaks are the dearest passes of a night.
void Pair(vec2 uv, mat4 offsetRows, mat4 nearRows, mat4 farRows, out vec4 near, out vec4 far, out vec4 pairWeights[4]) {
    mat4 offsets = transpose(offsetRows);
    mat4 nearWeights = transpose(nearRows);
    mat4 farWeights = transpose(farRows);
    near = uv.xyxy + 0.5 * vec4(offsets[0].xy + offsets[0].zw, offsets[1].xy + offsets[1].zw);
    far = uv.xyxy + 0.5 * vec4(offsets[2].xy + offsets[2].zw, offsets[3].xy + offsets[3].zw);
    pairWeights[0] = nearWeights[0] + nearWeights[1];
    pairWeights[1] = nearWeights[2] + nearWeights[3];
    pairWeights[2] = farWeights[0] + farWeights[1];
    pairWeights[3] = farWeights[2] + farWeights[3];
}

// The pixel lies on a texel of its source, and a short streak's first four samples within about half a texel of it,
// inside the one square of four texels that the filter blends: one read at their mean, weighted by their strengths,
// stands for them, exactly along an axis and within a level or two along a slant, where the blend bends a little. The
// last four reach on into the next square when the streak runs near an axis, where one read would cut the corner, so
// they are read in pairs, as a longer streak's are.
void Short(vec2 uv, mat4 offsetRows, mat4 nearRows, mat4 farRows, out vec4 near, out vec2 far,
           out vec4 shortWeights[3]) {
    vec4 nearPairs;
    vec4 farPairs;
    vec4 pairWeights[4];
    Pair(uv, offsetRows, nearRows, farRows, nearPairs, farPairs, pairWeights);
    mat4 offsets = transpose(offsetRows);
    mat4 nearWeights = transpose(nearRows);
    const vec4 kChannels = vec4(1.0);
    vec4 shares = vec4(dot(nearWeights[0], kChannels), dot(nearWeights[1], kChannels), dot(nearWeights[2], kChannels),
                       dot(nearWeights[3], kChannels));
    float total = dot(shares, vec4(1.0));
    vec2 sum = offsets[0].xy * shares.x + offsets[0].zw * shares.y;
    sum += offsets[1].xy * shares.z + offsets[1].zw * shares.w;
    near = vec4(uv + (total > 0.0 ? sum / total : vec2(0.0)), farPairs.xy);
    far = farPairs.zw;
    shortWeights[0] = pairWeights[0] + pairWeights[1];
    shortWeights[1] = pairWeights[2];
    shortWeights[2] = pairWeights[3];
}

void main() {
    gl_Position = vec4(corner * 2.0, -0.999, 1.0);
    vec2 uv = corner + 0.5;
#ifdef SHORT
    Short(uv, uPSOffset, uPSWeight1, uPSWeight2, tapsNear, tapsFar, weights);
#ifdef ACROSS
    Short(uv, uPSAcrossOffset, uPSAcrossWeight1, uPSAcrossWeight2, acrossNear, acrossFar, acrossWeights);
#endif
#else
    Pair(uv, uPSOffset, uPSWeight1, uPSWeight2, tapsNear, tapsFar, weights);
#ifdef ACROSS
    Pair(uv, uPSAcrossOffset, uPSAcrossWeight1, uPSAcrossWeight2, acrossNear, acrossFar, acrossWeights);
#endif
#endif
#ifdef BLURRED
    BlurTaps(uv, uVSBlurSourceSize, tapsRising, tapsFalling);
#endif
}
#else
#include "Pass.inc"
#endif

#fragment
layout(location = 0) out vec4 pixel;
#if defined(BLUR)
noperspective in vec4 tapsRising;
noperspective in vec4 tapsFalling;
#elif defined(STAR)
#ifdef SHORT
const int kTaps = 3;
#define FarTaps vec2
#else
const int kTaps = 4;
#define FarTaps vec4
#endif
noperspective in vec4 tapsNear;
noperspective in FarTaps tapsFar;
flat in vec4 weights[kTaps];
#ifdef ACROSS
noperspective in vec4 acrossNear;
noperspective in FarTaps acrossFar;
flat in vec4 acrossWeights[kTaps];
layout(location = 1) out vec4 across;
#endif
#ifdef BLURRED
noperspective in vec4 tapsRising;
noperspective in vec4 tapsFalling;
layout(location = 2) out vec4 blurred;
#endif
#else
noperspective in vec2 uv;
#endif

layout(binding = 0) uniform sampler2D source;
layout(binding = 1) uniform sampler2D uPSOpacity;
layout(binding = 2) uniform sampler2D uPSRedTex;
layout(binding = 3) uniform sampler2D uPSRenderTex;
layout(binding = 4) uniform sampler2D uPSAcrossSource;
layout(binding = 5) uniform sampler2D uPSBlurSource;
uniform vec4 uPSCenterPos;
uniform vec4 uPSDistortionAmouont;

const float kRippleReach = 0.02;

#if defined(BLUR) || defined(BLURRED)
vec4 Blur(sampler2D blurred) {
    return 0.25 * (texture(blurred, tapsRising.xy) + texture(blurred, tapsRising.zw) + texture(blurred, tapsFalling.xy) +
                   texture(blurred, tapsFalling.zw));
}
#endif

void main() {
#if defined(BLUR)
    pixel = Blur(source);
#elif defined(STAR)
    pixel = texture(source, tapsNear.xy) * weights[0] + texture(source, tapsNear.zw) * weights[1] +
            texture(source, tapsFar.xy) * weights[2];
#ifndef SHORT
    pixel += texture(source, tapsFar.zw) * weights[3];
#endif
#ifdef ACROSS
    across = texture(uPSAcrossSource, acrossNear.xy) * acrossWeights[0] +
             texture(uPSAcrossSource, acrossNear.zw) * acrossWeights[1] +
             texture(uPSAcrossSource, acrossFar.xy) * acrossWeights[2];
#ifndef SHORT
    across += texture(uPSAcrossSource, acrossFar.zw) * acrossWeights[3];
#endif
#endif
#ifdef BLURRED
    blurred = Blur(uPSBlurSource);
#endif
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
