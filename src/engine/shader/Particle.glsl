#index -11

#vertex
#include "World.inc"

uniform vec2 textureSize;
uniform vec4 color;
uniform vec4 zOffset;

layout(location = 0) in vec2 corner;
layout(location = 3) in vec4 cornerColor;
layout(location = 8) in vec2 texel;
out vec2 uv;
out vec4 tint;

void main() {
    gl_Position = ToClip(vec3(corner, 0.0));
    gl_Position.z += zOffset.z;
    uv = texel / textureSize;
    tint = cornerColor * color;
}

#fragment
#include "Textured.inc"
