/*
 * Reads tones out of a bank image and answers what their waves are like. ReadTone goes from the
 * header through the offset table to a record and its sub-header; the Tone methods then pick
 * numbers out of that sub-header by the layout that belongs to the wave code. IsBankSound walks
 * the tones with the same ReadTone, so a bank is judged by the rules by which its tones are read.
 * A Tone holds a copy of its record but only a view of its sub-header, so the image must outlive
 * it.
 */
#include "sound/Format/BankFormat.h"

namespace QO::Sound2 {
namespace {

using common::ByteReader;

/// Where a number lies in a sub-header.
struct Field {
    enum Type { None, Word, Long, BigWord, BigLong };

    Type type = None;
    uint8_t offset = 0;

    // None gives 0, so a layout can leave a field out without a special case in the callers.
    uint32_t ReadFrom(common::ByteSpan subHeader) const {
        ByteReader reader = ByteReader(subHeader).At(offset);
        switch (type) {
        case Word:
            return reader.Read<uint16_t>();
        case Long:
            return reader.Read<uint32_t>();
        case BigWord:
            return reader.ReadBigEndian<uint16_t>();
        case BigLong:
            return reader.ReadBigEndian<uint32_t>();
        default:
            return 0;
        }
    }
};

/// What the number of samples is derived from.
enum class Length { Unknown, Stated, BytesPerFrame, VagBlocks, BytesPerSecondOfParts, LoopStartField };

struct SubHeaderLayout {
    Length length;
    Field lengthField;
    Field sampleRate;
    Field channels;  ///< None: mono, or no usable layout.
    bool isMono = false;
};

/// Indexed by wave code.
constexpr SubHeaderLayout kSubHeaderLayouts[] = {
    {Length::BytesPerSecondOfParts, {Field::Word, 8}, {Field::Long, 16}, {}},
    {Length::BytesPerFrame, {Field::Word, 12}, {Field::Long, 4}, {Field::Word, 2}},
    {Length::VagBlocks, {}, {Field::Long, 0}, {}, true},
    {Length::BytesPerFrame, {Field::Word, 20}, {Field::Long, 12}, {Field::Word, 2}},
    {Length::Stated, {Field::Long, 28}, {Field::Long, 12}, {}},
    {Length::Stated, {Field::BigLong, 0}, {Field::BigLong, 8}, {}, true},
    {Length::Stated, {Field::BigLong, 16}, {Field::BigLong, 12}, {Field::Long, 8}},
    {Length::Stated, {Field::BigLong, 28}, {Field::BigLong, 24}, {Field::BigWord, 22}},
    {Length::Stated, {Field::Long, 24}, {Field::Long, 4}, {}},
    {Length::Unknown, {}, {}, {}},
    {Length::LoopStartField, {}, {Field::Long, 4}, {}},
    {Length::Stated, {Field::BigLong, 16}, {Field::BigLong, 12}, {}},
};

SubHeaderLayout LayoutOf(WaveCode code) {
    const int index = static_cast<int>(code);
    // A code outside the table, negative ones included, gets a layout without fields: -1 channels,
    // rate 0 and 0 samples.
    return IsIndex(index, std::size(kSubHeaderLayouts)) ? kSubHeaderLayouts[index] : SubHeaderLayout{Length::Unknown};
}

// Adds up the first four bytes of each 20-byte part; part 2, for example, starts at 12 + 2 * 20 =
// 52. The sum has 64 bits, so large parts do not wrap it.
uint64_t SumOfPartSizes(common::ByteSpan subHeader, uint32_t partCount) {
    constexpr size_t kFirstPart = 12;
    constexpr size_t kPartSize = 20;
    uint64_t sum = 0;
    for (uint32_t part = 0; part < partCount; ++part) {
        sum += ByteReader(subHeader).At(kFirstPart + part * kPartSize).Read<uint32_t>();
    }
    return sum;
}

bool IsChainSound(common::ByteSpan image, Tone tone, uint32_t toneCount) {
    // The count must lie between 0 and toneCount - 1. That also bounds the walk when a chain leads
    // back to one of its own tones.
    if (!IsIndex(tone.record.furtherElements, toneCount)) {
        return false;
    }
    // Only the first tone's count steers the walk, while each tone that is met names the next one.
    for (int left = tone.record.furtherElements; left > 0; --left) {
        const std::optional<Tone> next = ReadTone(image, tone.NextElement());
        if (!next) {
            return false;
        }
        tone = *next;
    }
    return true;
}

}  // namespace

int Tone::ChannelCount() const {
    const SubHeaderLayout layout = LayoutOf(record.waveCode);
    if (layout.channels.type == Field::None) {
        // Code 2 has no channel field but is marked mono and answers 1; code 0 has neither and
        // answers -1.
        return layout.isMono ? 1 : -1;
    }
    return static_cast<int>(layout.channels.ReadFrom(subHeader));
}

uint32_t Tone::SampleRate() const {
    return LayoutOf(record.waveCode).sampleRate.ReadFrom(subHeader);
}

uint32_t Tone::SampleCount() const {
    const SubHeaderLayout layout = LayoutOf(record.waveCode);
    const uint32_t field = layout.lengthField.ReadFrom(subHeader);
    switch (layout.length) {
    case Length::Stated:
        return field;
    case Length::BytesPerFrame:
        return field == 0 ? 0 : record.waveSize / field;
    case Length::VagBlocks:
        // A block has 16 bytes and an incomplete last one does not count: 16008 bytes are 1000
        // blocks, or 28000 samples.
        return record.waveSize / sizeof(VagBlock) * kVagSamplesPerBlock;
    case Length::BytesPerSecondOfParts: {
        const uint64_t bytesPerSecond = SumOfPartSizes(subHeader, field);
        return bytesPerSecond == 0 ? 0 : record.waveSize / bytesPerSecond * SampleRate();
    }
    case Length::LoopStartField:
        return record.loopStart;
    default:
        return 0;
    }
}

std::optional<BankHeader> ReadBankHeader(common::ByteSpan image) {
    ByteReader reader(image);
    const auto header = reader.Read<BankHeader>();
    return reader.IsOk() ? std::optional(header) : std::nullopt;
}

std::optional<Tone> ReadTone(common::ByteSpan image, int number) {
    ByteReader reader(image);
    const auto header = reader.Read<BankHeader>();
    if (!IsIndex(number, header.toneCount)) {
        return std::nullopt;
    }
    // The first seek goes to the table slot, the second follows the offset found there. With the
    // table at 32, tone 3 has its slot at 44.
    reader.Seek(header.toneTableOffset + number * sizeof(uint32_t));
    reader.Seek(reader.Read<uint32_t>());

    // Members are initialised in the order written, so the address is taken before the read moves
    // past the record.
    Tone tone{.number = number, .address = image.data() + reader.Position(), .record = reader.Read<ToneRecord>()};
    // A negative size counts as an empty sub-header.
    tone.subHeader = reader.ReadBytes(std::max(tone.record.subHeaderSize, 0));
    return reader.IsOk() ? std::optional(tone) : std::nullopt;
}

bool IsBankSound(common::ByteSpan image, size_t waveDataSize) {
    const std::optional<BankHeader> header = ReadBankHeader(image);
    if (!header || header->toneCount > kToneMax) {
        return false;
    }
    for (uint32_t number = 0; number < header->toneCount; ++number) {
        const std::optional<Tone> tone = ReadTone(image, number);
        if (!tone || !IsChainSound(image, *tone, header->toneCount)) {
            return false;
        }
        const ToneRecord& record = tone->record;
        // Added in 64 bits: in 32, offset 0xFFFFFFF0 and size 0x20 would wrap to 0x10 and pass.
        const bool waveFits = uint64_t{record.waveOffset} + record.waveSize <= waveDataSize;
        // A loop may end exactly where the wave ends. Without a loop, loopStart is not tested, as
        // one layout takes its sample count from there.
        const bool loopFits =
            record.loopLength == 0 || uint64_t{record.loopStart} + record.loopLength <= record.waveSize;
        if (!waveFits || !loopFits) {
            return false;
        }
    }
    return true;
}

}  // namespace QO::Sound2
