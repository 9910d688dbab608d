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

#ifndef SPRITE
// A text drawn smaller than its glyphs is sampled linearly and read, for each of its pixels, at points across the pixel
// at most a texel and a half apart, so that every texel of the glyph lends at least a quarter of its ink to one of them:
// its one nearest texel would drop whole strokes. The points lie at most half a texel from the pixel's centre, so that
// what they read stays within the blank texels around each glyph and each cached text. A pixel that steps a texel or
// less reads its one texel, as ever.
const int kMostReads = 2;  // Along each side: at less than a third of its size, a text is not read whatever its sampling.
const float kMostApart = 1.5;  // Texels between reads.

// How many reads along a side of a pixel that steps `span` texels, and the distance between them, in pixels.
vec2 Spread(float span) {
    // A hair over is not over: the steps of a pixel and a texel of a size are not worked out exactly.
    float reads = float(clamp(int(ceil(span / kMostApart - 0.001)), 1, kMostReads));
    float reach = (0.5 - 0.5 / reads) * span;  // In texels, from the centre to the farthest read.
    return vec2(reads, (reach > 0.5 ? 0.5 / reach : 1.0) / reads);
}

vec4 Ink() {
    vec2 texels = vec2(textureSize(surface, 0));
    vec2 acrossX = dFdx(uv);
    vec2 acrossY = dFdy(uv);
    vec2 stepX = abs(acrossX * texels);
    vec2 stepY = abs(acrossY * texels);
    vec2 spreadX = Spread(max(stepX.x, stepX.y));
    vec2 spreadY = Spread(max(stepY.x, stepY.y));
    int readsX = int(spreadX.x);
    int readsY = int(spreadY.x);
    // Each side's reads keep within half a texel on their own, but on a turned or sheared text a corner read goes along
    // both sides at once, and would land up to a texel out, past the gutter between glyphs: then both spreads are drawn
    // in alike.
    vec2 apart = vec2(spreadX.y, spreadY.y);
    vec2 corner = stepX * (float(readsX - 1) * apart.x * 0.5) + stepY * (float(readsY - 1) * apart.y * 0.5);
    float reach = max(corner.x, corner.y);  // In texels, from the centre to the farthest corner read.
    // A hair over is not over, as for a side: an upright text's farthest read is a side's own.
    if (reach > 0.5 * 1.001) {
        apart *= 0.5 / reach;
    }
    vec4 sum = vec4(0.0);
    vec3 inked = vec3(0.0);  // The colours by their cover, so that blank texels lend none of theirs.
    for (int y = 0; y < readsY; ++y) {
        for (int x = 0; x < readsX; ++x) {
            vec2 at = vec2(float(2 * x + 1 - readsX) * apart.x, float(2 * y + 1 - readsY) * apart.y) * 0.5;
            vec4 texel = textureLod(surface, uv + acrossX * at.x + acrossY * at.y, 0.0);
            sum += texel;
            inked += texel.rgb * texel.a;
        }
    }
    vec4 ink = sum / float(readsX * readsY);
    if (readsX * readsY > 1 && sum.a > 0.0) {
        ink.rgb = inked / sum.a;
    }
    return ink;
}
#endif

void main() {
#ifdef SPRITE
    Emit(texture(surface, uv) * tint);
#else
    vec4 ink = Ink();
    Emit(vec4(ink.rgb * uVSletterColor.rgb + uVSshadowColor.rgb, ink.a * min(uVSletterColor.a + uVSshadowColor.a, 1.0)));
#endif
}
