/*
 * Passes a tone to the sound manager, which takes the bank first, if one exists.
 */
#include "APP/Terminal/Framework/TerminalSound.h"

#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"

namespace tlayout {

void playTerminalSe(int tone, int bank) {
    if (SoundManager* sound = SoundManager::GetInstance(); sound != nullptr) {
        sound->playSe(bank, tone);
    }
}

}  // namespace tlayout
