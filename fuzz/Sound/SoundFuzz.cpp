// Takes the input as a bank and as a stream's source, and decodes whatever is accepted. A small starter bank
// (data/SOUND/MISSFIRE.qob) put into the corpus lets it reach the decoders far sooner; the target itself seeds an
// empty corpus with a stream file of each kind.
#include "common/ByteWriter.h"
#include "fuzz/Support/Seeds.h"
#include "sound/Core/BankTable.h"
#include "sound/Core/ChannelAdapter.h"
#include "sound/Decoder/Decoder.h"
#include "sound/Stream/StreamFormat.h"

using namespace QO::Sound2;

namespace {

void Decode(Tag tag, const kvus::DecoderInput& input, common::ByteSpan toFeed = {}) {
    kvus::WorkArea area;
    kvus::Decoder* decoder = kvusCoreDecoderFind(tag)->create(area);
    kvus::DecoderInfo info;
    if (decoder->Open(input, info) == kOk) {
        decoder->GetSource().Feed(toFeed, kvus::FeedEnd::Final);
        std::array<kvus::Frame, 2000> frames;
        kvus::EndState end = kvus::EndState::Playing;
        decoder->Decode(frames, end);
    }
    std::destroy_at(decoder);
}

void TryAsBank(common::Bytes image) {
    BankTable banks;
    if (banks.Register(image, std::nullopt, nullptr) != kOk) {
        return;
    }
    for (int number = 0; const std::optional<Tone> tone = banks.FindTone(0, number); ++number) {
        // As a voice plays it.
        if (const std::optional<ToneDecoder> decoder = DecoderOf(*tone)) {
            Decode(decoder->tag, {decoder->descriptor.Bytes(), banks.Find(0)->WaveOf(*tone)});
        }
        // The length queries divide by what the sub-header says.
        static_cast<void>(tone->SampleCount());
    }
}

void TryAsStream(common::ByteSpan file) {
    // As a stream plays it: the decoder reads the data through its ring.
    StreamFormat format;
    if (ReadStreamFormat(file, 0, format) == kOk) {
        common::Bytes ring(4096);
        const DecoderDescriptor descriptor = format.Descriptor();
        const common::ByteSpan data = common::ByteReader(file).At(format.dataOffset).ReadBytes(format.dataSize);
        Decode(format.decoder, {descriptor.Bytes(), {}, ring}, data);
    }
}

/// Samples that count up, so that a decoder has something besides silence to read.
void WriteRamp(common::ByteWriter& file, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        file.Write(static_cast<std::uint8_t>(i * 7));
    }
}

/// Stereo 16-bit PCM with a sampler loop.
common::Bytes Riff() {
    constexpr std::uint32_t kData = 256;
    constexpr std::size_t kBeforeLoop = 44;
    common::ByteWriter file;
    file.WriteFixedText("RIFF", 4);
    file.Write<std::uint32_t>(0);
    file.WriteFixedText("WAVE", 4);
    file.WriteFixedText("fmt ", 4);
    file.Write<std::uint32_t>(sizeof(WaveFormatRecord));
    file.Write(WaveFormatRecord{.channels = 2, .sampleRate = 44100, .bytesPerFrame = 4});
    file.WriteFixedText("smpl", 4);
    file.Write<std::uint32_t>(kBeforeLoop + sizeof(WaveInfo::Loop));
    file.WriteZeros(kBeforeLoop);
    file.Write(WaveInfo::Loop{.start = 8, .end = 48});
    file.WriteFixedText("data", 4);
    file.Write(kData);
    WriteRamp(file, kData);
    return file.Take();
}

/// Mono 16-bit PCM at 44.1 kHz, the rate as an extended float.
common::Bytes Aiff() {
    constexpr std::uint32_t kData = 128;
    constexpr std::uint32_t kSoundDataPrefix = 8;
    common::ByteWriter file;
    file.WriteFixedText("FORM", 4);
    file.WriteBigEndian<std::uint32_t>(0);
    file.WriteFixedText("AIFFCOMM", 8);
    file.WriteBigEndian<std::uint32_t>(18);
    file.WriteFixedText({"\0\1\0\0\0\x40\0\x10\x40\x0E\xAC\x44\0\0\0\0\0\0", 18}, 18);
    file.WriteFixedText("SSND", 4);
    file.WriteBigEndian(kData + kSoundDataPrefix);
    file.WriteZeros(kSoundDataPrefix);
    WriteRamp(file, kData);
    return file.Take();
}

/// Compressed mono in blocks of 60 bytes, with a loop.
common::Bytes Txsf() {
    constexpr std::uint16_t kBlockSize = 60;
    constexpr std::uint32_t kBlocks = 4;
    common::ByteWriter file;
    file.WriteFixedText("TXSF", 4);
    file.WriteBigEndian<std::uint32_t>(0);
    file.Write(kCompressed);
    file.WriteFixedText("sfmt", 4);
    file.WriteBigEndian<std::uint32_t>(20);
    file.WriteZeros(2);
    file.WriteBigEndian<std::uint16_t>(1);
    file.WriteBigEndian<std::uint32_t>(32000);
    file.WriteBigEndian<std::uint32_t>(kBlocks * kCompressedSamplesPerBlock);
    file.WriteZeros(4);
    file.WriteBigEndian(kBlockSize);
    file.WriteBigEndian<std::uint16_t>(kCompressedSamplesPerBlock);
    file.WriteFixedText("loop", 4);
    file.WriteBigEndian<std::uint32_t>(8);
    file.WriteBigEndian<std::uint32_t>(0);
    file.WriteBigEndian<std::uint32_t>(kCompressedSamplesPerBlock);
    file.WriteFixedText("sdat", 4);
    file.WriteBigEndian<std::uint32_t>(kBlocks * kBlockSize);
    WriteRamp(file, kBlocks * kBlockSize);
    return file.Take();
}

/// A mono VAG file: its 48-byte header, then blocks whose last bears the end mark.
common::Bytes Vag() {
    constexpr std::uint32_t kBlocks = 4;
    constexpr std::size_t kHeaderSize = 48;
    common::ByteWriter file;
    file.WriteFixedText("VAGp", 12);
    file.WriteBigEndian<std::uint32_t>(kBlocks * sizeof(VagBlock));
    file.WriteBigEndian<std::uint32_t>(22050);
    file.WriteZeros(kHeaderSize - file.Size());
    WriteRamp(file, kBlocks * sizeof(VagBlock));
    return file.Take();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeeds(*argc, *argv, {Riff(), Aiff(), Txsf(), Vag()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvusCoreDecoderClear();
    kvus::RegisterPcmDecoders();
    kvus::RegisterVagDecoder();
    kvus::RegisterCompressedDecoder();

    const common::ByteSpan input(data, size);
    TryAsBank({input.begin(), input.end()});
    TryAsStream(input);
    for (const Tag tag : {kWaveImage, kAiffImage, kVag, kCompressed}) {
        Decode(tag, {input});
    }
    return 0;
}
