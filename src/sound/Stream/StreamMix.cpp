/*
 * Works out a stream's volume, send level, pitch and speaker matrix and writes them to its mixer
 * channel. The fade functions set a step and a number of blocks, StepFade uses them up one block
 * at a time, and ApplyTo turns the current state into channel values. Fades in and out move
 * fadeVolume, while a level fade moves decibel; TotalDecibel adds the two, so either can change
 * without disturbing the other.
 */
#include "sound/Stream/StreamMix.h"

#include <utility>

#include "sound/Core/BusTable.h"
#include "sound/Core/Levels.h"
#include "sound/Mixer/kvusCore.h"

namespace QO::Sound2 {
namespace {

/// The speaker that each channel of a source stands for, by the number of its channels.
constexpr Speaker kSpeakersOfChannels[kSpeakerCount][kSpeakerCount] = {
    {kCentre},
    {kFrontLeft, kFrontRight},
    {kFrontLeft, kFrontRight, kCentre},
    {kFrontLeft, kFrontRight, kRearLeft, kRearRight},
    {kFrontLeft, kFrontRight, kRearLeft, kRearRight, kCentre},
    {kFrontLeft, kFrontRight, kCentre, kLowFrequency, kRearLeft, kRearRight},
};

int ToBlocks(int ms) {
    constexpr double kBlockMs = 5.333;
    // Rounds down: 100 ms are 18 blocks, and 5 ms are none, which the callers treat as no fade.
    return static_cast<int>(ms / kBlockMs);
}

Gains GainsFor(Speaker speaker, float pan, float amplitude, const ToneParameters& tone) {
    Gains gains = {};
    if (speaker == kLowFrequency) {
        gains[kLowFrequency] = 1;
        return gains;
    }
    // Stereo width turns the front pair apart: a width of 10 moves the left by -10 and the right
    // by +10. Other speakers stay at their nominal angle plus pan.
    const float spread = speaker == kFrontLeft ? -tone.stereoWidth : speaker == kFrontRight ? tone.stereoWidth : 0;
    gains = PanLaw({.angle = kNominalAngles[speaker] + pan + spread, .centreShare = tone.centreShare});
    gains[kLowFrequency] = ClampGain(ToAmplitude(ToDecibel(amplitude) + tone.lowFrequencyDecibel));
    return gains;
}

}  // namespace

void StreamMix::FadeIn(int ms) {
    if (const int blocks = ToBlocks(ms); blocks > 0) {
        fade = FadeKind::In;
        fadeBlocksLeft = blocks;
        fadeVolume = 0;
        fadeStep = 1.0f / blocks;
    }
}

bool StreamMix::FadeOut(int ms) {
    const int blocks = ToBlocks(ms);
    // A second call during a fade-out keeps the first one's pace but still answers true.
    if (blocks > 0 && fade != FadeKind::Out) {
        fade = FadeKind::Out;
        fadeBlocksLeft = blocks;
        // Starts from the present volume, so cutting into a fade-in makes no jump: at 0.5 with 10
        // blocks the step is -0.05.
        fadeStep = -fadeVolume / blocks;
    }
    return blocks > 0;
}

qoSound2Result StreamMix::FadeTo(float volume, int ms) {
    const int blocks = ToBlocks(ms);
    if (blocks < 1) {
        decibel = qoSound2VolumeToDecibel(volume);
        return kOk;
    }
    if (fade == FadeKind::Out) {
        return kFailed;
    }
    // Folds an unfinished fade-in into the level and sets fadeVolume to 1, so the total stays the
    // same at the moment the level fade takes over.
    decibel += qoSound2VolumeToDecibel(std::exchange(fadeVolume, 1));
    fade = FadeKind::Level;
    fadeBlocksLeft = blocks;
    fadeTargetDecibel = qoSound2VolumeToDecibel(volume);
    fadeStep = (fadeTargetDecibel - decibel) / blocks;
    return kOk;
}

bool StreamMix::StepFade() {
    if (fade == FadeKind::None) {
        return false;
    }
    const bool arrives = --fadeBlocksLeft == 0;
    if (fade == FadeKind::Level) {
        // The last block takes the target itself, so rounding in the steps can't leave the level
        // slightly off.
        decibel = arrives ? fadeTargetDecibel : decibel + fadeStep;
    } else {
        fadeVolume = arrives && fade == FadeKind::In ? 1 : fadeVolume + fadeStep;
    }
    // The kind is cleared only on arrival, and its old value tells a finished fade-out from the
    // other fades.
    return arrives && std::exchange(fade, FadeKind::None) == FadeKind::Out;
}

float StreamMix::TotalDecibel(const ToneParameters& tone) const {
    return qoSound2VolumeToDecibel(fadeVolume) + decibel + tone.decibel;
}

void StreamMix::ApplyTo(int channel, const StreamFormat& format) const {
    const ToneParameters& tone = format.tone;
    const BusChain bus = SumBusChain(tone.bus).value_or(BusChain());
    const bool isSilenced = bus.muted || IsSilent(bus.decibel) || qoSound2GetMasterVolume() <= 0;
    const float amplitude =
        isSilenced ? 0 : ClampGain(ToAmplitude(bus.decibel + TotalDecibel(tone) - qoSound2GetHeadroomDecibel()));
    // The caller's send is tested before the tone's is added, so a tone can't open a send that the
    // caller left silent.
    const bool sends = amplitude > 0 && !IsSilent(sendDecibel);

    kvusCoreChannelSetVolume(channel, amplitude);
    kvusCoreChannelSetSendLevel(channel,
                                sends ? ClampGain(SendAmplitude(tone.fxBus, sendDecibel + tone.sendDecibel)) : 0);
    kvusCoreChannelSetPitch(channel, ToRatio(static_cast<float>(pitch) + tone.pitch + bus.pitch));
    for (uint32_t row = 0; row < format.channels; ++row) {
        const Speaker speaker = kSpeakersOfChannels[format.channels - 1][row];
        // A matrix set by the caller replaces the whole row, so pan and stereo width then have no
        // effect.
        kvusCoreChannelSetMatrixRow(
            channel, matrix ? (*matrix)[row] : GainsFor(speaker, pan + tone.pan + bus.pan, amplitude, tone), row);
    }
}

}  // namespace QO::Sound2
