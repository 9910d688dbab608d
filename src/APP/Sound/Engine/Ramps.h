// Values that move through two or three targets, one step in each model frame.
#pragma once

#include <algorithm>
#include <cmath>

namespace Engine {

/// Towards zero. What a damaged table makes huge or no number stays a harmless one.
inline int Truncate(float value) {
    constexpr float kLimit = 1 << 28;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

struct Phase {
    float target = 0;
    float step = 0;  ///< Positive. A phase before the last is over when this is 0.

    /// True when the value is at the target afterwards.
    bool Move(float& value) const {
        value = value < target ? std::min(value + step, target) : std::max(value - step, target);
        return value == target;
    }

    /// The same, ending the phase on arrival.
    bool MoveAndEnd(float& value) {
        const bool arrived = Move(value);
        step = arrived ? 0 : step;
        return arrived;
    }
};

struct TwoPhaseRamp {
    bool active = false;
    float value = 0;
    Phase first;
    Phase final;

    void Step() {
        if (first.step != 0) {
            first.MoveAndEnd(value);
        } else if (final.Move(value)) {
            active = false;
        }
    }

    /// Steps a ramp that rises after another. True, once, when it has caught up.
    bool Chase(float chased) {
        if (!active) {
            return false;
        }
        Step();
        active = active && value < chased;
        return value >= chased;
    }
};

struct ThreePhaseRamp {
    enum class Reached { Nothing, FirstTarget, FinalTarget };

    float value = 0;
    Phase first;
    Phase second;
    Phase final;

    static ThreePhaseRamp RestingAt(float level) { return {level, {level}, {level}, {level}}; }
    static ThreePhaseRamp Following(const TwoPhaseRamp& chaser) {
        return {chaser.value, {}, chaser.first, chaser.final};
    }

    Reached Step() {
        if (first.step != 0) {
            return first.MoveAndEnd(value) ? Reached::FirstTarget : Reached::Nothing;
        }
        if (second.step != 0) {
            second.MoveAndEnd(value);
            return Reached::Nothing;
        }
        return final.Move(value) ? Reached::FinalTarget : Reached::Nothing;
    }
};

}  // namespace Engine
