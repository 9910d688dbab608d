// The finished race picture: the scene at its level, plus the bloom. GLARE: plus the streaks and their trail.

#vertex
#include "Pass.inc"

#fragment
#include "Streak.inc"

in vec2 uv;
layout(location = 0) out vec4 pixel;

layout(binding = 1) uniform sampler2D uPSSampSrcColor;
layout(binding = 2) uniform sampler2D uPSSampBloomColor;
layout(binding = 3) uniform sampler2D uPSSampGlearColor;
layout(binding = 4) uniform sampler2D uPSSampGlearBlurColor;
uniform vec4 uPSKeyValue = vec4(0.55, 1.0, 0.0, 0.0);
uniform vec4 uPSBlendValue;

const float kNeutralLevel = 0.55;
const float kBloomWeight = 0.35;
const float kStreakWeight = 0.1;

void main() {
    vec3 color = texture(uPSSampSrcColor, uv).rgb * (uPSKeyValue.x / kNeutralLevel);
    color += texture(uPSSampBloomColor, uv).rgb * uPSKeyValue.y * kBloomWeight;
#ifdef GLARE
    vec3 streaks = texture(uPSSampGlearColor, uv).rgb * uPSBlendValue.x;
    vec3 trail = texture(uPSSampGlearBlurColor, uv).rgb * uPSBlendValue.y * kStreakWeight;
    color += (streaks + trail) * (kStreakWeight / kStreakShare);
#endif
    pixel = vec4(color, 1.0);
}
