/*
 * Lays out the sound library's binary images in memory. Offsets and sizes are known only after the
 * data is written, so headers and tables first go in as placeholders and are patched later. A bank
 * grows in two buffers, one for the tone records and one for all wave data, which is appended at
 * the end. Each tone is coded either as 16-bit PCM or as VAG blocks, for which an exhaustive
 * search picks the best coding block by block.
 */
#include "tools/Sound/Writer/SoundWriter.h"

#include <cmath>

#include "common/ByteWriter.h"
#include "sound/Format/NameTableFormat.h"

namespace tools {
namespace {

using namespace QO::Sound2;
using common::ByteWriter;

// Full scale is lopsided: -1 becomes -32768, but 1 would be 32768 and is held at 32767.
float ToPcmScale(float sample) {
    return std::clamp<float>(std::round(sample * 32768), INT16_MIN, INT16_MAX);
}

/// One way to code a block, and how far it is from the samples.
struct VagTrial {
    VagBlock block;
    float previous = 0;
    float beforePrevious = 0;
    double error = 0;
};

// Codes one block as a decoder will read it back: each prediction uses the decoded values, not the
// true samples, so that errors do not pile up unseen. `before` supplies the last two values of the
// block before.
VagTrial TryVag(std::span<const float> samples, const VagTrial& before, int filterNumber, int shift) {
    const VagFilter filter = kVagFilters[filterNumber];
    // The step between neighbouring values, from 4096 at shift 0 down to 1 at shift 12. A fine
    // step is exact but reaches only -8 to 7 steps from the prediction.
    const float unit = 4096 >> shift;
    VagTrial trial{{static_cast<uint8_t>(filterNumber << 4 | shift)}, before.previous, before.beforePrevious};
    for (size_t i = 0; i < kVagSamplesPerBlock; ++i) {
        // The last block is filled up with silence.
        const float wanted = i < samples.size() ? ToPcmScale(samples[i]) : 0;
        const float predicted = filter.previous * trial.previous + filter.beforePrevious * trial.beforePrevious;
        const int value = std::clamp<long>(std::lround((wanted - predicted) / unit), -8, 7);
        // Two values share a byte, the earlier one in the low half; the mask turns -1 into 15. The
        // block must start zeroed for this.
        trial.block.values[i / 2] |= (value & 0xF) << (i % 2 * 4);
        trial.beforePrevious = trial.previous;
        // With a unit of 256 and a prediction of 0, a wanted 1000 is coded as 4 and decoded as
        // 1024, adding 24 squared to the error.
        trial.previous = value * unit + predicted;
        trial.error += std::pow(wanted - trial.previous, 2);
    }
    return trial;
}

// Tries each filter with all 13 shifts and keeps the smallest error, the earlier trial on a tie.
// The winner's last two values must pass to the next block, as the decoder will go on from them.
void WriteVag(std::span<const float> samples, ByteWriter& waves) {
    constexpr int kFinestShift = 12;
    VagTrial last;
    for (size_t first = 0; first < samples.size(); first += kVagSamplesPerBlock) {
        VagTrial best{.error = INFINITY};
        for (size_t filter = 0; filter < std::size(kVagFilters); ++filter) {
            for (int shift = 0; shift <= kFinestShift; ++shift) {
                const VagTrial trial = TryVag(samples.subspan(first), last, filter, shift);
                best = trial.error < best.error ? trial : best;
            }
        }
        waves.Write(best.block);
        last = best;
    }
}

void WriteTone(const SoundTone& tone, int32_t id, uint32_t bankId, ByteWriter& image, ByteWriter& waves) {
    const uint16_t frameSize = tone.channels * kBytesPerPcmSample;
    ToneRecord record{.waveIdentity = bankId,
                      .id = id,
                      .randomSigns = tone.randomSigns,
                      .waveOffset = static_cast<uint32_t>(waves.Size()),
                      .furtherElements = tone.furtherElements,
                      .parameters = tone.parameters};
    ByteWriter subHeader;
    if (tone.asVag) {
        record.streamTag = MakeTag("vag");
        record.waveCode = WaveCode::Vag;
        // Dividing first rounds down to a whole block: with 28 samples in a block, a loop from
        // sample 100 starts at block 3, sample 84.
        record.loopStart = tone.loopStart.value_or(0) / kVagSamplesPerBlock * sizeof(VagBlock);
        subHeader.Write(tone.sampleRate);
        WriteVag(tone.samples, waves);
    } else {
        // Frames become bytes: frame 100 in stereo is byte 400.
        record.loopStart = tone.loopStart.value_or(0) * frameSize;
        subHeader.Write(WaveFormatRecord{.channels = tone.channels,
                                         .sampleRate = tone.sampleRate,
                                         .bytesPerSecond = tone.sampleRate * frameSize,
                                         .bytesPerFrame = frameSize});
        for (const float sample : tone.samples) {
            waves.WriteBigEndian(static_cast<int16_t>(ToPcmScale(sample)));
        }
    }
    record.subHeaderSize = subHeader.Size();
    record.waveSize = waves.Size() - record.waveOffset;
    // Tests whether a start was given, not whether it is above 0, so a loop from frame 0 counts.
    // The loop runs to the end of the tone's data.
    if (tone.loopStart) {
        record.loopLength = record.waveSize - record.loopStart;
        record.flags = ToneRecord::kLoops;
    }
    image.Write(record);
    image.WriteBytes(subHeader.View());
}

}  // namespace

common::Bytes WriteSoundConfig(const SoundConfig& config) {
    ByteWriter image;
    const auto writeTable = [&image](const auto& records) {
        return ConfigTable{static_cast<uint32_t>(records.size()), static_cast<uint32_t>(image.WriteArray(records))};
    };
    image.Write(ConfigHeader());
    // Braced initialisers are evaluated from left to right, so the order of the fields here is
    // also the order of the tables in the image.
    const ConfigHeader header{.levelsOffset = static_cast<uint32_t>(image.Write(config.levels)),
                              .buses = writeTable(config.buses),
                              .fxBuses = writeTable(config.fxBuses),
                              .effects = writeTable(config.effects),
                              .groups = writeTable(config.groups),
                              .outputModes = writeTable(config.outputModes),
                              .duckers = writeTable(config.duckers),
                              .angleCurves = writeTable(config.angleCurves)};
    image.Patch(0, header);
    return image.Take();
}

common::Bytes WriteSound3DConfig(Config3DHeader header, std::span<const qoSound2_3DType> types) {
    ByteWriter image;
    header.typeCount = types.size();
    image.Write(header);
    image.WriteArray(types);
    return image.Take();
}

common::Bytes WriteSoundBank(uint32_t id, std::span<const SoundTone> tones) {
    ByteWriter image;
    ByteWriter waves;
    BankHeader header{.id = id, .toneCount = static_cast<uint32_t>(tones.size())};
    image.Write(header);
    // Room for one offset per tone, filled in by the loop below.
    image.WriteZeros(tones.size() * sizeof(uint32_t));
    for (size_t number = 0; number < tones.size(); ++number) {
        // Has to come before WriteTone, while the image's size is still the place where this
        // tone's record will begin.
        image.Patch<uint32_t>(header.toneTableOffset + number * sizeof(uint32_t), image.Size());
        WriteTone(tones[number], number, id, image, waves);
    }
    header.waveSize = waves.Size();
    header.waveOffset = image.WriteBytes(waves.View());
    image.Patch(0, header);
    // Short wave data is padded to the size of a stream's head. The header's size, already taken,
    // leaves the padding out, and the minimum keeps the difference from wrapping for longer data.
    image.WriteZeros(kStreamHeadSize - std::min<size_t>(waves.Size(), kStreamHeadSize));
    return image.Take();
}

// Each name fills 32 bytes, so name n starts 32 * n bytes after the title and needs no offset
// table.
common::Bytes WriteToneNames(std::string_view title, std::span<const std::string> names) {
    constexpr uint32_t kNameSize = 32;
    constexpr int32_t kVersion = 1;
    ByteWriter image;
    image.Write(QO::Sound2::ToneStrHeader{
        .version = kVersion, .count = static_cast<int32_t>(names.size()), .nameSize = kNameSize, .dataSize = 0});
    image.WriteFixedText(title, QO::Sound2::kToneStrTitleSize);
    for (const std::string& name : names) {
        image.WriteFixedText(name, kNameSize);
    }
    return image.Take();
}

}  // namespace tools
