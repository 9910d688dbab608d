/*
 * Writes name tables with the sound writer and reads them back through the query calls, then
 * checks the raw bytes of a small one.
 */
#include <gtest/gtest.h>

#include "sound/Api/Banks.h"
#include "tools/Sound/Writer/SoundWriter.h"

namespace {

TEST(ToneNames, WrittenNamesReadBackByNumberAndWhatIsMissingIsEmpty) {
    // The second name is cut to the 32 bytes of its field, ending at "ITS_F". It fills the field
    // with no room for a terminator, so the reader has to stop at the field's width and must not
    // run on into the next name.
    const std::vector<std::string> names = {"CURSOR", "A_NAME_THAT_IS_LONGER_THAN_ITS_FIELD_OF_32", ""};
    const common::Bytes table = tools::WriteToneNames("SYSTEM", names);
    EXPECT_EQ(qoSound2ToneStrGetCount(table), 3);
    EXPECT_EQ(qoSound2ToneStrGetTitle(table), "SYSTEM");
    EXPECT_EQ(qoSound2ToneStrGetName(table, 0), "CURSOR");
    EXPECT_EQ(qoSound2ToneStrGetName(table, 1), "A_NAME_THAT_IS_LONGER_THAN_ITS_F");
    EXPECT_EQ(qoSound2ToneStrGetName(table, 2), "");
    EXPECT_EQ(qoSound2ToneStrGetName(table, 3), "");
    EXPECT_EQ(qoSound2ToneStrGetName(table, -1), "");
    EXPECT_EQ(qoSound2ToneStrGetCount({}), -1);
}

TEST(ToneNames, TheLayoutIsAHeaderOf32BytesATitleAndFixedFields) {
    const common::Bytes table = tools::WriteToneNames("T", std::vector<std::string>{"AB"});
    // One name gives 96 bytes: header, title and a single field. The check is fatal because the
    // lines below index into the table up to byte 66.
    ASSERT_EQ(table.size(), 32u + 32u + 32u);
    const std::uint8_t header[] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), table.begin()));
    EXPECT_EQ(table[32], 'T');
    EXPECT_EQ(table[64], 'A');
    EXPECT_EQ(table[65], 'B');
    EXPECT_EQ(table[66], 0);
}

}  // namespace
