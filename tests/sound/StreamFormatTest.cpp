/*
 * Builds the opening bytes of several kinds of sound file in memory and checks what the stream
 * reader makes of them. Each builder writes just the chunks the reader needs and hands them to
 * Head, which brings them to the fixed size of a stream's first read. The sound data itself is not
 * written, so sizes and offsets must come from the headers. The first test compares the complete
 * description of playable sources, and the second the codes for those that cannot be played.
 */
#include <gmock/gmock.h>

#include "common/ByteWriter.h"
#include "sound/Stream/StreamFormat.h"

using namespace QO::Sound2;
using common::Bytes;
using common::ByteWriter;

namespace {

/// A stream reads this much of its source before it knows what the source is.
Bytes Head(ByteWriter& file) {
    // The inner minimum keeps the subtraction from wrapping round when the file is already longer
    // than a head. The resize below then cuts the surplus, so both cases end at exactly the head's
    // size.
    file.WriteZeros(kStreamHeadSize - std::min<size_t>(file.Size(), kStreamHeadSize));
    Bytes head = file.Take();
    head.resize(kStreamHeadSize);
    return head;
}

/// Stereo at 48 kHz with 2000 bytes of data, and a sampler loop when there is one.
Bytes Riff(uint16_t format, std::optional<WaveInfo::Loop> loop = {}) {
    ByteWriter file;
    file.WriteFixedText("RIFF", 4);
    file.Write<uint32_t>(100000);
    file.WriteFixedText("WAVE", 4);
    file.WriteFixedText("fmt ", 4);
    file.Write<uint32_t>(sizeof(WaveFormatRecord));
    file.Write(WaveFormatRecord{.format = format, .channels = 2, .sampleRate = 48000, .bytesPerFrame = 4});
    // The sampler chunk goes before the data chunk and moves the data back by 8 + 44 + 8 + 8 = 68
    // bytes, from offset 44 to 112. The chunk's size must count the padding on both sides of the
    // loop, or the reader would look for the next chunk in the wrong place.
    if (loop) {
        constexpr size_t kBeforeLoop = 44;
        file.WriteFixedText("smpl", 4);
        file.Write<uint32_t>(kBeforeLoop + sizeof(*loop) + 8);
        file.WriteZeros(kBeforeLoop);
        file.Write(*loop);
        file.WriteZeros(8);
    }
    file.WriteFixedText("data", 4);
    file.Write<uint32_t>(2000);
    return Head(file);
}

/// 20000 samples in blocks of 160 bytes, with a loop from sample 1000 to 5000.
Bytes Txsf(std::string_view form, uint16_t channels) {
    // Unlike the wave file, this format stores its numbers with the high byte first. The chunks
    // before the data add up to 12 + 28 + 16 + 8 = 64 bytes, which is the data offset the test
    // expects.
    ByteWriter file;
    file.WriteFixedText("TXSF", 4);
    file.WriteBigEndian<uint32_t>(100000);
    file.WriteFixedText(form, 4);
    file.WriteFixedText("sfmt", 4);
    file.WriteBigEndian<uint32_t>(20);
    file.WriteZeros(2);
    file.WriteBigEndian(channels);
    file.WriteBigEndian<uint32_t>(32000);
    file.WriteBigEndian<uint32_t>(20000);
    file.WriteZeros(4);
    file.WriteBigEndian<uint16_t>(channels * 80);
    // With 640 samples to a block, 20000 samples need 31.25 blocks. The data chunk below therefore
    // declares 32.
    file.WriteBigEndian<uint16_t>(640);
    file.WriteFixedText("loop", 4);
    file.WriteBigEndian<uint32_t>(8);
    file.WriteBigEndian<uint32_t>(1000);
    file.WriteBigEndian<uint32_t>(5000);
    file.WriteFixedText("sdat", 4);
    file.WriteBigEndian<uint32_t>(channels * 80 * 32);
    return Head(file);
}

Bytes Aiff() {
    using namespace std::string_view_literals;
    // The text contains zero bytes, so it has to be a string view with a known length. A plain C
    // string would end at the first of them.
    constexpr auto kChunks =
        "FORM\0\1\0\0AIFFCOMM\0\0\0\x12\0\1\0\0\1\xF4\0\x10\x40\x0E\xAC\x44\0\0\0\0\0\0"
        "SSND\0\0\x03\xF0\0\0\0\0\0\0\0\0"sv;
    ByteWriter file;
    file.WriteFixedText(kChunks, kChunks.size());
    return Head(file);
}

Bytes Vag(uint32_t dataSize) {
    ByteWriter file;
    // The tag is padded to 12 bytes, which puts the data size at offset 12 and the sample rate at
    // 16.
    file.WriteFixedText("VAGp", 12);
    file.WriteBigEndian(dataSize);
    file.WriteBigEndian<uint32_t>(22050);
    return Head(file);
}

// A tag with nothing but zeros after it, enough to show what the reader decides from the first
// four bytes.
Bytes BankEntry(std::string_view tag) {
    ByteWriter file;
    file.WriteFixedText(tag, 4);
    return Head(file);
}

/// What a stream plays: decoder, channels, rate, samples, data offset, data size, loop start and loop length.
using Played = std::tuple<Tag, uint32_t, uint32_t, uint32_t, uint64_t, uint32_t, uint32_t, uint32_t>;

// Packs the fields into one tuple, so a single comparison covers them all.
Played PlayedOf(const StreamFormat& format) {
    return {format.decoder,    format.channels, format.sampleRate, format.sampleCount,
            format.dataOffset, format.dataSize, format.loopStart,  format.loopLength};
}

// Loops are in bytes. For the wave file, samples 100 to 300 at 4 bytes each give a start of 400, a
// length of 800 and data cut from 2000 to 1200 bytes. In the compressed file sample 1000 lies in
// block 1 and sample 5000 in block 7, so the loop runs from 1 * 160 up to 8 * 160 = 1280 and is
// 1120 long. Its sample count stays at 20000. For vag, 160 bytes are ten blocks of 16 with 28
// samples each, hence 280.
TEST(StreamSource, IsKnownByItsFirstBytesAndLoopsOverWhatItsChunksSay) {
    const struct {
        const char* what;
        Bytes head;
        Played played;
    } kSources[] = {
        {"wave", Riff(WaveFormatRecord::kPcm), {kLittleEndianPcm, 2, 48000, 500, 44, 2000, 0, 0}},
        // The loop ends the data, whatever the data chunk says.
        {"wave with a loop",
         Riff(WaveFormatRecord::kPcm, {{100, 300}}),
         {kLittleEndianPcm, 2, 48000, 300, 112, 1200, 400, 800}},
        // Whole blocks: from the one that holds the loop's start to the one after the one that holds its end.
        {"compressed", Txsf("IS14", 2), {kCompressed, 2, 32000, 20000, 64, 1280, 160, 1120}},
        {"aiff", Aiff(), {kBigEndianPcm, 1, 44100, 500, 54, 1000, 0, 0}},
        {"vag", Vag(160), {kVag, 1, 22050, 280, 48, 160, 0, 0}},
    };
    for (const auto& source : kSources) {
        StreamFormat format;
        EXPECT_EQ(ReadStreamFormat(source.head, 0, format), kOk) << source.what;
        EXPECT_EQ(PlayedOf(format), source.played) << source.what;
    }
}

// Two codes are kept apart: kUnknownStreamKind when the kind is not recognised at all, and
// kUnusableStreamFormat when it is recognised but cannot be played. The wave file has 500 samples,
// so a loop that ends at 600 reaches past them. Seven channels are one more than there are
// speakers.
TEST(StreamSource, RefusesWhatItCannotPlay) {
    const struct {
        const char* what;
        Bytes head;
        qoSound2Result result;
    } kSources[] = {
        {"compressed wave", Riff(WaveFormatRecord::kExtensible), kUnusableStreamFormat},
        {"wave whose loop ends beyond its data", Riff(WaveFormatRecord::kPcm, {{100, 600}}), kUnusableStreamFormat},
        {"compressed of another form", Txsf("IS15", 2), kUnknownStreamKind},
        {"more channels than speakers", Txsf("IS14", 7), kUnusableStreamFormat},
        {"compressed without channels", Txsf("IS14", 0), kUnusableStreamFormat},
        {"vag without data", Vag(0), kUnusableStreamFormat},
        {"bank entry of vag", BankEntry("vag"), kUnusableStreamFormat},
        {"bank entry of at3", BankEntry("at3"), kUnusableStreamFormat},
        {"something else", BankEntry("OggS"), kUnknownStreamKind},
    };
    for (const auto& source : kSources) {
        StreamFormat format;
        EXPECT_EQ(ReadStreamFormat(source.head, 0, format), source.result) << source.what;
    }
}

}  // namespace
