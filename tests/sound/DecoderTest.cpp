/*
 * Checks the sound decoders, the reverb and the panning on inputs small enough to work out by
 * hand. The decoder tests share a fixture: Open builds the decoder registered for a tag over one
 * work area, and Decode pulls frames from it, keeping the first channel and the end state.
 * Compressed input comes from Txsf and runs through the replacement codec below, so a sample's
 * value tells which block it came from, and Runs folds the output into value and length.
 */
#include <gmock/gmock.h>

#include "common/ByteWriter.h"
#include "platform/Siren14/Siren14.h"
#include "sound/Core/Panning.h"
#include "sound/Decoder/Decoder.h"
#include "sound/Mixer/Reverb.h"

// These take the platform's place at link time: a frame decodes to its own first byte.
void platform::Siren14::Initialize() {}
void platform::Siren14::InitializeState(State&) {}
void platform::Siren14::DecodeFrame(int, std::span<const uint8_t> frame, State&, Samples& samples) {
    samples.fill(frame[0]);
}

using namespace QO::Sound2;
using common::Bytes;
using kvus::EndState;
using testing::ElementsAre;

namespace {

class Decoding : public testing::Test {
protected:
    void SetUp() override {
        kvus::RegisterPcmDecoders();
        kvus::RegisterVagDecoder();
        kvus::RegisterCompressedDecoder();
    }
    // The decoder goes before the registry is cleared, the reverse of the order in which they were
    // set up.
    void TearDown() override {
        Close();
        kvusCoreDecoderClear();
    }

    // Runs the destructor only and frees no memory. The pointer keeps its old value, so a new
    // decoder has to be stored in it before Close runs again.
    void Close() {
        if (m_pDecoder) {
            std::destroy_at(m_pDecoder);
        }
    }

    // The old decoder is destroyed first because the new one takes over the same m_area. The tag
    // must be registered, as the result of the lookup is used at once.
    qoSound2Result Open(Tag tag, const kvus::DecoderInput& input) {
        Close();
        m_pDecoder = kvusCoreDecoderFind(tag)->create(m_area);
        return m_pDecoder->Open(input, m_info);
    }

    /// The first channel, as 16-bit values.
    std::vector<int> Decode(size_t count) {
        std::vector<kvus::Frame> frames(count);
        m_end = EndState::Playing;
        // The decoder returns how many frames it filled, so a short read drops the unused tail.
        frames.resize(m_pDecoder->Decode(frames, m_end));
        std::vector<int> samples;
        for (const kvus::Frame& frame : frames) {
            samples.push_back(frame.lanes[0] * 32768);
        }
        return samples;
    }

    kvus::WorkArea m_area;
    kvus::Decoder* m_pDecoder = nullptr;
    kvus::DecoderInfo m_info;
    EndState m_end = EndState::Playing;
};

/// Mono, with frames of 60 bytes that are stamped 1, 2, 3...
Bytes Txsf(uint32_t samples, int blocks, std::optional<WaveInfo::Loop> loop = {}, uint16_t blockSize = 60) {
    common::ByteWriter file;
    // The explicit length keeps the embedded zeros. The sfmt size of 0x14 covers the last 8 bytes
    // here and the 12 written next: the sample count, four zeros and two 16-bit values.
    file.WriteFixedText({"TXSF\0\0\0\0IS14sfmt\0\0\0\x14\0\0\0\1\0\0\x7D\0", 28}, 28);
    file.WriteBigEndian(samples);
    file.WriteZeros(4);
    file.WriteBigEndian(blockSize);
    file.WriteBigEndian<uint16_t>(640);
    if (loop) {
        file.WriteFixedText({"loop\0\0\0\x08", 8}, 8);
        file.WriteBigEndian(loop->start);
        file.WriteBigEndian(loop->end);
    }
    file.WriteFixedText("sdat", 4);
    file.WriteBigEndian<uint32_t>(blocks * blockSize);
    for (int block = 1; block <= blocks; ++block) {
        file.WriteArray(Bytes(blockSize, block));
    }
    return file.Take();
}

/// Each value and how often it repeats.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& samples) {
    std::vector<std::pair<int, int>> runs;
    for (const int sample : samples) {
        if (runs.empty() || runs.back().first != sample) {
            runs.emplace_back(sample, 0);
        }
        ++runs.back().second;
    }
    return runs;
}

