// The race's checkpoints and its stopwatch: takes the split times and hands out the time bonuses.
#pragma once

#include <array>

#include "Vorna/Interface/rkRecords.h"

namespace rk {

/// Entry 0 is the start and the last entry the goal.
struct STimeTable {
    static constexpr int kCapacity = STimeAttackSections::kMaxSections + 1;

    int count = 2;
    std::array<float, kCapacity> seconds{};  ///< Added when the entry is passed; the first is the time limit.
    std::array<float, kCapacity> odo{};      ///< mm.
};

class Checkpoints {
public:
    /// `elapsed` is the race time that a resumed race brings along.
    void Init(const STimeTable& table, float elapsed = 0.0f);
    /// Once a frame. Past the goal the race time stays at the last split.
    void Step(float odo, bool isClockRunning);
    /// The seconds earned since the last call.
    float TakeBonus();

    float GetTimeLimit() const { return m_table.seconds.front(); }
    float GetGoalOdo() const { return m_table.odo[m_table.count - 1]; }
    float GetNextOdo() const { return m_table.odo[m_next]; }  ///< Not once the goal is passed.
    bool IsLastSection() const { return m_next >= m_table.count - 1; }
    bool IsFinished() const { return m_next >= m_table.count; }
    float GetElapsed() const { return IsFinished() ? m_splits[m_table.count - 1] : m_elapsed; }
    /// Leaves the times of the sections not yet begun as they are.
    void GetSections(STimeAttackSections& sections) const;

private:
    STimeTable m_table;
    std::array<float, STimeTable::kCapacity> m_splits{};
    int m_next = 1;
    float m_elapsed = 0.0f;
    float m_previousOdo = 0.0f;
    float m_bonus = 0.0f;
};

}  // namespace rk
