// Turns revolutions, speed and the throttle's and gearbox's events into the levels and pitches of the engine's voices.
#pragma once

#include "APP/Sound/Engine/Misfire.h"
#include "APP/Sound/Engine/Ramps.h"

namespace Engine {

struct EngineVoices {
    std::array<std::unique_ptr<CSound>, kVoiceCount> loops;  ///< Null: left out.
    std::vector<std::unique_ptr<CSound>> bangs;
};

class EngineModel {
public:
    EngineModel(const SoundTables& tables, EngineChoice choice, EngineVoices voices);
    ~EngineModel();

    void Reset();

    /// One model frame. True when a gear change has settled.
    bool Step(int revolutions, int speedKmh, int events);

private:
    struct VoiceOutput {
        int level = 0;
        float octaves = 0;
    };

    void ThrottleOn();
    void ThrottleOff();
    void ChangeGear(Variant variant);
    void Arm(MisfireCause cause, bool enable);
    ThreePhaseRamp::Reached StepGains();
    int StepRevolutionOffset();
    float SpeedShare(float topSpeed, float floor) const;
    VoiceOutput Evaluate(const Envelope& envelope, Group group, int revolutions) const;
    int Shape(int level, Group group, int revolutions) const;
    void Output(int revolutions, int jitteredRevolutions);

    const Constants& m_constants;
    const Curves& m_curves;
    const EngineRecord& m_engine;
    const TuneRecord& m_tune;
    EngineVoices m_voices;

    int m_niSpeedKmh = 0;
    bool m_bAccelerating = false;
    bool m_bChangingGear = false;

    // A chaser starts from the bottom, and takes its ramp over once it has caught up, so that no gain ever jumps.
    ThreePhaseRamp m_load;
    TwoPhaseRamp m_loadChaser;
    ThreePhaseRamp m_boost;
    TwoPhaseRamp m_boostChaser;
    TwoPhaseRamp m_surge;
    TwoPhaseRamp m_surgeChaser;

    TwoPhaseRamp m_offset;  ///< Revolutions.
    int m_niOffsetDelay = -1;
    Misfire m_misfire;
    bool m_bMisfiring = false;
};

}  // namespace Engine