TEST_F(Decoding, PcmFollowsItsByteOrderAndItsLoop) {
    const Bytes data = {0, 1, 0, 2, 0, 3};
    // After the third sample playback goes back to index 1, so 2 and 3 repeat until six samples
    // are out.
    ASSERT_EQ(Open(kBigEndianPcm, {BytesOf(PcmDescriptor{1, 8000, 3, 1, 2}), data}), kOk);
    EXPECT_THAT(Decode(6), ElementsAre(1, 2, 3, 2, 3, 2));
    EXPECT_EQ(m_end, EndState::Looped);

    ASSERT_EQ(Open(kLittleEndianPcm, {BytesOf(PcmDescriptor{1, 8000}), data}), kOk);
    EXPECT_THAT(Decode(6), ElementsAre(256, 512, 768));
    EXPECT_EQ(m_end, EndState::Ended);

    // Long enough for eight samples at a time and a few after them, and of both signs.
    std::vector<int> ramp;
    Bytes big;
    Bytes little;
    for (int i = 0; i < 19; ++i) {
        // The ramp runs from -9999 to 9999. The unsigned form gives plain high and low bytes, and
        // the cast back restores the sign.
        const auto sample = static_cast<uint16_t>((i - 9) * 1111);
        ramp.push_back(static_cast<int16_t>(sample));
        big.insert(big.end(), {static_cast<uint8_t>(sample >> 8), static_cast<uint8_t>(sample)});
        little.insert(little.end(), {static_cast<uint8_t>(sample), static_cast<uint8_t>(sample >> 8)});
    }
    for (const auto& [tag, bytes] : {std::pair{kBigEndianPcm, big}, {kLittleEndianPcm, little}}) {
        ASSERT_EQ(Open(tag, {BytesOf(PcmDescriptor{1, 8000}), bytes}), kOk);
        EXPECT_EQ(Decode(ramp.size()), ramp);
    }

    for (const PcmDescriptor& format : {PcmDescriptor{0, 8000}, {9, 8000}, {1, 0}}) {
        EXPECT_EQ(Open(kBigEndianPcm, {BytesOf(format), data}), kBadWaveHeader);
    }
}

TEST_F(Decoding, ReadsHandWrittenWaveAndAiffImages) {
    using namespace std::string_view_literals;
    // The one-byte "odd " chunk is followed by a padding byte, which the reader must step over to
    // find fmt. The sv suffix keeps the zeros inside the literal.
    constexpr auto kWave =
        "RIFF\0\0\0\0WAVEodd \1\0\0\0x\0fmt \x10\0\0\0\1\0\1\0\x44\xAC\0\0\0\0\0\0\2\0\x10\0"
        "data\4\0\0\0\5\0\xFF\xFF"sv;
    ASSERT_EQ(Open(kWaveImage, {common::AsBytes(kWave)}), kOk);
    EXPECT_EQ(m_info.sampleRate, 44100u);
    EXPECT_THAT(Decode(4), ElementsAre(5, -1));
    // One byte short, the data chunk claims four bytes but holds three.
    EXPECT_EQ(Open(kWaveImage, {common::AsBytes(kWave.substr(0, kWave.size() - 1))}), kBadWaveHeader);

    // The rate is an 80-bit float: exponent 0x400E less the bias 0x3FFF is 15, which makes the
    // leading mantissa bits 0xAC44 read as 44100.
    constexpr auto kAiff =
        "FORM\0\0\0\0AIFFCOMM\0\0\0\x12\0\1\0\0\0\1\0\x10\x40\x0E\xAC\x44\0\0\0\0\0\0"
        "SSND\0\0\0\x0A\0\0\0\0\0\0\0\0\0\7"sv;
    ASSERT_EQ(Open(kAiffImage, {common::AsBytes(kAiff)}), kOk);
    EXPECT_EQ(m_info.sampleRate, 44100u);
    EXPECT_THAT(Decode(4), ElementsAre(7));
}

TEST_F(Decoding, VagShiftsPredictsAndStopsAtItsEndMark) {
    Bytes data(48);
    data[0] = 0x0C;  // No filter, shift 12.
    // The low nibble comes first: 7, then 9, which is -7 as a signed nibble.
    data[2] = 0x97;
    data[15] = 0x40;
    data[16] = 0x10;  // 15/16 of the sample before.
    // The end mark sits in the second byte of the third block, which adds no samples: two blocks
    // of 28 make 56.
    data[33] = 7;
    ASSERT_EQ(Open(kVag, {BytesOf(VagDescriptor{.sampleRate = 8000}), data}), kOk);
    const std::vector<int> samples = Decode(100);
    ASSERT_EQ(samples.size(), 56u);
    // Sample 28 has a zero nibble, so it is only the prediction: 4 * 15 / 16 = 3.75, cut to 3.
    EXPECT_THAT((std::array{samples[0], samples[1], samples[27], samples[28]}), ElementsAre(7, -7, 4, 3));
    EXPECT_EQ(m_end, EndState::Ended);
}

