/*
 * Ties a tone and its wave to one mixer channel and passes the voice's mix on to it. Open picks a
 * decoder, takes a channel and opens it; Apply, Start and Stop then expect that channel to be
 * there. Stop does not give the channel up: Poll hands it back once it no longer plays.
 */
#include "sound/Core/ChannelAdapter.h"

#include "sound/Core/Levels.h"

namespace QO::Sound2 {
namespace {

PcmDescriptor PcmFormatOf(const Tone& tone) {
    const uint32_t channels = tone.ChannelCount();
    // The record counts in bytes, the descriptor in frames: at 4 bytes a frame, a loop start of
    // 400 becomes 100. A channel count of 0 is raised to 1, since it would make the divisor 0.
    const uint32_t frameSize = std::max(channels, 1u) * kBytesPerPcmSample;
    return {channels, tone.SampleRate(), tone.record.waveSize / frameSize, tone.record.loopStart / frameSize,
            tone.record.loopLength / frameSize};
}

VagDescriptor VagFormatOf(const Tone& tone) {
    // Takes 64 bits, since bytes times samples per block can exceed 32. Dividing last keeps what
    // dividing first would round away.
    const auto toSamples = [](uint64_t bytes) -> uint32_t { return bytes * kVagSamplesPerBlock / sizeof(VagBlock); };
    return {.sampleRate = tone.SampleRate(),
            .loopStart = toSamples(tone.record.loopStart),
            .loopLength = toSamples(tone.record.loopLength)};
}

}  // namespace

std::optional<ToneDecoder> DecoderOf(const Tone& tone) {
    switch (tone.record.waveCode) {
    case WaveCode::Pcm:
        return ToneDecoder{kBigEndianPcm, PcmFormatOf(tone)};
    case WaveCode::Vag:
        return ToneDecoder{kVag, VagFormatOf(tone)};
    case WaveCode::Compressed:
        return ToneDecoder{kCompressed, tone.subHeader};
    }
    return std::nullopt;
}

qoSound2Result ChannelAdapter::Open(const Tone& tone, common::ByteSpan wave) {
    Close();
    const std::optional<ToneDecoder> decoder = DecoderOf(tone);
    if (!decoder) {
        return kUnplayableFormat;
    }
    // Taken only once the decoder is known, so an unplayable tone uses up no channel.
    m_niChannel = kvusCoreChannelAlloc();
    if (!IsOpen()) {
        return kNoVoice;
    }
    if (kvusCoreChannelOpen(m_niChannel, decoder->tag, decoder->descriptor.Bytes(), wave) != kOk) {
        Close();
        return kFailed;
    }
    // Limits the matrix rows that Apply sends to one per wave channel and at most kSpeakerCount.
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
    // Set before the stop, so that the last block ramps towards zero.
    kvusCoreChannelSetSendLevel(m_niChannel, 0);
    kvusCoreChannelSetVolume(m_niChannel, 0);
    kvusCoreChannelStop(m_niChannel);
    m_bPaused = false;
}

void ChannelAdapter::SetPaused(bool paused) {
    if (IsOpen() && paused != m_bPaused) {
        m_bPaused = paused;
        kvusCoreChannelPause(m_niChannel, paused);
    }
}

void ChannelAdapter::Close() {
    kvusCoreChannelRelease(m_niChannel);
    *this = {};
}

void ChannelAdapter::Poll() {
    if (IsOpen() && !IsPlaying()) {
        Close();
    }
}

}  // namespace QO::Sound2
