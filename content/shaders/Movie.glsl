// The polygons of layout movies: texture times vertex colour (0 to 1), plus `color`. MULTIPLY: for that blend.
// PLAIN: the vertex colour alone, for a piece that shows no picture, such as a box or a fade drawn from its corners.
// They lie flat on the screen, where w is 1 at every corner, and a textured polygon has one colour at all of its
// corners, so neither input needs the interpolation that a polygon seen in depth would: the pixels are the same for
// less work. A plain piece's colour may change across it, and is interpolated straight across the screen.

#vertex
#include "../../src/engine/shader/World.inc"

layout(location = 0) in vec3 position;
layout(location = 3) in vec4 vertexColor;
#ifdef PLAIN
noperspective out vec4 tint;
#else
layout(location = 8) in vec2 uvSet0;
noperspective out vec2 uv;
flat out vec4 tint;
#endif

void main() {
    gl_Position = ToClip(position);
#ifndef PLAIN
    uv = uvSet0;
#endif
    tint = vertexColor;
}

#fragment
#ifdef PLAIN
// One output: a movie is never drawn into a target that blends by a second one.
layout(location = 0) out vec4 pixel;

noperspective in vec4 tint;

void main() {
    pixel = tint;
}
#else
#include "Multiply.inc"

layout(binding = 0) uniform sampler2D surface;
uniform vec4 color;

noperspective in vec2 uv;
flat in vec4 tint;

void main() {
    vec4 texel = texture(surface, uv);
    Emit(vec4(texel.rgb * tint.rgb + color.rgb, texel.a * (tint.a + color.a)));
}
#endif
