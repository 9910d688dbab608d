// The reverb: for each side, eight damped comb filters in parallel and then four all-pass filters in series.
#pragma once

#include <numeric>

#include "sound/Mixer/Effects.h"
#include "sound/Support/Shared.h"

namespace kvus {

/// Each runs from 0 to 1.
struct ReverbParameters {
    float mode = 0;  ///< From 0.5 on it is frozen: nothing enters and nothing decays.
    float roomSize = 0.5f;
    float damping = 0.5f;
    float wet = 1.0f / 3;
    float dry = 0;
    float width = 1;
};

/// Hears and answers the front left and front right channels only. Any thread may set its parameters; they hold from
/// the next block on.
class Reverb {
public:
    Reverb();
    Reverb(const Reverb&) = delete;
    Reverb& operator=(const Reverb&) = delete;

    void Set(const ReverbParameters& parameters);
    ReverbParameters Get() const;
    void Process(std::span<Frame> destination, const Frame* source);

private:
    static constexpr std::array kCombSizes = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array kAllPassSizes = {556, 441, 341, 225};
    static constexpr int kStereoSpread = 23;  ///< By which each delay of the right side is longer.
    static constexpr size_t kSampleCount = 2 * (std::accumulate(kCombSizes.begin(), kCombSizes.end(), 0) +
                                                std::accumulate(kAllPassSizes.begin(), kAllPassSizes.end(), 0)) +
                                           kStereoSpread * (kCombSizes.size() + kAllPassSizes.size());

    struct Delay {
        std::span<float> samples;
        size_t index = 0;
        float lowPassed = 0;  ///< Combs only.

        float Oldest() const;
        void Push(float sample);
    };

    struct Side {
        std::array<Delay, kCombSizes.size()> combs;
        std::array<Delay, kAllPassSizes.size()> allPasses;

        float Process(float input, float feedback, float damping);
    };

    QO::Sound2::Shared<float> m_fMode, m_fRoomSize, m_fDamping, m_fWet, m_fDry, m_fWidth;
    std::array<Side, 2> m_sides;
    std::array<float, kSampleCount> m_samples = {};
};

extern const EffectRecord kReverbRecord;

}  // namespace kvus

size_t kvusCoreReverbStateSize();
void kvusCoreReverbSetMode(kvus::Reverb& reverb, float value);
void kvusCoreReverbSetRoomSize(kvus::Reverb& reverb, float value);
void kvusCoreReverbSetDamping(kvus::Reverb& reverb, float value);
void kvusCoreReverbSetWet(kvus::Reverb& reverb, float value);
void kvusCoreReverbSetDry(kvus::Reverb& reverb, float value);
void kvusCoreReverbSetWidth(kvus::Reverb& reverb, float value);
