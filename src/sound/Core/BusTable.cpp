/*
 * Holds the normal buses and, behind them in the same array, the effect buses. ConfigureBuses
 * fills the array from the configuration, the API functions look a bus up by number to read or
 * change it, and StepBusFades moves running fades on by the elapsed time. SumBusChain climbs from
 * a bus through its parents and adds up their settings, which gives the totals and mutes that the
 * queries and SendAmplitude work from.
 */
#include "sound/Core/BusTable.h"

#include <utility>

#include "sound/Core/Levels.h"
#include "sound/Support/Shared.h"

namespace QO::Sound2 {
namespace {

constexpr int kNoEffect = -1;

/// A value on its way to a target.
struct Fade {
    int remainingMs = 0;
    float stepPerMs = 0;
    float target = 0;

    /// True in the step that arrives.
    bool Step(Shared<float>& value, int elapsedMs) {
        if (remainingMs <= 0) {
            return false;
        }
        remainingMs -= elapsedMs;
        // The last step sets the target itself, so neither rounding nor a late update leaves an
        // error: 0 to -12 dB in 100 ms, stepped by 40 ms, gives -4.8, -9.6 and then -12.
        value = remainingMs > 0 ? value + elapsedMs * stepPerMs : target;
        return remainingMs <= 0;
    }
};

struct Bus {
    BusRecord initial;
    Shared<bool> inUse;
    Shared<int> parent = -1;
    Shared<float> decibel;
    Shared<float> pan;
    Shared<int> pitch;
    Shared<float> duckDecibel;
    Shared<float> muteDecibel;
    Shared<bool> muted;  ///< From the end of the mute fade on.
    Fade volumeFade;
    Fade muteFade;
    int effect = kNoEffect;
    bool effectChanged = false;

    static Bus From(const BusRecord& record) {
        return {record, true, record.parent, record.decibel, record.pan, record.pitch};
    }

    float Level() const { return decibel + muteDecibel + duckDecibel; }

    // The step is spread evenly from the present level: from -4 to -10 dB in 300 ms it is -0.02 dB
    // per ms. A time of 0 cannot be divided by, so it sets the level at once.
    void FadeTo(float target, int ms) {
        if (ms <= 0) {
            decibel = target;
        } else {
            volumeFade = {ms, (target - decibel) / ms, target};
        }
    }

    // With a fade, muted stays false until StepBusFades sees the fade arrive, so the bus counts as
    // sounding on the way down.
    void MuteOn(int ms) {
        muted = ms <= 0;
        muteFade = muted ? Fade{} : Fade{ms, kSilentDecibel / ms, kSilentDecibel};
        if (muted) {
            muteDecibel = kSilentDecibel;
        }
    }

