/*
 * Adds a reverberating tail to the front left and right channels. Process sums both channels to
 * one input and feeds it to two sides whose delay lengths differ, which makes the two tails
 * differ; it then blends the tails with the dry sound. The delays are rings carved out of one
 * sample array inside the object. Parameters sit in shared fields that Process reads once a call,
 * so a change takes hold between blocks. kReverbRecord wraps all this for the effect table.
 */
#include "sound/Mixer/Reverb.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <utility>

#include "sound/Api/Types.h"

namespace kvus {
namespace {

using QO::Sound2::kFrontLeft;
using QO::Sound2::kFrontRight;

constexpr float kFrozenMode = 0.5f;
constexpr float kInputGain = 0.015f;
constexpr float kRoomScale = 0.28f;
constexpr float kRoomOffset = 0.7f;
constexpr float kDampingScale = 0.4f;
constexpr float kWetScale = 3;
constexpr float kDryScale = 2;
constexpr float kAllPassFeedback = 0.5f;

/// A dying tail would otherwise end in denormal numbers, which are very slow.
float FlushDenormal(float value) {
    return std::fabs(value) < FLT_MIN ? 0 : value;
}

void SetOne(Reverb& reverb, float ReverbParameters::*parameter, float value) {
    ReverbParameters parameters = reverb.Get();
    parameters.*parameter = value;
    reverb.Set(parameters);
}

}  // namespace

Reverb::Reverb() {
    std::span<float> unused = m_samples;
    // Cuts the next piece off the front of the unused samples. kSampleCount is the exact sum of
    // the pieces, 2 * 12587 + 23 * 12 = 25450, so a changed size must be counted there too. The
    // spans point into this object, which therefore cannot be copied.
    const auto take = [&unused](size_t size) { return Delay{std::exchange(unused, unused.subspan(size)).first(size)}; };
    int spread = 0;
    for (Side& side : m_sides) {
        for (size_t i = 0; i < kCombSizes.size(); ++i) {
            side.combs[i] = take(kCombSizes[i] + spread);
        }
        for (size_t i = 0; i < kAllPassSizes.size(); ++i) {
            side.allPasses[i] = take(kAllPassSizes[i] + spread);
        }
        spread += kStereoSpread;
    }
    Set({});
}

void Reverb::Set(const ReverbParameters& parameters) {
    // Stored as 0 or 1, so Get answers 1 after a mode of 0.7 was set.
    m_fMode = parameters.mode >= kFrozenMode ? 1.0f : 0.0f;
    m_fRoomSize = parameters.roomSize;
    m_fDamping = parameters.damping;
    m_fWet = parameters.wet;
    m_fDry = parameters.dry;
    m_fWidth = parameters.width;
}

ReverbParameters Reverb::Get() const {
    return {m_fMode, m_fRoomSize, m_fDamping, m_fWet, m_fDry, m_fWidth};
}

inline float Reverb::Delay::Oldest() const {
    // The slot at `index` was written a full ring ago, 1116 samples for the shortest comb. It must
    // be read before Push overwrites it.
    return FlushDenormal(samples[index]);
}

inline void Reverb::Delay::Push(float sample) {
    samples[index] = sample;
    index = index + 1 == samples.size() ? 0 : index + 1;
}

float Reverb::Side::Process(float input, float feedback, float damping) {
    float sum = 0;
    for (Delay& comb : combs) {
        const float echo = comb.Oldest();
        // The low-pass sits inside the feedback loop, so high tones lose a little more on each
        // round and die away first.
        comb.lowPassed = FlushDenormal(echo * (1 - damping) + comb.lowPassed * damping);
        comb.Push(input + comb.lowPassed * feedback);
        sum += echo;
    }
    for (Delay& allPass : allPasses) {
        const float echo = allPass.Oldest();
        allPass.Push(sum + echo * kAllPassFeedback);
        sum = echo - sum;
    }
    return sum;
}

void Reverb::Process(std::span<Frame> destination, const Frame* source) {
    const ReverbParameters parameters = Get();
    const bool frozen = parameters.mode >= kFrozenMode;
    const float gain = frozen ? 0 : kInputGain;
    // A room size from 0 to 1 gives a feedback from 0.7 to 0.98; staying below 1 is what lets the
    // tail decay. Frozen, a feedback of 1 without damping or input keeps the echoes circling
    // unchanged.
    const float feedback = frozen ? 1 : parameters.roomSize * kRoomScale + kRoomOffset;
    const float damping = frozen ? 0 : parameters.damping * kDampingScale;
    const float wet = parameters.wet * kWetScale;
    const float sameSide = wet * (parameters.width / 2 + 0.5f);
    // A width of 1 keeps each tail on its own side; at 0 both weights are wet / 2, and the two
    // speakers get the same tail.
    const float otherSide = wet * ((1 - parameters.width) / 2);
    const float dry = parameters.dry * kDryScale;

    for (Frame& frame : destination) {
        const float dryLeft = source->lanes[kFrontLeft];
        const float dryRight = source->lanes[kFrontRight];
        const float input = (dryLeft + dryRight) * gain;
        const float left = m_sides[kFrontLeft].Process(input, feedback, damping);
        const float right = m_sides[kFrontRight].Process(input, feedback, damping);
        // The six lanes not named here become 0.
        frame.lanes = Lanes{left * sameSide + right * otherSide + dryLeft * dry,
                            right * sameSide + left * otherSide + dryRight * dry};
        ++source;
    }
}

const EffectRecord kReverbRecord = {
    .tag = kReverbEffect,
    .process =
        [](Frame* destination, const Frame* source, int frameCount, void* state) {
            static_cast<Reverb*>(state)->Process({destination, static_cast<size_t>(frameCount)}, source);
            return frameCount;
        },
    .parameterSize = sizeof(ReverbParameters),
    .stateSize = sizeof(Reverb),
    .create = [](void* state, void* /*argument*/) { return std::construct_at(static_cast<Reverb*>(state)) != nullptr; },
    .destroy = [](void* state) { std::destroy_at(static_cast<Reverb*>(state)); },
    .setParameters =
        [](void* state, const void* parameters) {
            // The pointer is read as ReverbParameters without a check, so it must not be null.
            static_cast<Reverb*>(state)->Set(*static_cast<const ReverbParameters*>(parameters));
            return true;
        },
};

}  // namespace kvus

// A state holds 25450 floats, far beyond the 288 bytes of an effect instance, so the caller needs
// this size to provide the memory.
size_t kvusCoreReverbStateSize() {
    return kvus::kReverbRecord.stateSize;
}

void kvusCoreReverbSetMode(kvus::Reverb& reverb, float value) {
    kvus::SetOne(reverb, &kvus::ReverbParameters::mode, value);
}

void kvusCoreReverbSetRoomSize(kvus::Reverb& reverb, float value) {
    kvus::SetOne(reverb, &kvus::ReverbParameters::roomSize, value);
}

void kvusCoreReverbSetDamping(kvus::Reverb& reverb, float value) {
    kvus::SetOne(reverb, &kvus::ReverbParameters::damping, value);
}

void kvusCoreReverbSetWet(kvus::Reverb& reverb, float value) {
    kvus::SetOne(reverb, &kvus::ReverbParameters::wet, value);
}

void kvusCoreReverbSetDry(kvus::Reverb& reverb, float value) {
    kvus::SetOne(reverb, &kvus::ReverbParameters::dry, value);
}

void kvusCoreReverbSetWidth(kvus::Reverb& reverb, float value) {
    kvus::SetOne(reverb, &kvus::ReverbParameters::width, value);
}
