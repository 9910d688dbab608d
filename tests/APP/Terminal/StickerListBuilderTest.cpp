// The sticker collection's list builder: which row each display row shows at rest and after a step either way, the
// wrap past the last row, and the texts and plate states of medal rows and team rows.
#include <gtest/gtest.h>

#include "APP/Terminal/Teams/StickerListBuilder.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace tlayout {
namespace {

/// Team row `index`, its first plate numbered after the rows before it.
TeamStickerRowRecord TeamRow(int index) {
    TeamStickerRowRecord row;
    // The kinds repeat after the twenty team rows: index 20 has the kind of index 0.
    row.kind = TeamStickerRowRecord::kFirstTeamRow + index % 20;
    // With five plates to a row, index 2 starts at number 11.
    row.firstNumber = 1 + kStickerSlots * index;
    row.filled = kStickerSlots;
    for (int slot = 0; slot < kStickerSlots; ++slot) {
        // The team ids are the same in every row; the name carries the row's index, T0 for the
        // first. The state is left at its default.
        row.slots[slot] = {.teamId = 100u + slot, .teamName = "T" + std::to_string(index), .hasName = true, .count = 1};
    }
    return row;
}

class StickerListBuilderTest : public test::LayoutFixture {
protected:
    // Initialize drops the rows of an earlier Fill, so a test can fill the list again with another
    // length.
    void Fill(int rows) {
        stickers.Initialize();
        for (int row = 0; row < rows; ++row) {
            stickers.AddRecord(TeamRow(row));
        }
        stickers.SetOwner(rows);
    }

    /// The source row of each display row.
    std::string Shown() const {
        // Walks the display rows until the builder returns null, which happens after the tenth
        // row, or at the first when the list is empty. The result for a list of three begins "0 1
        // 2 0".
        std::string shown;
        for (unsigned row = 0; const TeamStickerDispRecord* record = stickers.GetTeamStickerInfoDispRecord(row);
             ++row) {
            shown += (row == 0 ? "" : " ") + std::to_string(record->entry);
        }
        return shown;
    }

    TerminalTeamStickerInfo stickers;
};

// Ten display rows look onto 25 source rows, and positions wrap at 25. A step back puts the five
// rows shown before in the first half and the five that precede them in the second.
TEST_F(StickerListBuilderTest, TheListWrapsPastItsLastRowAndStepsBackWithTheOldRowsInTheFirstHalf) {
    Fill(25);
    stickers.m_iStartRow = 22;
    stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 0);
    EXPECT_EQ(Shown(), "22 23 24 0 1 2 3 4 5 6");

    stickers.m_iStartRow = 20;
    stickers.NextPage();
    // 20 plus the step of 5 is 25, which wraps to 0; the step back from 0 wraps to 20 in the same
    // way.
    EXPECT_EQ(stickers.m_iStartRow, 0);
    stickers.PrevPage(10);
    EXPECT_EQ(stickers.m_iStartRow, 20);
    EXPECT_EQ(Shown(), "0 1 2 3 4 20 21 22 23 24");
    stickers.m_iScrollStep = 1;
    stickers.m_iStartRow = 0;
    stickers.PrevPage(10);
    // With a step of 1, going back from row 0 lands on the last row, 24.
    EXPECT_EQ(stickers.m_iStartRow, 24);

    stickers.m_iStartRow = 7;
    stickers.PrevPage(10);
    EXPECT_EQ(stickers.m_iStartRow, 6);
    // The second half holds the five rows before the old start, 2 to 6, even though the start row
    // moved by only one.
    EXPECT_EQ(Shown(), "7 8 9 10 11 2 3 4 5 6");
    // A refresh at rest lays the rows out in order again from the new start row.
    stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 0);
    EXPECT_EQ(Shown(), "6 7 8 9 10 11 12 13 14 15");
    // Five on and five back bring the start row back.
    stickers.m_iScrollStep = 5;
    stickers.NextPage();
    stickers.PrevPage(10);
    EXPECT_EQ(stickers.m_iStartRow, 6);
}

// Stepping through an empty list must be harmless, since there is no length to wrap by. A list
// shorter than the ten display rows starts over as often as needed.
TEST_F(StickerListBuilderTest, AnEmptyListShowsNoRowAndAShortOneRepeatsItself) {
    Fill(0);
    stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 0);
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(0), nullptr);
    stickers.NextPage();
    stickers.PrevPage(10);
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(0), nullptr);

    Fill(3);
    stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 0);
    EXPECT_EQ(Shown(), "0 1 2 0 1 2 0 1 2 0");
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(10), nullptr);
}

