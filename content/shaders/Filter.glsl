// Filters of the sprite's own texture; without a switch a copy, in the sprite's colour.
// BLUR  four filtered samples    STAR  one streak    FOCUS  blurs towards the rim    RIPPLE  behind an aura's mask
// ACROSS  a STAR also draws the streak across it into its second output, from a source and with values of its own
// BLURRED  a STAR ACROSS also draws a BLUR of a source of its own into its third output
// CELLS  drawn as points over cells (CellPoints.inc): the copy over the cells that the bloom's cells choose, in
//        uPSCellColor, and with LEVEL that colour alone; with a BLUR or a STAR, that pass over the cells that the glow's
//        cells choose

// A blur's and a streak's samples lie at the same offsets from every pixel, so their places are found once a corner;
// where the pass is drawn as points, which interpolate nothing, at each pixel.
const float kBlurTexels = 1.5;

void BlurTaps(vec2 uv, vec4 sourceSize, out vec4 rising, out vec4 falling) {
    vec2 reach = kBlurTexels / max(sourceSize.xy, 1.0);
    vec2 across = vec2(reach.x, -reach.y);
    rising = vec4(uv + reach, uv - reach);
    falling = vec4(uv + across, uv - across);
}

// One filtered sample between two stands for both: without a GPU the streaks are the dearest passes of a night.
void Pair(vec2 uv, mat4 offsetRows, out vec4 near, out vec4 far) {
    mat4 offsets = transpose(offsetRows);
    near = uv.xyxy + 0.5 * vec4(offsets[0].xy + offsets[0].zw, offsets[1].xy + offsets[1].zw);
    far = uv.xyxy + 0.5 * vec4(offsets[2].xy + offsets[2].zw, offsets[3].xy + offsets[3].zw);
}

#vertex
// As every post pass's, the sprite's corners lie at w = 1, so its values are interpolated without perspective.
#if defined(CELLS)
#include "CellPoints.inc"
#elif defined(BLUR)
layout(location = 0) in vec2 corner;
uniform vec4 uVSSrcTexSize = vec4(680.0, 384.0, 0.0, 0.0);

noperspective out vec4 tapsRising;
noperspective out vec4 tapsFalling;

void main() {
    gl_Position = vec4(corner * 2.0, -0.999, 1.0);
    BlurTaps(corner + 0.5, uVSSrcTexSize, tapsRising, tapsFalling);
}
#elif defined(STAR)
layout(location = 0) in vec2 corner;
uniform mat4 uPSOffset;
uniform mat4 uPSAcrossOffset;
uniform vec4 uVSBlurSourceSize = vec4(680.0, 384.0, 0.0, 0.0);

noperspective out vec4 tapsNear;
noperspective out vec4 tapsFar;
#ifdef ACROSS
noperspective out vec4 acrossNear;
noperspective out vec4 acrossFar;
#endif
#ifdef BLURRED
noperspective out vec4 tapsRising;
noperspective out vec4 tapsFalling;
#endif

void main() {
    gl_Position = vec4(corner * 2.0, -0.999, 1.0);
    vec2 at = corner + 0.5;
    Pair(at, uPSOffset, tapsNear, tapsFar);
#ifdef ACROSS
    Pair(at, uPSAcrossOffset, acrossNear, acrossFar);
#endif
#ifdef BLURRED
    BlurTaps(at, uVSBlurSourceSize, tapsRising, tapsFalling);
#endif
}
#else
#include "Pass.inc"
#endif

#fragment
#include "RaceView.inc"

layout(location = 0) out vec4 pixel;
#ifdef CELLS
#include "CellPixels.inc"
#define TAP_IN
uniform vec4 uVSSrcTexSize = vec4(680.0, 384.0, 0.0, 0.0);
uniform mat4 uPSOffset;
uniform mat4 uPSAcrossOffset;
uniform vec4 uVSBlurSourceSize = vec4(680.0, 384.0, 0.0, 0.0);
#else
#define TAP_IN noperspective in
#endif
#if defined(BLUR)
TAP_IN vec4 tapsRising;
TAP_IN vec4 tapsFalling;
#elif defined(STAR)
// The weights are the same at every pixel, and are read where they are used: a software rasteriser would carry them
// from the vertex stage through every corner and every triangle's set-up, as it does what differs.
uniform mat4 uPSWeight1;
uniform mat4 uPSWeight2;
uniform mat4 uPSAcrossWeight1;
uniform mat4 uPSAcrossWeight2;
TAP_IN vec4 tapsNear;
TAP_IN vec4 tapsFar;
#ifdef ACROSS
TAP_IN vec4 acrossNear;
TAP_IN vec4 acrossFar;
layout(location = 1) out vec4 across;
#endif
#ifdef BLURRED
TAP_IN vec4 tapsRising;
TAP_IN vec4 tapsFalling;
layout(location = 2) out vec4 blurred;
#endif
#else
TAP_IN vec2 uv;
#endif

