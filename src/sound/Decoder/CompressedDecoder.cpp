// TXSF data: blocks of one compressed frame for each channel, decoded by the platform.
#include "platform/Siren14/Siren14.h"
#include "sound/Decoder/Playhead.h"
#include "sound/Support/Memory.h"

namespace kvus {
namespace {

using namespace QO::Sound2;
namespace Siren14 = platform::Siren14;

struct Rate {
    uint32_t frameSize;
    int bitsPerSecond;
};

// A block holds one frame for each channel, so its size tells the rate only together with the
// channel count: 120 bytes are one mono frame at 48000 bits per second, or two stereo frames of 60
// at 24000. The first entry has to stay the 60-byte one, since the flush frame is decoded with it.
constexpr Rate kRates[] = {{60, 24000}, {80, 32000}, {120, 48000}};

/// The codec gives each frame's samples one frame late; this silent frame, at the lowest rate, brings out the last.
constexpr uint8_t kFlushFrame[] = {
    0x1e, 0x0b, 0x89, 0x40, 0x02, 0x4f, 0x51, 0x35, 0x10, 0xa1, 0xfe, 0xdf, 0x52, 0x51, 0x10,
    0x0b, 0xf0, 0x69, 0x7b, 0xae, 0x18, 0x17, 0x00, 0x52, 0x07, 0x74, 0xf4, 0x65, 0xa2, 0x58,
    0xd8, 0x3f, 0xd9, 0xaa, 0x65, 0x35, 0x2a, 0x14, 0xe3, 0x58, 0xd7, 0xc0, 0xd2, 0x02, 0x5b,
    0x0e, 0x2a, 0x98, 0xa3, 0x04, 0x5e, 0x51, 0xe5, 0xc5, 0xb2, 0x14, 0xbf, 0x58, 0xff, 0xff,
};

// Rounds up, so a part of a block counts as a whole one: if a block held 640 samples, 1000 samples
// would need 2 blocks, and so would 1280.
uint64_t BlocksFor(uint64_t samples) {
    return (samples + kCompressedSamplesPerBlock - 1) / kCompressedSamplesPerBlock;
}

// Never 0: with 640 to a block, 1000 samples leave 360 and 1280 leave a full 640.
uint32_t SamplesInLastBlock(uint64_t samples) {
    const uint32_t rest = samples % kCompressedSamplesPerBlock;
    return rest == 0 ? kCompressedSamplesPerBlock : rest;
}

class CompressedDecoder final : public Decoder {
public:
    // The pointer is the allocation made in Open, or null when Open failed before it.
    ~CompressedDecoder() override { kvusCoreFree(m_channels.data()); }

    qoSound2Result Open(const DecoderInput& input, DecoderInfo& info) override {
        const std::optional<WaveInfo> wave = ReadTxsf(input.descriptor);
        if (!wave || !TakeFormat(*wave)) {
            return kBadWaveHeader;
        }
        // Data given apart goes before the bytes inside the descriptor. A ring goes before both,
        // as Source::Open then ignores this span.
        const common::ByteSpan data =
            input.data.empty() ? common::ByteReader(input.descriptor).At(wave->dataOffset).ReadBytes(wave->dataSize)
                               : input.data;
        if (!m_source.Open(data, input.ring, wave->bytesPerBlock)) {
            return kBadWaveHeader;
        }

        // Comes after the header checks, so a refused wave allocates nothing. The memory is raw:
        // the elements must be constructed before the codec sets up their states, and m_channels
        // must be set for the destructor to free them.
        auto* channels = static_cast<Channel*>(kvusCoreGetAllocFunc()(wave->channels * sizeof(Channel)));
        if (!channels) {
            return kNoDecoderMemory;
        }
        std::uninitialized_value_construct_n(channels, wave->channels);
        m_channels = {channels, wave->channels};
        Siren14::Initialize();
        for (Channel& channel : m_channels) {
            Siren14::InitializeState(channel.state);
        }
        info = {wave->channels, wave->sampleRate, m_playhead.LoopLimit()};
        return kOk;
    }

    size_t Decode(std::span<Frame> frames, EndState& end) override {
        return DecodeWith(*this, m_playhead, frames, end);
    }

