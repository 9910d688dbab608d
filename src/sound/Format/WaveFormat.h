// Tags, chunks and headers of the sound files, and the descriptors with which decoders are opened.
#pragma once

#include <optional>
#include <variant>

#include "common/ByteReader.h"

namespace QO::Sound2 {

/// Four characters, as they lie in a file.
using Tag = uint32_t;

constexpr Tag MakeTag(std::string_view text) {
    Tag tag = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        tag |= static_cast<Tag>(static_cast<uint8_t>(text[i])) << (8 * i);
    }
    return tag;
}

// The decoders.
inline constexpr Tag kBigEndianPcm = MakeTag("PCM ");
inline constexpr Tag kLittleEndianPcm = MakeTag("PCML");
inline constexpr Tag kWaveImage = MakeTag("WAV ");
inline constexpr Tag kAiffImage = MakeTag("AIFF");
inline constexpr Tag kVag = MakeTag("VAG ");
inline constexpr Tag kCompressed = MakeTag("IS14");

inline constexpr uint32_t kBytesPerPcmSample = 2;
inline constexpr uint32_t kVagSamplesPerBlock = 28;
inline constexpr uint32_t kCompressedSamplesPerBlock = 640;
inline constexpr uint32_t kCompressedHeaderSize = 64;

struct PcmDescriptor {
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t frameCount = 0;
    uint32_t loopStart = 0;   ///< Frames.
    uint32_t loopLength = 0;  ///< Frames; 0: no loop.
};

struct VagDescriptor {
    Tag magic = MakeTag("VAGp");
    uint32_t unused[2] = {};
    uint32_t dataSize = 0;
    uint32_t sampleRate = 0;
    uint32_t loopStart = 0;   ///< Samples.
    uint32_t loopLength = 0;  ///< Samples; 0: no loop.
    uint32_t padding[9] = {};
};
static_assert(sizeof(VagDescriptor) == 64);

struct VagBlock {
    static constexpr uint8_t kEndOfData = 7;

    uint8_t filterAndShift = 0;  ///< The filter in the high four bits.
    uint8_t flag = 0;
    std::array<uint8_t, kVagSamplesPerBlock / 2> values = {};  ///< Two to a byte, the low four bits first.
};

struct VagFilter {
    float previous;
    float beforePrevious;
};

/// Filters beyond these predict nothing.
inline constexpr VagFilter kVagFilters[] = {
    {0, 0}, {0.9375f, 0}, {1.796875f, -0.8125f}, {1.53125f, -0.859375f}, {1.90625f, -0.9375f},
};

/// The payload of a RIFF "fmt " chunk, and the sub-header of a PCM tone.
struct WaveFormatRecord {
    static constexpr uint16_t kPcm = 1;
    static constexpr uint16_t kExtensible = 0xFFFE;

    uint16_t format = kPcm;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t bytesPerFrame = 0;
    uint16_t bitsPerSample = 16;
};

/// What the chunks of a RIFF/WAVE, FORM/AIFF or TXSF file say.
struct WaveInfo {
    struct Loop {
        uint32_t start = 0;  ///< Samples.
        uint32_t end = 0;
    };

    uint16_t format = 0;  ///< RIFF only.
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bytesPerBlock = 0;  ///< For PCM a block is one frame.
    uint32_t samplesPerBlock = 1;
    uint32_t sampleCount = 0;  ///< TXSF only.
    std::optional<Loop> loop;
    uint32_t dataOffset = 0;  ///< 0: no data chunk was met.
    uint32_t dataSize = 0;    ///< As announced: `bytes` may be no more than the start of the file.
};

/// Nothing unless `bytes` begin a file of that kind.
std::optional<WaveInfo> ReadRiffWave(common::ByteSpan bytes);
std::optional<WaveInfo> ReadAiff(common::ByteSpan bytes);
std::optional<WaveInfo> ReadTxsf(common::ByteSpan bytes);

template <common::Layout T>
common::ByteSpan BytesOf(const T& record) {
    return {reinterpret_cast<const uint8_t*>(&record), sizeof(T)};
}

/// What a decoder is opened with, by value: a descriptor of the data, or the header that came with the data.
class DecoderDescriptor {
public:
    DecoderDescriptor(common::ByteSpan header) : m_value(header) {}
    DecoderDescriptor(const PcmDescriptor& pcm) : m_value(pcm) {}
    DecoderDescriptor(const VagDescriptor& vag) : m_value(vag) {}

    /// Lasts as long as this object.
    common::ByteSpan Bytes() const {
        return std::visit(
            []<typename T>(const T& value) {
                if constexpr (std::is_same_v<T, common::ByteSpan>) {
                    return value;
                } else {
                    return BytesOf(value);
                }
            },
            m_value);
    }

private:
    std::variant<common::ByteSpan, PcmDescriptor, VagDescriptor> m_value;
};

}  // namespace QO::Sound2
