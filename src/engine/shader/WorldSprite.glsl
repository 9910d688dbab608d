#index -13

#vertex
#include "World.inc"
#include "Sprite.inc"

#fragment
#include "Textured.inc"
