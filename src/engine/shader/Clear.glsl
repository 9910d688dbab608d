#index -2

#vertex
uniform vec4 color;

layout(location = 0) in vec2 position;
out vec4 tint;

void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    tint = color;
}

#fragment
#include "Plain.inc"
