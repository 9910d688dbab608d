// The finished race picture: the scene at its level, plus the bloom. GLARE: plus the streaks and their trail, which the
// streaks' merge has added to the bloom already. CELLS: drawn over the cells that the bloom's cells choose.

#vertex
#ifdef CELLS
#include "Cells.inc"
#else
#include "Pass.inc"
#endif

#fragment
#include "Glare.inc"
#include "RaceView.inc"

noperspective in vec2 uv;
layout(location = 0) out vec4 pixel;

layout(binding = 1) uniform sampler2D uPSSampSrcColor;
layout(binding = 2) uniform sampler2D uPSSampBloomColor;
#ifdef CELLS
// The vertex stage reads the cells; the engine binds the samplers that the fragment stage declares.
layout(binding = 6) uniform sampler2D uVSCells;
#endif
uniform vec4 uPSKeyValue = vec4(0.55, 1.0, 0.0, 0.0);

const float kNeutralLevel = 0.55;

void main() {
    vec3 color = texture(uPSSampSrcColor, RaceView(uv)).rgb * (uPSKeyValue.x / kNeutralLevel);
#ifdef GLARE
    color += texture(uPSSampBloomColor, uv).rgb;
#else
    color += Bloom(texture(uPSSampBloomColor, uv).rgb, uPSKeyValue);
#endif
    pixel = vec4(color, 1.0);
}
