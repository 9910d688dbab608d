// The scene's copy of the poses of the race's sixteen cars. For the developer modes it can fill the empty places with
// copies of the player's car, and make standing cars smoke and spark. Main thread only.
#pragma once

#include "Vorna/Interface/rkCarRecords.h"

namespace Game::DemoCarManager {

bool Initialize();
void Finalize();

/// Cars that the race does not have follow the player's in formation.
void SetActive(bool active);
/// The race cars show their effects whatever they do.
void SetEffect(bool effect);

/// Once a frame: takes the cars from the race library.
void Update();

/// 0 to 3 are the race cars, 4 to 15 the traffic.
bool GetCar(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect);

}  // namespace Game::DemoCarManager
