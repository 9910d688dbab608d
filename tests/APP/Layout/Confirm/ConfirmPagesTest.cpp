/*
 * Each test feeds a confirm page through its setter or the shared game state, calls Enter, and
 * compares the texts, values and labels that the page's item, disp and entry structures then hold.
 * Setters mostly just store a record, with large counts capped, and Enter turns it into display
 * values; the race and ghost pages can also refresh part of their display without it. Expected
 * texts are built from Message and Number, so they pass through the message table and the number
 * formatter. Place, locale and content level are shared state that pages consult while building,
 * so a test changes them before the Enter or update that should show them.
 */
#include "APP/Layout/Confirm/ConfirmBasic.h"
#include "APP/Layout/Confirm/ConfirmBattle.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmSettings.h"
#include "APP/Layout/Confirm/ConfirmStory.h"
#include "APP/Layout/Confirm/ConfirmTarget.h"
#include "APP/Layout/Confirm/ConfirmTargetGhost.h"
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"

#include <gtest/gtest.h>

#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "tests/APP/Layout/MenuUtil/MenuFixture.h"

namespace test {
namespace {

// Pages are plain locals in each test, while the game data and settings that they read come from
// the fixture.
class ConfirmPagesTest : public MenuFixture {
protected:
    ConfirmPagesTest() { LoadMessages(); }
    // The content level sits in a singleton that outlives the test, so the level that the target
    // page test lowers is put back to 5 here.
    ~ConfirmPagesTest() override { SetContentLevel(5); }

    // Formats with the locale in force at the time of the call. An expected text has to be made
    // under the same locale as the page's Enter, or the digits may differ in form.
    static std::string Number(int value) { return Mode::MenuStrUtil().FormatNumber(value, 0); }

    // Only the kind changes; the rest of the place is copied back as it was. A failed ASSERT here
    // leaves this helper alone, not the test that called it.
    void BeTerminal() {
        Mode::PlaceInfo place = game.GetPlaceInfo();
        place.kind = Mode::CabinetKind::Terminal;
        ASSERT_TRUE(game.SetPlaceInfo(place));
    }

    // The story page has no setter of its own: it takes its data from the game's user data, so
    // this has to run before Enter.
    void SetStory(const Mode::StoryPlayInfo& story) {
        Mode::UserData user = game.GetUserData();
        user.story = story;
        game.SetUserData(user);
    }