// One row is given a different case in each slot and becomes the whole list, so every display row
// shows it. Display rows 0 and 5 therefore differ only by their position.
TEST_F(StickerListBuilderTest, ATeamRowNumbersItsPlatesAndShowsItsTextsOnlyInTheFirstHalfAtRest) {
    Fill(2);
    TeamStickerRowRecord row = TeamRow(0);
    // Replaces the whole slot, so the name that TeamRow gave it is gone as well.
    row.slots[1] = {.teamId = 0, .count = 1};
    // One above the largest count written in full, so it is shown as x999+.
    row.slots[2].count = 1000;
    row.slots[3].count = 7;
    row.slots[3].state = 4;
    // The highlight is a bit in the state: 3 with the bit set is written as state 3 and lit 1.
    row.slots[4].state = 3 | TeamStickerRowRecord::kHighlight;
    // Drops the two rows of Fill, leaving the row built here as the only one.
    stickers.ClearRecords();
    stickers.AddRecord(row);
    stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 0);

    const TeamStickerDispRecord& first = *stickers.GetTeamStickerInfoDispRecord(0);
    EXPECT_EQ(first.texts[0].key, "_sl_text_list_num00");
    EXPECT_EQ(first.texts[0].text, "001");
    EXPECT_EQ(first.texts[4].text, "005");
    EXPECT_EQ(first.texts[5].key, "_sc_text_list_team00");
    EXPECT_EQ(first.texts[5].text, "T0");
    EXPECT_EQ(first.texts[6].text, "No team") << "a sticker without a name";
    EXPECT_EQ(first.texts[10].key, "_sr_text_list_over00");
    EXPECT_EQ(first.texts[10].text, "") << "a single sticker has no count";
    EXPECT_EQ(first.texts[11].text, "x999+");
    EXPECT_EQ(first.texts[12].text, "x999+");
    EXPECT_EQ(first.texts[13].text, "x7");
    EXPECT_EQ(first.plateStates, "1:0:0,2:0:0,3:0:0,4:4:0,5:3:1");

    const TeamStickerDispRecord& sixth = *stickers.GetTeamStickerInfoDispRecord(5);
    // Keys and plate numbers follow the display row and not the source row: row 5 starts at key
    // 25, counted from 0, and at plate 26, counted from 1.
    EXPECT_EQ(sixth.texts[0].key, "_sl_text_list_num25");
    EXPECT_EQ(sixth.texts[0].text, "");
    EXPECT_EQ(sixth.texts[5].text, "");
    EXPECT_EQ(sixth.plateStates, "26:0:0,27:0:0,28:0:0,29:4:0,30:3:1") << "the plates keep their states";
    // The last argument tells rest, 0, from scrolling. While scrolling the second half comes into
    // view, so its texts are filled too.
    stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 1);
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(5)->texts[5].text, "T0") << "while scrolling";
}

// Medal rows are added by hand after an empty Fill. `filled` says how many plates carry the medal,
// and the rest of the five get state 2.
TEST_F(StickerListBuilderTest, AMedalRowShowsItsMedalsAndEmptyPlatesAndTheCaptionsAreTheCounters) {
    Fill(0);
    for (const auto& [kind, medals] : {std::pair{1, 5}, {2, 1}, {5, 3}}) {
        TeamStickerRowRecord medal;
        medal.kind = kind;
        medal.filled = medals;
        stickers.AddRecord(medal);
    }
    // A record left at its defaults is neither a medal row nor a team row and yields no plates.
    stickers.AddRecord(TeamStickerRowRecord{});
    stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 0);
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(0)->plateStates, "1:9:0,2:9:0,3:9:0,4:9:0,5:9:0");
    // Kinds 1 and 2 share medal state 9, while kind 5 has 7. One medal here leaves four empty
    // plates.
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(1)->plateStates, "6:9:0,7:2:0,8:2:0,9:2:0,10:2:0");
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(2)->plateStates, "11:7:0,12:7:0,13:7:0,14:2:0,15:2:0");
    // Medal rows have no plate numbers, so the key is empty too.
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(2)->texts[0].key, "");
    EXPECT_EQ(stickers.GetTeamStickerInfoDispRecord(3)->plateStates, "") << "a row of nothing";

    EXPECT_EQ(stickers.GetFixedTextTable()[0].key, "_sl_text_get_sticker_today00");
    // The table holds the patterns with %d still in them; the collection's content puts the
    // counters in.
    EXPECT_EQ(stickers.GetFixedTextTable()[0].text, "TODAY %d");
    EXPECT_EQ(stickers.GetFixedTextTable()[1].key, "_sl_text_get_sticker_total00");
    EXPECT_EQ(stickers.GetFixedTextTable()[1].text, "TOTAL %d");
    // The step the list starts with is half of the ten display rows.
    EXPECT_EQ(stickers.m_iScrollStep, 5);
}

}  // namespace
}  // namespace tlayout
