#include "platform/Siren14/Siren14.h"

#include <atomic>
#include <cstdio>

namespace platform::Siren14 {

void Initialize() {
    static std::atomic_flag told;
    if (!told.test_and_set()) {
        std::fputs("Siren14: this platform cannot decode compressed sound; it plays as silence\n", stderr);
    }
}

void InitializeState(State& state) {
    state.fill(0);
}

void DecodeFrame(int /*bitRate*/, std::span<const uint8_t> /*frame*/, State& /*state*/, Samples& samples) {
    samples.fill(0);
}

}  // namespace platform::Siren14
