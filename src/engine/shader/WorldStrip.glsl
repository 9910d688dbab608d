#index -10

#vertex
#include "World.inc"
#include "Strip.inc"

#fragment
#include "Textured.inc"
