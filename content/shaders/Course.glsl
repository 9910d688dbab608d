// The course. Its light is painted into textures and vertices.
//
// TINT       times the vertex colour               SECOND  times a second texture, on the second UV set
// GLOW       blooms                                SCROLL  the first texture runs along v
// HEADLIGHT  lit by the player's head lights       SIGN    shows one of 4 x 4 pictures
// WET        mirrors the road lights               LAMP    dims with distance, and is blended
// CUBE       mirrors a cube map                    SKETCH  the scenery that cars mirror
// UNSENT     is never sent values, so has no fog: without GLOW, WET, CUBE, HEADLIGHT and SKETCH it never blooms either
// GATED      with HEADLIGHT: reads the beam only where a lamp may light the pixel, which draws the same picture for
//            less where most of a draw's pixels lie outside both beams

#vertex
#include "Model.inc"
#include "Fog.inc"

uniform mat4 world : MATRIX_LOCAL_WORLD;
uniform vec4 uVSKeyValue;
uniform mat4 uVSMatLightProjL;
uniform mat4 uVSMatLightProjR;
uniform vec4 cVSEyePos = vec4(0.0, 0.0, 1.0, 1.0);
uniform vec4 cVSRefParam = vec4(0.0, 0.0, 0.0, 2.0);

layout(location = 2) in vec3 normal;
layout(location = 9) in vec2 uvSet1;
out vec4 tint;
out vec2 secondUv;
out vec3 leftBeam;
out vec3 rightBeam;
out vec3 screen;
out vec4 mirrored;
out float fogRamp;

const float kScrollFrames = 120.0;
const float kSignColumns = 4.0;

void main() {
    Place();
    vec4 place = vec4(position, 1.0) * world;
    tint = VertexColor();
    secondUv = uvSet1;
    leftBeam = (place * uVSMatLightProjL).xyw;
    rightBeam = (place * uVSMatLightProjR).xyw;
    screen = gl_Position.xyw;
    fogRamp = FogRamp(viewDepth);
#ifdef SCROLL
    uv.y += fract(uVSKeyValue.x / kScrollFrames);
#endif
#ifdef SIGN
    vec2 cell = mod(vec2(uVSKeyValue.x, floor(uVSKeyValue.x / kSignColumns)), kSignColumns);
    uv = (uv + cell) / kSignColumns;
#endif
#ifdef CUBE
    vec3 view = normalize(place.xyz - cVSEyePos.xyz);
    vec3 facing = normalize(normal * mat3(world));
    float grazing = 1.0 - abs(dot(view, facing));
    mirrored = vec4(reflect(view, facing), clamp(0.4 + 0.3 * (cVSRefParam.y + cVSRefParam.w * grazing), 0.0, 1.0));
#endif
}

#fragment
#include "Scene.inc"

layout(binding = 0) uniform sampler2D surface;
layout(binding = 1) uniform sampler2D second;
layout(binding = 2) uniform samplerCube surroundings;
layout(binding = 4) uniform sampler2D uPSHeadLightMap;
layout(binding = 5) uniform sampler2D uPSReflectMap;
uniform vec4 cPSOverBright = vec4(2.0, 0.0, 0.0, 0.0);
uniform vec4 uPSReflectivity = 1.0;
uniform vec4 uVSLampDepth;
uniform vec4 uPSLampBright;
uniform vec4 uPSKeyValue;

in vec2 uv;
in vec4 tint;
in vec2 secondUv;
in vec3 leftBeam;
in vec3 rightBeam;
in vec3 screen;
in vec4 mirrored;
in float fogRamp;

const float kBeamLength = 1000.0;  // Game::HeadLightSight::kBeamReach leaves the beam out of views beyond it
const float kWetness = 0.25;
const float kOverBrightGlow = 1.0 / 64.0;

vec3 Beam(vec3 projected) {
    vec2 at = projected.xy / max(projected.z, 0.001);
    float inside = float(projected.z > 0.0 && at == clamp(at, 0.0, 1.0));
    return textureLod(uPSHeadLightMap, at, 0.0).rgb * inside * (1.0 - Ramp(0.0, kBeamLength, projected.z));
}

// Whether Beam may light the point: a looser test than its own, without the division, so that no rounding of that
// division lights a point that this leaves out.
bool MayLight(vec3 projected) {
    const float kMargin = 1.0 / 256.0;
    vec2 reach = vec2(max(projected.z, 0.001));
    bvec4 square = bvec4(greaterThanEqual(projected.xy, -kMargin * reach),
                         lessThanEqual(projected.xy, (1.0 + kMargin) * reach));
    return projected.z > 0.0 && projected.z < (1.0 + kMargin) * kBeamLength && all(square);
}

void main() {
    vec4 texel = texture(surface, uv);
    vec4 color = texel;
#ifdef TINT
    color *= tint;
#endif
#ifdef SECOND
    color.rgb *= texture(second, secondUv).rgb;
#endif
#if defined(HEADLIGHT) && defined(GATED)
    if (any(bvec2(MayLight(leftBeam), MayLight(rightBeam)))) {
        color.rgb += texel.rgb * (Beam(leftBeam) + Beam(rightBeam));
    }
#elif defined(HEADLIGHT)
    color.rgb += texel.rgb * (Beam(leftBeam) + Beam(rightBeam));
#endif
#ifdef WET
    color.rgb += textureLod(uPSReflectMap, screen.xy / screen.z * 0.5 + 0.5, 0.0).rgb * texel.a * kWetness;
    color.a = tint.a;
#endif
#ifdef CUBE
    color.rgb += texture(surroundings, mirrored.xyz).rgb * mirrored.w * texel.a * uPSReflectivity.x;
    color.a = tint.a;
#endif
#ifdef SKETCH
    color.rgb *= uPSKeyValue.x > 0.0 ? min(uPSKeyValue.x, 2.0) : 1.0;
#endif

#ifdef GLOW
    float glow = Luminance(color.rgb);
#elif defined(HEADLIGHT) || defined(WET) || defined(CUBE) || defined(SKETCH)
    float glow = max(Luminance(color.rgb) - 1.0, 0.0) * cPSOverBright.x * kOverBrightGlow;
#else
    // Texels and tints never pass white, so nothing here is over-bright.
    float glow = 0.0;
#endif

#if defined(UNSENT)
    // A tinted texel never passes white, and the fog of a program that is never sent one hides nothing.
    Emit(color, 0.0);
#elif defined(LAMP)
    // The depths are (share left when near, share left when far, near, far); all zeros mean no dimming.
    float share = mix(uVSLampDepth.x, uVSLampDepth.y, Ramp(uVSLampDepth.z, uVSLampDepth.w, viewDepth));
    color.a *= uVSLampDepth.w > 0.0 ? 0.5 + 0.5 * share : 1.0;
    EmitFaded(color, glow * clamp(uPSLampBright.x, 0.0, 1.0));
#else
    // The ramp's division is done once a vertex; its clamp, at each pixel.
    EmitFogged(color, glow, FogOfRamp(fogRamp));
#endif
}
