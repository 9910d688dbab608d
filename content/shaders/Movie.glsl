// The polygons of layout movies: texture times vertex colour (0 to 1), plus `color`. MULTIPLY: for that blend.
// They lie flat on the screen, where w is 1 at every corner, and a polygon has one colour at all of its corners, so
// neither input needs the interpolation that a polygon seen in depth would: the pixels are the same for less work.
// A z of exactly 1 marks a plain piece, which takes white for the texel, so that the movie's plain pieces share a draw
// with its pictures; with no depth test, the flat movie's depth is of no account.

#vertex
#include "../../src/engine/shader/World.inc"

layout(location = 0) in vec3 position;
layout(location = 3) in vec4 vertexColor;
layout(location = 8) in vec2 uvSet0;
noperspective out vec2 uv;
flat out vec4 tint;
flat out float plain;

void main() {
    gl_Position = ToClip(position);
    uv = uvSet0;
    tint = vertexColor;
    plain = position.z;
}

#fragment
#include "Multiply.inc"

layout(binding = 0) uniform sampler2D surface;
uniform vec4 color;

noperspective in vec2 uv;
flat in vec4 tint;
flat in float plain;

void main() {
    vec4 texel = vec4(1.0);
    if (plain != 1.0) {
        texel = texture(surface, uv);
    }
    Emit(vec4(texel.rgb * tint.rgb + color.rgb, texel.a * (tint.a + color.a)));
}
