// The sticker collection's content by stage: counters, medal rows, the new medal and the rows to show after the
// windows, the earned stickers merged into the plates, the restart after a hundred entries, and the window texts.
#include <gtest/gtest.h>

#include "APP/Terminal/Teams/StickerCollection.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace tlayout {
namespace {

// The name follows from the id, so a text such as T501 tells which team's sticker reached a plate.
pb::TeamSticker Sticker(std::uint32_t teamId, std::uint32_t count = 1) {
    pb::TeamSticker sticker;
    sticker.set_team_id(teamId);
    sticker.set_team_name("T" + std::to_string(teamId));
    sticker.set_count(count);
    return sticker;
}

/// `held` entries of the teams 1 to `held`, and new stickers of the teams from 500 on.
pb::UpdateTeamStickersResponse Response(std::uint32_t before, std::uint32_t after, int held, int fresh) {
    // The counters and the entries are set independently, so a caller must choose numbers that fit
    // together. Response(4, 6, 4, 2) holds teams 1 to 4, adds 500 and 501, and reports two for
    // today. `after` must not be below `before`, since the difference is unsigned.
    pb::UpdateTeamStickersResponse response;
    response.set_error(pb::ERR_SUCCESS);
    response.set_num_of_earned_stickers_before(before);
    response.set_num_of_earned_stickers_after(after);
    response.set_num_of_earned_stickers_today(after - before);
    for (int entry = 1; entry <= held; ++entry) {
        *response.add_team_stickers() = Sticker(entry);
    }
    // Counts from 0, so the first new sticker is T500 and the third T502.
    for (int entry = 0; entry < fresh; ++entry) {
        *response.add_earned_stickers() = Sticker(500 + entry);
    }
    return response;
}

// The response, builder and marks last for the whole test because one visit passes through several
// stages: what one stage leaves in the builder and marks is there for the next.
class StickerCollectionTest : public test::LayoutFixture {
protected:
    StickerCollectionTest() { builder.Initialize(); }

    // Calls for one response go in the order of the stages, First, then Conversion where a medal
    // is made, then Final.
    StickerCollectionTexts Build(StickerStage stage) { return getStickerInfo(response, stage, builder, marks); }

    // Tells a text that is missing, "(none)", from one that is present but empty. If a key occurs
    // twice, the last one counts.
    std::string Text(const StickerCollectionTexts& texts, const std::string& key) const {
        std::string found = "(none)";
        for (const TeamListText& text : texts.texts) {
            found = text.key == key ? text.text : found;
        }
        return found;
    }

    /// The plate states of display row `row`.
    std::string Plates(unsigned row) const { return builder.GetTeamStickerInfoDispRecord(row)->plateStates; }

