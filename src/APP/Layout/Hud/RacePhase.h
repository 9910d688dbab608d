// The timer of a race's or a race display's phases: a phase number, and how long the phase has run. Main thread only.
//
// It counts frames, not wall time: each Update adds 0.016 s, so a phase of E seconds lasts a fixed number of frames
// (0.5 s is 32, 1.0 s is 63, 3.0 s is 188). The owner decides what the numbers mean; 0 is every owner's idle phase.
#pragma once

#include <cstdint>

class RacePhase {
public:
    static constexpr float kFrameTime = 0.016f;  ///< Seconds per Update. Frame counts depend on this exact float.

    RacePhase() = default;

    /// All four members 0, so that the phase has already ended.
    RacePhase& Clear();

    /// Starts phase `id` (its low 16 bits) at time 0. `place` names the caller in the log and may be null; phase 0 is
    /// set silently.
    void Set(int id, float startTime, float endTime, const char* place);

    /// One frame. The time stops at the first step that reaches the end time, at most 0.016 s past it.
    void Update();

    bool IsEnd() const { return m_fTime >= m_fEndTime; }

    std::uint16_t m_usPhaseID = 0;  ///< Read by the owner directly.
    float m_fTime = 0.0f;           ///< Seconds that the phase has run.
    float m_fStartTime = 0.0f;      ///< Seconds; only recorded and logged.
    float m_fEndTime = 0.0f;        ///< Seconds.
};
