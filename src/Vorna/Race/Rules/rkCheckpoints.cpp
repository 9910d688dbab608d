#include "Vorna/Race/Rules/rkCheckpoints.h"

#include <utility>

#include "Vorna/Base/rkFrameClock.h"

namespace rk {

void Checkpoints::Init(const STimeTable& table, float elapsed) {
    *this = {};
    m_table = table;
    m_elapsed = elapsed;
}

void Checkpoints::Step(float odo, bool isClockRunning) {
    if (IsFinished()) {
        return;
    }
    // A stopped clock must not tick on for the part of a frame in which the car rolls over a line.
    const float step = isClockRunning ? FrameClock().fStep : 0.0f;
    if (odo > GetNextOdo()) {
        const float share = odo != m_previousOdo ? (GetNextOdo() - m_previousOdo) / (odo - m_previousOdo) : 0.0f;
        m_splits[m_next] = m_elapsed + step * Clamp01(share);
        m_bonus = m_table.seconds[m_next];
        ++m_next;
    }
    m_previousOdo = odo;
    m_elapsed += step;
}

float Checkpoints::TakeBonus() {
    return std::exchange(m_bonus, 0.0f);
}

void Checkpoints::GetSections(STimeAttackSections& sections) const {
    sections.nPassed = m_next - 1;
    for (int i = 0; i < sections.nPassed; ++i) {
        sections.fTime[i] = m_splits[i + 1] - m_splits[i];
    }
    if (!IsFinished()) {
        sections.fTime[sections.nPassed] = m_elapsed - m_splits[sections.nPassed];
    }
}

}  // namespace rk
