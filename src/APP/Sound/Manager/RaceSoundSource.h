// Where the sound manager gets a race's sound data from.
#pragma once

#include <functional>

#include "Vorna/vorna.h"

/// The race library, unless others are put in. Each answers false when there is no such thing at the moment.
struct RaceSoundSource {
    std::function<bool(rk::SSoundListener*)> listener = rkGetEngineSoundPlayer;
    std::function<bool(rk::SEngineSoundState*)> player = rkGetEngineSoundState;
    std::function<bool(int car, rk::SSoundRival*)> rival = rkGetEngineSoundRival;        ///< Cars 1 to 3.
    std::function<bool(int car, rk::SSoundTraffic*)> traffic = rkGetEngineSoundTraffic;  ///< Cars 4 to 15.
};
