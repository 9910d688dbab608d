// Counts the sounds that the code under test starts.
#pragma once

#include "tests/APP/Sound/Manager/RunningSound.h"

namespace test {

/// The mixer stands still between a RunningSound's steps, so every sound that was started keeps its voice.
inline int CountVoices() {
    int count = 0;
    for (int voice = 0; voice < 256; ++voice) {
        count += qoSound2GetVoiceHandle(voice) != 0;
    }
    return count;
}

}  // namespace test