    static void SetContentLevel(int level) { Sys::VersionInfo::GetInstance().SetContentLevel(level); }
};

// ---- The owner -------------------------------------------------------------------------------------------------

TEST_F(ConfirmPagesTest, OnlyPagesOneToEightCanBeEntered) {
    // Before Create the owner has no pages: getters answer null, ChangeState refuses even a valid
    // number, and Update has to cope with having no current page.
    ConfirmCarInfo info;
    EXPECT_EQ(info.GetBasicInterface(), nullptr) << "before Create";
    EXPECT_FALSE(info.ChangeState(ConfirmCarInfo::kBattle)) << "there is no page to enter";
    EXPECT_EQ(info.GetPageNumber(), 0);
    info.Update();  // Nothing current: nothing happens.
    info.Create();
    ASSERT_NE(info.GetBattleInterface(), nullptr);
    ASSERT_NE(info.GetTimeAttackInterface(), nullptr);

    ASSERT_TRUE(info.ChangeState(ConfirmCarInfo::kBattle));
    EXPECT_EQ(info.GetPageNumber(), 3);
    // 0 and 9 lie just outside the range 1 to 8. A refused change still drops the current page,
    // yet the page number stays 3, so the number alone does not tell whether a page is current.
    for (const int page : {0, 9, -1}) {
        EXPECT_FALSE(info.ChangeState(page)) << page;
        EXPECT_EQ(info.GetCurrentPage(), nullptr);
        EXPECT_EQ(info.GetPageNumber(), 3) << "the number of the page entered last stays";
    }
    // The second Release finds nothing left to free and has to be harmless; after it the getters
    // answer null again, as before Create.
    info.Release();
    info.Release();
    EXPECT_EQ(info.GetGameSettingInterface(), nullptr);
}

TEST_F(ConfirmPagesTest, EnteringTheCurrentPageAgainRebuildsItFromItsRecord) {
    ConfirmCarInfo info;
    info.Create();
    // The pointer stays in use across both ChangeState calls, so entering a page must rebuild it
    // in place and not replace the object.
    ConfirmBattleInterface* battle = info.GetBattleInterface();
    battle->SetBattleInfo(5, 6, -3, 4);
    ASSERT_TRUE(info.ChangeState(ConfirmCarInfo::kBattle));
    EXPECT_EQ(battle->GetBattleDisp()->playCount.text, Number(5));

    // The setter changes the stored record only. The display still reads 5 until ChangeState
    // enters the page again, though that page is already the current one.
    battle->SetBattleInfo(7, 6, -3, 4);
    EXPECT_EQ(battle->GetBattleDisp()->playCount.text, Number(5)) << "nothing is rebuilt before Enter";
    ASSERT_TRUE(info.ChangeState(ConfirmCarInfo::kBattle));
    EXPECT_EQ(battle->GetBattleDisp()->playCount.text, Number(7));
    EXPECT_EQ(battle->GetBattleDisp()->style1.value, -3);
    EXPECT_EQ(battle->GetBattleDisp()->style2.value, 4);
}

// ---- The basic data page -----------------------------------------------------------------------------------------

TEST_F(ConfirmPagesTest, BasicPageCountsThePlaysToTheNextColour) {
    struct Case {
        int plays;
        int colours;
        int shownPlays;
        int before;
        int after;
    };
    // The plays shown fit 60 - plays % 60: 59 plays leave 1, and 60 plays start a new round at 60,
    // never at 0. At 20 colours the count goes on as before (1 play leaves 59), but the messages
    // around it change from 80348 and 80349 to 80346 and 80347.
    constexpr Case kCases[] = {
        {0, 0, 60, 80348, 80349},  {59, 0, 1, 80348, 80349},  {60, 0, 60, 80348, 80349},
        {1, 19, 59, 80348, 80349}, {1, 20, 59, 80346, 80347},
    };
    for (const Case& c : kCases) {
        ConfirmBasic page;
        page.SetBasicInfo({.CarID = 20, .HaveCustomColorNum = c.colours, .PlayCount = c.plays});
        page.Enter(nullptr);
        EXPECT_EQ(page.GetBasicDisp()->colorHint.text, Message(c.before) + Number(c.shownPlays) + Message(c.after))
            << c.plays << " plays, " << c.colours << " colours";
    }
}

TEST_F(ConfirmPagesTest, BasicPageCapsTheOdometerAndShowsTeamAndRegion) {
    ConfirmBasic page;
    // The odometer is above the cap of 99999999, and the team has a name while HasTeam is 0, so
    // the flag has to win over the name.
    page.SetBasicInfo({.UserName = "ＡＢＣ",
                       .CarID = 20,
                       .Odometer = 123456789,
                       .SearchNumber = "0123 45",
                       .PrefecturalID = 13,
                       .TeamName = "Old team",
                       .HasTeam = 0,
                       .AssignNum = 2});
    page.Enter(nullptr);
    const ConfirmBasicDisp& disp = *page.GetBasicDisp();
    EXPECT_EQ(disp.mileage.text, Mode::MenuStrUtil().FormatNumberWithComma(99999999) + Message(50020));
    // The cap applies to the stored record too, not just to the text drawn from it.
    EXPECT_EQ(page.GetStoredInfo().Odometer, 99999999);
    // Digits and the space all turn into their full-width forms.
    EXPECT_EQ(disp.searchNumber.text, "０１２３　４５");
    EXPECT_EQ(disp.teamName.text, Message(80584)) << "without a team the name is not shown";
    EXPECT_EQ(disp.teamHint.text, Message(20010));
    // The label's spelling depends on the kind of place: a space between the words here, an
    // underscore on the terminal below. The two strings differ in that one character, so keep them
    // exact.
    EXPECT_EQ(disp.region.label, "administrative divisions00");
    EXPECT_EQ(disp.region.text, Mode::GameInfo::GetRegionName(13));
    EXPECT_EQ(disp.disusedIcon.value, 2);
    EXPECT_EQ(disp.userName.text, "ＡＢＣ");
    EXPECT_EQ(page.GetBasicItem()->captions[5].text, Message(80000));

    BeTerminal();
    page.Enter(nullptr);
    EXPECT_EQ(page.GetBasicDisp()->region.label, "administrative_divisions00");
}

TEST_F(ConfirmPagesTest, BasicPageShowsASpecialCarsLevelsAndNoColourHint) {
    ConfirmBasic page;
    // Car 6 counts as special, unlike car 20 in the tests above: it gets another caption and its
    // tuning levels. The first status line shows their sum, 10 + 8 = 18, and the second shows the
    // two apart.
    page.SetBasicInfo({.CarID = 6, .PowerTurning = 10, .HandleTurning = 8, .TeamName = "Night owls", .HasTeam = 1});
    page.Enter(nullptr);
    const ConfirmBasicDisp& disp = *page.GetBasicDisp();
    EXPECT_EQ(page.GetBasicItem()->captions[5].text, Message(16000));
    // A blank text is one space, not an empty string, here and for the other blanks that these
    // tests expect.
    EXPECT_EQ(disp.colorHint.text, " ");
    EXPECT_EQ(disp.status[0].text, Message(50021) + Number(18));
    EXPECT_EQ(disp.status[1].text, Message(50000) + Number(10) + Message(50002) + Number(8));
    EXPECT_EQ(disp.status[2].text, " ");
    EXPECT_EQ(disp.teamName.text, "Night owls");
    EXPECT_EQ(disp.teamHint.text, " ");
}

// ---- The versus page ---------------------------------------------------------------------------------------------

TEST_F(ConfirmPagesTest, VersusPageCapsItsCountsAndWritesPlainDigitsOutsideJapan) {
    ConfirmBattle page;
    // 12345678 is above the cap of 9999999, while 3 passes unchanged and the negative styles keep
    // their sign.
    page.SetBattleInfo(12345678, 3, -7, -2);
    page.Enter(nullptr);
    EXPECT_EQ(page.GetBattleDisp()->playCount.text, Number(9999999));
    EXPECT_EQ(page.GetPlayCount(), 9999999);
    EXPECT_EQ(page.GetBattleDisp()->style1.value, -7);

    // The locale is looked up at Enter, so the same stored record comes out in another form. The
    // expected digits are literals because Number would follow the locale as well and could not
    // show the difference.
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    page.Enter(nullptr);
    EXPECT_EQ(page.GetBattleDisp()->playCount.text, "9999999");
    EXPECT_EQ(page.GetBattleDisp()->starCount.text, "3");
}

// ---- The story page ----------------------------------------------------------------------------------------------

TEST_F(ConfirmPagesTest, StoryPageNumbersTheStagesOfTheCurrentEpisode) {
    struct Case {
        std::uint32_t divisions;
        int firstIcon;
        std::string firstNumber;
        std::string lastNumber;
        int passShown;
        int pass;
    };
    // A division has 20 stages, so 4 cleared divisions start at 4 * 20 + 1 = 81 and end at 100.
    // After 5000 the first would be 100001, so both ends stop at 99999. A single digit is padded
    // to two places, as in " 1". The pass fits a third of the divisions rounded up: 4 gives 2,
    // 5000 gives 1667, and 0 gives 0, which is not shown.
    const Case kCases[] = {
        {0, 1, " 1", "20", 0, 0},
        {4, 21, "81", "100", 1, 2},
        {5000, 41, "99999", "99999", 1, 1667},
    };
    for (const Case& c : kCases) {
        Mode::StoryPlayInfo story;
        story.ClearDivCount = c.divisions;
        SetStory(story);
        ConfirmStory page;
        page.Enter(nullptr);
        EXPECT_EQ(page.GetStoryEntry(0)->rivalIcon.value, c.firstIcon) << c.divisions;
        EXPECT_EQ(page.GetStoryEntry(19)->rivalIcon.value, c.firstIcon + 19) << c.divisions;
        EXPECT_EQ(page.GetStoryEntry(0)->stageNumber.text, c.firstNumber) << c.divisions;
        EXPECT_EQ(page.GetStoryEntry(19)->stageNumber.text, c.lastNumber) << c.divisions;
        EXPECT_EQ(page.GetStoryDisp()->passShown.value, c.passShown) << c.divisions;
        EXPECT_EQ(page.GetStoryDisp()->pass.text, Number(c.pass) + Message(80361)) << c.divisions;
    }
    // Entries run from 0 to 19, and an index past either end answers null, even on a page that was
    // never entered.
    ConfirmStory page;
    EXPECT_EQ(page.GetStoryEntry(20), nullptr);
    EXPECT_EQ(page.GetStoryEntry(-1), nullptr);
}

TEST_F(ConfirmPagesTest, StoryPageShowsLockedOpenAndClearedStages) {
    Mode::StoryPlayInfo story;
    // Bit n stands for stage n. Stages 0 and 1 are cleared, the lock mask spares the lowest three
    // bits, and so stage 2 is left open and stage 3 is the first locked one.
    story.ClearBits = 0b011;
    story.LockBits = ~0b111u;
    story.ConsecutiveWins = 123456;
    SetStory(story);
    ConfirmStory page;
    page.Enter(nullptr);
    EXPECT_EQ(page.GetStoryEntry(0)->state.value, ConfirmStoryEntry::kCleared);
    EXPECT_EQ(page.GetStoryEntry(0)->clearMark.value, 1);
    EXPECT_EQ(page.GetStoryEntry(2)->state.value, ConfirmStoryEntry::kOpen);
    EXPECT_EQ(page.GetStoryEntry(2)->clearMark.value, 0);
    EXPECT_NE(page.GetStoryEntry(2)->areaName.text, " ");
    EXPECT_NE(page.GetStoryEntry(2)->goalName.text, " ");
    EXPECT_EQ(page.GetStoryEntry(3)->state.value, ConfirmStoryEntry::kLocked);
    // A locked stage hides its area and goal names, but its number keeps its label.
    EXPECT_EQ(page.GetStoryEntry(3)->areaName.text, " ");
    EXPECT_EQ(page.GetStoryEntry(3)->goalName.text, " ");
    EXPECT_EQ(page.GetStoryEntry(3)->stageNumber.label, "story_num03");
    // The wins, 123456, are capped at 99999.
    EXPECT_EQ(page.GetStoryDisp()->wins.text, Number(99999) + Message(80139));

    // The clear bits are unchanged; the loss flag alone moves a cleared stage to the other state,
    // once Enter has read the user data again.
    story.Lose = true;
    SetStory(story);
    page.Enter(nullptr);
    EXPECT_EQ(page.GetStoryEntry(0)->state.value, ConfirmStoryEntry::kClearedWithLoss);
}

// ---- The target battle page --------------------------------------------------------------------------------------

TEST_F(ConfirmPagesTest, TargetPageMarksTheCrownsOfTheAreasOffered) {
    ConfirmTarget page;
    // The car holds the crowns of every area but the first.
    page.SetCrownQuery([](std::uint32_t carId, int area) { return carId == 77 && area > 0; });
    // The first argument, 77, is the id that the query receives. With another id the query would
    // refuse every area and all marks would be 0.
    page.SetTargetInfo(77, 20, 1, 1, 1, 1, 0, 0, 1);
    // Reads the display afresh at each call, so one lambda serves after every Enter.
    const auto marks = [&] {
        std::vector<int> values;
        for (const LabelValue& mark : page.GetTargetDisp()->crowns) {
            values.push_back(mark.value);
        }
        return values;
    };
    SetContentLevel(0);
    // The query would grant nine areas, but at level 0 none is offered, so the result of the query
    // must not reach the marks.
    page.Enter(nullptr);
    EXPECT_EQ(marks(), std::vector<int>(10, 0)) << "no crowns at content level 0";
    SetContentLevel(2);
    page.Enter(nullptr);
    // Area 4 needs level 3: the later areas move up a slot, and the last slot stays empty.
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    // The empty slot still carries its label. A mark of 0 therefore means either a crown not held,
    // as in slot 0, or no area in that slot, as in slot 9.
    EXPECT_EQ(page.GetTargetDisp()->crowns[9].label, "icon_select09");
    SetContentLevel(5);
    page.Enter(nullptr);
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(ConfirmPagesTest, TargetPageTellsLevelBattlesAndProgress) {
    ConfirmTarget page;
    // Crowns play no part in this test, so the query is left empty and Enter has to manage without
    // one.
    page.SetCrownQuery({});
    // 1234567 battles and 2000000 coins both end at the cap of 999999, and the 5 wins pass
    // unchanged. A dress-up level of 0 gives a message of its own instead of a number.
    page.SetTargetInfo(1, 20, 1234567, 5, 2000000, 0, 0, 14, 1);
    page.Enter(nullptr);
    const ConfirmTargetDisp& disp = *page.GetTargetDisp();
    EXPECT_EQ(disp.dressUpLevel.text, Message(21014));
    EXPECT_EQ(disp.battles.text, Number(999999) + Message(80138) + Number(5) + Message(80139));
    EXPECT_EQ(disp.coins.text, Number(999999) + Message(80140));
    EXPECT_EQ(disp.progress.text, Message(80364) + Number(14));
    EXPECT_EQ(page.GetStoredInfo().played, 999999);
    EXPECT_EQ(page.GetTargetItem()->captions[4].label, "data_name03");
    EXPECT_EQ(page.GetTargetItem()->captions[5].label, "");

    // The level of 150000 is capped at 99999, and a last argument of 2 adds its own number to the
    // progress text. The reference disp from the first Enter is read again below, so Enter has to
    // refill the same structure.
    page.SetTargetInfo(1, 20, 0, 0, 0, 150000, 0, 14, 2);
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    page.Enter(nullptr);
    EXPECT_EQ(disp.dressUpLevel.text, Message(50026) + Number(99999));
    EXPECT_EQ(disp.progress.text, Message(80364) + Number(14) + Message(50018) + Number(2) + Message(80365));
    EXPECT_EQ(page.GetTargetItem()->captions[4].label, "data_name03_00");
    EXPECT_EQ(page.GetTargetItem()->captions[5].label, "data_name03_01");

    // Car 7 is special: the level of 3 is ignored, and both the level and its caption are blanked.
    page.SetTargetInfo(1, 7, 0, 0, 0, 3, 0, 0, 1);
    page.Enter(nullptr);
    EXPECT_EQ(disp.dressUpLevel.text, " ") << "a special car";
    EXPECT_EQ(page.GetTargetItem()->captions[1].text, " ");
}

// ---- The ghost battle history ------------------------------------------------------------------------------------

TEST_F(ConfirmPagesTest, GhostHistoryStartsWithTenEmptyRows) {
    ConfirmTargetGhost page;
    // Enter fills all ten rows without any record, so a row never shows leftovers. Background 0
    // marks such an empty row.
    page.Enter(nullptr);
    for (int slot = 0; slot < 10; ++slot) {
        const ConfirmTargetGhostEntry* entry = page.GetTargetGhostEntry(slot);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->result.text, Message(50024));
        EXPECT_EQ(entry->region.text, " ");
        EXPECT_EQ(entry->background.value, 0);
    }
    // The slot number is written into the labels in two ways, as one digit for the country icon
    // and as two digits for the logo.
    EXPECT_EQ(page.GetTargetGhostEntry(0)->countryIcon.label, "rcd_country_icon0");
    EXPECT_EQ(page.GetTargetGhostEntry(3)->logo.label, "cmn_car_logo_s03.tga");
    EXPECT_EQ(page.GetTargetGhostEntry(10), nullptr);
    EXPECT_EQ(page.GetTargetGhostDisp()->battles.text, Number(0) + Message(80137)) << "no battle yet";
    EXPECT_EQ(page.GetTargetGhostDisp()->wins.text, Number(0) + Message(80139));
}

TEST_F(ConfirmPagesTest, GhostHistoryWritesTheMarginOfEachBattle) {
    struct Case {
        int result;
        std::string text;
        int mark;
        int background;
    };
    // The margin is the result divided by 1000 with its fraction and sign dropped: 12345 and
    // -12345 both write 12, and the message before it and the background, 1 or 2, tell them apart.
    // At -100000 a fixed message replaces the number, while 100000 still writes 100 and sets the
    // mark.
    const Case kCases[] = {
        {12345, Message(50023) + Number(12) + Message(50025), 0, 1},
        {-12345, Message(50022) + Number(12) + Message(50025), 0, 2},
        {-100000, Message(21007), 0, 2},
        {100000, Message(50023) + Number(100) + Message(50025), 1, 1},
    };
    ConfirmTargetGhost page;
    // Enter has to come before the records, since it empties the history; UpdateTargetGhostDisp
    // then draws them without clearing.
    page.Enter(nullptr);
    for (const Case& c : kCases) {
        page.AddGhostHistory({.battleCount = 1234567, .winCount = 3, .result = c.result, .area = 3});
    }
    page.UpdateTargetGhostDisp();
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const ConfirmTargetGhostEntry& entry = *page.GetTargetGhostEntry(static_cast<int>(i));
        EXPECT_EQ(entry.result.text, kCases[i].text) << kCases[i].result;
        EXPECT_EQ(entry.resultMark.value, kCases[i].mark) << kCases[i].result;
        EXPECT_EQ(entry.background.value, kCases[i].background) << kCases[i].result;
        // Away from the terminal the icon is the area plus one, so area 3 gives 4.
        EXPECT_EQ(entry.courseIcon.value, 4);
    }
    EXPECT_EQ(page.GetTargetGhostEntry(4)->result.text, Message(50024)) << "slots without a record stay empty";
    EXPECT_EQ(page.GetTargetGhostDisp()->battles.text, Number(999999) + Message(80137));
    EXPECT_EQ(page.GetHistory().front().battleCount, 999999);
    EXPECT_EQ(page.GetTargetGhostDisp()->hint.text, " ");

