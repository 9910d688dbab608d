#index -15

#vertex
#include "World.inc"

layout(location = 0) in vec3 position;
layout(location = 3) in vec4 vertexColor;
out vec4 tint;

void main() {
    gl_Position = ToClip(position);
    tint = vertexColor;
}

#fragment
#include "Plain.inc"
