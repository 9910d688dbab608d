#index -12

#vertex
#include "Screen.inc"
#include "Sprite.inc"

#fragment
#include "Textured.inc"
