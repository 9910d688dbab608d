#index -14

#vertex
#include "Screen.inc"

layout(location = 0) in vec2 position;
layout(location = 3) in vec4 vertexColor;
out vec4 tint;

void main() {
    // The transform holds the depth of the whole strip.
    gl_Position = ToClip(vec3(position, 0.0));
    tint = vertexColor;
}

#fragment
#include "Plain.inc"
