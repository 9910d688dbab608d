// Meters what sounds on the buses, and lets loud buses pull others down.
#pragma once

#include "sound/Core/BusTable.h"

namespace QO::Sound2 {

/// Each update: BeginMetering, AddLevel for every sound, then Step or, in silence, Reset.
class Ducking {
public:
    explicit Ducking(const Config& config) : m_config(config) { BeginMetering(); }

    void BeginMetering();
    void AddLevel(int bus, float decibel);
    void Step(int elapsedMs);
    void Reset();

    float GetMeter(int bus) const { return IsIndex(bus, kBusMax) ? m_meters[bus] : 0; }
    qoSound2DuckerInfo GetInfo(int ducker) const;

private:
    struct State {
        float offsetDecibel = 0;
        float levelDecibel = kSilentDecibel;
        bool active = false;
        bool wasActive = false;
        bool releasing = false;
        bool applied = false;  ///< It wrote its target's offset in this update.
    };

    std::span<const DuckerRecord> Duckers() const { return m_config.duckers.Records(); }
    bool IsSource(int bus) const;
    bool IsOutdone(size_t ducker) const;
    bool HasActiveDucker(int targetBus) const;
    void Attack(const DuckerRecord& ducker, State& state, int elapsedMs);
    void Release(const DuckerRecord& ducker, State& state, int elapsedMs);

    const Config& m_config;
    std::array<float, kBusMax> m_meters;
    std::array<State, kDuckerMax> m_states;
};

}  // namespace QO::Sound2
