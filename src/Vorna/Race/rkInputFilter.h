// Turns the cabinet's controls into the player car's input: dead zones for the pedals, and a gear from the shift lever.
#pragma once

#include <array>

#include "Vorna/Car/Player/rkMyCarInput.h"
#include "Vorna/Interface/rkConfig.h"

namespace rk {

/// The lever keeps its gear for half a second between the gates, and a lever that is rattled gives neutral.
class CInputFilter {
public:
    SMyCarInput Step(const SSeqInput& input);  ///< Once a frame.

private:
    static constexpr int kLongAgo = 10000;  ///< Frames.
    using Intervals = std::array<int, 6>;
    static constexpr Intervals kRestedLever{kLongAgo, kLongAgo, kLongAgo, kLongAgo, kLongAgo, kLongAgo};

    int FilterLever(int shiftPos);
    void GuardAgainstChatter(bool hasChanged);

    int m_framesBetweenGates = 0;
    int m_engagedGear = 0;
    int m_previousGear = 0;
    Intervals m_intervals = kRestedLever;  ///< Frames between gear changes, oldest first; the last is running.
    bool m_isChattering = false;
};

}  // namespace rk
