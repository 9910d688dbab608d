// What a stream makes of the first bytes of its source.
#pragma once

#include "sound/Format/BankFormat.h"

namespace QO::Sound2 {

struct StreamFormat {
    static constexpr float kNoLowFrequency = -99;

    Tag decoder = 0;
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t sampleCount = 0;
    uint32_t bytesPerBlock = 0;
    uint32_t samplesPerBlock = 1;
    uint64_t dataOffset = 0;  ///< From the start of the source.
    uint32_t dataSize = 0;    ///< With a loop, up to its end.
    uint32_t loopStart = 0;   ///< Bytes.
    uint32_t loopLength = 0;  ///< Bytes; 0: no loop.
    common::ByteSpan header;  ///< For the compressed format: what its decoder is opened with.
    ToneParameters tone = {.lowFrequencyDecibel = kNoLowFrequency};  ///< A bank entry's; neutral for a file.

    DecoderDescriptor Descriptor() const;  ///< What `decoder` is opened with.
    qoSound2Result OpenDecoder(int channel, std::span<uint8_t> ring) const;
};

/// `head` is the start of a sound file or of a bank's tone record, and must outlive the format.
qoSound2Result ReadStreamFormat(common::ByteSpan head, uint32_t bankWaveOffset, StreamFormat& format);

}  // namespace QO::Sound2
