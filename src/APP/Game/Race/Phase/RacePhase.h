// The timer of every timed step of a race and its screens: which phase runs, and whether it has reached its end.
//
// It counts frames, not wall time: each Update adds a fixed 0.016 s, so a phase of E seconds lasts a fixed number of
// frames (1.0 s is 63). Owners branch on the members directly. A plain value; main thread only.
#pragma once

#include <cstdint>

class RacePhase {
public:
    static constexpr float kFrameStep = 0.016f;  ///< Seconds added by one Update; frame counts depend on it.

    RacePhase() = default;

    /// Back to idle: phase 0, all times 0.
    RacePhase& Clear();

    /// Starts a phase: the low 16 bits of `phase`, times in seconds. `place` names the caller in the log, and may be
    /// null; phase 0 is not logged, so Set(0, 0, 0, nullptr) puts the timer back to idle silently.
    void Set(int phase, float startTime, float endTime, const char* place = nullptr);

    /// Once a frame: adds kFrameStep until the end time has been reached.
    void Update();

    bool IsEnd() const { return m_fTime >= m_fEndTime; }
    bool Is(int phase) const { return m_usPhaseID == static_cast<uint16_t>(phase); }
    bool IsEnded(int phase) const { return Is(phase) && IsEnd(); }  ///< That phase runs and has reached its end.

    uint16_t m_usPhaseID = 0;
    float m_fTime = 0.0f;       ///< Seconds that the phase has run.
    float m_fStartTime = 0.0f;  ///< Only logged.
    float m_fEndTime = 0.0f;
};