layout(binding = 0) uniform sampler2D source;
layout(binding = 1) uniform sampler2D uPSOpacity;
layout(binding = 2) uniform sampler2D uPSRedTex;
layout(binding = 3) uniform sampler2D uPSRenderTex;
layout(binding = 4) uniform sampler2D uPSAcrossSource;
layout(binding = 5) uniform sampler2D uPSBlurSource;
uniform vec4 color = vec4(1.0);  ///< A sprite's colour, white unless it gives one.
uniform vec4 uPSCellColor = vec4(1.0);
uniform vec4 uPSCenterPos;
uniform vec4 uPSDistortionAmouont;

const float kRippleReach = 0.02;

#if defined(STAR)
/// A pair's weight: the weights of the two samples that its one read stands for, in rows `first` and `first + 1`.
vec4 PairWeight(mat4 rows, int first) {
    mat4 weights = transpose(rows);
    return weights[first] + weights[first + 1];
}

/// The streak's samples from `source` at the pairs' places, as the weights in those rows weigh them.
vec4 Streak(sampler2D source, vec4 near, vec4 far, mat4 nearRows, mat4 farRows) {
    vec4 streak = texture(source, near.xy) * PairWeight(nearRows, 0) +
                  texture(source, near.zw) * PairWeight(nearRows, 2);
    if (farRows != mat4(0.0)) {
        streak += texture(source, far.xy) * PairWeight(farRows, 0) + texture(source, far.zw) * PairWeight(farRows, 2);
    }
    return streak;
}
#endif

#if defined(BLUR) || defined(BLURRED)
vec4 Blur(sampler2D blurred) {
    return 0.25 * (texture(blurred, tapsRising.xy) + texture(blurred, tapsRising.zw) + texture(blurred, tapsFalling.xy) +
                   texture(blurred, tapsFalling.zw));
}
#endif

void main() {
#ifdef CELLS
    vec2 at = CellUv();
#if defined(BLUR)
    BlurTaps(at, uVSSrcTexSize, tapsRising, tapsFalling);
#elif defined(STAR)
    Pair(at, uPSOffset, tapsNear, tapsFar);
#ifdef ACROSS
    Pair(at, uPSAcrossOffset, acrossNear, acrossFar);
#endif
#ifdef BLURRED
    BlurTaps(at, uVSBlurSourceSize, tapsRising, tapsFalling);
#endif
#else
    uv = at;
#endif
#endif
#if defined(BLUR)
    pixel = Blur(source);
#elif defined(STAR)
    // A streak whose last four samples weigh nothing has them gathered into its first four: their reads are left out.
    pixel = Streak(source, tapsNear, tapsFar, uPSWeight1, uPSWeight2);
#ifdef ACROSS
    across = Streak(uPSAcrossSource, acrossNear, acrossFar, uPSAcrossWeight1, uPSAcrossWeight2);
#endif
#ifdef BLURRED
    blurred = Blur(uPSBlurSource);
#endif
#elif defined(FOCUS)
    float blur = mix(uPSCenterPos.z, uPSCenterPos.w, length(uv - 0.5) * 2.0);
    pixel = texture(uPSRedTex, uv);
    pixel = mix(pixel, texture(uPSRenderTex, uv), clamp(1.0 - blur, 0.0, 1.0));
#elif defined(CELLS) && defined(LEVEL)
    pixel = uPSCellColor;
#elif defined(CELLS)
    pixel = texture(source, uv) * uPSCellColor;
#elif defined(RIPPLE)
    vec4 mask = texture(uPSOpacity, RaceView(uv));
    pixel = texture(source, uv + mask.rg * uPSDistortionAmouont.xy * kRippleReach);
#else
    pixel = texture(source, uv) * color;
#endif
}
