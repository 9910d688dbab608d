// Paints a car's team sticker, and then its plate textures: the sticker in the upper half, the plate in the lower.
#pragma once

#include "APP/Game/Car/Display/Paint/CarBlendRender.h"

/// From a callback of the renderer's car packet. Leaves the font settings changed.
void CarNumberplateRender(const CarPlatePass& pass, const char* teamName, int font);
