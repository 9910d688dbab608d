// The competition ranking's list builder: which record each line shows from each first position, the wrap of a long
// column, the lines that scroll in, and the texts and states of a line.
#include <gtest/gtest.h>

#include <climits>
#include <regex>

#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Teams/RankingListBuilder.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace tlayout {
namespace {

using Entry = TerminalRankingInfo::Entry;

// Builds a successful response with the records in rank order. Names, shops and results are
// derived from the rank, so a test can tell which record a line shows: rank 5 is "R5", from
// "SHOP5", with the result 95000.
pb::LoadGhostCompetitionRankingResponse Ranking(int count) {
    pb::LoadGhostCompetitionRankingResponse response;
    response.set_error(pb::ERR_SUCCESS);
    for (int rank = 1; rank <= count; ++rank) {
        Entry& entry = *response.add_top_records();
        entry.set_rank(static_cast<std::uint32_t>(rank));
        // Results fall by 1000 a rank, so two records tie just where a test makes them. The value
        // reaches 0 at rank 100 and is negative after it.
        entry.set_result(100000 - rank * 1000);
        entry.set_car_id(static_cast<std::uint32_t>(rank));
        entry.set_name("R" + std::to_string(rank));
        entry.set_played_shop_name("SHOP" + std::to_string(rank));
        entry.set_played_at(1930478400);
    }
    return response;
}

// Holds one list and reads its fields directly. Tests move the column by writing m_NowPage and
// calling StartPos, which rebuilds the lines from that position. Positions are not ranks: ranks 1
// to 3 take two positions each and later ranks one, so with a full top three position 5 is still
// rank 3, and from position 6 on position p shows rank p - 2.
class RankingListBuilderTest : public test::LayoutFixture {
public:
    // Clears first so that one test can build several rankings in turn. init has to come before
    // setData, which already fills the given number of lines from the first position. The
    // distances 1, 10 and 2 are later picked by index through selectScrollStep.
    void Build(const pb::LoadGhostCompetitionRankingResponse& response, int lines = 24) {
        ranking.clear();
        ranking.init({{1, 10, 2}, lines});
        ranking.setData(response, false, false);
    }

    /// Each line's record name, "-" for an empty line.
    std::string Shown() const {
        std::string shown;
        for (const TerminalRankingInfo::DispInfo& line : ranking.m_otherDispInfo) {
            // A negative logo slot marks an empty line. After a build or StartPos the text covers
            // the whole column, after a scroll up just the lines that were built for it.
            shown += (shown.empty() ? "" : " ") + (line.carLogoSlot < 0 ? "-" : line.entry.name());
        }
        return shown;
    }

    TerminalRankingInfo ranking;
};

TEST_F(RankingListBuilderTest, ThreeTopRecordsFillThreeLinesAndTheRestAreEmpty) {
    Build(Ranking(3));
    // Three records take 3 x 2 = 6 positions, yet one line each.
    EXPECT_EQ(ranking.getScrollPosCount(), 6);
    ASSERT_EQ(ranking.m_otherDispInfo.size(), 24u);
    EXPECT_EQ(Shown().substr(0, 12), "R1 R2 R3 - -");
    // The first field of the state is the row plus 2, since 1 belongs to the own line. Row 3
    // therefore gives "5:2:4:0:0".
    for (unsigned row = 3; row < 24; ++row) {
        const TerminalRankingInfo::DispInfo& line = *ranking.getOtherDispInfo(row);
        EXPECT_EQ(line.state, std::to_string(row + 2) + ":2:4:0:0");
        EXPECT_EQ(line.carLogoSlot, -1);
        EXPECT_EQ(line.texts[TerminalRankingInfo::kDistance].text, "0");
        EXPECT_TRUE(line.texts[TerminalRankingInfo::kTitle2].key.empty());
    }
    // The pages read until the first line that is not there, so that end prints nothing on a cabinet.
    EXPECT_EQ(test::CaptureLog([&] { EXPECT_EQ(ranking.getOtherDispInfo(24), nullptr); }), "");
    // Ranks 1 to 3 take the first three places of the movie, the rest their row's.
    EXPECT_EQ(ranking.getOtherDispInfo(0)->state.substr(0, 6), "2:0:0:");
    EXPECT_EQ(ranking.getOtherDispInfo(2)->state.substr(0, 6), "4:0:2:");
}

// Seven records take 6 + 4 = 10 positions and the column simply ends. The eighth makes 11, and
// from then on the lines after the last record start again at rank 1.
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
    // Slot 0 is used by the own line, so the first row of the column starts at slot 1.
    EXPECT_EQ(first.carLogoSlot, 1);
    EXPECT_EQ(ranking.getOtherDispInfo(10)->texts[TerminalRankingInfo::kArea].key, "_sr_text_area10");
}

