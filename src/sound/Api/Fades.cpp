/*
 * Fades the volume of playing sounds. StartFade notes the handle, the time left and the change per
 * millisecond in the core's table of fades, and Step moves the volume on until the time is up. It
 * then sets the target or keys the sound off, and clears the entry. An entry whose handle is 0 is
 * free.
 */
#include "sound/Core/Core.h"

using namespace QO::Sound2;

namespace {

// The entry has the same index as the handle's first voice, so voice 5 uses fades[5]. It may still
// hold another handle's fade.
HandleFade* FadeOfFirstVoice(qoSound2Handle handle) {
    Core& core = GetCore();
    const Voice* voice = core.voices.FindVoice(OfHandle(handle));
    return voice ? &core.fades[voice - core.voices.Voices().data()] : nullptr;
}

qoSound2Result StartFade(qoSound2Handle handle, float target, int ms, bool keysOff) {
    float volume = 0;
    // A handle without a volume is turned away here, before its entry is looked up and written.
    // `ms` must be above 0, as it divides: from 0.2 to 1.0 in 400 ms is 0.002 per millisecond.
    if (const qoSound2Result result = qoSound2GetVolume(handle, &volume); result != kOk) {
        return result;
    }
    // The handle's first voice may have changed since an earlier fade began.
    qoSound2FadeCancel(handle);
    *FadeOfFirstVoice(handle) = {handle, ms, (target - volume) / ms, target, keysOff};
    return kOk;
}

qoSound2Result KeyOnFadingIn(BankChoice bank, int tone, float volume, float pan, int pitch, int ms,
                             qoSound2Handle* handle) {
    // A fading sound starts silent, so that it is not heard at full volume before the first step.
    const qoSound2Result result = KeyOn(bank, tone, {ms > 0 ? 0 : volume, pan, pitch}, std::nullopt, handle);
    return result == kOk && ms > 0 ? StartFade(*handle, volume, ms, false) : result;
}

}  // namespace

void HandleFade::Step(int elapsedMs) {
    if (handle == 0) {
        return;
    }
    remainingMs -= elapsedMs;
    float volume = 0;
    if (remainingMs > 0 && qoSound2GetVolume(handle, &volume) == kOk) {
        // The step is added to the present volume: 16 ms at 0.002 add 0.032. The limit keeps a
        // downward fade from passing below 0.
        qoSound2SetVolume(handle, std::max(volume + elapsedMs * stepPerMs, 0.0f));
        return;
    }
    // Time is up. If instead the volume could not be read, neither branch runs and the entry is
    // just cleared.
    if (remainingMs <= 0 && keysOff) {
        qoSound2KeyOff(handle);
    } else if (remainingMs <= 0) {
        // Sets the exact target, which removes the rounding errors of the steps.
        qoSound2SetVolume(handle, target);
    }
    *this = {};
}

qoSound2Result qoSound2FadeVolume(qoSound2Handle handle, float volume, int ms) {
    if (ms > 0) {
        return StartFade(handle, volume, ms, false);
    }
    qoSound2SetVolume(handle, volume);
    return kOk;
}

qoSound2Result qoSound2FadeOutAndOff(qoSound2Handle handle, int ms) {
    float volume = 0;
    if (const qoSound2Result result = qoSound2GetVolume(handle, &volume); result != kOk) {
        return result;
    }
    // A sound already silent has nothing to fade and is keyed off at once.
    return ms > 0 && volume > 0 ? StartFade(handle, 0, ms, true) : qoSound2KeyOff(handle);
}

qoSound2Result qoSound2KeySetOnFadeIn(int slot, int tone, float volume, float pan, int pitch, int ms,
                                      qoSound2Handle* handle) {
    return KeyOnFadingIn(BankBySlot(slot), tone, volume, pan, pitch, ms, handle);
}

qoSound2Result qoSound2KeyOnFadeIn(int slot, int tone, float volume, int ms, qoSound2Handle* handle) {
    return qoSound2KeySetOnFadeIn(slot, tone, volume, 0, 0, ms, handle);
}

qoSound2Result qoSound2KeySetOnFadeInById(uint32_t id, int tone, float volume, float pan, int pitch, int ms,
                                          qoSound2Handle* handle) {
    return KeyOnFadingIn(BankById(id), tone, volume, pan, pitch, ms, handle);
}

qoSound2Result qoSound2KeyOnFadeInById(uint32_t id, int tone, float volume, int ms, qoSound2Handle* handle) {
    return qoSound2KeySetOnFadeInById(id, tone, volume, 0, 0, ms, handle);
}

bool qoSound2IsFadeDone(qoSound2Handle handle) {
    const HandleFade* fade = FadeOfFirstVoice(handle);
    return !fade || fade->handle != handle;
}

qoSound2Result qoSound2FadeCancel(qoSound2Handle handle) {
    for (HandleFade& fade : GetCore().fades) {
        // Handle 0 is ruled out because it would match a free entry.
        if (handle != 0 && fade.handle == handle) {
            fade = {};
            return kOk;
        }
    }
    return kBadHandle;
}