    // The flag falls at once, so that the bus is heard while its level climbs. The step starts
    // from the present offset: -60 dB in 30 ms climbs 2 dB per ms.
    void MuteOff(int ms) {
        muted = false;
        muteFade = ms <= 0 ? Fade{} : Fade{ms, -muteDecibel / ms, 0};
        if (ms <= 0) {
            muteDecibel = 0;
        }
    }
};

std::array<Bus, kBusMax + kFxBusMax> g_buses;
Shared<int> g_niFxBusCount = kFxBusMax;
int g_niEffectCount = 0;

Bus* FindBus(int number) {
    return IsIndex(number, g_buses.size()) && g_buses[number].inUse ? &g_buses[number] : nullptr;
}

// Effect bus 2 lies at kBusMax + 2. Buses from g_niFxBusCount on are hidden here but keep their
// state.
Bus* FindFxBus(int number) {
    return IsIndex(number, g_niFxBusCount) ? FindBus(kBusMax + number) : nullptr;
}

template <typename Change>
qoSound2Result ChangeBus(Bus* bus, Change change, qoSound2Result missing = kBadBus) {
    if (!bus) {
        return missing;
    }
    change(*bus);
    return kOk;
}

template <typename T>
T ValueOf(const Bus* bus, Shared<T> Bus::*field) {
    return bus ? static_cast<T>(bus->*field) : T();
}

}  // namespace

void ConfigureBuses(const Config& config) {
    const auto buses = config.buses.Records();
    for (int number = 0; number < kBusMax; ++number) {
        g_buses[number] = IsIndex(number, buses.size()) ? Bus::From(buses[number]) : Bus();
    }
    const auto fxBuses = config.fxBuses.Records();
    for (int number = 0; number < kFxBusMax; ++number) {
        Bus& bus = g_buses[kBusMax + number];
        // Clears what an earlier configuration left, also for effect buses that the new one does
        // not list.
        bus = {};
        if (IsIndex(number, fxBuses.size())) {
            bus = Bus::From({fxBuses[number].parent, fxBuses[number].decibel});
            bus.effect = fxBuses[number].effect;
            bus.effectChanged = true;
        }
    }
    g_niEffectCount = config.effects.count;
}

void StepBusFades(int elapsedMs) {
    for (Bus& bus : g_buses) {
        bus.volumeFade.Step(bus.decibel, elapsedMs);
        if (bus.muteFade.Step(bus.muteDecibel, elapsedMs)) {
            // Both kinds of mute fade arrive here: the one that ends in silence sets the flag, the
            // one that ends at 0 leaves the bus unmuted.
            bus.muted = bus.muteFade.target == kSilentDecibel;
        }
    }
}

std::optional<BusChain> SumBusChain(int number) {
    BusChain chain;
    // A chain without a circle meets each bus at most once, so still climbing after as many steps
    // as there are buses means a circle, and the answer is nothing.
    for (size_t depth = 0; depth < g_buses.size(); ++depth) {
        const Bus* bus = FindBus(number);
        if (!bus) {
            break;
        }
        // Decibels add where amplitudes would multiply: a bus at -3 dB under a parent at -6 dB
        // makes -9 dB.
        chain.decibel += bus->Level();
        chain.pan += bus->pan;
        // Summed in 64 bits, because an int overflow would be undefined; the cast back wraps
        // instead.
        chain.pitch = static_cast<int>(int64_t{chain.pitch} + bus->pitch);
        chain.muted = chain.muted || bus->muted;
        number = bus->parent;
        if (number < 0) {
            return chain;
        }
    }
    return std::nullopt;
}

std::optional<BusChain> SumFxBusChain(int fxBus) {
    return FindFxBus(fxBus) ? SumBusChain(kBusMax + fxBus) : std::nullopt;
}

// A chain at -6 dB and a send of -14 dB make -20 dB, an amplitude of 0.1 if the minimum is lower.
// Testing the chain alone as well keeps a positive send from lifting a silent bus back into
// hearing.
float SendAmplitude(int fxBus, float decibel) {
    const std::optional<BusChain> chain = SumFxBusChain(fxBus);
    return !chain || chain->muted || IsSilent(chain->decibel) ? 0 : ToAmplitude(chain->decibel + decibel);
}

}  // namespace QO::Sound2

using namespace QO::Sound2;

qoSound2Result qoSound2BusSet(int number, float decibel, float pan, int pitch) {
    return ChangeBus(FindBus(number), [=](Bus& bus) {
        bus.decibel = decibel;
        bus.pan = pan;
        bus.pitch = pitch;
    });
}

// kEveryBus takes in the effect buses too, and the kBadBus of unused ones is dropped. Fades, mute
// and duck offset go as well, since Bus::From starts them afresh.
qoSound2Result qoSound2BusReset(int number) {
    if (number != kEveryBus) {
        return ChangeBus(FindBus(number), [](Bus& bus) { bus = Bus::From(bus.initial); });
    }
    for (size_t each = 0; each < g_buses.size(); ++each) {
        qoSound2BusReset(each);
    }
    return kOk;
}

float qoSound2BusGetLevel(int number) {
    const Bus* bus = FindBus(number);
    return bus ? bus->Level() : 0;
}

int qoSound2BusGetParent(int number) {
    const Bus* bus = FindBus(number);
    return bus ? int{bus->parent} : kBadBus;
}

qoSound2Result qoSound2BusSetVol(int number, float decibel) {
    return ChangeBus(FindBus(number), [=](Bus& bus) { bus.decibel = decibel; });
}

float qoSound2BusGetVol(int number) {
    return ValueOf(FindBus(number), &Bus::decibel);
}

qoSound2Result qoSound2BusSetPan(int number, float pan) {
    return ChangeBus(FindBus(number), [=](Bus& bus) { bus.pan = pan; });
}

float qoSound2BusGetPan(int number) {
    return ValueOf(FindBus(number), &Bus::pan);
}

qoSound2Result qoSound2BusSetPitch(int number, int pitch) {
    return ChangeBus(FindBus(number), [=](Bus& bus) { bus.pitch = pitch; });
}

