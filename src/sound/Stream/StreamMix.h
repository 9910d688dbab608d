// How loud a stream is and where it sounds: the caller's settings, its fade, and what they come to on its channel.
#pragma once

#include "sound/Core/Panning.h"
#include "sound/Stream/StreamFormat.h"

namespace QO::Sound2 {

/// Returns to these defaults when a play ends.
struct StreamMix {
    enum class FadeKind { None, In, Out, Level };

    float decibel = 0;
    float sendDecibel = kSilentDecibel;
    float pan = 0;
    int pitch = 0;
    std::optional<Matrix> matrix;  ///< In place of the pan law's.

    FadeKind fade = FadeKind::None;
    int fadeBlocksLeft = 0;
    float fadeStep = 0;  ///< For each block: of `fadeVolume`, or for a level fade of `decibel`.
    float fadeVolume = 1;
    float fadeTargetDecibel = 0;

    /// A time of less than a block starts no fade. FadeOut then answers false.
    void FadeIn(int ms);
    bool FadeOut(int ms);
    qoSound2Result FadeTo(float volume, int ms);

    /// Once a block. True when a fade-out has arrived at silence.
    bool StepFade();

    /// Without the buses and the headroom.
    float TotalDecibel(const ToneParameters& tone) const;

    void ApplyTo(int channel, const StreamFormat& format) const;
};

}  // namespace QO::Sound2
