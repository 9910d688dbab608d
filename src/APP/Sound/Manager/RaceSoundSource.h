// Where the sound manager gets a race's sound data from.
#pragma once

#include "Vorna/Interface/rkCarRecords.h"

/// Each answers false when there is no such thing at the moment.
class RaceSoundSource {
public:
    virtual ~RaceSoundSource() = default;

    virtual bool GetListener(rk::SSoundListener& listener) = 0;
    virtual bool GetPlayer(rk::SEngineSoundState& state) = 0;
    virtual bool GetRival(int car, rk::SSoundRival& rival) = 0;        ///< Cars 1 to 3.
    virtual bool GetTraffic(int car, rk::SSoundTraffic& traffic) = 0;  ///< Cars 4 to 15.
};
