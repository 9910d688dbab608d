/*
 * Samples one animation channel at a given time. The sampler clamps to the first and last key,
 * otherwise finds the pair of keys around the time, starting from the caller's cursor, and blends
 * them as the channel's kind demands.
 */
#include "engine/Motion/MotionResource.h"

using namespace Sys;

namespace {

constexpr float kThird = 0.33333334f;

/// A key's floats. A single tangent serves as both.
struct Key {
    std::span<const float> floats;

    float Time() const { return floats[0]; }
    float Value() const { return floats[1]; }
    float InTangent() const { return floats[2]; }
    // In a key of three floats the last one is also the in tangent; with four they differ.
    float OutTangent() const { return floats.back(); }
};

// Keys lie directly behind the channel's record, so the channel must stay in its image and not be
// copied out.
Key KeyOf(const MotionChannel* channel, std::size_t index) {
    const std::size_t size = floatsPerMotionKey(channel->kind);
    return {{reinterpret_cast<const float*>(channel + 1) + index * size, size}};
}

/// The curve between two keys, at one moment.
struct Segment {
    float from;
    float to;
    float duration;
    float elapsed;

    float Linear() const { return from + (to - from) * elapsed / duration; }

    /// The handles are how far each inner control value lies from its key, per unit of time.
    float Bezier(float firstHandle, float secondHandle) const {
        // From 0 to 6 over 3 units, handles of 2 and -2 put the inner values at 2 and 4; halfway,
        // at 1.5, the result is 3.
        const float first = from + firstHandle * duration * kThird;
        const float second = to + secondHandle * duration * kThird;
        const float u = elapsed / duration;
        const float v = 1.0f - u;
        return v * v * v * from + 3.0f * v * v * u * first + 3.0f * v * u * u * second + u * u * u * to;
    }

    // The tangents are slopes per unit of time: the curve leaves the first key with m0 and reaches
    // the second with m1.
    float Hermite(float m0, float m1) const {
        const float a = 1.0f / duration;
        const float e = a * (from - to);
        const float s = elapsed;
        return from + s * (m0 + s * (a * (-3.0f * e - 2.0f * m0 - m1) + s * a * a * (m1 + m0 + 2.0f * e)));
    }
};

float Interpolate(Interpolation kind, Key from, Key to, float time) {
    // The duration divides later on. It is above 0 because the caller only passes keys with from
    // <= time < to.
    const Segment segment = {from.Value(), to.Value(), to.Time() - from.Time(), time - from.Time()};
    switch (kind) {
    case Interpolation::Step:
        return segment.from;
    case Interpolation::Linear:
        return segment.Linear();
    case Interpolation::MirroredHermite:
        return segment.Hermite(-from.OutTangent(), to.InTangent());
    case Interpolation::Bezier:
        // The outgoing tangent is negated here, so a key's single tangent gives handles on
        // opposite sides of it and the curve passes smoothly through.
        return segment.Bezier(-from.OutTangent(), to.InTangent());
    case Interpolation::SplitBezier:
        return segment.Bezier(from.OutTangent(), to.InTangent());
    case Interpolation::Hermite:
    case Interpolation::SplitSpline:
    case Interpolation::SplitHermite:
        return segment.Hermite(from.OutTangent(), to.InTangent());
    }
    return 0.0f;
}

}  // namespace

float sampleMotionChannel(const MotionChannel* channel, float time) {
    std::uint32_t cursor = 0;
    return sampleMotionChannelCached(channel, time, &cursor);
}

float sampleMotionChannelCached(const MotionChannel* channel, float time, std::uint32_t* cursor) {
    if (floatsPerMotionKey(channel->kind) == 0) {
        return 0.0f;
    }
    // Needs at least one key, or the count wraps round; openMotionResource rejects known kinds
    // without keys.
    const std::uint32_t segmentCount = channel->keyCount - 1;
    const Key first = KeyOf(channel, 0);
    const Key last = KeyOf(channel, segmentCount);
    if (time >= last.Time()) {
        return last.Value();
    }
    std::uint32_t segment = *cursor;
    // Tries each segment at most once, wrapping at the end: with 4 segments and a cursor of 3, the
    // order is 3, 0, 1, 2. Times up to the first key skip the loop and get the first value.
    for (std::uint32_t tried = 0; time > first.Time() && tried < segmentCount; ++tried, ++segment) {
        if (segment >= segmentCount) {
            segment = 0;
        }
        const Key from = KeyOf(channel, segment);
        const Key to = KeyOf(channel, segment + 1);
        if (from.Time() <= time && time < to.Time()) {
            *cursor = segment;
            return Interpolate(channel->kind, from, to, time);
        }
    }
    return first.Value();
}
