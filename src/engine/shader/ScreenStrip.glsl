#index -9

#vertex
#include "Screen.inc"
#include "Strip.inc"

#fragment
#include "Textured.inc"
