// The tree of buses. The game's thread changes it; streams also read it from the mixing thread.
#pragma once

#include <optional>

#include "sound/Api/Buses.h"
#include "sound/Core/Config.h"

namespace QO::Sound2 {

/// The sums from a bus up to the top of its tree.
struct BusChain {
    float decibel = 0;
    float pan = 0;
    int pitch = 0;
    bool muted = false;
};

void ConfigureBuses(const Config& config);
void StepBusFades(int elapsedMs);

/// Nothing when the chain meets a bus that is not in use, or runs in a circle.
std::optional<BusChain> SumBusChain(int bus);
std::optional<BusChain> SumFxBusChain(int fxBus);

/// The amplitude of a send of this many dB to an effect bus, with that bus's chain.
float SendAmplitude(int fxBus, float decibel);

}  // namespace QO::Sound2
