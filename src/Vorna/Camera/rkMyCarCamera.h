// The cameras that ride with the player's car. They hold no state: ask as often as you like.
#pragma once

#include "Vorna/Interface/rkCarRecords.h"
#include "Vorna/Interface/rkEnums.h"

namespace rk {

class CMyCar;

SRenderCamera GetMyCarCamera(const CMyCar& car, EView view);
/// Looks backwards.
SRenderCamera GetMirrorCamera(const CMyCar& car);

}  // namespace rk
