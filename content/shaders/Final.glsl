// The finished race picture: the scene at its level, plus the bloom. GLARE: plus the streaks and their trail, which the
// streaks' merge has added to the bloom already. CELLS: drawn over the cells that the bloom's cells choose, as points.

#vertex
#ifdef CELLS
#include "CellPoints.inc"
#else
#include "Pass.inc"
#endif

#fragment
#include "Glare.inc"
#include "RaceView.inc"

#ifdef CELLS
#include "CellPixels.inc"
vec2 uv;
#else
noperspective in vec2 uv;
#endif
layout(location = 0) out vec4 pixel;

layout(binding = 1) uniform sampler2D uPSSampSrcColor;
layout(binding = 2) uniform sampler2D uPSSampBloomColor;
uniform vec4 uPSKeyValue = vec4(0.55, 1.0, 0.0, 0.0);

const float kNeutralLevel = 0.55;

void main() {
#ifdef CELLS
    uv = CellUv();
#endif
    vec3 color = texture(uPSSampSrcColor, RaceView(uv)).rgb * (uPSKeyValue.x / kNeutralLevel);
#ifdef GLARE
    color += texture(uPSSampBloomColor, uv).rgb;
#else
    color += Bloom(texture(uPSSampBloomColor, uv).rgb, uPSKeyValue);
#endif
    pixel = vec4(color, 1.0);
}
