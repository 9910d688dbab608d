// The lit parts of a car.
//
// GLOSS  highlights and a reflection        BODY    their strengths come from a second texture
// CUBE   the reflection is of a cube map    CHROME  a strong reflection, whatever the material
// NIGHT  less diffuse light, more reflection
// LEAN   without the fog: the lean form, for a draw that lies wholly nearer than the fog begins, where it adds nothing

// The three lights, as both stages have them.
uniform vec4 cPSLightDir = vec4(0.0, 1.0, 0.0, 0.0);
uniform vec4 cPSLightCol = vec4(0.6, 0.6, 0.6, 1.0);
uniform vec4 cPSLightAmb = vec4(0.4, 0.4, 0.4, 1.0);
uniform vec4 uPSLightDir1;
uniform vec4 uPSLightCol1;
uniform vec4 uPSLightDir2;
uniform vec4 uPSLightCol2;

// Across its right and up lies the reflection's picture. Both stages declare it, so that the fragment stage reads the
// matrix that the engine sends the vertex stage.
uniform mat4 camera : MATRIX_VIEW;

// Each weighed by how nearly it lies in the direction.
vec3 Lights(vec3 direction, float sharpness) {
    vec3 facing = vec3(dot(direction, cPSLightDir.xyz), dot(direction, uPSLightDir1.xyz),
                       dot(direction, uPSLightDir2.xyz));
    facing = clamp(facing, 0.0, 1.0);
    // A cheap stand-in for a power.
    facing /= sharpness - facing * (sharpness - 1.0);
    return cPSLightCol.rgb * facing.x + uPSLightCol1.rgb * facing.y + uPSLightCol2.rgb * facing.z;
}

#vertex
#include "Model.inc"
#include "Fog.inc"

uniform mat4 world : MATRIX_LOCAL_WORLD;
uniform vec4 cVSEyePos = vec4(0.0, 0.0, 1.0, 1.0);

layout(location = 2) in vec3 normal;
out vec3 worldNormal;
out vec3 toEye;
out vec3 diffuse;
#ifndef LEAN
out vec4 fog;
#endif

// The diffuse light and the fog change slowly across a car's small faces, so its vertices work them out for its
// pixels.
void main() {
    Place();
    worldNormal = normal * mat3(world);
    toEye = cVSEyePos.xyz - (vec4(position, 1.0) * world).xyz;
    diffuse = cPSLightAmb.rgb + Lights(normalize(worldNormal), 1.0);
#ifndef LEAN
    fog = FogAt(viewDepth);
#endif
}

#fragment
#include "Scene.inc"

layout(binding = 0) uniform sampler2D surface;
layout(binding = 1) uniform sampler2D finish;
layout(binding = 4) uniform sampler2D uPSEnvMap;
layout(binding = 5) uniform samplerCube uPSCubeMap;
uniform vec4 uPSFresnelCol;
uniform vec4 uPSSpecCol = 1.0;
uniform vec4 uPSVinylSpecCol = 1.0;
uniform vec4 uPSPower;
uniform vec4 uPSKeyValue = vec4(0.0, 0.2, 0.0, 0.0);
uniform vec4 uPSEnvColor = 1.0;

in vec2 uv;
in vec3 worldNormal;
in vec3 toEye;
in vec3 diffuse;
#ifndef LEAN
in vec4 fog;
#endif

const float kLeastShininess = 24.0;
const float kHighlightGlow = 0.1;

#ifdef NIGHT
const float kDiffuse = 0.6;
const float kReflection = 2.0;
#else
const float kDiffuse = 1.0;
const float kReflection = 1.0;
#endif

vec3 Surroundings(vec3 direction) {
#ifdef CUBE
    return texture(uPSCubeMap, direction).rgb;
#else
    // The picture is taken from the car towards the camera, so its right is the camera's left.
    vec2 place = vec2(dot(direction, mat3(camera)[0]), dot(direction, mat3(camera)[1])) * vec2(-0.49, 0.49) + 0.5;
    return texture(uPSEnvMap, place).rgb * uPSEnvColor.x;
#endif
}

void main() {
    vec3 facing = normalize(worldNormal);
    vec4 color = texture(surface, uv);
    color.rgb *= diffuse * kDiffuse;
    float glow = 0.0;

#ifdef GLOSS
    vec3 view = normalize(toEye);
    vec3 mirrored = reflect(-view, facing);
    float rim = 1.0 - clamp(dot(view, facing), 0.0, 1.0);
    rim *= rim * rim;
#ifdef BODY
    vec3 shares = texture(finish, uv).rgb;
#else
    vec3 shares = vec3(1.0, 1.0, 0.0);
#endif
#ifdef CHROME
    vec2 strengths = vec2(1.0, 0.6);
#else
    vec2 strengths = vec2(0.25 * (uPSPower.y + uPSPower.w), uPSPower.z * mix(uPSKeyValue.y, 1.0, rim));
#endif
    vec3 highlight = Lights(mirrored, kLeastShininess + max(uPSPower.x, 0.0)) * strengths.x * shares.r *
                     mix(uPSSpecCol.rgb, uPSVinylSpecCol.rgb, shares.b);
    color.rgb += highlight + (Surroundings(mirrored) * strengths.y * kReflection + uPSFresnelCol.rgb * rim) * shares.g;
    glow = max(Luminance(highlight) - 0.5, 0.0) * kHighlightGlow;
#endif

#ifdef LEAN
    Emit(color, glow);
#else
    EmitFogged(color, glow, fog);
#endif
}
