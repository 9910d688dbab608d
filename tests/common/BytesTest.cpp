/*
 * Checks the byte writer's layout and the reader's refusal of data that does not fit.
 */
#include <gmock/gmock.h>

#include "common/ByteWriter.h"

namespace common {
namespace {

using testing::ElementsAre;

TEST(ByteWriter, LaysOutFieldsAndPatchesThem) {
    ByteWriter writer;
    // Reserves two bytes for the size, which is known only at the end: 2 + 2 + 2 + 1 = 7, aligned
    // to 8.
    const size_t size = writer.Write<uint16_t>(0);
    writer.WriteBigEndian<uint16_t>(0x0102);
    writer.WriteFixedText("abc", 2);
    writer.WriteTerminatedText("");
    writer.Align(4);
    writer.Patch<uint16_t>(size, writer.Size());
    EXPECT_THAT(writer.View(), ElementsAre(8, 0, 1, 2, 'a', 'b', 0, 0));
}

TEST(ByteReader, StaysFailedAfterTheFirstReadThatDoesNotFit) {
    const Bytes bytes = {0x34, 0x12, 'h', 'i', 0, 7};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.Read<uint16_t>(), 0x1234);
    EXPECT_EQ(reader.ReadTerminatedText(), "hi");
    EXPECT_TRUE(reader.IsOk());
    // One byte is left for a read of two. Going back to 0 does not clear the failure, so the next
    // read gives 0 and not 0x34.
    EXPECT_EQ(reader.Read<uint16_t>(), 0);
    reader.Seek(0);
    EXPECT_EQ(reader.Read<uint8_t>(), 0);
    EXPECT_FALSE(reader.IsOk());
}

TEST(ByteReader, RefusesCountsAndOffsetsThatWrap) {
    const Bytes bytes = {1, 2, 3, 4};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.Slice(1, 2).ReadBigEndian<uint16_t>(), 0x0203);
    // 2 + SIZE_MAX wraps round to 1, which a plain check of the sum would accept.
    EXPECT_FALSE(reader.Slice(2, SIZE_MAX).IsOk());
    EXPECT_FALSE(reader.Slice(5, 0).IsOk());
    EXPECT_EQ(reader.At(0).ReadTerminatedText(), "");
    // With a 64-bit size_t this count times 4 wraps round to 4, exactly the size of the data.
    EXPECT_TRUE(reader.ReadArray<uint32_t>(SIZE_MAX / 4 + 2).empty());
    EXPECT_FALSE(reader.IsOk());
}

}  // namespace
}  // namespace common
