/*
 * Drives one loop of Sys::Sound by its request id, converting the engine's levels and frequencies
 * to decibels and cents.
 */
#include "APP/Sound/Engine/CSound.h"

#include <cmath>
#include <utility>

#include "APP/System/Sound/Sound.h"

namespace Engine {

// A loop that is already keyed on is not started again, and ignores the new volume.
bool CSoundImpl::Start(float volume) {
    return std::exchange(m_bKeyedOn, true) ||
           Sys::Sound::GetInstance()->playSeLoop(m_bank, m_niTone, volume, 0, 0, m_niRequestId);
}

/// The upper line of the sound library's level curve, carried on down to zero.
bool CSoundImpl::KeyOnVolume(int level) {
    constexpr float kKneeLevel = -4550;
    constexpr float kKneeVolume = 0.1f;
    // Level 0 gives 1, -2275 gives 0.55 and -4550 gives 0.1; from about -5056 down it is 0.
    return Start(std::max(std::lerp(1.0f, kKneeVolume, level / kKneeLevel), 0.0f));
}

bool CSoundImpl::KeyOff() {
    if (std::exchange(m_bKeyedOn, false)) {
        Sys::Sound::GetInstance()->stopSeLoop(m_niRequestId);
    }
    return true;
}

bool CSoundImpl::SetVolume(int level) {
    return Sys::Sound::GetInstance()->setDecibel(m_niRequestId, level / 100.0f);
}

bool CSoundImpl::SetFrequency(int frequency) {
    // At least 1, as log2 needs a positive ratio; 131072 / 65536 gives 1200, one octave up.
    const double ratio = static_cast<double>(std::max(frequency, 1)) / GetBaseFrequency();
    return Sys::Sound::GetInstance()->setPitch(m_niRequestId, static_cast<int>(1200 * std::log2(ratio)));
}

}  // namespace Engine
