// The polygons of layout movies: texture times vertex colour (0 to 1), plus `color`. MULTIPLY: for that blend.

#vertex
#include "../../src/engine/shader/World.inc"

layout(location = 0) in vec3 position;
layout(location = 3) in vec4 vertexColor;
layout(location = 8) in vec2 uvSet0;
out vec2 uv;
out vec4 tint;

void main() {
    gl_Position = ToClip(position);
    uv = uvSet0;
    tint = vertexColor;
}

#fragment
#include "Multiply.inc"

layout(binding = 0) uniform sampler2D surface;
uniform vec4 color;

in vec2 uv;
in vec4 tint;

void main() {
    vec4 texel = texture(surface, uv);
    Emit(vec4(texel.rgb * tint.rgb + color.rgb, texel.a * (tint.a + color.a)));
}
