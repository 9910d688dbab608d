// The competition ranking's list builder: which record each line shows from each first position, the wrap of a long
// column, the lines that scroll in, and the texts and states of a line.
#include <gtest/gtest.h>

#include <climits>
#include <regex>

#include "APP/Terminal/Teams/RankingListBuilder.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace tlayout {
namespace {

using Entry = TerminalRankingInfo::Entry;

pb::LoadGhostCompetitionRankingResponse Ranking(int count) {
    pb::LoadGhostCompetitionRankingResponse response;
    response.set_error(pb::ERR_SUCCESS);
    for (int rank = 1; rank <= count; ++rank) {
        Entry& entry = *response.add_top_records();
        entry.set_rank(static_cast<std::uint32_t>(rank));
        entry.set_result(100000 - rank * 1000);
        entry.set_car_id(static_cast<std::uint32_t>(rank));
        entry.set_name("R" + std::to_string(rank));
        entry.set_played_shop_name("SHOP" + std::to_string(rank));
        entry.set_played_at(1930478400);
    }
    return response;
}

class RankingListBuilderTest : public test::LayoutFixture {
public:
    void Build(const pb::LoadGhostCompetitionRankingResponse& response, int lines = 24) {
        ranking.clear();
        ranking.init({{1, 10, 2}, lines});
        ranking.setData(response, false, false);
    }

    /// Each line's record name, "-" for an empty line.
    std::string Shown() const {
        std::string shown;
        for (const TerminalRankingInfo::DispInfo& line : ranking.m_otherDispInfo) {
            shown += (shown.empty() ? "" : " ") + (line.carLogoSlot < 0 ? "-" : line.entry.name());
        }
        return shown;
    }

    TerminalRankingInfo ranking;
};

TEST_F(RankingListBuilderTest, ThreeTopRecordsFillThreeLinesAndTheRestAreEmpty) {
    Build(Ranking(3));
    EXPECT_EQ(ranking.getScrollPosCount(), 6);
    ASSERT_EQ(ranking.m_otherDispInfo.size(), 24u);
    EXPECT_EQ(Shown().substr(0, 12), "R1 R2 R3 - -");
    for (unsigned row = 3; row < 24; ++row) {
        const TerminalRankingInfo::DispInfo& line = *ranking.getOtherDispInfo(row);
        EXPECT_EQ(line.state, std::to_string(row + 2) + ":2:4:0:0");
        EXPECT_EQ(line.carLogoSlot, -1);
        EXPECT_EQ(line.texts[TerminalRankingInfo::kDistance].text, "0");
        EXPECT_TRUE(line.texts[TerminalRankingInfo::kTitle2].key.empty());
    }
    EXPECT_EQ(ranking.getOtherDispInfo(24), nullptr);
    // Ranks 1 to 3 take the first three places of the movie, the rest their row's.
    EXPECT_EQ(ranking.getOtherDispInfo(0)->state.substr(0, 6), "2:0:0:");
    EXPECT_EQ(ranking.getOtherDispInfo(2)->state.substr(0, 6), "4:0:2:");
}

TEST_F(RankingListBuilderTest, AShortColumnEndsAndALongOneWrapsPastTheFirstRecordsSecondLine) {
    Build(Ranking(7));
    ranking.m_NowPage = 5;  // the second position of rank 3
    ranking.StartPos();
    EXPECT_EQ(Shown().substr(0, 17), "R3 R4 R5 R6 R7 - ");

    Build(Ranking(8));
    EXPECT_EQ(ranking.getScrollPosCount(), 11);
    ranking.m_NowPage = 5;
    ranking.StartPos();
    EXPECT_EQ(Shown().substr(0, 26), "R3 R4 R5 R6 R7 R8 R1 R2 R3");
    // Rank 4 stands on row 1 of the movie and takes its own place.
    EXPECT_EQ(ranking.getOtherDispInfo(1)->state.substr(0, 6), "3:0:4:");
}

TEST_F(RankingListBuilderTest, TheLineFieldsAreNumberedByRowAndTheRankFieldByRowPlusThree) {
    Build(Ranking(12));
    const TerminalRankingInfo::DispInfo& first = *ranking.getOtherDispInfo(0);
    EXPECT_EQ(first.texts[TerminalRankingInfo::kRank].key, "_sc_text_rank03");
    EXPECT_EQ(first.texts[TerminalRankingInfo::kName].key, "_sl_text_name00");
    EXPECT_EQ(first.texts[TerminalRankingInfo::kTitle2].key, "_sc_text_shogo00_00");
    EXPECT_EQ(first.texts[TerminalRankingInfo::kShop].text, "SHOP1");
    EXPECT_EQ(first.carLogoSlot, 1);
    EXPECT_EQ(ranking.getOtherDispInfo(10)->texts[TerminalRankingInfo::kArea].key, "_sr_text_area10");
}

TEST_F(RankingListBuilderTest, RecordsWithTheSameResultShowWhenTheyWerePlayed) {
    pb::LoadGhostCompetitionRankingResponse response = Ranking(4);
    response.mutable_top_records(3)->set_result(response.top_records(2).result());
    Build(response);
    const std::regex date(R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2})");
    EXPECT_TRUE(std::regex_match(ranking.getOtherDispInfo(2)->texts[TerminalRankingInfo::kShop].text, date));
    EXPECT_TRUE(std::regex_match(ranking.getOtherDispInfo(3)->texts[TerminalRankingInfo::kShop].text, date));
    EXPECT_EQ(ranking.getOtherDispInfo(1)->texts[TerminalRankingInfo::kShop].text, "SHOP2");
}