    // Four records are there already, so these eight make twelve, two more than there are rows.
    for (int i = 0; i < 8; ++i) {
        page.AddGhostHistory({.area = 5});
    }
    BeTerminal();
    page.UpdateTargetGhostDisp();
    EXPECT_EQ(page.GetTargetGhostDisp()->hint.text, Message(80368));
    // Row 0 has area 3, which gives icon 4 elsewhere and 6 here; row 9 has area 5, which would
    // give 6 and gets 4.
    EXPECT_EQ(page.GetTargetGhostEntry(0)->courseIcon.value, 6) << "the terminal swaps two icons";
    EXPECT_EQ(page.GetTargetGhostEntry(9)->courseIcon.value, 4);
    EXPECT_EQ(page.GetTargetGhostEntry(10), nullptr) << "ten rows however many records";

    page.Enter(nullptr);
    EXPECT_TRUE(page.GetHistory().empty()) << "Enter empties the history";
}

// ---- The settings pages ------------------------------------------------------------------------------------------

TEST_F(ConfirmPagesTest, RacePageListsTheOwnedMeters) {
    struct Case {
        int owned;
        int meter;
        int count;
        std::vector<int> list;
        int position;
        std::string caption;
    };
    // Entry 0 is meter 0, and bit n of the owned mask adds meter n + 1: 2 | 8 sets bits 1 and 3,
    // so the list is 0, 2, 4 and the count is 2. The position is where the worn meter stands in
    // that list, so meter 4 is at 2. With nothing owned, meter 3 is not found, the position is 0
    // and the caption is blank.
    const Case kCases[] = {
        {0, 3, 0, {0, 0, 0, 0, 0, 0}, 0, " "},
        {2 | 8, 4, 2, {0, 2, 4, 0, 0, 0}, 2, Message(21013)},
        // Bit value 16 counts as owned but adds no meter; meter 0 is then found last at position 1.
        {16, 0, 1, {0, 0, 0, 0, 0, 0}, 1, Message(21013)},
        {1 | 2 | 4 | 8, 3, 4, {0, 1, 2, 3, 4, 0}, 3, Message(21013)},
    };
    for (const Case& c : kCases) {
        ConfirmRaceSetting page;
        page.SetRaceSettingInfo(1, 1, 0, c.meter, c.owned);
        page.Enter(nullptr);
        const ConfirmRaceSettingItem& item = *page.GetRaceSettingItem();
        std::vector<int> list;
        for (const LabelValue& entry : item.meters.entries) {
            list.push_back(entry.value);
        }
        EXPECT_EQ(list, c.list) << c.owned;
        EXPECT_EQ(item.meters.count.value, c.count) << c.owned;
        EXPECT_EQ(item.captions[3].text, c.caption) << c.owned;
        EXPECT_EQ(page.GetRaceSettingDisp()->meterPosition.value, c.position) << c.owned;
        // The unused entry has the value 0 like an unfilled one; only its empty label sets it
        // apart.
        EXPECT_EQ(item.meters.entries[5].label, "") << "the sixth entry is unused";
        EXPECT_EQ(item.meters.entries[4].label, "meter_meter_select04");
    }
}

TEST_F(ConfirmPagesTest, RacePageRebuildsItsValuesAtOnceAndItsListAtEnter) {
    ConfirmRaceSetting page;
    page.SetRaceSettingInfo(0, 0, 0, 0, 2);
    page.Enter(nullptr);
    // Unlike the versus page, this setter refreshes the row, the transmission and the meter
    // position at once. Meter 2 stands at position 1 in the old list as in the new one.
    page.SetRaceSettingInfo(2, 1, 1, 2, 2 | 8);
    const ConfirmRaceSettingDisp& disp = *page.GetRaceSettingDisp();
    EXPECT_EQ(disp.selectedRow.value, 2);
    EXPECT_EQ(disp.transmission.value, 1);
    EXPECT_EQ(disp.meterPosition.value, 1);
    EXPECT_EQ(page.GetRaceSettingItem()->meters.entries[2].value, 0) << "the list waits for Enter";
    // Owning 2 | 8 now puts meter 4 in the third entry, which held 0 up to here.
    page.Enter(nullptr);
    EXPECT_EQ(page.GetRaceSettingItem()->meters.entries[2].value, 4);
}

TEST_F(ConfirmPagesTest, GamePageListsTheOwnedMusicAndTheSticker) {
    ConfirmGameSetting page;
    // Both sources are owned, so source 2 stands second. With stickerTextShown at 0 a fixed text
    // takes the place of the given one.
    page.SetGameSettingInfo({.source = 2, .ownedMusic = 1 | 2, .stickerText = "Night owls", .stickerTextShown = 0});
    page.Enter(nullptr);
    const ConfirmGameSettingItem& item = *page.GetGameSettingItem();
    EXPECT_EQ(item.sources.entries[1].value, 1);
    EXPECT_EQ(item.sources.entries[2].value, 2);
    EXPECT_EQ(page.GetGameSettingDisp()->sourcePosition.value, 2);
    EXPECT_EQ(page.GetGameSettingDisp()->stickerText.text, "ＴＲＥＬＶＯ");

    // Bit value 1 brings source 2, not source 1. It moves up to the first place after entry 0, the
    // selected position follows it from 2 to 1, and the entry behind it goes back to 0.
    page.SetGameSettingInfo({.source = 2, .ownedMusic = 1, .stickerText = "Night owls", .stickerTextShown = 1});
    page.Enter(nullptr);
    EXPECT_EQ(item.sources.entries[1].value, 2);
    EXPECT_EQ(item.sources.entries[2].value, 0);
    EXPECT_EQ(page.GetGameSettingDisp()->sourcePosition.value, 1);
    EXPECT_EQ(page.GetGameSettingDisp()->stickerText.text, "Night owls");
}

}  // namespace
}  // namespace test
