// Takes the input as a bank and as a stream's source, and decodes whatever is accepted.
#include "APP/Sound/Library/Core/BankTable.h"
#include "APP/Sound/Library/Decoder/Decoder.h"
#include "APP/Sound/Library/Stream/StreamFormat.h"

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
        const common::ByteSpan wave = banks.Find(0)->WaveOf(*tone);
        const PcmDescriptor pcm{static_cast<uint32_t>(tone->ChannelCount()), tone->SampleRate(), tone->SampleCount(),
                                tone->record.loopStart, tone->record.loopLength};
        Decode(kBigEndianPcm, {BytesOf(pcm), wave});
        Decode(kCompressed, {tone->subHeader, wave});
    }
}

void TryAsStream(common::ByteSpan file) {
    StreamFormat format;
    if (ReadStreamFormat(file, 0, format) == kOk) {
        common::Bytes ring(4096);
        Decode(format.decoder, {format.header.empty() ? file : format.header, {}, ring}, file);
    }
}

}  // namespace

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
