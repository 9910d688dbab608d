/*
 * Checks a scanner that finds values in text by the tags in front of them. SetText gives it the
 * text, and searches run forward from a cursor that SkipTo moves and Rewind sets back to the
 * start. Reading a value leaves the cursor where it is, so the same value can be read again.
 */
#include "APP/Game/Event/Data/ScannerBase.h"

#include <gtest/gtest.h>

namespace {

TEST(ScannerBase, ReadsValuesAfterTagsWithinALimit) {
    ScannerBase scanner;
    scanner.SetText(std::string_view("<A>5<B>"));
    std::int32_t value = -1;
    EXPECT_TRUE(scanner.ReadInt(value, "<A>", nullptr));
    EXPECT_EQ(value, 5);
    value = -1;
    EXPECT_TRUE(scanner.ReadInt(value, "<A>", "<B>"));
    EXPECT_EQ(value, 5);
    // HasBefore asks for the first tag ahead of the second, so swapping the two turns the answer
    // round.
    EXPECT_FALSE(scanner.HasBefore("<B>", "<A>"));
    EXPECT_TRUE(scanner.HasBefore("<A>", "<B>"));
    EXPECT_EQ(scanner.GetCursor(), 0);
}

TEST(ScannerBase, ATagThatEndsTheTextIsNotFound) {
    ScannerBase scanner;
    scanner.SetText(std::string_view("text<END>"));
    // Find gives the position just past the tag, and 0 when there is no match. A tag needs at
    // least one character after it to count, which is why other texts here end in a stray "<".
    EXPECT_FALSE(scanner.Find("<END>"));
    EXPECT_FALSE(scanner.SkipTo("<END>"));
    EXPECT_EQ(scanner.GetCursor(), 0);
}

TEST(ScannerBase, SkipToMovesOnlyWhenFound) {
    ScannerBase scanner;
    scanner.SetText(std::string_view("<A>1<B>2<A>3<"));
    ASSERT_TRUE(scanner.SkipTo("<B>"));
    // "<A>1<B>" takes 7 characters, so the cursor stands on the 2.
    EXPECT_EQ(scanner.GetCursor(), 7);
    EXPECT_FALSE(scanner.SkipTo("<C>"));
    EXPECT_EQ(scanner.GetCursor(), 7);
    std::int32_t value = 0;
    ASSERT_TRUE(scanner.ReadInt(value, "<A>", nullptr));
    // The search starts at 7, so it meets the second <A>; after Rewind it meets the first.
    EXPECT_EQ(value, 3);
    scanner.Rewind();
    ASSERT_TRUE(scanner.ReadInt(value, "<A>", nullptr));
    EXPECT_EQ(value, 1);
}

TEST(ScannerBase, MatchesPathsOfSeveralTagsInOrder) {
    ScannerBase scanner;
    scanner.SetText(std::string_view("<A><B><C>x<"));
    // <B> may lie between the two tags. The result is 3 x 3 = 9, the position of the x.
    EXPECT_EQ(scanner.Find("<A><C>"), 9);
    EXPECT_FALSE(scanner.Find("<C><A>"));
}

TEST(ScannerBase, ConvertsNumbersAsFarAsTheyGo) {
    struct Case {
        const char* text;
        std::int32_t whole;
        float decimal;
    };
    // A value that is no number still counts as read and overwrites the 99 with 0. The whole
    // number for -3.5 is -3, not -4.
    const Case cases[] = {{"<V> 12abc<", 12, 12.0f}, {"<V>abc<", 0, 0.0f}, {"<V>-3.5<", -3, -3.5f}, {"<V><", 0, 0.0f}};
    for (const Case& one : cases) {
        ScannerBase scanner;
        scanner.SetText(std::string_view(one.text));
        std::int32_t whole = 99;
        float decimal = 99.0f;
        ASSERT_TRUE(scanner.ReadInt(whole, "<V>", nullptr)) << one.text;
        ASSERT_TRUE(scanner.ReadFloat(decimal, "<V>", nullptr)) << one.text;
        EXPECT_EQ(whole, one.whole) << one.text;
        EXPECT_EQ(decimal, one.decimal) << one.text;
    }
}

TEST(ScannerBase, AValueWithoutAFollowingTagIsNotRead) {
    ScannerBase scanner;
    scanner.SetText(std::string_view("<V>7 and nothing after"));
    std::int32_t value = 42;
    EXPECT_FALSE(scanner.ReadInt(value, "<V>", nullptr));
    EXPECT_EQ(value, 42);
}

TEST(ScannerBase, CutsTextIntoAFieldOnACharacterBoundary) {
    ScannerBase scanner;
    scanner.SetText(std::string_view("<N>ab\xC3\xA9<"));  // "abé"
    // Three bytes and a terminator fit. The third byte would be the first half of the two-byte é,
    // so the text stops after "ab".
    char field[4] = {'x', 'x', 'x', 'x'};
    ASSERT_TRUE(scanner.ReadText(field, sizeof field, "<N>", nullptr));
    EXPECT_STREQ(field, "ab");
}

}  // namespace
