// 16-bit samples: bare, in either byte order, or in a RIFF/WAVE or FORM/AIFF image.
#include "sound/Decoder/Playhead.h"

namespace kvus {
namespace {

using namespace QO::Sound2;

template <std::endian Order>
[[gnu::always_inline]] inline float ReadSample(const uint8_t* bytes) {
    uint16_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return static_cast<int16_t>(Order == std::endian::big ? __builtin_bswap16(word) : word) * kSampleScale;
}

template <std::endian Order>
KVUS_INNER_LOOP void Convert(const uint8_t* bytes, uint32_t channels, std::span<Frame> frames) {
    if (channels == 1) {
        // Eight samples at a time, each then spread over a whole frame.
        using Words = uint16_t __attribute__((vector_size(kFrameChannels * sizeof(uint16_t))));
        using Samples = int16_t __attribute__((vector_size(kFrameChannels * sizeof(int16_t))));
        size_t first = 0;
        // Only whole groups of eight go this way: of 20 frames, 16 are done here in two rounds and
        // the last 4 one by one below.
        for (; first + kFrameChannels <= frames.size(); first += kFrameChannels) {
            Words words;
            std::memcpy(&words, bytes + first * kBytesPerPcmSample, sizeof(words));
            if constexpr (Order == std::endian::big) {
                // The swap is done on unsigned words, as a right shift of signed ones would drag
                // the sign bit into the low byte. They are taken as signed only afterwards.
                words = words << 8 | words >> 8;
            }
            const Lanes values = __builtin_convertvector(reinterpret_cast<Samples>(words), Lanes) * kSampleScale;
#pragma GCC unroll 8
            for (int i = 0; i < kFrameChannels; ++i) {
                frames[first + i].lanes = values[i] - Lanes{};
            }
        }
        for (; first < frames.size(); ++first) {
            frames[first].lanes = ReadSample<Order>(bytes + first * kBytesPerPcmSample) - Lanes{};
        }
        return;
    }
    for (Frame& frame : frames) {
        // Lanes beyond the sound's channels stay at zero; the samples of a frame lie side by side
        // in the data.
        frame = {};
        for (uint32_t channel = 0; channel < channels; ++channel) {
            frame.lanes[channel] = ReadSample<Order>(bytes);
            bytes += kBytesPerPcmSample;
        }
    }
}

template <std::endian Order>
class PcmDecoder : public Decoder {
public:
    qoSound2Result Open(const DecoderInput& input, DecoderInfo& info) override {
        // A descriptor that is too short reads as one without channels.
        const auto format = common::ByteReader(input.descriptor).Read<PcmDescriptor>();
        if (!IsPlayable(format.channels, format.sampleRate) ||
            !m_source.Open(input.data, input.ring, format.channels * kBytesPerPcmSample)) {
            return kBadWaveHeader;
        }
        m_uiChannels = format.channels;
        // Without a loop the end stays unknown, and the sound lasts until the source is exhausted.
        // With a start of 1000 and a length of 500, it plays up to sample 1500, then repeats from
        // 1000.
        if (format.loopLength != 0) {
            m_playhead = {.end = uint64_t{format.loopStart} + format.loopLength, .loopStart = format.loopStart};
        }
        info = {format.channels, format.sampleRate, m_playhead.LoopLimit()};
        return kOk;
    }

    size_t Decode(std::span<Frame> frames, EndState& end) override {
        return DecodeWith(*this, m_playhead, frames, end);
    }

    size_t Fill(std::span<Frame> frames) {
        // May give fewer than asked for, as at a ring's end; DecodeWith then calls again for the
        // rest. The bytes are a view into the source, so they are released only after the
        // conversion.
        const common::ByteSpan bytes = m_source.Peek(frames.size());
        const size_t count = bytes.size() / (m_uiChannels * kBytesPerPcmSample);
        Convert<Order>(bytes.data(), m_uiChannels, frames.first(count));
        m_source.Release(bytes);
        return count;
    }
    // Advance has already set the position back to the loop's start when this is called, so it
    // names the sample to jump to.
    void OnLoop() { m_source.JumpToLoop(m_playhead.position); }
    bool IsOutOfData() const { return m_source.IsExhausted(); }

private:
    uint32_t m_uiChannels = 0;
    Playhead m_playhead;
};

/// Takes its format, and its data unless that is given apart, from the chunks of a file image.
template <std::endian Order, auto ReadImage>
class PcmImageDecoder final : public PcmDecoder<Order> {
public:
    // Turns the image's header into a bare descriptor and leaves the rest to the base class, so
    // playing is the same for both. The descriptor is a local, which will do because the base only
    // reads it while opening.
    qoSound2Result Open(const DecoderInput& input, DecoderInfo& info) override {
        const std::optional<WaveInfo> wave = ReadImage(input.descriptor);
        if (!wave || (Order == std::endian::little && wave->format != WaveFormatRecord::kPcm)) {
            return kBadWaveHeader;
        }
        PcmDescriptor format{.channels = wave->channels, .sampleRate = wave->sampleRate};
        if (wave->loop) {
            format.loopStart = wave->loop->start;
            format.loopLength = wave->loop->end - wave->loop->start;
        }
        DecoderInput bare{BytesOf(format), input.data, input.ring};
        // The image's own bytes are used only when neither data nor a ring is given. The source
        // then points into the descriptor, which must outlive the decoder. Source::Open accepts
        // empty data, so an image without any has to be refused here.
        if (bare.data.empty() && bare.ring.empty()) {
            bare.data = common::ByteReader(input.descriptor).At(wave->dataOffset).ReadBytes(wave->dataSize);
            if (bare.data.empty()) {
                return kBadWaveHeader;
            }
        }
        return PcmDecoder<Order>::Open(bare, info);
    }
};

}  // namespace

void RegisterPcmDecoders() {
    kvusCoreDecoderRegister({kBigEndianPcm, CreateDecoder<PcmDecoder<std::endian::big>>});
    kvusCoreDecoderRegister({kLittleEndianPcm, CreateDecoder<PcmDecoder<std::endian::little>>});
    kvusCoreDecoderRegister({kWaveImage, CreateDecoder<PcmImageDecoder<std::endian::little, ReadRiffWave>>});
    kvusCoreDecoderRegister({kAiffImage, CreateDecoder<PcmImageDecoder<std::endian::big, ReadAiff>>});
}

}  // namespace kvus