    pb::UpdateTeamStickersResponse response;
    TerminalTeamStickerInfo builder;
    StickerCollectionMarks marks;
};

// First shows the state before the visit's stickers: total 4 and today 0. Final shows total 6 and
// today 2, with the new entries on plates 5 and 6.
TEST_F(StickerCollectionTest, NewEntriesWaitForTheFinalStageAndFillThePlatesAfterTheHeldOnes) {
    response = Response(4, 6, 4, 2);
    StickerCollectionTexts first = Build(StickerStage::First);
    EXPECT_EQ(Text(first, "_sl_text_get_sticker_today00"), "TODAY 0");
    EXPECT_EQ(Text(first, "_sl_text_get_sticker_total00"), "TOTAL 4");
    // Twenty rows of five plates hold the hundred entries; medal rows would come on top of these.
    EXPECT_EQ(builder.m_iRowCount, 20) << "no medal rows";
    // Each plate reads number:state:lit. Here state 0 is a held entry, 1 an empty plate and, at
    // the final stage, 3 a new entry.
    EXPECT_EQ(Plates(0), "1:0:0,2:0:0,3:0:0,4:0:0,5:1:0");
    EXPECT_EQ(marks.m_ScrollPos_5_4_4, 0);
    EXPECT_EQ(marks.m_iMedalKeta, 0);
    // The window has ten plates: the two earned stickers have state 0 and the unused eight have
    // state 2.
    EXPECT_EQ(first.earnedPlateStates, "1:0,2:0,3:2,4:2,5:2,6:2,7:2,8:2,9:2,10:2");
    EXPECT_EQ(Text(first, "text_win_team01"), "T501");
    EXPECT_EQ(Text(first, "text_win_over01"), "");
    EXPECT_EQ(Text(first, "text_name00"), "(none)") << "no prize";

    StickerCollectionTexts last = Build(StickerStage::Final);
    EXPECT_EQ(Text(last, "_sl_text_get_sticker_today00"), "TODAY 2");
    EXPECT_EQ(Text(last, "_sl_text_get_sticker_total00"), "TOTAL 6");
    EXPECT_EQ(Plates(0), "1:0:0,2:0:0,3:0:0,4:0:0,5:3:0");
    EXPECT_EQ(Plates(1).substr(0, 6), "6:3:0,");
    // A row's texts are five numbers, then five names, then five counts, so index 5 is the name on
    // its first plate, here plate 6.
    EXPECT_EQ(builder.GetTeamStickerInfoDispRecord(1)->texts[5].text, "T501");
}

// 98 held entries and 3 new ones make 101. A hundred of them turn into a medal and the last, T502,
// opens the new list. The counter goes from 198 to 201, so the medal row grows from one
// hundred-medal to two.
TEST_F(StickerCollectionTest, TheHundredthEntryMakesAMedalAndTheFinalListStartsAgainWithTheRest) {
    response = Response(198, 201, 98, 3);
    response.mutable_notice()->set_name("NIGHT");
    response.mutable_notice()->set_number(200);
    StickerCollectionTexts first = Build(StickerStage::First);
    EXPECT_EQ(builder.m_iRowCount, 21) << "one medal row";
    EXPECT_EQ(Plates(0), "1:5:0,2:2:0,3:2:0,4:2:0,5:2:0");
    // The mark names the place of the new medal: 5 for hundreds, 6 for thousands, and so on up to
    // 9 for millions.
    EXPECT_EQ(marks.m_iMedalKeta, 5);
    EXPECT_EQ(marks.m_ScrollPos_5_4_5, 0);
    EXPECT_EQ(Text(first, "text_name00"), "NIGHT");
    EXPECT_EQ(Text(first, "text_num_sticker00"), "STICKERS: 200");
    EXPECT_EQ(Text(first, "but_text00"), "OK");
    EXPECT_EQ(first.medalPlateStates, "100:5");
    EXPECT_EQ(first.medalButtonStates, "1:2");

    Build(StickerStage::Conversion);
    EXPECT_EQ(Plates(1), "6:0:1,7:0:1,8:0:1,9:0:1,10:0:1") << "every filled plate lit";
    // With one medal row and twenty team rows, the last five start at 21 - 5 = 16.
    EXPECT_EQ(marks.m_ScrollPos_5_4_4, 16) << "the last plate is new: the last five rows";
    EXPECT_EQ(builder.m_iStartRow, 16);

    // The medal window closes.
    builder.m_iStartRow = marks.m_ScrollPos_5_4_5;
    Build(StickerStage::Final);
    EXPECT_EQ(builder.m_iRowCount, 21);
    EXPECT_EQ(Plates(0), "1:5:0,2:5:0,3:2:0,4:2:0,5:2:0") << "two hundred-medals";
    EXPECT_EQ(Plates(1), "6:3:0,7:1:0,8:1:0,9:1:0,10:1:0") << "one plate: the entry beyond the hundred";
    EXPECT_EQ(builder.GetTeamStickerInfoDispRecord(1)->texts[5].text, "T502");
}

// From 999 to 1001 the hundreds fall from 9 to 0 and the thousands rise from 0 to 1, so the medal
// is 6. From 150 to 199 the hundreds stay at 1 and there is none.
TEST_F(StickerCollectionTest, TheNewMedalIsTheLargestPlaceThatGrows) {
    const struct {
        std::uint32_t before, after;
        int held, fresh;
        int medal;
    } cases[] = {
        {999, 1001, 0, 0, 6},
        {99'900, 100'000, 0, 0, 8},
        {150, 199, 0, 0, 0},
        {9'999'950, 12'000'000, 0, 0, 0},
        {9'999'998, 10'000'000, 98, 2, 9},  // a hundred entries the counter cannot count: the million medal
    };
    for (const auto& c : cases) {
        response = Response(c.before, c.after, c.held, c.fresh);
        // Clears the medal found for the pair before, so a 0 means that this pair gives none.
        marks = {};
        Build(StickerStage::First);
        EXPECT_EQ(marks.m_iMedalKeta, c.medal) << c.before << " to " << c.after;
    }
    // A seven of thousands is two rows: five medals and two.
    response = Response(7000, 7000, 0, 0);
    Build(StickerStage::First);
    EXPECT_EQ(Plates(0), "1:6:0,2:6:0,3:6:0,4:6:0,5:6:0");
    EXPECT_EQ(Plates(1), "6:6:0,7:6:0,8:2:0,9:2:0,10:2:0");
}

// Eleven stickers are earned and ten count. The first goes to team 2, already on plate 2, which
// leaves nine for new plates.
TEST_F(StickerCollectionTest, AHeldTeamsStickerAddsToItsPlateAndOnlyTenEarnedCount) {
    response = Response(4, 4, 4, 11);
    *response.mutable_earned_stickers(0) = Sticker(2, 1500);
    // A sticker without a name is shown as "No team".
    response.mutable_earned_stickers(1)->clear_team_name();
    StickerCollectionTexts first = Build(StickerStage::First);
    EXPECT_EQ(Plates(0), "1:0:0,2:0:0,3:0:0,4:0:0,5:1:0");
    // Index 11 is the count on the second plate; a count of one is shown as an empty text.
    EXPECT_EQ(builder.GetTeamStickerInfoDispRecord(0)->texts[11].text, "") << "the old count of one";
    // The window stops at x999 without a plus sign, while the list below writes x999+ for the sum.
    EXPECT_EQ(Text(first, "text_win_over00"), "x999");
    EXPECT_EQ(Text(first, "text_win_team01"), "No team");
    EXPECT_EQ(Text(first, "text_win_team10"), "(none)") << "the eleventh is not shown";
    EXPECT_EQ(first.earnedPlateStates, "1:0,2:0,3:0,4:0,5:0,6:0,7:0,8:0,9:0,10:0");

    Build(StickerStage::Final);
    // State 4 marks a held plate whose count grew, from 1 to 1 + 1500 = 1501; state 3 marks a new
    // one.
    EXPECT_EQ(Plates(0), "1:0:0,2:4:0,3:0:0,4:0:0,5:3:0");
    EXPECT_EQ(builder.GetTeamStickerInfoDispRecord(0)->texts[11].text, "x999+") << "1501";
    // The nine new entries fill plates 5 to 13, so 14 and 15 stay empty.
    EXPECT_EQ(Plates(2), "11:3:0,12:3:0,13:3:0,14:1:0,15:1:0") << "nine new entries, not ten";
}

}  // namespace
}  // namespace tlayout
