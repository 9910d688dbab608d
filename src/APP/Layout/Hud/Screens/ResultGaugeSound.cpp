/*
 * Plays the gauge's tones by moving a small state forward as the movie's flag goes from 1 to 2;
 * unless armed, it plays nothing.
 */
#include "APP/Layout/Hud/Screens/ResultGaugeSound.h"

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Sound/Manager/SoundManager.h"

namespace {

constexpr int kToneBank = 2;
constexpr int kLoopTone = 56;
constexpr int kEndTone = 17;

}  // namespace

void ResultGaugeSound::Update(FlashCommonInOut& movie) {
    if (movie.GetContent() == nullptr) {
        return;
    }
    const int gauge = movie.GetInt(kFlag);
    SoundManager* sound = SoundManager::GetInstance();
    if (m_state == kArmed && gauge == 1) {
        if (sound != nullptr) {
            sound->playSystemLoop(kToneBank, kLoopTone, 1.0f);
        }
        // The state moves on even without a sound manager, so the end tone still follows.
        m_state = kPlaying;
    } else if (m_state == kPlaying && gauge == 2) {
        if (sound != nullptr) {
            sound->stopSystemLoop();
        }
        movie.PlaySE(kEndTone);
        m_state = kDone;
    }
}