TEST_F(RankingListBuilderTest, TheOwnLineSignsAZeroResultApartAndWithoutARecordShowsBars) {
    pb::LoadGhostCompetitionRankingResponse response = Ranking(1);
    response.mutable_top_records(0)->set_result(0);
    *response.mutable_own_record() = response.top_records(0);
    Build(response);
    EXPECT_EQ(ranking.getYouDispInfo()->state.back(), '0');
    EXPECT_EQ(ranking.getOtherDispInfo(0)->state.back(), '1');
    EXPECT_EQ(ranking.getYouDispInfo()->texts[TerminalRankingInfo::kName].key, "_sl_text_name_you");
    EXPECT_EQ(ranking.getYouDispInfo()->carLogoSlot, 0);

    Build(pb::LoadGhostCompetitionRankingResponse());
    const TerminalRankingInfo::DispInfo& own = *ranking.getYouDispInfo();
    EXPECT_EQ(own.state, "1:3:0:0:0:0");
    EXPECT_EQ(own.texts[TerminalRankingInfo::kRank].text, "\u2015");
    EXPECT_EQ(own.texts[TerminalRankingInfo::kName].text, "\u2015\u2015\u2015\u2015\u2015");
    EXPECT_EQ(own.texts[TerminalRankingInfo::kClassPlaceholder].key, "_sc_text_class_dummy_you");
    EXPECT_EQ(own.texts[TerminalRankingInfo::kDistance].text, "---.--m");
    EXPECT_EQ(Shown(), "- - - - - - - - - - - - - - - - - - - - - - - -");
}

TEST_F(RankingListBuilderTest, DistancesKeepTheSignBeforeThePaddingAndLoseADecimalWhenLong) {
    const std::pair<std::int32_t, const char*> kCases[] = {
        {5000, "  5.00m"},      {-999, "-  1.00m"},       {0, "  0.00m"},          {9999000, "9999.00m"},
        {10000000, "10000.0m"}, {-10000000, "-10000.0m"}, {INT_MAX, "2147483.6m"}, {INT_MIN, "-2147483.6m"},
    };
    for (const auto& [result, text] : kCases) {
        EXPECT_EQ(makeRankingDistanceText(result), text) << result;
    }
}

TEST_F(RankingListBuilderTest, ScrollingWrapsDownAndBuildsOnlyTheLinesThatScrollInUp) {
    Build(Ranking(25));
    const int count = ranking.getScrollPosCount();
    EXPECT_EQ(count, 28);
    ranking.m_NowPage = count - 1;
    ranking.scrollDown();
    EXPECT_EQ(ranking.m_NowPage, 0);

    // One up onto rank 3's first position: the taller line scrolls in above, no line is built.
    ranking.m_NowPage = 5;
    ranking.scrollUp();
    EXPECT_EQ(ranking.m_NowPage, 4);
    EXPECT_TRUE(ranking.m_otherDispInfo.empty());

    // Ten up from rank 15: rows 12 to 21 scroll in, starting with rank 5.
    ASSERT_TRUE(ranking.selectScrollStep(1));
    ranking.m_NowPage = 17;
    ranking.scrollUp();
    EXPECT_EQ(ranking.m_NowPage, 7);
    EXPECT_EQ(Shown(), "R5 R6 R7 R8 R9 R10 R11 R12 R13 R14");
    EXPECT_EQ(ranking.m_otherDispInfo.front().texts[TerminalRankingInfo::kName].key, "_sl_text_name12");

    // Up past the top wraps to the end of the column.
    ranking.m_NowPage = 3;
    ranking.scrollUp();
    EXPECT_EQ(ranking.m_NowPage, count - 7);
}

TEST_F(RankingListBuilderTest, StepsOutOfRangeChangeNothing) {
    ranking.init({{}, 24});
    EXPECT_EQ(ranking.m_scrollStep, 0);
    EXPECT_FALSE(ranking.selectScrollStep(0));
    ranking.init({{1, 10, 2}, 24});
    EXPECT_TRUE(ranking.selectScrollStep(1));
    EXPECT_EQ(ranking.m_scrollStep, 9);
    EXPECT_FALSE(ranking.selectScrollStep(3));
    EXPECT_EQ(ranking.m_scrollStep, 9);
    EXPECT_EQ(ranking.getYouDispInfo(), nullptr);
}

}  // namespace
}  // namespace tlayout
