/*
 * Checks that text is cut at whole UTF-8 characters and that formatting never trusts its format
 * string.
 */
#include <gtest/gtest.h>

#include "common/Text.h"

namespace common {
namespace {

TEST(Text, IsCutBetweenCharacters) {
    // Each kana takes three bytes, so 6 would split the second one and the cut moves back to 4.
    EXPECT_EQ(CutUtf8("aあい", 6), "aあ");
    EXPECT_EQ(CutUtf8("aあい", 7), "aあい");
    EXPECT_EQ(CutUtf8("あ", 2), "");

    char field[6];
    CopyUtf8(field, "あい");
    EXPECT_STREQ(field, "あ");
}

TEST(Text, FormatFillsInMatchingConversions) {
    EXPECT_EQ(FormatMessageText("%s: %03d%% %.1f %-3s|", {"lap", 7, 2.25f, "x"}), "lap: 007% 2.2 x  |");
}

TEST(Text, FormatLeavesHostileConversionsAsText) {
    // Conversions left as text use up no argument, so the 5 goes to the first plain %d.
    EXPECT_EQ(FormatMessageText("%n %s %999999d %d %d %", {5}), "%n %s %999999d 5 %d %");
}

}  // namespace
}  // namespace common
