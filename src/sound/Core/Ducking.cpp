/*
 * Measures the level that reaches each source bus and shifts the target buses of loud sources.
 * AddLevel walks a sound up the bus tree and adds it to the meters on its way. Step compares the
 * meters with the thresholds, moves the offsets towards their depth or back to 0, and writes them
 * to the target buses. Those offsets are part of the bus levels that AddLevel reads, so a step
 * shows in the metering of the next update.
 */
#include "sound/Core/Ducking.h"

#include <cmath>

#include "sound/Core/Levels.h"

namespace QO::Sound2 {
namespace {

constexpr float kMsPerSecond = 1000;

float MoveTowards(float value, float target, float distance) {
    return value < target ? std::min(value + distance, target) : std::max(value - distance, target);
}

}  // namespace

void Ducking::BeginMetering() {
    m_meters.fill(qoSound2GetMinDecibel());
}

bool Ducking::IsSource(int bus) const {
    return std::any_of(Duckers().begin(), Duckers().end(), [bus](const DuckerRecord& ducker) {
        return ducker.sourceBus == bus && ducker.depthDecibel != 0;
    });
}

void Ducking::AddLevel(int bus, float decibel) {
    for (int depth = 0; depth < kBusMax && IsIndex(bus, kBusMax); ++depth) {
        // Metered before the bus's own level is added: a sound at -6 dB on a bus at -4 dB counts
        // as -6 there and as -10 in the parent.
        if (IsSource(bus)) {
            m_meters[bus] = PowerSum(m_meters[bus], std::max(qoSound2GetMinDecibel(), decibel));
        }
        decibel += qoSound2BusGetLevel(bus);
        bus = qoSound2BusGetParent(bus);
    }
}

void Ducking::Reset() {
    m_states.fill({.levelDecibel = qoSound2GetMinDecibel()});
    for (const DuckerRecord& ducker : Duckers()) {
        if (ducker.depthDecibel != 0) {
            qoSound2BusSetDuckOffset(ducker.targetBus, 0);
        }
    }
}

/// Whether an earlier ducker is already pulling the same target further down.
bool Ducking::IsOutdone(size_t index) const {
    const DuckerRecord& ducker = Duckers()[index];
    // Looks only at earlier duckers, whose active flags Step has already renewed; later ones still
    // hold those of the last update.
    for (size_t other = 0; other < index; ++other) {
        if (m_states[other].active && Duckers()[other].targetBus == ducker.targetBus &&
            std::fabs(Duckers()[other].depthDecibel) > std::fabs(ducker.depthDecibel)) {
            return true;
        }
    }
    return false;
}

bool Ducking::HasActiveDucker(int targetBus) const {
    for (size_t i = 0; i < Duckers().size(); ++i) {
        if (m_states[i].active && Duckers()[i].targetBus == targetBus) {
            return true;
        }
    }
    return false;
}

void Ducking::Attack(const DuckerRecord& ducker, State& state, int elapsedMs) {
    const float attackMs = ducker.attackSeconds > 0 ? ducker.attackSeconds * kMsPerSecond : 1;
    // With a depth of -12 dB and an attack of 0.5 s, an update of 20 ms moves 0.48 dB.
    const float moved =
        MoveTowards(state.offsetDecibel, ducker.depthDecibel, std::fabs(ducker.depthDecibel) / attackMs * elapsedMs);
    // An offset taken over from a deeper ducker comes back to this one's depth at once.
    const bool isBeyond = moved * ducker.depthDecibel > 0 && std::fabs(moved) > std::fabs(ducker.depthDecibel);
    state.offsetDecibel = isBeyond ? ducker.depthDecibel : moved;
    state.releasing = false;
}

void Ducking::Release(const DuckerRecord& ducker, State& state, int elapsedMs) {
    const float releaseMs = ducker.releaseSeconds > 0 ? ducker.releaseSeconds * kMsPerSecond : 1;
    // The speed follows this ducker's own depth, so an offset taken over from a deeper one needs
    // longer: with a depth of -6 dB and a release of 1 s, -12 dB takes 2 s.
    state.offsetDecibel = MoveTowards(state.offsetDecibel, 0, std::fabs(ducker.depthDecibel) / releaseMs * elapsedMs);
    state.releasing = state.offsetDecibel != 0;
}

void Ducking::Step(int elapsedMs) {
    const std::span<const DuckerRecord> duckers = Duckers();
    for (size_t i = 0; i < duckers.size(); ++i) {
        State& state = m_states[i];
        state.levelDecibel = GetMeter(duckers[i].sourceBus);
        state.wasActive = state.active;
        state.active =
            duckers[i].depthDecibel != 0 && state.levelDecibel >= duckers[i].thresholdDecibel && !IsOutdone(i);
    }

    // A loop of its own, because HasActiveDucker needs the new active flags of all duckers.
    for (size_t i = 0; i < duckers.size(); ++i) {
        State& state = m_states[i];
        // A ducker that is no longer active releases only while no other is active on its target;
        // otherwise it gives way.
        state.applied =
            state.active || (!HasActiveDucker(duckers[i].targetBus) && (state.wasActive || state.releasing));
        if (!state.applied) {
            state.releasing = false;
            continue;
        }
        if (state.active) {
            Attack(duckers[i], state, elapsedMs);
        } else {
            Release(duckers[i], state, elapsedMs);
        }
        qoSound2BusSetDuckOffset(duckers[i].targetBus, state.offsetDecibel);
    }

    // The others follow their target's offset, so that they take over from it without a jump.
    for (size_t i = 0; i < duckers.size(); ++i) {
        // Of several applied duckers on one target the last one counts, as it was also the last to
        // write.
        for (size_t other = 0; other < duckers.size() && !m_states[i].applied; ++other) {
            if (m_states[other].applied && duckers[other].targetBus == duckers[i].targetBus) {
                m_states[i].offsetDecibel = m_states[other].offsetDecibel;
            }
        }
    }
}

qoSound2DuckerInfo Ducking::GetInfo(int index) const {
    // Reads storage directly, so the index must be from 0 to below kDuckerMax; a place past the
    // configured duckers answers with its defaults.
    const DuckerRecord& ducker = m_config.duckers.storage[index];
    const State& state = m_states[index];
    return {ducker.sourceBus,    ducker.targetBus, ducker.thresholdDecibel, ducker.attackSeconds, ducker.releaseSeconds,
            ducker.depthDecibel, state.active,     state.releasing,         state.levelDecibel,   state.offsetDecibel};
}

}  // namespace QO::Sound2
