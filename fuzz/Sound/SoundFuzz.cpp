// Takes the input as a bank and as a stream's source, and decodes whatever is accepted. A small starter bank
// (data/SOUND/MISSFIRE.qob) put into the corpus lets it reach the decoders far sooner.
#include "APP/Sound/Library/Core/BankTable.h"
#include "APP/Sound/Library/Core/ChannelAdapter.h"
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