    size_t Fill(std::span<Frame> frames) {
        // Takes two rounds at the very start, because the first block yields no samples. After a
        // 0, DecodeWith asks IsOutOfData whether this is the end or a stream that has run dry.
        while (m_uiLeft == 0) {
            if (!DecodeBlock()) {
                return 0;
            }
        }
        const size_t count = std::min<size_t>(frames.size(), m_uiLeft);
        for (Frame& frame : frames.first(count)) {
            // Subtracting a zero vector spreads one value over all lanes: the sample for mono,
            // otherwise 0, which keeps lanes without a channel silent.
            frame.lanes = (m_channels.size() == 1 ? m_channels[0].samples[m_uiNext] * kSampleScale : 0) - Lanes{};
            for (size_t channel = 0; channel < m_channels.size(); ++channel) {
                frame.lanes[channel] = m_channels[channel].samples[m_uiNext] * kSampleScale;
            }
            ++m_uiNext;
        }
        m_uiLeft -= count;
        return count;
    }

    /// The data has wrapped already, a block ahead of the samples.
    void OnLoop() { m_uiLeft = 0; }

    // Once the last block is decoded, an empty source is not yet the end: the flush frame still
    // has to bring out that block's samples, and it needs no data.
    bool IsOutOfData() const { return m_uiLeft == 0 && !IsPastData() && m_source.IsExhausted(); }

private:
    struct Channel {
        Siren14::State state;
        Siren14::Samples samples;
    };

    bool TakeFormat(const WaveInfo& wave) {
        // A loop must have a length. With start equal to end, DecodeWith would wrap again and
        // again without producing a frame.
        if (!IsPlayable(wave.channels, wave.sampleRate) || (wave.loop && wave.loop->end <= wave.loop->start)) {
            return false;
        }
        for (const Rate& rate : kRates) {
            if (rate.frameSize * wave.channels == wave.bytesPerBlock) {
                m_pRate = &rate;
            }
        }
        m_playhead.end = wave.sampleCount;
        m_uiSamplesInLastBlock = SamplesInLastBlock(wave.sampleCount);
        if (wave.loop) {
            m_playhead = {.end = wave.loop->end, .loopStart = wave.loop->start};
            m_uiSamplesInLastBlock = SamplesInLastBlock(m_playhead.end + 1);
        }
        return m_pRate != nullptr;
    }

    bool IsPastData() const { return m_block >= BlocksFor(m_playhead.end); }

    /// False when the block is not there.
    bool DecodeBlock() {
        const common::ByteSpan block = IsPastData() ? common::ByteSpan() : m_source.Peek(1);
        if (block.empty() && !IsPastData()) {
            return false;
        }
        common::ByteReader frames(block);
        for (Channel& channel : m_channels) {
            const Rate& rate = block.empty() ? kRates[0] : *m_pRate;
            const common::ByteSpan frame = block.empty() ? kFlushFrame : frames.ReadBytes(rate.frameSize);
            Siren14::DecodeFrame(rate.bitsPerSecond, frame, channel.state, channel.samples);
        }
        m_source.Release(block);

        // The counts run one block behind the data. With 640 samples to a block and 1000 in a wave
        // without a loop, the first decode gives 0, the second 640, and the third, of the flush
        // frame, the last 360.
        m_uiNext = 0;
        m_uiLeft = m_uiSamplesInNextBlock;
        m_uiSamplesInNextBlock = kCompressedSamplesPerBlock;
        ++m_block;
        if (IsPastData()) {
            m_uiSamplesInNextBlock = m_uiSamplesInLastBlock;
            // A looping wave goes back to the loop's block instead of the flush frame; decoding
            // that block brings out the tail of the last one.
            if (m_playhead.loopStart) {
                m_block = BlocksFor(*m_playhead.loopStart);
                m_source.JumpToLoop(m_block);
            }
        }
        return true;
    }

    Playhead m_playhead;
    const Rate* m_pRate = nullptr;
    std::span<Channel> m_channels;
    uint64_t m_block = 0;  ///< The next one to decode.
    uint32_t m_uiSamplesInLastBlock = 0;
    uint32_t m_uiSamplesInNextBlock = 0;  ///< The first block only primes the codec.
    uint32_t m_uiNext = 0;                ///< The next decoded sample to hand out,
    uint32_t m_uiLeft = 0;                ///< and how many there are.
};

}  // namespace

void RegisterCompressedDecoder() {
    kvusCoreDecoderRegister({kCompressed, CreateDecoder<CompressedDecoder>});
}

}  // namespace kvus
