/*
 * Checks the text helpers by comparing exact results: conversions between wide text, UTF-8 and
 * Shift-JIS, printf-like formatting onto a stream, number and wildcard helpers, and readers of
 * tables. Much of the input is malformed or at a limit, so the expected values also fix what
 * happens to bytes that cannot be converted and to arguments that do not fit. The tests are
 * independent; only the one for line lists touches the disk, in a scratch directory.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "APP/System/Text/Encoding.h"
#include "APP/System/Text/Format.h"
#include "APP/System/Text/StringHelpers.h"
#include "APP/System/Text/TableReader.h"
#include "tests/Support/TestSupport.h"

namespace Sys::Utility {
namespace {

using namespace std::string_view_literals;
using common::AsBytes;

TEST(Encoding, Utf8) {
    // The last character, 0x200000, lies beyond Unicode and takes the old five-byte form F8 88 80
    // 80 80.
    const std::wstring_view wide = L"Aé€\U0001F697\x200000";
    const std::string_view utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97\xF8\x88\x80\x80\x80";
    EXPECT_EQ(WideToUtf8(wide), utf8);
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    // 0x4000000 needs 27 bits, one more than five bytes carry, and the result is empty.
    EXPECT_EQ(WideToUtf8(L"\x4000000"), "");
    // A continuation byte without a lead byte ends the conversion, so the Z is lost.
    EXPECT_EQ(Utf8ToWide("A\x80Z"), L"A");
    // The unfinished E2 82 is dropped when Z comes, FF is skipped between C3 and A9, and FE
    // becomes a null character. The sv suffix keeps that null in the comparison.
    EXPECT_EQ(Utf8ToWide("\xE2\x82Z\xC3\xFF\xA9\xFE"), L"Zé\0"sv);
    EXPECT_EQ(Utf8ToWide("\xEF\xA3\xB0"), L"・");
}

TEST(Encoding, ShiftJis) {
    const std::string_view sjis = "\\\x82\xA0\xB1Z\x81\x60\xEA\xA4";
    EXPECT_EQ(SjisToWide(sjis), L"\\あｱZ～熙");
    EXPECT_EQ(WideToSjis(L"\\あｱZ～熙"), sjis);
    // Each of the three unmapped pairs becomes one ideographic space, and the lone lead byte at
    // the end is dropped.
    EXPECT_EQ(SjisToWide("\x81\x61\x87\x40\xFA\x40Z\x82"), L"　　　Z");
    EXPECT_EQ(WideToSjis(L"é①　\n"), "\x81\x40\x81\x40\x81\x40\n");
}

TEST(Encoding, AsciiToFullWidth) {
    EXPECT_EQ(AsciiToFullWidth("No. 042!~"), "Ｎｏ．　０４２！～");
    EXPECT_EQ(AsciiToFullWidth("é\t"), "é\t");
    EXPECT_EQ(AsciiToFullWidth(""), "");
}

TEST(Format, SetsTheStreamUpForEachArgument) {
    const auto text = [](const auto& format) { return (std::ostringstream() << format).str(); };
    EXPECT_EQ(text(Format("%-6s %2dbits, %4dbits(%3dbytes)\n", "name", 4, 100, 13)),
              "name    4bits,  100bits( 13bytes)\n");
    // Zeros go between the sign and the digits, and the upper case set by %X still holds for the
    // %x after it.
    EXPECT_EQ(text(Format("100%% %05d %lx %X %x", -42, 255, 255, 255)), "100% -0042 ff FF FF");
    // The unknown %q still takes its argument and leaves the q as text; %d has no argument left
    // and is copied as it stands.
    EXPECT_EQ(text(Format("%+.2f %q%d", 1.5, "?")), "+1.50 ?q%d");
    EXPECT_EQ(text(Format("%", 1, 2)), "12");
    EXPECT_EQ((std::wostringstream() << Format(L"%#o", 8)).str(), L"010");
}

TEST(StringHelpers, IntToString) {
    char buffer[VXL::kIntTextCapacity];
    EXPECT_STREQ(VXL::IntToString(buffer, -255, 16), "-FF");
    // Zero gives "0" even with base 0, whereas other values get an empty text for the bases 1 and
    // 36.
    EXPECT_STREQ(VXL::IntToString(buffer, 0, 0), "0");
    // The longest result: a sign and 32 digits, for a magnitude that does not fit an int32.
    EXPECT_EQ(VXL::IntToString(buffer, INT32_MIN, 2), "-1" + std::string(31, '0'));
    EXPECT_STREQ(VXL::IntToString(buffer, 5, 36), "");
    EXPECT_STREQ(VXL::IntToString(buffer, 5, 1), "");
    // Three digits need a fourth place for the terminator, so a buffer of three gives an empty
    // text.
    EXPECT_STREQ(VXL::IntToString({buffer, 3}, 100, 10), "");
}

TEST(StringHelpers, FindWildcard) {
    // Expected values are "offset:match". A star takes at least one character and stops at the
    // first place where the next pattern character fits, without trying again: in "axbxbc", "a*bc"
    // stops at the first b, meets x and fails. \x02 ties the match to the start, \x03 to the end.
    const struct {
        const char* text;
        const char* pattern;
        const char* expected;
    } kCases[] = {
        {"xxabbbcdd", "a*c", "2:abbbc"},
        {"ac", "a*c", "none"},
        {"xabc", "a*", "1:abc"},
        {"abab", "?b\x03", "2:ab"},
        {"xab",
         "\x02"
         "ab",
         "none"},
        {"abxbc", "a*?bc", "0:abxbc"},
        {"axbxbc", "a*bc", "none"},
        {"xab", "a*\x03", "1:ab"},
        {"", "*", "none"},
    };
    for (const auto& [text, pattern, expected] : kCases) {
        std::size_t offset = 0, length = 0;
        const char* const found = VXL::FindWildcard(text, pattern, &offset, &length);
        EXPECT_EQ(found ? std::to_string(offset) + ":" + std::string(found, length) : "none", expected) << pattern;
    }
    std::size_t offset = 0;
    // \x02 means the place where the search starts, here 2, while the offset still counts from the
    // start of the text.
    VXL::FindWildcardFrom("abab",
                          "\x02"
                          "ab",
                          &offset, nullptr, 2);
    EXPECT_EQ(offset, 2u);
}

TEST(StringHelpers, LineListSkipsEmptyLines) {
    const test::ScratchDirectory directory;
    test::WriteFile("in", "one\n\ntwo");
    VXL::LineList list;
    EXPECT_FALSE(list.Load("missing"));
    ASSERT_TRUE(list.Load("in"));
    VXL::ToUpper(list.lines.back());
    ASSERT_TRUE(list.Save("out"));
    EXPECT_EQ(test::ReadFile("out"), "one\nTWO\n");
    EXPECT_FALSE(list.Save("no/folder"));
}

TEST(TableReader, SplitsRowsAndCells) {
    // In the expected text "|" closes a cell and "/" a row. Short rows are padded to the widest,
    // and a line break at the end opens one more, empty row. Outer quotes stay, doubled ones
    // inside become one, and a quote within a cell also protects line breaks and commas.
    const std::pair<const char*, const char*> kCases[] = {
        {"", "/"},
        {"a,b\r\nc,d\r\n", "a|b|/c|d|/||/"},
        {"a\r\rb\n\nc", "a|/|/b|/|/c|/"},
        {"a,,b\nc,", "a||b|/c|||/"},
        {R"("x,""y""",z)", R"("x,"y""|z|/)"},
        {"a\"b\n,c", "a\"b\n,c|/"},
    };
    for (const auto& [text, expected] : kCases) {
        const std::shared_ptr<ISV> table = Csv::Create(AsBytes(text));
        std::string cells;
        for (int row = 0; row < table->GetRowNum(); ++row) {
            for (int column = 0; column < table->GetMaxColumnNum(); ++column) {
                cells += table->GetCell(row, column) + "|";
            }
            cells += "/";
        }
        EXPECT_EQ(cells, expected);
        EXPECT_EQ(table->GetCell(99, 0), "");
    }
}

TEST(TableReader, ReadsWideTextsWithOrWithoutAMark) {
    // UTF-16 without a mark, UTF-16 with one, and UTF-32 with one; the odd "!" at the end is
    // ignored. The literals are split after \xFE because a following "a" would be read as part of
    // the hex escape.
    for (const auto bytes : {"a\0\t\0\x42\x30"sv,
                             "\xFF\xFE"
                             "a\0\t\0\x42\x30!"sv,
                             "\xFF\xFE\0\0a\0\0\0\t\0\0\0\x42\x30\0\0!"sv}) {
        const std::shared_ptr<IWSV> table = TsvUTF16::Create(AsBytes(bytes));
        EXPECT_EQ(table->GetCell(0, 0), L"a");
        EXPECT_EQ(table->GetCell(0, 1), L"あ");
    }
}

}  // namespace
}  // namespace Sys::Utility
