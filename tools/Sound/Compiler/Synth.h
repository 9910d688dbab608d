// A small synthesiser: notes, sweeps, filtered noise and engines, added into a mono track.
#pragma once

#include <string>
#include <vector>

namespace tools {

inline constexpr int kSynthRate = 32000;

enum class Timbre { Sine, Bell, Pluck, Reed, Pad, Noise, Motor };

/// Throws for a name that is none.
Timbre TimbreNamed(const std::string& name);

/// The MIDI number of a note such as "A4", "C#5" or "Bb3", and the frequency of such a number.
int NoteNamed(const std::string& name);
double HertzOf(double note);

struct SynthSound {
    Timbre timbre = Timbre::Sine;
    double fromHertz = 440;  ///< For noise, the middle of its band; for a motor, its firings.
    double toHertz = 440;
    double start = 0;  ///< Seconds, like the next two.
    double length = 0.2;
    double attack = 0.004;
    bool isSteady = false;  ///< It does not die away over its length.
    double gain = 0.5;
    double colour = 1;  ///< For noise, how narrow the band is; for a motor, how bright it is.
};

using Track = std::vector<float>;

/// Lengthens the track as needed.
void AddSound(Track& track, const SynthSound& sound);

/// Cuts the track to a loop of this length. What rings on beyond the end is added to the start.
void WrapAround(Track& track, double seconds);

/// The same for a steady sound, whose overhang is faded into its start.
void CrossFade(Track& track, double seconds);

}  // namespace tools
