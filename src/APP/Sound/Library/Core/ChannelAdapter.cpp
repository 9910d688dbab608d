/*
 * Runs one tone on one mixer channel, from allocation to release. Open chooses an opener by wave
 * code, which describes the wave in the form that its codec expects; Apply then sends the mix, and
 * Start makes it sound. Poll gives the channel back once it has finished, and m_niChannel is what
 * the calls share.
 */
#include "APP/Sound/Library/Core/ChannelAdapter.h"

#include "APP/Sound/Library/Core/Levels.h"

namespace QO::Sound2 {
namespace {

qoSound2Result OpenPcm(int channel, const Tone& tone, common::ByteSpan wave) {
    const uint32_t channels = tone.ChannelCount();
    // The tone record counts in bytes and the descriptor in frames. Taking at least one channel
    // keeps the divisions below from dividing by zero.
    const uint32_t frameSize = std::max(channels, 1u) * kBytesPerPcmSample;
    const PcmDescriptor format{channels, tone.SampleRate(), tone.record.waveSize / frameSize,
                               tone.record.loopStart / frameSize, tone.record.loopLength / frameSize};
    return kvusCoreChannelOpen(channel, kBigEndianPcm, BytesOf(format), wave);
}

qoSound2Result OpenVag(int channel, const Tone& tone, common::ByteSpan wave) {
    // Multiplies before dividing so that no samples are lost to rounding, and in 64 bits so that
    // the product cannot wrap.
    const auto toSamples = [](uint64_t bytes) -> uint32_t { return bytes * kVagSamplesPerBlock / sizeof(VagBlock); };
    const VagDescriptor format{.sampleRate = tone.SampleRate(),
                               .loopStart = toSamples(tone.record.loopStart),
                               .loopLength = toSamples(tone.record.loopLength)};
    return kvusCoreChannelOpen(channel, kVag, BytesOf(format), wave);
}

qoSound2Result OpenCompressed(int channel, const Tone& tone, common::ByteSpan wave) {
    return kvusCoreChannelOpen(channel, kCompressed, tone.subHeader, wave);
}

decltype(&OpenPcm) OpenerFor(WaveCode code) {
    switch (code) {
    case WaveCode::Pcm:
        return OpenPcm;
    case WaveCode::Vag:
        return OpenVag;
    case WaveCode::Compressed:
        return OpenCompressed;
    }
    return nullptr;
}

}  // namespace

qoSound2Result ChannelAdapter::Open(const Tone& tone, common::ByteSpan wave) {
    // Lets go of an earlier tone first, so that a failure below leaves the adapter closed and not
    // on the old channel.
    Close();
    const auto open = OpenerFor(tone.record.waveCode);
    // Checked before the allocation, so an unknown wave code costs no channel.
    if (!open) {
        return kUnplayableFormat;
    }
    m_niChannel = kvusCoreChannelAlloc();
    if (!IsOpen()) {
        return kNoVoice;
    }
    if (open(m_niChannel, tone, wave) != kOk) {
        Close();
        return kFailed;
    }
    // Apply sends this many matrix rows, one for each channel of the tone up to kSpeakerCount.
    m_niRows = std::min<int>(tone.ChannelCount(), kSpeakerCount);
    kvusCoreChannelSetSendBus(m_niChannel, tone.record.parameters.fxBus);
    return kOk;
}

void ChannelAdapter::Apply(const MixParameters& parameters) {
    kvusCoreChannelSetVolume(m_niChannel, ClampGain(parameters.amplitude));
    kvusCoreChannelSetPitch(m_niChannel, ToRatio(parameters.cents));
    kvusCoreChannelSetSendLevel(m_niChannel, ClampGain(parameters.send));
    for (int row = 0; row < m_niRows; ++row) {
        Gains gains;
        std::transform(parameters.matrix[row].begin(), parameters.matrix[row].end(), gains.begin(), ClampGain);
        kvusCoreChannelSetMatrixRow(m_niChannel, gains, row);
    }
}

void ChannelAdapter::Start() {
    kvusCoreChannelStart(m_niChannel);
}

/// The channel sounds for one more block, over which the mixer ramps it down.
void ChannelAdapter::Stop() {
    kvusCoreChannelSetSendLevel(m_niChannel, 0);
    kvusCoreChannelSetVolume(m_niChannel, 0);
    kvusCoreChannelStop(m_niChannel);
    // Forgets the pause, so that a later SetPaused(true) counts as a change and reaches the mixer.
    m_bPaused = false;
}

void ChannelAdapter::SetPaused(bool paused) {
    if (IsOpen() && paused != m_bPaused) {
        m_bPaused = paused;
        kvusCoreChannelPause(m_niChannel, paused);
    }
}

void ChannelAdapter::Close() {
    // Must come before the reset, which forgets the channel number.
    kvusCoreChannelRelease(m_niChannel);
    *this = {};
}

void ChannelAdapter::Poll() {
    if (IsOpen() && !IsPlaying()) {
        Close();
    }
}

}  // namespace QO::Sound2
