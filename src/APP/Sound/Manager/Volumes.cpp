/*
 * Turns volume settings into decibels: one curve maps the operator's level, then an offset shifts
 * it by bus and, for music, by the player's choice.
 */
#include "APP/Sound/Manager/Volumes.h"

namespace {

constexpr float kSilence = -99;
constexpr float kAttractMusicOffset = -4.5f;
constexpr float kUserMusicOffsets[Volumes::kMaxUserVolume + 1] = {kSilence, -8, -4.5f, -1};
constexpr float kEffectOffset = -0.07f;

/// A parabola from -17 dB at setting 1 to +2.5 dB at 15.
float ToDecibel(float setting, float offset) {
    const float x = setting / Volumes::kMaxOperatorVolume;
    // Zero needs its own case: the curve alone would give about -19.7 dB there, not silence.
    return x > 0 ? -20.25f * x * x + 42.492855f * x - 19.742857f + offset : kSilence;
}

}  // namespace

float Volumes::MusicDecibel() const {
    if (mode == kVolumeAttract) {
        return ToDecibel(attract, kAttractMusicOffset);
    }
    // An event scale of 0.5 turns game 10 into 5: about -7.8 dB, then -12.3 with userBGM 2.
    return ToDecibel(mode == kVolumeEvent ? eventBGM * game : game, kUserMusicOffsets[userBGM]);
}

float Volumes::EffectDecibel() const {
    return ToDecibel(mode == kVolumeAttract ? attract : game, kEffectOffset);
}

float Volumes::UserEffectDecibel() const {
    return ToDecibel(userSE == 0 ? 0 : game, kEffectOffset);
}