TEST_F(Decoding, CompressedDataDropsItsFirstFrameAndFlushesItsLast) {
    using Run = std::pair<int, int>;
    constexpr int kFlushed = 0x1e;
    const Bytes once = Txsf(1000, 2);
    ASSERT_EQ(Open(kCompressed, {once}), kOk);
    // Block 1 is never heard. Block 2 gives 640 samples, and the 360 still missing from 1000 come
    // from a frame that is not in the file.
    EXPECT_THAT(Runs(Decode(2000)), ElementsAre(Run(2, 640), Run(kFlushed, 360)));
    EXPECT_EQ(m_end, EndState::Ended);

    const Bytes looping = Txsf(1900, 3, {{640, 1500}});
    ASSERT_EQ(Open(kCompressed, {looping}), kOk);
    // The loop is 1500 - 640 = 860 samples long: 640 from block 3, then 220 from block 2, which is
    // fed again when the blocks run out. One lead-in of 640 and two passes make 2360.
    EXPECT_THAT(Runs(Decode(2360)), ElementsAre(Run(2, 640), Run(3, 640), Run(2, 220), Run(3, 640), Run(2, 220)));

    EXPECT_EQ(Open(kCompressed, {Txsf(1000, 2, {}, 100)}), kBadWaveHeader) << "no bit rate has this frame size";
}

TEST_F(Decoding, RingWrapsRunsDryAndEndsWithItsLastFeed) {
    Bytes ring(7);
    ASSERT_EQ(Open(kBigEndianPcm, {BytesOf(PcmDescriptor{1, 8000}), {}, ring}), kOk);
    kvus::Source& source = m_pDecoder->GetSource();
    EXPECT_EQ(source.Feed(Bytes{0, 1, 0, 2}, kvus::FeedEnd::More), 4u);
    // Only three of the seven bytes are free, and a feed that does not fit whole is refused, not
    // cut.
    EXPECT_EQ(source.Feed(Bytes{0, 3, 0, 4}, kvus::FeedEnd::More), 0u);
    EXPECT_THAT(Decode(5), ElementsAre(1, 2));
    EXPECT_EQ(m_end, EndState::Playing);

    // Going on from byte 4, these four bytes pass the end of the ring, which splits the last
    // sample across it.
    EXPECT_EQ(source.Feed(Bytes{0, 3, 0, 4}, kvus::FeedEnd::Final), 4u);
    EXPECT_THAT(Decode(5), ElementsAre(3, 4));
    EXPECT_EQ(m_end, EndState::Ended);
}

TEST(Reverb, FirstEchoesArriveAfterTheShortestDelays) {
    const auto reverb = std::make_unique<kvus::Reverb>();
    std::vector<kvus::Frame> input(1140);
    std::vector<kvus::Frame> output(input.size());
    input[0].lanes[kFrontLeft] = 1;
    reverb->Process(output, input.data());
    // A single impulse on the left must reach both sides, the right 23 samples later, with silence
    // at every other index. The buffer ends right on the right echo.
    for (size_t i = 0; i < output.size(); ++i) {
        ASSERT_FLOAT_EQ(output[i].lanes[kFrontLeft], i == 1116 ? 0.015f : 0) << i;
        ASSERT_FLOAT_EQ(output[i].lanes[kFrontRight], i == 1139 ? 0.015f : 0) << i;
    }
}

TEST(PanLaw, KeepsThePowerWhereverItPoints) {
    const auto isNear = [](const Gains& gains) { return testing::Pointwise(testing::FloatNear(0.001f), gains); };
    SelectSpeakerLayout(0);
    // The squares of the gains add up to one in each case, and gains left out are zero. 70 lies
    // midway between the speakers at 30 and 110, hence two equal gains. A focus of -1 swaps front
    // and back but keeps the side, so 165 acts as 15, and a focus of 0 spreads the sound evenly
    // over four speakers.
    const std::pair<Direction, Gains> kCases[] = {
        {{0}, {0.7071f, 0.7071f}},
        {{30}, {0, 1}},
        {{-30}, {1, 0}},
        {{70}, {0, 0.7071f, 0, 0, 0, 0.7071f}},
        {{-110}, {0, 0, 0, 0, 1, 0}},
        {{180}, {0, 0, 0, 0, 0.7071f, 0.7071f}},
        {{0, -1}, {0, 0, 0, 0, 0.7071f, 0.7071f}},
        {{0, 0}, {0.5f, 0.5f, 0, 0, 0.5f, 0.5f}},
        {{0, 1, 1}, {0, 0, 1}},
        {{-15, 1, 1}, {0.7071f, 0, 0.7071f}},
        {{180, -1, 1}, {0, 0, 1}},
        {{165, -1, 1}, {0, 0.7071f, 0.7071f}},
    };
    for (const auto& [direction, gains] : kCases) {
        EXPECT_THAT(PanLaw(direction), isNear(gains)) << direction.angle << " focus " << direction.focus;
    }

    qoSound2SetOutputModeLayout(9, -30, 30, 0, -30, 30);
    qoSound2ResetSpeakerAngles(9);
    SelectSpeakerLayout(9);
    // Here the power is not kept: 2 * 0.5006 squared is about 0.5.
    EXPECT_THAT(PanLaw({180}), isNear({0.5006f, 0.5006f})) << "without rear speakers";
}

}  // namespace