TEST_F(RankingListBuilderTest, RecordsWithTheSameResultShowWhenTheyWerePlayed) {
    pb::LoadGhostCompetitionRankingResponse response = Ranking(4);
    // Index 3 is rank 4; it gets the 97000 of rank 3. Both tied lines must then replace the shop
    // by the date, while rank 2 keeps its shop.
    response.mutable_top_records(3)->set_result(response.top_records(2).result());
    Build(response);
    // Checks the form and not the value, so the result does not depend on the local time zone.
    const std::regex date(R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2})");
    EXPECT_TRUE(std::regex_match(ranking.getOtherDispInfo(2)->texts[TerminalRankingInfo::kShop].text, date));
    EXPECT_TRUE(std::regex_match(ranking.getOtherDispInfo(3)->texts[TerminalRankingInfo::kShop].text, date));
    EXPECT_EQ(ranking.getOtherDispInfo(1)->texts[TerminalRankingInfo::kShop].text, "SHOP2");
}

// The same record with result 0 stands on both lines, so the differing last field of the state
// comes from the kind of line and not from the data.
TEST_F(RankingListBuilderTest, TheOwnLineSignsAZeroResultApartAndWithoutARecordShowsBars) {
    pb::LoadGhostCompetitionRankingResponse response = Ranking(1);
    response.mutable_top_records(0)->set_result(0);
    *response.mutable_own_record() = response.top_records(0);
    Build(response);
    EXPECT_EQ(ranking.getYouDispInfo()->state.back(), '0');
    EXPECT_EQ(ranking.getOtherDispInfo(0)->state.back(), '1');
    EXPECT_EQ(ranking.getYouDispInfo()->texts[TerminalRankingInfo::kName].key, "_sl_text_name_you");
    EXPECT_EQ(ranking.getYouDispInfo()->carLogoSlot, 0);

    // A response without records has no own record either. The own line is still filled, with a
    // state of its own and bars as texts, so the page has something to show.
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
    // Results are in thousandths and are rounded to two decimals: -999 becomes 1.00, padded to six
    // characters, with the minus put in front of the padding. From 10000 m on one decimal is left.
    // INT_MIN has no positive counterpart in 32 bits, so its sign cannot be removed by negating
    // the int.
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
    // The last position is 27; one more is 28, which equals the count and becomes 0.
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
    // The key carries the row on the page, not the index in the list of built lines, so the first
    // built line is numbered 12.
    EXPECT_EQ(ranking.m_otherDispInfo.front().texts[TerminalRankingInfo::kName].key, "_sl_text_name12");

    // Up past the top wraps to the end of the column.
    ranking.m_NowPage = 3;
    ranking.scrollUp();
    // 3 - 10 = -7, and adding the 28 positions gives 21.
    EXPECT_EQ(ranking.m_NowPage, count - 7);
}

TEST_F(RankingListBuilderTest, ThirtyRecordsScrollByOneAndByTenBothWaysAndRoundTheEnd) {
    Build(Ranking(30));
    ASSERT_EQ(ranking.getScrollPosCount(), 33);
    struct Step {
        unsigned step;  ///< Index of the distance: 0 one position, 1 ten.
        bool down;
        int first;               ///< The first position afterwards.
        const char* top;         ///< The record on row 0 once the column has come to rest.
        const char* scrolledIn;  ///< Up only: the lines built for the rows that come into view.
    };
    // The steps build on each other, starting at position 0, so their order matters. Going round
    // the end is counted in positions: 31 + 10 - 33 = 8, which is rank 6. Ten positions up can be
    // fewer than ten lines: from 10 to 0 they cover ranks 1 to 3 twice and ranks 4 to 7 once,
    // which makes seven lines.
    const Step kSteps[] = {
        {0, true, 1, "R1", ""},  // onto rank 1's second position: its line again
        {1, true, 11, "R9", ""},
        {1, true, 21, "R19", ""},
        {1, true, 31, "R29", ""},
        {1, true, 8, "R6", ""},  // round the end
        {1, false, 31, "R29", "R29 R30 R1 R2 R3 R4 R5"},
        {0, false, 30, "R28", "R28"},
        {1, false, 20, "R18", "R18 R19 R20 R21 R22 R23 R24 R25 R26 R27"},
        {1, false, 10, "R8", "R8 R9 R10 R11 R12 R13 R14 R15 R16 R17"},
        {1, false, 0, "R1", "R1 R2 R3 R4 R5 R6 R7"},
        {0, false, 32, "R30", "R30"},  // round the top
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(std::to_string(step.first));
        ASSERT_TRUE(ranking.selectScrollStep(step.step));
        if (step.down) {
            ranking.scrollDown();
        } else {
            ranking.scrollUp();
            EXPECT_EQ(Shown(), step.scrolledIn);
        }
        EXPECT_EQ(ranking.m_NowPage, step.first);
        // Has to follow the check of the scrolled-in lines, because it replaces them with the full
        // 24 lines of the resting column.
        ranking.StartPos();
        ASSERT_EQ(ranking.m_otherDispInfo.size(), 24u);
        EXPECT_EQ(ranking.getOtherDispInfo(0)->entry.name(), step.top);
    }
}

