// The passes that pick what glows out of the picture, and spread it. A key value is (threshold, scale, range).
// PASS  by the glow map, with STREAK as a streak's source    SCALED  by the mean luminance    MAP  the picture with its glow    ADAPT  the eye's luminance
// BLOOM  blurs a column, or a ROW    MERGE  two streaks    TRAIL  keeps some of the last frame's streaks
// CELLS  marks each cell of the finished picture that the bloom, its source, adds anything to (uVSSrcTexSize: the
//        picture's size, and in z a cell's side)
// LIT  marks each cell of the glow's pictures in which the bloom's source, the streaks' source or the last trail has a
//      texel that is not black with the box of those texels (uVSSrcTexSize.z: a cell's side in texels)
// REACH  marks each of those cells, in a channel for each pass that is drawn over them, that the pass reaches from the
//        LIT box of its own or of one next to it (uVSSrcTexSize.z: a cell's side in texels; uPSCellReaches: each pass's
//        reach in texels from its sources, below 0 for a channel of no pass; the last channel may stand for the
//        finished picture's cells, which have the glow's)
// OVER_CELLS  drawn over the cells of the glow's pictures that the REACH marks choose, as points
// Passes that read the same pictures draw at once, each into an output of its own, with the values of its own step:
// WITH_STREAKS  a PASS also picks the streaks' source
// TRAILED  a MERGE draws the trail in place of the merged streaks, which nothing else reads: the streaks mixed with
//          the last frame's trail
// BLURRED  a MERGE TRAILED also blurs a source of its own, the bloom, and adds the streaks and the trail to it as the
//          finished picture weighs them, with that pass's values

#vertex
#ifdef OVER_CELLS
#include "CellPoints.inc"
#else
#include "Pass.inc"
#endif

#fragment
#include "Glare.inc"
#include "RaceView.inc"

#ifdef OVER_CELLS
#include "CellPixels.inc"
vec2 uv;
#else
noperspective in vec2 uv;
#endif
layout(location = 0) out vec4 pixel;
#if defined(WITH_STREAKS)
layout(location = 1) out vec4 secondPixel;
#endif
#if defined(BLURRED)
layout(location = 1) out vec4 blurred;
#endif

layout(binding = 0) uniform sampler2D source;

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
layout(binding = 3) uniform sampler2D uPSTrailLastColor;
layout(binding = 5) uniform sampler2D uPSBlurSource;
uniform vec4 uVSSrcTexSize = vec4(680.0, 384.0, 0.0, 0.0);
uniform vec4 uPSKeyValue;
uniform vec4 uPSLuminanceRange;
uniform vec4 uPSStreakKeyValue;
uniform vec4 uPSTrailKeyValue;
uniform vec4 uVSBlurSourceSize = vec4(680.0, 384.0, 0.0, 0.0);
uniform vec4 uPSFinalKeyValue;
uniform vec4 uPSFinalBlendValue;
uniform vec4 uPSCellReaches = vec4(-1.0);

const float kBlurTexels = 1.5;

/// As the BLUR of the filters.
vec4 Blur(sampler2D source, vec4 sourceSize) {
    vec2 reach = kBlurTexels / max(sourceSize.xy, 1.0);
    vec2 across = vec2(reach.x, -reach.y);
    return 0.25 * (texture(source, uv + reach) + texture(source, uv - reach) + texture(source, uv + across) +
                   texture(source, uv - across));
}

vec3 Trail(vec3 current, vec3 last, vec4 key) {
    return mix(current, last, clamp(key.x, 0.0, 1.0));
}

