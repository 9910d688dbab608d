/*
 * Turns the first bytes of a source into a StreamFormat and opens a mixer channel from it.
 * ReadStreamFormat picks a Take function by the leading tag; that function fills the format and
 * says whether the layout can be played, and a final test turns away empty data and too many
 * channels. Offsets and loop points are kept in bytes, with dataSize cut at the loop's end, and
 * Descriptor turns the loop back into blocks for PCM. A compressed format keeps a span into the
 * caller's bytes, so these must stay in place until OpenDecoder has run.
 */
#include "sound/Stream/StreamFormat.h"

#include "sound/Mixer/kvusCore.h"

namespace QO::Sound2 {
namespace {

using common::ByteReader;
using common::ByteSpan;

/// Loops whole blocks, from `first` up to `end`. False when those lie outside the data.
bool SetLoop(StreamFormat& format, uint64_t first, uint64_t end) {
    // `end` is exclusive and the product is 64 bits wide. With 4-byte blocks, first 100 and end
    // 1100 give loopStart 400, dataSize 4400 and loopLength 4000.
    if (first >= end || end * format.bytesPerBlock > format.dataSize) {
        return false;
    }
    format.loopStart = first * format.bytesPerBlock;
    format.dataSize = end * format.bytesPerBlock;
    format.loopLength = format.dataSize - format.loopStart;
    return true;
}

bool TakePcm(const WaveInfo& wave, Tag decoder, StreamFormat& format) {
    // Frames must be tightly packed samples. This also turns away a block size of 0 before the
    // division below.
    if (wave.channels == 0 || wave.bytesPerBlock != wave.channels * kBytesPerPcmSample) {
        return false;
    }
    format.decoder = decoder;
    format.channels = wave.channels;
    format.sampleRate = wave.sampleRate;
    format.bytesPerBlock = wave.bytesPerBlock;
    // Added, not assigned: a bank entry has already put the place of its wave here, while for a
    // file it is still 0.
    format.dataOffset += wave.dataOffset;
    format.dataSize = wave.dataSize;
    const bool isSound = !wave.loop || SetLoop(format, wave.loop->start, wave.loop->end);
    // Counted after SetLoop, which may have shortened dataSize to the loop's end.
    format.sampleCount = format.dataSize / format.bytesPerBlock;
    return isSound;
}

bool TakeCompressed(const WaveInfo& wave, ByteSpan header, StreamFormat& format) {
    if (wave.bytesPerBlock == 0 || wave.samplesPerBlock != kCompressedSamplesPerBlock) {
        return false;
    }
    format.decoder = kCompressed;
    format.header = header;
    format.channels = wave.channels;
    format.sampleRate = wave.sampleRate;
    format.sampleCount = wave.sampleCount;
    format.bytesPerBlock = wave.bytesPerBlock;
    format.samplesPerBlock = wave.samplesPerBlock;
    format.dataOffset += wave.dataOffset;
    format.dataSize = wave.dataSize;
    // The decoder loops whole blocks, so the start rounds down to its block and the block that
    // holds the end sample is included. An end sample inside block 9 gives the exclusive end 10.
    return !wave.loop ||
           SetLoop(format, wave.loop->start / wave.samplesPerBlock, wave.loop->end / wave.samplesPerBlock + 1);
}

bool TakeVagFile(ByteSpan head, StreamFormat& format) {
    constexpr uint32_t kHeaderSize = 48;
    // The sample rate is read straight after the data size, so the order of the two reads matters.
    // The division further down comes before the multiplication, so a partial last block adds no
    // samples.
    ByteReader reader = ByteReader(head).At(offsetof(VagDescriptor, dataSize));
    format.decoder = kVag;
    format.channels = 1;
    format.dataOffset = kHeaderSize;
    format.dataSize = reader.ReadBigEndian<uint32_t>();
    format.sampleRate = reader.ReadBigEndian<uint32_t>();
    format.bytesPerBlock = sizeof(VagBlock);
    format.samplesPerBlock = kVagSamplesPerBlock;
    format.sampleCount = format.dataSize / sizeof(VagBlock) * kVagSamplesPerBlock;
    return true;
}

// A tone record is followed directly by a compressed header or a WaveFormatRecord, depending on
// streamTag; the one reader walks through both in that order.
bool TakeBankEntry(ByteSpan head, uint32_t bankWaveOffset, StreamFormat& format) {
    ByteReader reader(head);
    const auto record = reader.Read<ToneRecord>();
    format.tone = record.parameters;
    // Widened before the addition, so a wave beyond 4 GiB in a large bank keeps its full offset.
    format.dataOffset = uint64_t{bankWaveOffset} + record.waveOffset;

    if (record.streamTag == MakeTag("is14")) {
        const ByteSpan header = reader.ReadBytes(kCompressedHeaderSize);
        WaveInfo wave = ReadTxsf(header).value_or(WaveInfo());
        // The record, not the embedded header, says where the wave lies and how long it is. An
        // offset left over from the header would be added on top of the bank's.
        wave.dataOffset = 0;
        wave.dataSize = record.waveSize;
        return TakeCompressed(wave, header, format);
    }
    const auto pcm = reader.Read<WaveFormatRecord>();
    WaveInfo wave{.channels = pcm.channels,
                  .sampleRate = pcm.sampleRate,
                  .bytesPerBlock = pcm.bytesPerFrame,
                  .dataSize = record.waveSize};
    // The record gives its loop in bytes, WaveInfo takes frames: start 400 and length 4000 with
    // 4-byte frames become 100 and 1100. A frame size of 0 skips the division and is then refused
    // by TakePcm.
    if (record.loopLength != 0 && pcm.bytesPerFrame != 0) {
        wave.loop = {record.loopStart / pcm.bytesPerFrame, (record.loopStart + record.loopLength) / pcm.bytesPerFrame};
    }
    return TakePcm(wave, kBigEndianPcm, format);
}

}  // namespace

qoSound2Result ReadStreamFormat(ByteSpan head, uint32_t bankWaveOffset, StreamFormat& format) {
    format = {};
    bool isUsable = false;
    switch (ByteReader(head).Read<Tag>()) {
    case MakeTag("wav"):
    case MakeTag("is14"):
        isUsable = TakeBankEntry(head, bankWaveOffset, format);
        break;
    // Recognised but not playable, so the answer is kUnusableStreamFormat and not
    // kUnknownStreamKind.
    case MakeTag("vag"):
    case MakeTag("at3"):
        break;
    case MakeTag("RIFF"): {
        // The extensible format marks a compression for which this platform has no decoder.
        const WaveInfo wave = ReadRiffWave(head).value_or(WaveInfo());
        isUsable = wave.format != WaveFormatRecord::kExtensible && TakePcm(wave, kLittleEndianPcm, format);
        break;
    }
    case MakeTag("FORM"):
        isUsable = TakePcm(ReadAiff(head).value_or(WaveInfo()), kBigEndianPcm, format);
        break;
    case MakeTag("TXSF"): {
        const std::optional<WaveInfo> wave = ReadTxsf(head);
        if (!wave) {
            return kUnknownStreamKind;
        }
        isUsable = TakeCompressed(*wave, head, format);
        break;
    }
    case MakeTag("VAGp"):
        isUsable = TakeVagFile(head, format);
        break;
    default:
        return kUnknownStreamKind;
    }
    // The limit on channels also protects StreamMix::ApplyTo, which uses their number to index its
    // speaker table.
    return isUsable && format.dataSize != 0 && format.channels <= kSpeakerCount ? kOk : kUnusableStreamFormat;
}

DecoderDescriptor StreamFormat::Descriptor() const {
    if (decoder == kCompressed) {
        return header;
    }
    if (decoder == kVag) {
        return VagDescriptor{.dataSize = dataSize, .sampleRate = sampleRate};
    }
    // Needs a format that ReadStreamFormat accepted, since bytesPerBlock is the divisor here.
    return PcmDescriptor{channels, sampleRate, sampleCount, loopStart / bytesPerBlock, loopLength / bytesPerBlock};
}

qoSound2Result StreamFormat::OpenDecoder(int channel, std::span<uint8_t> ring) const {
    // Kept in a local so that the bytes handed to the mixer stay alive during the call.
    const DecoderDescriptor descriptor = Descriptor();
    return kvusCoreChannelOpenStream(channel, decoder, descriptor.Bytes(), ring) == kOk ? kOk : kUnusableStreamFormat;
}

}  // namespace QO::Sound2
