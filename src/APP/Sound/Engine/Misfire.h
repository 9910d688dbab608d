// The roughness after a throttle or gear event: cuts of the load group, bangs, and jitter of the revolutions.
#pragma once

#include <memory>
#include <random>
#include <span>

#include "APP/Sound/Engine/CSound.h"
#include "APP/Sound/Engine/EngineTables.h"

namespace Engine {

class Misfire {
public:
    explicit Misfire(const SoundTables& tables) : m_tables(tables) {}

    void Disarm();
    void Arm(const MisfireRecord& record, int speedKmh);

    /// Answers the revolutions with this frame's jitter.
    int Step(int revolutions, std::span<const std::unique_ptr<CSound>> bangs);

    float GetCut() const { return m_fCut; }

private:
    /// Waits, and then fires at its rate for a while.
    struct Section {
        enum class Tick { Idle, Quiet, Fires, Ends };

        int delay = -1;
        int length = -1;
        float rate = 0;  ///< Firings in a frame.
        float accumulator = 0;

        Tick Step();
    };

    int Draw(int highest) { return std::uniform_int_distribution(0, std::max(highest, 0))(m_random); }
    Section MakeSection(int delay, const CurvePair& curves, float lengthScale, float ratePercent, int speedKmh);
    void StepCuts(int revolutions, std::span<const std::unique_ptr<CSound>> bangs);
    void Bang(std::span<const std::unique_ptr<CSound>> bangs);

    const SoundTables& m_tables;
    std::minstd_rand m_random;
    MisfireRecord m_record;
    Section m_cuts;
    Section m_jitter;
    float m_fCut = 0;
    int m_niHoldFrames = -1;  ///< Until the cut ends.
    CSound* m_pLastBang = nullptr;
};

}  // namespace Engine