int qoSound2BusGetPitch(int number) {
    return ValueOf(FindBus(number), &Bus::pitch);
}

qoSound2Result qoSound2BusSetDuckOffset(int number, float decibel) {
    return ChangeBus(FindBus(number), [=](Bus& bus) { bus.duckDecibel = decibel; });
}

float qoSound2BusGetDuckOffset(int number) {
    return ValueOf(FindBus(number), &Bus::duckDecibel);
}

// A missing bus or a broken chain answers like an empty chain, with 0 dB.
float qoSound2BusGetTotalVol(int number) {
    return SumBusChain(number).value_or(BusChain()).decibel;
}

float qoSound2BusGetTotalPan(int number) {
    return SumBusChain(number).value_or(BusChain()).pan;
}

int qoSound2BusGetTotalPitch(int number) {
    return SumBusChain(number).value_or(BusChain()).pitch;
}

bool qoSound2BusIsMute(int number) {
    return SumBusChain(number).value_or(BusChain()).muted;
}

qoSound2Result qoSound2BusSetVolFade(int number, float decibel, int ms) {
    return ChangeBus(FindBus(number), [=](Bus& bus) { bus.FadeTo(decibel, ms); });
}

qoSound2Result qoSound2BusMuteOn(int number, int ms) {
    return ChangeBus(FindBus(number), [=](Bus& bus) { bus.MuteOn(ms); });
}

qoSound2Result qoSound2BusMuteOff(int number, int ms) {
    return ChangeBus(FindBus(number), [=](Bus& bus) { bus.MuteOff(ms); });
}

qoSound2Result qoSound2FxBusSetVolFade(int number, float decibel, int ms) {
    return ChangeBus(
        FindFxBus(number), [=](Bus& bus) { bus.FadeTo(decibel, ms); }, kBadFxBus);
}

qoSound2Result qoSound2FxBusMuteOn(int number, int ms) {
    return ChangeBus(FindFxBus(number), [=](Bus& bus) { bus.MuteOn(ms); });
}

qoSound2Result qoSound2FxBusMuteOff(int number, int ms) {
    return ChangeBus(FindFxBus(number), [=](Bus& bus) { bus.MuteOff(ms); });
}

qoSound2Result qoSound2SetFxBusCount(int count) {
    if (!IsIndex(count, kFxBusMax)) {
        return kBadFxBusCount;
    }
    g_niFxBusCount = count;
    return kOk;
}

int qoSound2GetFxBusCount() {
    return g_niFxBusCount;
}

qoSound2Result qoSound2FxBusSetVol(int number, float decibel) {
    return qoSound2FxBusSetVolFade(number, decibel, 0);
}

float qoSound2FxBusGetVol(int number) {
    return ValueOf(FindFxBus(number), &Bus::decibel);
}

qoSound2Result qoSound2FxBusSetEffect(int number, int effect) {
    Bus* bus = FindFxBus(number);
    if (!bus) {
        return kBadFxBus;
    }
    if (effect >= g_niEffectCount) {
        return kBadEffect;
    }
    // Any negative number means no effect: -5 is stored as -1.
    bus->effect = std::max(effect, kNoEffect);
    bus->effectChanged = true;
    return kOk;
}

// Reads the 16 bits as signed, so 65535 arrives as -1 and takes the effect off.
qoSound2Result qoSound2FxBusSetEffect16(int number, uint16_t effect) {
    return qoSound2FxBusSetEffect(number, static_cast<int16_t>(effect));
}

// Reading clears the flag, so several changes between two calls are reported once.
bool qoSound2FxBusTakeChanged(int number) {
    Bus* bus = FindFxBus(number);
    return bus && std::exchange(bus->effectChanged, false);
}

bool qoSound2FxBusIsMute(int number) {
    return SumFxBusChain(number).value_or(BusChain()).muted;
}

float qoSound2FxBusGetTotalVol(int number) {
    return SumFxBusChain(number).value_or(BusChain()).decibel;
}

float qoSound2GetMasterVolume() {
    return qoSound2DecibelToVolume(qoSound2BusGetVol(kMasterBus));
}

// A volume of 0 becomes the minimum decibel; above that the knee curve of qoSound2VolumeToDecibel
// applies.
qoSound2Result qoSound2SetMasterVolume(float volume) {
    if (volume < 0) {
        return kNegativeMasterVolume;
    }
    qoSound2BusSetVol(kMasterBus, qoSound2VolumeToDecibel(volume));
    return kOk;
}
