/*
 * Runs the text conversions between UTF-8, big-endian UTF-16 and Shift JIS, and the wildcard
 * matcher, over tables of cases. A shared helper gives each conversion a buffer exactly as long as
 * the expected output, so the tables also fix where writing stops when room runs out.
 */
#include <gtest/gtest.h>

#include "engine/Core/Text.h"

namespace {

using namespace std::string_literals;

/// The output is what the whole buffer holds afterwards; it starts out full of dots.
struct Conversion {
    std::string input;
    std::string output;
    std::size_t result;
};

template <class Function>
void ExpectConversions(Function convert, std::initializer_list<Conversion> cases) {
    for (const auto& [input, output, result] : cases) {
        // Dots that survive show bytes that were never touched. An expected output without a
        // terminator means that the buffer had no room for one.
        std::vector<char> buffer(output.size(), '.');
        EXPECT_EQ(convert(buffer.data(), buffer.size(), input.data(), input.size()), result) << input;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), output);
    }
}

TEST(EngineText, Utf8ToUtf16) {
    // The result counts bytes without the two zero bytes of the terminator. Bad, cut off or
    // four-byte sequences end the conversion but keep what came before. The s suffix keeps the
    // zeros inside the literals.
    ExpectConversions(qoUtf8ToUtf16BE, {
                                           {"Aあ", "\0A\x30\x42\0\0."s, 4},
                                           {"Aあ", "\0A\x30\x42"s, 4},
                                           {"éあ", "\0\xE9."s, 2},
                                           {"A\x80", "\0A\0\0"s, 2},
                                           {"A\xF0\x9F\x98\x80", "\0A\0\0"s, 2},
                                           {"A\xE3\x81", "\0A\0\0"s, 2},
                                           {"A\xC3!", "\0A\0\0"s, 2},
                                           {"A", "", 0},
                                       });
}

TEST(EngineText, Utf16ToUtf8) {
    // An odd last byte is dropped. A buffer of two takes AB with no terminator, while in one of
    // four the three bytes of あ are not written after A.
    ExpectConversions(qoUtf16BEToUtf8, {
                                           {"\0A\0\xE9\x30\x42"s, "Aéあ\0."s, 6},
                                           {"\0A\x30\x42"s, "A\0.."s, 1},
                                           {"\0A\0B\0C"s, "AB", 2},
                                           {"\0A\x30"s, "A\0."s, 1},
                                       });
}

TEST(EngineText, Utf8ToSjis) {
    // A character without a counterpart ends the conversion, so the B after é is lost. Both wave
    // forms share one code, and output stops at 1024 bytes even if the buffer is larger.
    ExpectConversions(qoUtf8ToSjis, {
                                        {"Aあｱ￥", "A\x82\xA0\xB1\x81\x8F\0"s, 6},
                                        {"〜～−①髙", "\x81\x60\x81\x60\x81\x7C\x87\x40\xEE\xE0\0"s, 10},
                                        {"AéB", "A\0.."s, 1},
                                        {"A\uE000", "A\0.."s, 1},
                                        {"Aあ", "A\0."s, 1},
                                        {std::string(1030, 'x'), std::string(1024, 'x') + "\0."s, 1024},
                                    });
}

TEST(EngineText, Wildcards) {
    // The set "[m-]" is open upwards: the byte 0xE3 matches, which requires bytes to be compared
    // as unsigned. An unclosed set matches nothing, and a backslash at the end stands for itself.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"a.qot", "*.qot", true}, {"a.QOT", "*.qot", false}, {"a.qot.bak", "*.qot", false},
        {"abcbc", "a**bc", true}, {"", "**", true},          {"", "?", false},
        {"ab", "a?*", true},      {"c", "[a-cx]", true},     {"x", "[a-cx]", true},
        {"d", "[a-cx]", false},   {"d", "[^a-c]", true},     {"b", "[^a-c]", false},
        {"\xE3", "[m-]", true},   {"l", "[m-]", false},      {"a", "[a", false},
        {"*", "\\*", true},       {"a", "\\*", false},       {"a\\", "a\\", true},
    };
    for (const auto& [text, pattern, matches] : cases) {
        EXPECT_EQ(qoWildcardMatch(text, pattern), matches) << text << " against " << pattern;
    }
}

}  // namespace
