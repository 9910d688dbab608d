// The colours in which vinyls are tinted.
#pragma once

#include "APP/Game/Car/Color/BodyColor.h"
#include "APP/Game/Car/Tables/VinylTable.h"

/// Sets red, green and blue of the material's first vinyl colour and, for a two-tone type, of its second. False, with
/// nothing written, when the type's colours lie in its textures.
bool getVinylColor(CarShaderParam* param, int carId, const VinylLayer* layer);
