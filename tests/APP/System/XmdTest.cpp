/*
 * Checks the reader of a small archive format, and the writer that makes such files, on images
 * held in memory. A file is first set up in its own buffer, and entries are then read from that
 * buffer by index. Handwritten images in both byte orders cover reading and damage; the writer's
 * output covers files that lack the table of sizes, of ids or both.
 */
#include <gtest/gtest.h>

#include "common/ByteReader.h"
#include "common/Xmd/Xmd.h"
#include "tools/Xmd/XmdWriter.h"

namespace {

using namespace std::string_view_literals;

// One entry "abcd" with the id 0x0102, in each byte order.
constexpr auto kLittle =
    "XMD\0"
    "001\0"
    "\3\0\0\0"
    "\1\0\0\0"
    "\x40\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
    "\4\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
    "\2\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
    "abcd"sv;
// The same file with the other byte order mark and its numbers reversed. A header of 16 bytes and
// three tables of 16 put the data at 0x40, which is the offset stored in the first table.
constexpr auto kBig =
    "XMD\1"
    "001\0"
    "\0\0\0\3"
    "\0\0\0\1"
    "\0\0\0\x40\0\0\0\0\0\0\0\0\0\0\0\0"
    "\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0\0"
    "\0\0\1\2\0\0\0\0\0\0\0\0\0\0\0\0"
    "abcd"sv;

/// Exactly as long as the file, and aligned as every allocation is.
common::Bytes Load(std::string_view file) {
    return {file.begin(), file.end()};
}

TEST(Xmd, ReadsEitherByteOrder) {
    for (const std::string_view image : {kLittle, kBig}) {
        common::Bytes file = Load(image);
        EXPECT_TRUE(XmdIsValid(file.data(), file.size()));
        ASSERT_TRUE(XmdSetup(file.data(), file.size()));
        // Setup works on the buffer itself, so the result must still pass as a valid file.
        EXPECT_TRUE(XmdIsValid(file.data(), file.size()));
        EXPECT_EQ(common::AsText(XmdGetBytes(file.data(), file.size(), 0)), "abcd");
        EXPECT_EQ(XmdGetId(file.data(), 0), 0x0102u);
        // Index 1 is one past the only entry and gives null and zero rather than a read beyond the
        // tables.
        EXPECT_EQ(XmdGetData(file.data(), 1), nullptr);
        EXPECT_EQ(XmdGetSize(file.data(), 1), 0u);
    }
}

TEST(Xmd, RefusesTruncatedLyingAndMisplacedFiles) {
    // Covers 0 to 67 of the 68 bytes, so even a file that lacks only the last byte of its data is
    // refused.
    for (std::size_t length = 0; length < kLittle.size(); ++length) {
        EXPECT_FALSE(XmdSetup(Load(kLittle.substr(0, length)).data(), length)) << length;
        EXPECT_FALSE(XmdSetup(Load(kBig.substr(0, length)).data(), length)) << length;
    }
    // Magic, byte order, version, count, offset, size.
    for (const std::size_t damaged : {0, 3, 6, 15, 19, 35}) {
        common::Bytes file = Load(kLittle);
        // In a count, offset or size this hits the highest byte, which makes the number far larger
        // than the file.
        file[damaged] = 0xFF;
        EXPECT_FALSE(XmdSetup(file.data(), file.size())) << damaged;
        EXPECT_FALSE(XmdIsValid(file.data(), file.size())) << damaged;
    }
    common::Bytes shifted = Load("1234" + std::string(kLittle));
    // The same bytes four places on are no longer aligned: setup refuses them, while the check of
    // the contents alone accepts them.
    EXPECT_FALSE(XmdSetup(&shifted[4], kLittle.size()));
    EXPECT_TRUE(XmdIsValid(&shifted[4], kLittle.size()));
}

TEST(Xmd, WriterMakesEveryCombinationOfTables) {
    for (std::uint32_t flags = 0; flags <= (kXmdHasSizes | kXmdHasIds); ++flags) {
        Tools::XmdWriter writer(flags);
        for (std::uint32_t index = 0; index < 5; ++index) {
            // Entry 4, read back below, has five bytes of value 4 and the id 104.
            writer.Add(common::Bytes(index + 1, index), 100 + index);
        }
        common::Bytes file = writer.Build();
        ASSERT_TRUE(XmdSetup(file.data(), file.size()));
        EXPECT_EQ(XmdGetCount(file.data()), 5u);
        EXPECT_EQ(XmdGetSize(file.data(), 4), flags & kXmdHasSizes ? 5u : 0u);
        EXPECT_EQ(XmdGetId(file.data(), 4), flags & kXmdHasIds ? 104u : 0u);
        const auto last = XmdGetBytes(file.data(), file.size(), 4);
        // Without sizes the length of the last entry can only be told from the end of the file, so
        // its padding is included.
        EXPECT_EQ(last.size(), flags & kXmdHasSizes ? 5u : kXmdAlignment);
        EXPECT_EQ(last.front(), 4);
    }
}

}  // namespace
