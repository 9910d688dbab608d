/*
 * Combines what a key-on asked for, the values drawn for it, its bus chain and its placement into
 * the parameters of one mix. ComputeMix is the entry point: it finds the level first, because the
 * send and the low-frequency gains depend on it, and applies the fades to the amplitude alone. It
 * also stores the level for the meters.
 */
#include "sound/Core/Voice.h"

#include "sound/Core/BusTable.h"
#include "sound/Core/Levels.h"

namespace QO::Sound2 {
namespace {

/// With its buses, before the headroom.
float LevelOf(const Voice& voice, float busDecibel) {
    float decibel = voice.drawn.decibel + qoSound2VolumeToDecibel(voice.request.param.volume) + busDecibel;
    // The boost depends on the level with its buses but before distance, cone and direction are
    // added.
    if (decibel > qoSound2GetKneeDecibel()) {
        decibel += voice.request.Parameters().boostDecibel;
    }
    if (voice.placement) {
        float byDirection = 0;
        qoSound2GetAngleCurveDecibel(voice.placement->angleCurve, voice.placement->angle, &byDirection);
        decibel += voice.placement->decibel + byDirection;
    }
    return decibel;
}

float SendOf(const Voice& voice) {
    const ToneParameters& tone = voice.request.Parameters();
    const float asked = voice.request.param.sendDecibel;
    const float byDistance = voice.placement ? voice.placement->sendDecibel : 0;
    // The tone, the request and the distance add up in decibels, but a silent request switches the
    // send off whatever the others say.
    return IsSilent(asked) ? 0 : SendAmplitude(tone.fxBus, tone.sendDecibel + asked + byDistance);
}

float PitchOf(const Voice& voice, int busPitch) {
    const float scale = voice.request.Parameters().pitchScale;
    const float doppler = voice.placement ? ToCents(voice.placement->dopplerRatio) : 0;
    const float offset = static_cast<float>(voice.request.param.pitch) + busPitch + doppler;
    // A negative scale means that the offset counts in full. Otherwise it is scaled, so 200 cents
    // at 0.5 add 100; the drawn pitch itself is never scaled.
    return voice.drawn.pitch + (scale < 0 ? offset : scale * offset);
}

Matrix MatrixOf(const Voice& voice, float busPan, float finalDecibel) {
    const ToneParameters& tone = voice.request.Parameters();
    const int channels = voice.request.tone.ChannelCount();
    const float lowFrequency = finalDecibel + tone.lowFrequencyDecibel;
    Matrix matrix;
    if (voice.placement) {
        matrix = voice.placement->matrix;
        for (Gains& row : matrix) {
            // The placement holds the distance curve's gain here. It is added to the voice's level
            // in decibels, which multiplies the amplitudes.
            row[kLowFrequency] = ToAmplitude(lowFrequency + ToDecibel(row[kLowFrequency]));
        }
    } else {
        const Direction direction{voice.drawn.pan + voice.request.param.pan + busPan, voice.drawn.focus,
                                  tone.centreShare};
        matrix = BuildPanMatrix(channels, direction, tone.stereoWidth, ToAmplitude(lowFrequency));
    }
    if (channels == kSpeakerCount) {
        // The low-frequency channel of a six-channel wave passes to its own speaker at full gain,
        // replacing the level computed above.
        matrix[kLowFrequency][kLowFrequency] = 1;
    }
    return matrix;
}

/// How much of a fade lies behind, 0 to 1.
float Progress(int64_t elapsedMs, int fadeMs) {
    // No fade time counts as a finished fade, and 50 ms of 200 give 0.25.
    return fadeMs <= 0 ? 1 : std::min(static_cast<float>(elapsedMs) / fadeMs, 1.0f);
}

}  // namespace

int Voice::Priority() const {
    const int priority = request.Parameters().priority;
    if (!placement || priority >= ToneParameters::kUnscaledPriority) {
        return priority;
    }
    const double scaled = priority * placement->priorityFactor;
    // Converting a value that does not fit an int is undefined, so such a value, or one that is
    // not a number, becomes 0.
    return scaled >= INT32_MIN && scaled <= INT32_MAX ? static_cast<int>(scaled) : 0;
}

std::optional<MixParameters> Voice::ComputeMix() {
    const ToneParameters& tone = request.Parameters();
    const std::optional<BusChain> chain = SumBusChain(tone.bus);
    if (!chain) {
        return std::nullopt;
    }

    float finalDecibel = qoSound2GetMinDecibel();
    levelDecibel = finalDecibel;
    if (qoSound2GetMasterVolume() > 0 && !IsSilent(chain->decibel) && !chain->muted && request.param.volume > 0) {
        const float decibel = LevelOf(*this, chain->decibel);
        // The bus chain is taken off again after the knee was judged with it, so the stored level
        // can still contain a boost that the buses brought about.
        levelDecibel = decibel - chain->decibel;
        finalDecibel = decibel - qoSound2GetHeadroomDecibel();
    }

    // Progress returns 1 for a tone without a release time, so without this test such a voice
    // would stop while it is still playing.
    const float released = releaseMs > 0 ? Progress(releaseMs, tone.releaseMs) : 0;
    return MixParameters{
        .amplitude = ToAmplitude(finalDecibel) * Progress(playMs, tone.fadeInMs) * (1 - released),
        .cents = PitchOf(*this, chain->pitch),
        .send = IsSilent(finalDecibel) ? 0 : SendOf(*this),
        .aux1 = std::min({tone.aux1Limit, request.param.aux1, placement ? placement->aux1Limit : 1, 1.0f}),
        .aux2 = std::min({tone.aux2Limit, request.param.aux2, placement ? placement->aux2Limit : 1, 1.0f}),
        .matrix = MatrixOf(*this, chain->pan, finalDecibel),
        .stop = released >= 1,
    };
}

}  // namespace QO::Sound2
