/*
 * Computes sounds sample by sample and adds them into float tracks. AddSound drives it: for each
 * sample it works out the pitch, the envelope and the phase, and asks either the noise filter or
 * Oscillate for the value. Nothing is limited here, so the sum of many sounds may exceed 1. When
 * all sounds are in, the caller cuts the track to a loop with WrapAround, for sounds that ring
 * out, or CrossFade, for steady ones.
 */
#include "tools/Sound/Compiler/Synth.h"

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <stdexcept>

namespace tools {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// 12800 Hz, below the 16000 Hz at which partials would fold back as false tones.
constexpr double kHighestPartial = 0.4 * kSynthRate;

/// White noise through a resonant band-pass.
class BandNoise {
public:
    explicit BandNoise(unsigned seed) : m_random(seed) {}

    // The low and band states carry over from call to call, and the new low is used for the band
    // in the same step. Tuning is capped at 0.16 of the rate, 5120 Hz, to keep the filter stable.
    // The final division evens out the loudness, which would otherwise grow with the narrowness
    // and the frequency. Both arguments must be above 0.
    double Next(double hertz, double narrowness) {
        const double white = 2.0 * m_random() / std::minstd_rand::max() - 1;
        const double tuning = 2 * std::sin(std::numbers::pi * std::min(hertz / kSynthRate, 0.16));
        m_low += tuning * m_band;
        m_band += tuning * (white - m_low - m_band / narrowness);
        return 0.7 * m_band / std::sqrt(narrowness * tuning);
    }

private:
    std::minstd_rand m_random;
    double m_low = 0;
    double m_band = 0;
};

/// Harmonics that fall off by `rollOff` from each to the next, and never fold over.
double Harmonics(double phase, double hertz, double rollOff, int stride) {
    // `hertz` only sets where the sum stops. At a roll-off of 0.6 the weight ends it after eight
    // harmonics; a stride of 2 leaves the odd ones.
    double sum = 0;
    double weight = 1;
    for (int harmonic = 1; harmonic * hertz < kHighestPartial && weight > 0.02; harmonic += stride) {
        sum += weight * std::sin(harmonic * phase) / harmonic;
        weight *= rollOff;
    }
    return sum;
}

/// The orders between the firings, and their scattered phases, are what makes it a machine and not a note.
double Motor(double phase, double brightness) {
    constexpr int kHalfOrders = 28;
    double sum = 0;
    for (int order = 1; order <= kHalfOrders; ++order) {
        const double weight = (order % 2 == 0 ? 1 : 0.35) * std::exp(-order / (5 * brightness));
        // Half the phase makes order 1 run at half the firing rate. At 90 Hz that is 45 whole
        // turns in a second, at 45 Hz only 22.5, which would not meet at a loop's seam.
        sum += weight * std::sin(order * phase / 2 + order * order * 0.7);
    }
    return std::tanh(sum / std::sqrt(brightness));
}

// `life` falls from 1 to 0, and Bell and Pluck lose their overtones with it, as struck things do.
// The phase must not be wrapped to one turn, because Pad scales it and Motor halves it.
double Oscillate(const SynthSound& sound, double phase, double hertz, double life) {
    switch (sound.timbre) {
    case Timbre::Bell:
        return std::sin(phase + 1.2 * life * life * std::sin(2 * phase));
    case Timbre::Pluck:
        return 0.7 * Harmonics(phase, hertz, 0.3 + 0.55 * life, 1);
    case Timbre::Reed:
        return Harmonics(phase, hertz, 0.6, 2);
    case Timbre::Pad:
        return 0.4 * (Harmonics(phase * 0.997, hertz, 0.6, 1) + Harmonics(phase * 1.003, hertz, 0.6, 1));
    case Timbre::Motor:
        return Motor(phase, sound.colour);
    default:
        return std::sin(phase);
    }
}

size_t SamplesIn(double seconds) {
    return std::lround(seconds * kSynthRate);
}

}  // namespace

Timbre TimbreNamed(const std::string& name) {
    static const std::map<std::string, Timbre> kNames = {
        {"sine", Timbre::Sine}, {"bell", Timbre::Bell},   {"pluck", Timbre::Pluck}, {"reed", Timbre::Reed},
        {"pad", Timbre::Pad},   {"noise", Timbre::Noise}, {"motor", Timbre::Motor}};
    if (!kNames.contains(name)) {
        throw std::invalid_argument("no timbre is called " + name);
    }
    return kNames.at(name);
}

int NoteNamed(const std::string& name) {
    // The place in the string is the semitone: C is 0, E 4, F 5 and B 11. The last character is
    // the octave, so A4 gives 12 * 5 + 9 = 69 and Bb3 gives 48 + 11 - 1 = 58.
    const size_t semitone = std::string_view("C D EF G A B").find(name.at(0));
    if (semitone == std::string_view::npos || !std::isdigit(name.back())) {
        throw std::invalid_argument("no note is called " + name);
    }
    return 12 * (name.back() - '0' + 1) + semitone + (name.at(1) == '#') - (name.at(1) == 'b');
}

double HertzOf(double note) {
    return 440 * std::exp2((note - 69) / 12);
}

void AddSound(Track& track, const SynthSound& sound) {
    const size_t first = SamplesIn(sound.start);
    const size_t count = SamplesIn(sound.length);
    track.resize(std::max(track.size(), first + count));
    // The seed depends on start and pitch, so a build can be repeated, and the same hit is
    // identical on both sides of a song.
    BandNoise noise(1 + first + sound.fromHertz);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double progress = static_cast<double>(i) / count;
        // The glide is even in pitch, not in hertz: from 400 to 100 it passes 200 halfway. Both
        // ends must be above 0.
        const double hertz = sound.fromHertz * std::pow(sound.toHertz / sound.fromHertz, progress);
        const double life = sound.isSteady ? 1 : 1 - progress;
        const double attack = sound.attack > 0 ? std::min(i / (sound.attack * kSynthRate), 1.0) : 1;
        const double value =
            sound.timbre == Timbre::Noise ? noise.Next(hertz, sound.colour) : Oscillate(sound, phase, hertz, life);
        track[first + i] += sound.gain * attack * life * life * value;
        // Summing the phase step by step keeps the wave unbroken while the pitch moves.
        phase += kTurn * hertz / kSynthRate;
    }
}

void WrapAround(Track& track, double seconds) {
    const size_t length = SamplesIn(seconds);
    for (size_t i = length; i < track.size(); ++i) {
        // The modulo lets a tail longer than the loop go round several times. A track that is too
        // short is filled up with silence below.
        track[i % length] += track[i];
    }
    track.resize(length);
}

void CrossFade(Track& track, double seconds) {
    const size_t length = SamplesIn(seconds);
    // The track must be at least `length` long, or this unsigned difference wraps.
    const size_t overhang = std::min(track.size() - length, length);
    for (size_t i = 0; i < overhang; ++i) {
        // Sample 0 becomes the one that followed the last kept sample, so the seam is continuous;
        // from there the blend moves back to the original start.
        track[i] = std::lerp(track[length + i], track[i], static_cast<float>(i) / overhang);
    }
    track.resize(length);
}

}  // namespace tools
