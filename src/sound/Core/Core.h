// Everything that lives from qoSound2Init to qoSound2Term. The game's thread only.
#pragma once

#include "sound/Api/Library.h"
#include "sound/Core/Ducking.h"
#include "sound/Core/VoicePool.h"
#include "sound/Mixer/Reverb.h"

namespace QO::Sound2 {

/// A handle's volume on its way to a target.
struct HandleFade {
    qoSound2Handle handle = 0;
    int remainingMs = 0;
    float stepPerMs = 0;
    float target = 0;
    bool keysOff = false;

    void Step(int elapsedMs);
};

struct Core {
    Config config;
    BankTable banks;
    VoicePool voices{banks};
    Ducking ducking{config};
    std::array<HandleFade, kVoiceMax> fades;  ///< Each at the number of its handle's first voice.
    kvus::Reverb reverb;
    int outputMode = 1;
    bool metersOn = true;
    bool angleCurvesOn = false;
};

bool IsInitialized();
Core& GetCore();

/// The common end of every key-on.
qoSound2Result KeyOn(BankChoice bank, int tone, const qoSound2KeyOnParam& param, const std::optional<Scene3D>& scene,
                     qoSound2Handle* handle);

/// Writes a query's answer, unless there is no place for it.
template <typename T>
qoSound2Result Answer(T* output, std::type_identity_t<T> value, qoSound2Result whenNull = kFailed) {
    if (!output) {
        return whenNull;
    }
    *output = value;
    return kOk;
}

}  // namespace QO::Sound2