TEST_F(RankingListBuilderTest, ALongListWrapsAndRankZeroTakesOneRowOfItsOwn) {
    // More records than any page asks for, the first of them without a rank.
    pb::LoadGhostCompetitionRankingResponse response = Ranking(120);
    response.mutable_top_records(0)->set_rank(0);
    Build(response);
    EXPECT_EQ(ranking.getScrollPosCount(), 122) << "ranks 2 and 3 take two positions, rank 0 one";
    EXPECT_EQ(ranking.getOtherDispInfo(0)->state.substr(0, 6), "2:0:3:") << "rank 0 stands in its row's place";
    EXPECT_EQ(ranking.getOtherDispInfo(1)->state.substr(0, 6), "3:0:1:");
    EXPECT_EQ(Shown().substr(0, 12), "R1 R2 R3 R4 ");

    // Rank 0 takes position 0, ranks 2 and 3 take 1 to 4, and rank n after that stands at n + 1.
    // Position 115 is thus rank 114, and seven records are left before the column wraps.
    ranking.m_NowPage = 115;
    ranking.StartPos();
    EXPECT_EQ(Shown().substr(0, 34), "R114 R115 R116 R117 R118 R119 R120");
    EXPECT_EQ(ranking.getOtherDispInfo(7)->entry.name(), "R1") << "then the top again";
}

// Without records there is no position to wrap to, so even a step of ten must leave the position
// at 0.
TEST_F(RankingListBuilderTest, AnEmptyColumnDoesNotScrollUp) {
    Build(pb::LoadGhostCompetitionRankingResponse());
    ASSERT_TRUE(ranking.selectScrollStep(1));
    ranking.scrollUp();
    EXPECT_EQ(ranking.m_NowPage, 0);
    EXPECT_EQ(ranking.m_otherDispInfo.size(), 24u) << "the empty lines stay";
}

TEST_F(RankingListBuilderTest, ThePlaceholderShowsThePlayersCurrentCarOrNone) {
    CLocalShared& shared = CLocalShared::Get();
    pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.begin().GetResponse();
    // The response belongs to the shared holder and not to this test, so it is emptied before use
    // and again at the end.
    user.Clear();
    pb::Car& car = *user.add_cars();
    car.set_visual_model(17);
    car.set_default_color(3);
    // The user has one car, so index 0 finds model 17, while 1 and 40 lie past the list and give
    // model 0. Both fields must be set even then.
    for (const auto& [index, model] : {std::pair{0, 17}, {1, 0}, {40, 0}}) {
        shared.m_valueStore.setInt(kKeyChosenCarIndex, index);
        Build(pb::LoadGhostCompetitionRankingResponse());
        const Entry& shown = ranking.getYouDispInfo()->entry;
        EXPECT_EQ(shown.visual_model(), static_cast<std::uint32_t>(model)) << index;
        EXPECT_TRUE(shown.has_visual_model() && shown.has_default_color()) << index;
    }
    user.Clear();
}

TEST_F(RankingListBuilderTest, StepsOutOfRangeChangeNothing) {
    ranking.init({{}, 24});
    EXPECT_EQ(ranking.m_scrollStep, 0);
    EXPECT_FALSE(ranking.selectScrollStep(0));
    ranking.init({{1, 10, 2}, 24});
    EXPECT_TRUE(ranking.selectScrollStep(1));
    // The field holds the distance minus one: 9 for a step of ten, 0 for a step of one. A refused
    // index leaves it as it was.
    EXPECT_EQ(ranking.m_scrollStep, 9);
    EXPECT_FALSE(ranking.selectScrollStep(3));
    EXPECT_EQ(ranking.m_scrollStep, 9);
    // There is no own line until setData has run.
    EXPECT_EQ(ranking.getYouDispInfo(), nullptr);
}

}  // namespace
}  // namespace tlayout

namespace tlayout {
namespace {

TEST_F(RankingListBuilderTest, ARankingOfTensOfThousandsFillsEveryLine) {
    Build(Ranking(75000));
    ASSERT_EQ(ranking.m_otherDispInfo.size(), 24u);
    EXPECT_EQ(Shown().substr(0, 15), "R1 R2 R3 R4 R5 ");
    // Record names consist of R and digits, so a dash can come only from an empty line.
    EXPECT_EQ(Shown().find('-'), std::string::npos) << "no empty line";
    EXPECT_EQ(ranking.getScrollPosCount(), 75003);
}

}  // namespace
}  // namespace tlayout
