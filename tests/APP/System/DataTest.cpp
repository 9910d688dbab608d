/*
 * Checks compression, gzip, CRC-16, random numbers and bit buffers against fixed bytes and
 * numbers, along with the results they give for bad input. The compression test passes one packed
 * buffer from step to step and switches a heap that the library goes on using, so the order of its
 * steps matters.
 */
#include <gmock/gmock.h>

#include "APP/System/Data/BitBuffers.h"
#include "APP/System/Data/Compress.h"
#include "APP/System/Data/Crc16.h"
#include "APP/System/Data/Gzip.h"
#include "APP/System/Data/Random.h"
#include "APP/System/Heap/MemHeap.h"
#include "APP/System/Heap/StdHeap.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace std::string_view_literals;
using common::AsBytes;
using Sys::Utility::Random;
using DataTest = test::SystemFixture;

TEST_F(DataTest, CompressionRoundTripsAndTellsItsFailuresApart) {
    using enum VXL::CompressResult;
    const common::Bytes plain(1000, 'a');
    common::Bytes packed(VXL::GetCompressCapacity(plain.size())), unpacked(plain.size());
    std::size_t length = 0;
    EXPECT_EQ(VXL::CompressLevel(packed, &length, plain, 10), BadArgument);
    EXPECT_EQ(VXL::CompressLevel(packed, &length, plain, 0), Success);
    EXPECT_EQ(VXL::Compress({packed.data(), 5}, &length, plain), CompressOutputTooSmall);
    EXPECT_EQ(VXL::Compress(packed, &length, {}), BadArgument);

    alignas(16) std::uint8_t region[256];
    VXL::MemHeap tiny;
    tiny.Create({region, sizeof region});
    VXL::SetCompressHeap(&tiny);
    EXPECT_EQ(VXL::Compress(packed, &length, plain), OutOfMemory);
    VXL::StdHeap roomy;
    VXL::SetCompressHeap(&roomy);
    ASSERT_EQ(VXL::Compress(packed, &length, plain), Success);
    EXPECT_EQ(roomy.GetUsedSize(), 0u);
    // The heap in use is a local of this test, so the library has to let go of it before the test
    // returns.
    VXL::ClearCompressHeap();

    // Cut to the packed length, because Uncompress takes the whole span as its input.
    packed.resize(length);
    EXPECT_EQ(VXL::Uncompress(unpacked, &length, packed), Success);
    EXPECT_EQ(unpacked, plain);
    // One byte less than the 1000 that come out.
    EXPECT_EQ(VXL::Uncompress({unpacked.data(), 999}, &length, packed), UncompressOutputTooSmall);
    EXPECT_EQ(VXL::Uncompress(unpacked, &length, {packed.data(), 5}), Failure);
    packed.back() ^= 1;
    EXPECT_EQ(VXL::Uncompress(unpacked, &length, packed), Failure);
}

TEST_F(DataTest, GzipReplacesTheOutputOnlyOnSuccess) {
    // The sv suffix keeps the zero bytes; as a plain C string the image would end at the first of
    // them.
    constexpr auto kImage = "\x1F\x8B\x08\0\0\0\0\0\0\x03\x4B\x4C\x4A\x06\0\xC2\x41\x24\x35\x03\0\0\0"sv;
    Gzip::String output = "before";
    std::vector<std::string> damaged = {std::string(kImage).replace(15, 1, "x")};
    // Adds each proper prefix of the image, from no bytes at all to one byte short.
    for (std::size_t length = 0; length < kImage.size(); ++length) {
        damaged.emplace_back(kImage.substr(0, length));
    }
    for (const std::string& image : damaged) {
        const std::string log = test::CaptureLog([&] { EXPECT_FALSE(Gzip::Decompress(output, AsBytes(image))); });
        EXPECT_THAT(log, testing::StartsWith("[KTR2S:Err] Gzip::Decompress(): ")) << image.size();
        EXPECT_EQ(output, "before");
    }
    EXPECT_TRUE(Gzip::Decompress(output, AsBytes(kImage)));
    EXPECT_EQ(output, "abc");
}

TEST(Crc16, HasItsCheckValue) {
    EXPECT_EQ(Sys::Utility::Crc16(AsBytes("123456789")), 0x29B1);
    EXPECT_EQ(Sys::Utility::Crc16({}), 0xFFFF);
}

TEST(Random, ReducesTheTwisterByRemainder) {
    constexpr std::uint32_t kSeed = 5489;  // Its first outputs are 3499211612 and 581869302.
    Random digits = Random::CreateSeeded(-5, 4, kSeed);
    // The range -5..4 has 10 values, and 3499211612 % 10 = 2 gives -5 + 2 = -3. The second output
    // also ends in 2.
    EXPECT_EQ(digits.Next(), -3);
    EXPECT_EQ(digits.Next(), -3);
    // The full range has 2^32 values, too many for a 32-bit count; the output is only shifted:
    // 3499211612 - 2147483648 = 1351727964.
    EXPECT_EQ(Random::CreateSeeded(INT32_MIN, INT32_MAX, kSeed).Next(), 1351727964);
    // A range whose ends are reversed gives its first argument.
    EXPECT_EQ(Random::Create(6, 5).Next(), 6);
}

TEST(BitBuffers, KeepTheLowestBitFirstInWholeWords) {
    const ApplyBitWriter image(AsBytes("\1\2\3\4\5"));
    EXPECT_EQ(image.GetBits().GetBitCount(), 64u);
    // The fifth byte gets a word of its own, filled up with zeros, which makes 64 bits out of 40.
    EXPECT_THAT(image.GetBits().GetWords(), testing::ElementsAre(0x04030201, 5));
    EXPECT_FALSE(image.GetBits().Test(64));

    SaveBitWriter writer;
    // The 33rd bit is the lowest bit of the 5, so the second word becomes 1 and is written out as
    // four bytes.
    for (std::size_t bit = 0; bit < 33; ++bit) {
        writer.GetBits().PushBack(image.GetBits().Test(bit));
    }
    EXPECT_EQ(writer.ToString(), "\1\2\3\4\1\0\0\0"sv);
}

}  // namespace