void main() {
#ifdef OVER_CELLS
    uv = CellUv();
#endif
#if defined(PASS)
    // Each pixel covers 4 x 4 of the picture's. A filtered read at the corner between four of them is their mean, so
    // four reads pick from each block of 2 x 2 apart, as from a picture of half the size, and the pixel is their mean.
    vec2 texel = 1.0 / max(uVSSrcTexSize.xy, 1.0);
    vec2 across = vec2(texel.x, -texel.y);
    vec3 color = vec3(0.0);
#ifdef WITH_STREAKS
    vec3 streaks = vec3(0.0);
#endif
    for (int corner = 0; corner < 4; ++corner) {
        vec2 offset = corner < 2 ? texel : across;
        vec4 picture = texture(uPSSamplerMain, RaceView(corner % 2 == 0 ? uv + offset : uv - offset));
        float glow = min(picture.a, 1.0);
        vec3 glowing = picture.rgb * glow;
        color += glowing * clamp((glow * uPSKeyValue.z - uPSKeyValue.x) * uPSKeyValue.y, 0.0, 1.0);
#ifdef WITH_STREAKS
        streaks += glowing * clamp((glow * uPSStreakKeyValue.z - uPSStreakKeyValue.x) * uPSStreakKeyValue.y, 0.0, 1.0);
#endif
    }
    color *= 0.25;
#ifdef STREAK
    color *= kStreakShare;
#endif
#ifdef WITH_STREAKS
    secondPixel = vec4(streaks * (0.25 * kStreakShare), 1.0);
#endif
#elif defined(SCALED)
    vec3 exposed = texture(uPSSampScaled, uv).rgb / max(texture(uPSSampLumCur, vec2(0.5)).r, 0.01);
    vec3 color = max(exposed - uPSKeyValue.x, 0.0) * uPSKeyValue.y;
#elif defined(MAP)
    vec4 picture = texture(uPSSampSrc, RaceView(uv));
    vec3 color = picture.rgb * (1.0 + picture.a * uPSLuminanceRange.x);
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
#ifdef TRAILED
    vec3 streaks = color;
    color = Trail(streaks, texture(uPSTrailLastColor, uv).rgb, uPSTrailKeyValue);
#endif
#ifdef BLURRED
    vec3 bloom = Blur(uPSBlurSource, uVSBlurSourceSize).rgb;
    blurred = vec4(Glare(bloom, streaks, color, uPSFinalKeyValue, uPSFinalBlendValue), 1.0);
#endif
#elif defined(CELLS)
    // The finished picture reads the bloom filtered at each pixel's centre, from the two texels on either side along
    // each axis. A cell whose pixels' reads find nothing but black texels, and one more round them for the filter's
    // rounding, gets nothing from the bloom: only the others are marked. The bloom is never below 0.
    ivec2 bloomSize = textureSize(source, 0);
    vec2 scale = vec2(bloomSize) / max(uVSSrcTexSize.xy, 1.0);
    vec2 first = floor(gl_FragCoord.xy) * uVSSrcTexSize.z;
    vec2 last = min(first + uVSSrcTexSize.z, uVSSrcTexSize.xy) - 1.0;
    ivec2 low = clamp(ivec2(floor((first + 0.5) * scale - 0.5)) - 1, ivec2(0), bloomSize - 1);
    ivec2 high = clamp(ivec2(floor((last + 0.5) * scale - 0.5)) + 2, ivec2(0), bloomSize - 1);
    vec3 sum = vec3(0.0);
    for (int y = low.y; y <= high.y; ++y) {
        for (int x = low.x; x <= high.x; ++x) {
            sum += texelFetch(source, ivec2(x, y), 0).rgb;
        }
    }
    vec3 color = vec3(any(greaterThan(sum, vec3(0.0))) ? 1.0 : 0.0);
#elif defined(LIT)
    // The passes that follow reach only a few texels, at most a cell, from a texel that is not black, which the cells'
    // draws allow for. By day the three pictures are the bloom's source. The pictures are never below 0. The box holds
    // its first and last texels' places in the cell, each one more, and 0 where there are none.
    int side = int(uVSSrcTexSize.z);
    ivec2 size = textureSize(source, 0);
    ivec2 low = ivec2(gl_FragCoord.xy) * side;
    ivec2 high = min(low + side, size) - 1;
    ivec2 first = ivec2(side);
    ivec2 last = ivec2(-1);
    for (int y = low.y; y <= high.y; ++y) {
        for (int x = low.x; x <= high.x; ++x) {
            ivec2 at = ivec2(x, y);
            vec3 texel = texelFetch(source, at, 0).rgb + texelFetch(uPSSampStar0, at, 0).rgb +
                         texelFetch(uPSTrailLastColor, at, 0).rgb;
            if (any(greaterThan(texel, vec3(0.0)))) {
                first = min(first, at - low);
                last = max(last, at - low);
            }
        }
    }
    pixel = last.x < 0 ? vec4(0.0) : vec4(vec2(first + 1), vec2(last + 1)) / 255.0;
#elif defined(REACH)
    // Worked out once a cell here, so that a pass's cells read one texel each. A box holds its first and last texels'
    // places in its cell, each one more, and 0 where there are none. A cell past the marks' edge stands in with the box
    // of the one at the edge, which at most draws a cell more.
    int side = int(uVSSrcTexSize.z);
    ivec2 cell = ivec2(gl_FragCoord.xy);
    ivec2 edge = textureSize(source, 0) - 1;
    ivec4 reach = ivec4(uPSCellReaches);
    ivec4 lowX = cell.x * side - reach;
    ivec4 lowY = cell.y * side - reach;
    ivec4 highX = cell.x * side + side - 1 + reach;
    ivec4 highY = cell.y * side + side - 1 + reach;
    vec4 reached = vec4(0.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            ivec2 near = cell + ivec2(x, y);
            ivec4 box = ivec4(texelFetch(source, clamp(near, ivec2(0), edge), 0) * 255.0 + 0.5);
            ivec2 first = near * side + box.xy - 1;
            ivec2 last = near * side + box.zw - 1;
            vec4 hits = vec4(lessThanEqual(ivec4(first.x), highX)) * vec4(greaterThanEqual(ivec4(last.x), lowX)) *
                        vec4(lessThanEqual(ivec4(first.y), highY)) * vec4(greaterThanEqual(ivec4(last.y), lowY));
            reached = max(reached, box.x > 0 ? hits * vec4(greaterThanEqual(reach, ivec4(0))) : vec4(0.0));
        }
    }
    pixel = reached;
#else
    vec3 color = Trail(texture(uPSCurColor, uv).rgb, texture(uPSLastColor, uv).rgb, uPSKeyValue);
#endif
#if !defined(LIT) && !defined(REACH)
    pixel = vec4(color, 1.0);
#endif
}
