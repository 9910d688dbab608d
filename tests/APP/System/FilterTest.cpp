/*
 * Tests the word filter on three levels: the single steps that normalize a text, the Japanese and
 * English checks on lists built here, and whole filters that read their dictionaries from files. A
 * verdict of true means that the text is acceptable. Whole filters answer queued texts as frames
 * run, or without frames through blocking calls and on destruction.
 */
#include <gmock/gmock.h>

#include "APP/System/Filter/WordCheck.h"
#include "APP/System/Filter/xxxFilter.h"
#include "APP/System/Text/Encoding.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace Sys::xxxFilter {
namespace {

using Words = std::vector<std::wstring>;

// Takes the check as a function pointer, so one helper serves both languages, and names the text
// that got the wrong verdict.
void ExpectVerdicts(bool (*check)(std::wstring_view, const WordLists&), const WordLists& lists, bool acceptable,
                    const Words& texts) {
    for (const std::wstring& text : texts) {
        EXPECT_EQ(check(text, lists), acceptable) << Utility::WideToUtf8(text);
    }
}

TEST(WordCheck, Japanese) {
    // Some words use a full-width minus or a large ツ where the texts have other forms, so the
    // lists must be normalized too. The empty word must not match everything.
    const Words main = {L"パソコン", L"カ－ド", L"マツチ", L"クロ", L""}, alphanumeric = {L"ＫＩＬＬ", L"ＢＡＮ"};
    const Words mail = {L"．ＣＯＭ"}, phone = {L"０９０"}, permitted = {L"パソコン室", L"ＫＴＲ"},
                product = {L"ＫＴＲ"};
    const WordLists lists = {main, alphanumeric, mail, phone, permitted, product};
    ExpectVerdicts(CheckJp, lists, false,
                   {L"ﾊﾟｿｺﾝ", L"ぱそこん", L"pasokon", L"p@sokon", L"23 パ ソ★コン##", L"俺のabcパソコン",
                    L"カーー一ド", L"matti", L"ク□", L"k1ll", L"klil", L"BÁN", L"me@x.com", L"零九0-Ⅰ234", L"K T R"});
    // A listed word does not count inside a longer run of the same kind of letters, as in "skill",
    // and a permitted word such as パソコン室 covers the listed one within it.
    ExpectVerdicts(CheckJp, lists, true,
                   {L"", L"パソコンキ", L"★パソコン室1", L"ktr", L"@x.com", L"090123", L"0801234567", L"skill",
                    std::wstring(30, L'L'), std::wstring(1000, L'あ')});
    // Without any lists, seven digits are refused, although 0801234567 passes above.
    EXPECT_FALSE(CheckJp(L"0801234", {}));
}

TEST(WordCheck, English) {
    const Words main = {L"ＩＤＩＯＴ", L"ＢＡＮ"}, phone = {L"１５０"}, permitted = {L"ＢＡＮ４ＡＮＡ"};
    const WordLists lists = {.main = main, .phone = phone, .permitted = permitted};
    ExpectVerdicts(CheckEng, lists, false,
                   {L"idiot", L"I d.i.o.t!", L"1d10t", L"ídìöt", L"b@n", L"my7ban", L"IVX Ⅻ234"});
    // "idiotic" passes because the word runs on, while "my7ban" above fails because the digit sets
    // "ban" apart.
    ExpectVerdicts(CheckEng, lists, true, {L"", L"idiotic", L"ban4ana", L"ldlot", L"2501234"});
}

TEST(Normalize, Steps) {
    // A voiced mark joins the kana before it if that can take one (キ to ギ), is dropped after ア,
    // and stands alone at the start.
    EXPECT_EQ(ToFullWidth(L"ﾞｷﾞｱﾞﾊﾟ[a\"~"), L"゛ギアパ[ａ”￣");
    // KKA gives ッカ, NNA gives ンナ, and the Q, which starts no syllable, stays.
    EXPECT_EQ(RomajiToKatakana(L"ＫＫＡＮＮＡＡＳＨＯＱ"), L"ッカンナアショＱ");
    EXPECT_EQ(Fold(L"ャßǎ", Language::Japanese), L"ヤＢＡ");
    EXPECT_THAT(SplitSegments(L"アー１２ＡＢ★", Language::Japanese),
                testing::ElementsAre(L"ア", L"ー", L"１２", L"ＡＢ", L"★"));
}

class FilterTest : public test::SystemFixture {
protected:
    static void UseStarterDictionaries() {
        // Copying a folder creates the target itself but not its parent.
        std::filesystem::create_directories("data");
        std::filesystem::copy(test::BuildPath("tree/data/Filter"), "data/Filter");
    }
};

TEST_F(FilterTest, JudgesQueuedTextsInOrderWhileFramesRun) {
    UseStarterDictionaries();
    const auto filter = xxxFilter::Create(Language::Japanese);
    const std::shared_ptr<Result> results[] = {
        filter->Check("\xCA\xDE\xB6"), filter->CheckUtf8("baka"),     filter->CheckUtf8("A ho"),
        filter->CheckUtf8("KTR2"),     filter->Check(L"a@b.jp"),      filter->CheckUtf8("090 1234"),
        filter->CheckUtf8("k1ll"),     filter->CheckUtf8("ばか正直"), filter->CheckUtf8("9876543"),
    };
    EXPECT_FALSE(results[0]->done);
    ASSERT_TRUE(RunFramesUntil([&] {
        // Done results must come before those that are not done, which shows on each frame that
        // the texts are judged in order.
        EXPECT_TRUE(std::ranges::is_partitioned(results, &Result::done));
        return std::ranges::all_of(results, &Result::done);
    }));
    std::string verdicts;
    for (const auto& result : results) {
        verdicts += result->acceptable ? 'y' : 'n';
    }
    EXPECT_EQ(verdicts, "nnnnnnnyy");
}

TEST_F(FilterTest, BlockingChecksAndDestructionNeedNoFrames) {
    UseStarterDictionaries();
    // Two filters ask for more file jobs than may run at once.
    auto japanese = xxxFilter::Create(Language::Japanese);
    const auto english = xxxFilter::Create(Language::English);
    EXPECT_FALSE(english->CheckBlockingUtf8("1d10t"));
    EXPECT_TRUE(english->CheckBlocking(L"racer"));

    const auto rejected = japanese->CheckUtf8("あほ");
    const auto accepted = japanese->CheckUtf8("くるま");
    // No frame has run since the two texts were queued, so the destructor has to judge them; the
    // results outlive the filter because they are shared.
    japanese.reset();
    EXPECT_TRUE(rejected->done && !rejected->acceptable);
    EXPECT_TRUE(accepted->done && accepted->acceptable);
}

TEST_F(FilterTest, MissingDictionariesAreEmptyAndBrokenOnesKeepWhatTheyGave) {
    test::WriteFile("data/Filter/xxxFilterCommon.lua", "function GetTableSize() return 1e30 end");
    // The second Append gets a table instead of a word, but the word added before it stays in
    // force.
    test::WriteFile("data/Filter/xxxFilterDictionary_eng.lua",
                    "function ReadTable_xxxFilter(d) d:Append('ＢＡＤ') d:Append({}) end");
    const auto filter = xxxFilter::Create(Language::English);
    EXPECT_FALSE(filter->CheckBlockingUtf8("bad"));
    // With no mail dictionary there is nothing to match, so an address passes.
    EXPECT_TRUE(filter->CheckBlockingUtf8("me@x.com"));
    EXPECT_FALSE(filter->CheckBlockingUtf8("9876543"));
}

}  // namespace
}  // namespace Sys::xxxFilter
