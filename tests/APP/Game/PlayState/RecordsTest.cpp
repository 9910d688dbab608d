/*
 * Pins down the rules for the records that a player carries: tuning, story locks and losses,
 * classes, car, music, ghost data and driver names. The plain records are tested alone, mostly
 * with tables of inputs and expected results at the limits. The tests on the fixture go through
 * the play state and check that data set in one place shows up in the answers built from it.
 */
#include <string>
#include <string_view>
#include <vector>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"

namespace Mode {
namespace {

using Records = test::PlayFixture;

TEST(Tuning, LevelsAreAddedAndMovedWithinTheLimits) {
    struct Case {
        int power;
        int handling;
        bool newLevel;
        bool allowed;
    };
    // A new level adds one point: 20/10 becomes 21/10, but 16/16 is refused. Without a new level
    // the point is taken from the other side: 10/11 becomes 11/10, while 15/10 is refused because
    // handling would drop to 9.
    const Case cases[] = {
        {9, 0, true, true},     {10, 0, true, false},   {10, 10, true, true},  {20, 9, true, false},
        {20, 10, true, true},   {22, 9, true, false},   {16, 16, true, false}, {9, 11, false, false},
        {10, 11, false, true},  {15, 10, false, false}, {20, 11, false, true}, {21, 11, false, true},
        {22, 10, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.power << '/' << row.handling);
        SettingInfo tuning{.power = row.power, .handling = row.handling};
        // Raising handling must keep the same limits as raising power, so each row is run a second
        // time with the two values swapped.
        SettingInfo mirrored{.power = row.handling, .handling = row.power};
        EXPECT_EQ(tuning.PowerUp(row.newLevel), row.allowed);
        EXPECT_EQ(mirrored.HandlingUp(row.newLevel), row.allowed);
        // The flag counts as 0 or 1, so a refused step must leave both values untouched.
        EXPECT_EQ(tuning.power, row.power + row.allowed);
        EXPECT_EQ(tuning.handling, row.handling - (row.allowed && !row.newLevel));
    }
}

TEST(Tuning, HorsePowerAndBalance) {
    // Rows hold car, power and handling, then the expected horse power and balance. The balance
    // follows the gap between the two levels: 10/13 gives 1, 10/12 gives 2, 16/10 gives 3 and
    // 22/15 gives 4. Levels outside the range, such as 23 or -1, give 999 and a balance of 2.
    const SettingInfo cases[] = {
        {8, 0, 7, 130, 0},   {86, 0, 6, 999, 1},  {0, 10, 13, 600, 1}, {0, 10, 12, 600, 2}, {0, 12, 10, 640, 2},
        {0, 16, 10, 720, 3}, {0, 22, 15, 830, 4}, {0, 23, 23, 999, 2}, {0, -1, 20, 999, 2},
    };
    for (const SettingInfo& expected : cases) {
        SettingInfo tuning{expected.carId, expected.power, expected.handling};
        tuning.CalcHorsePower();
        EXPECT_EQ(std::tuple(tuning.horsePower, tuning.balance), std::tuple(expected.horsePower, expected.balance));
    }
}

TEST(Story, LocksFollowTheDivisionAndTheClearedEpisodes) {
    struct Case {
        uint32_t division;
        uint32_t cleared;
        uint32_t locked;
    };
    // Bit n stands for episode n, and a set bit in the last column means locked. In division 0,
    // clearing the first four (0x0000F) opens episode 4. In division 2 the first episode not
    // cleared is the last one open: 0x0000B lacks bit 2, so episode 3 is locked although it was
    // cleared. In division 3 the last of each five waits for the four before it: 0x781E0 opens
    // episode 9, yet 19 stays locked.
    const Case cases[] = {
        {0, 0x00000, 0xFFFF0}, {0, 0x0000F, 0xFFFE0}, {0, 0x0001F, 0xFFE00}, {0, 0x7FFFF, 0x00000},
        {1, 0x00000, 0xFFFFE}, {2, 0x0000B, 0xFFFF8}, {2, 0xFFFFF, 0x00000}, {3, 0x00000, 0x84210},
        {3, 0x781E0, 0x84010}, {4, 0x7FFFF, 0x00000},
    };
    for (const Case& row : cases) {
        StoryPlayInfo story{.LockBits = 0, .ClearBits = row.cleared, .ClearDivCount = row.division};
        story.LockUpdate();
        EXPECT_EQ(story.LockBits, row.locked) << row.division << ' ' << std::hex << row.cleared;
    }
}

TEST(Story, LossesSaturateAndEndWithTheDivision) {
    StoryPlayInfo story{.Lose = true};
    for (int loss = 0; loss < 5; ++loss) {
        story.AddLoseCount(38);
    }
    // Five losses are held as 3, the most that two bits can store. Episode 38 is number 18 of its
    // division of twenty, so its bits start at 36.
    EXPECT_EQ(story.LoseBits, 3ull << 36);
    story.AdvanceDivision(38);
    EXPECT_EQ(story.GetLoseCount(18), 3);
    // Episode 39 is the last of its division: the counted losses are dropped, but the loss flag
    // stays until the division that ends with 59.
    story.AdvanceDivision(39);
    EXPECT_EQ(std::tuple(story.LoseBits, story.ClearDivCount, story.Lose), std::tuple(0u, 1u, true));
    story.AdvanceDivision(59);
    EXPECT_FALSE(story.Lose);
}

TEST(CarCatalog, KnowsItsCarsAndRefusesOthers) {
    EXPECT_STREQ(getCarIdName(189), "PLC_NON");
    EXPECT_STREQ(getCarIdNameFile_US(119), "CRC_FC3S_Zev_US");
    // Car 119 has a file name of its own for this edition, while 120 answers one without the
    // suffix.
    EXPECT_STREQ(getCarIdNameFile_US(120), "CRC_FC3S_Ombrel");
    // An unknown car still answers a usable entry instead of failing.
    EXPECT_EQ(getCarSpec(-1).sisterCarId, 3);
    EXPECT_EQ(getCarModel(109), 30);
    EXPECT_EQ(getOtherCarId(64), 188);
    EXPECT_EQ(getOtherCarId(23), -1);
}

TEST_F(Records, ClassesAndRegionsHaveNames) {
    LoadMessages();
    // Levels count down towards the top: 46 is C9, 1 is SSS. Both 47 and 0 are named N.
    const std::tuple<int, int, const char*> classes[] = {
        {47, 0, "N"}, {46, 18, "C9"}, {38, 10, "C1"}, {11, 40, "S1"}, {10, 58, "SS9"}, {1, 69, "SSS"}, {0, 0, "N"},
    };
    for (const auto& [level, id, text] : classes) {
        EXPECT_EQ(GameInfo::GetClassName(level).id, id);
        EXPECT_EQ(GameInfo::GetClassName(level).text.View(), text);
    }
    ClassInfo info;
    // A level outside the table is named N before the step and ends at SSS after it.
    info.mLevelCount = 99;
    info.LevelUp();
    EXPECT_EQ(std::tuple(info.mClassName.View(), info.mOldClassName.View()), std::tuple("SSS", "N"));

    EXPECT_STREQ(GameInfo::GetRegionName(14), "神奈川");
    // Abroad a region id is the country of the number plates.
    const std::pair<int, const char*> countries[] = {{1, "ＡＲＧ"},  {20, "ＪＰＮ"}, {43, "ＧＢＲ"}, {44, "ＵＳＡ"},
                                                     {46, "ＶＮＭ"}, {47, "？？？"}, {0, "？？？"}};
    for (const auto& [region, country] : countries) {
        EXPECT_STREQ(GameInfo::GetRegionName(region, Sys::VersionInfo::KIND_EN), country) << region;
    }
    // Each as the number plates name it, in full-width letters.
    for (int region = 1; region < kRegionIdCount; ++region) {
        std::string plate;
        for (const char letter : std::string_view(getRegionCountryName(region))) {
            // The full-width capitals follow one another from EF BC A1 for A, so adding the
            // letter's distance from A to the last byte is enough up to Z.
            plate += {'\xEF', '\xBC', static_cast<char>('\xA1' + (letter - 'A'))};
        }
        EXPECT_EQ(GameInfo::GetRegionName(region, Sys::VersionInfo::KIND_EN), plate) << region;
    }
    // One past the last region and a negative one share the same answer.
    EXPECT_STREQ(GameInfo::GetRegionName(48), GameInfo::GetRegionName(-1));
}

TEST_F(Records, ThePlayersCarFollowsTheUserData) {
    RaceCarInfo dressed;
    // The user data set below brings no neon, so this 3 must survive in the finished record.
    dressed.car.set_neon(3);
    game.SetRaceCarInfo(0, dressed);
    ChangeUser([](UserData& data) {
        data.carId = 7;
        // Six letters, of which the car's record keeps five.
        data.name = "ＡＢＣＤＥＦ";
        data.dressUp.customColor = 2;
        data.tuning = {.power = 16, .handling = 16};
    });

    const k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
    EXPECT_TRUE(car.IsInitialized());
    EXPECT_EQ(car.name(), "ＡＢＣＤＥ");
    EXPECT_EQ(std::tuple(car.visual_model(), car.neon(), car.custom_color(), car.tune_power()),
              std::tuple(7, 3, 2, 16));
    EXPECT_TRUE(game.IsSpecialCarOrCurrent(0));
    EXPECT_FALSE(game.IsSpecialCar(0));

    // Into a record that held another car, nothing of that car stays.
    RaceCarInfo reused;
    reused.car.set_search_code("ANOTHER CAR'S CODE, LONGER THAN A SHORT TEXT");
    reused.car.set_neon(1);
    reused.starCount = 9;
    game.GetRaceCarInfo(0, reused);
    EXPECT_EQ(reused.car.SerializeAsString(), game.GetRaceCarInfo(0).car.SerializeAsString());
    EXPECT_EQ(reused.starCount, game.GetRaceCarInfo(0).starCount);
    // A slot out of range leaves an empty record, not the one that was passed in.
    game.GetRaceCarInfo(kRaceSlotCount, reused);
    EXPECT_EQ(reused.car.SerializeAsString(), RaceCarInfo().car.SerializeAsString());

    EXPECT_EQ(game.GetGhostLevel(), 9);
    game.SetTargetOpponentInfo({.mRg_Win_Count = 200});
    // The opponent's 200 wins lift the level from 9 to 10.
    EXPECT_EQ(game.GetGhostLevel(), 10);
    game.SetClassInfo({.power = 10, .handling = 2});
    EXPECT_EQ(game.GetGhostLevel(), 2);
}

TEST_F(Records, TheMusicCyclesThroughThePlayersCollection) {
    ChangeUser([](UserData& data) { data.setting.bgm = 1; });
    std::vector<int> heard;
    do {
        game.SelectNextBgm();
        // The limit of twenty ends the loop with a failed comparison if the cycle never comes back
        // to random.
        heard.push_back(game.GetBgmID());
    } while (heard.back() != kBgmRandom && heard.size() < 20);
    EXPECT_EQ(heard, std::vector<int>({24, 25, 26, 27, 28, kBgmNone, kBgmRandom}));

    // Turns the random choice into one tune of the player's collection.
    game.ResolveBgmID();
    EXPECT_TRUE(game.GetBgmID() >= 24 && game.GetBgmID() <= 28);
    EXPECT_FALSE(game.SetBgmID(105));
    EXPECT_FALSE(game.SetStoryBgmIDs(7, -1));
}

TEST_F(Records, AnOversizedTrailIsRefusedWhole) {
    EXPECT_TRUE(game.SetGhostBuffer(common::Bytes(298175)));
    EXPECT_FALSE(game.SetGhostBuffer(common::Bytes(298176)));
    // The refusal also drops the buffer accepted before it.
    EXPECT_EQ(game.GetGhostSize(), 0u);
}

TEST(PlaceNames, AVersusRaceKeepsItsFirstFourDriversInTheirOrder) {
    const std::vector<DriverName> five = {"ANNA", "BEN", "CARL", "DORA", "EMIL"};
    struct Case {
        std::size_t drivers;
        int count;
        std::vector<std::string_view> names;
    };
    // Slots without a new driver keep their old name, so the count alone tells how many are valid.
    // A fifth driver is left out, and an empty list sets the count to 0 without touching a name.
    const Case cases[] = {
        {2, 2, {"ANNA", "BEN", "OLD3", "OLD4"}},
        {4, 4, {"ANNA", "BEN", "CARL", "DORA"}},
        {5, 4, {"ANNA", "BEN", "CARL", "DORA"}},
        {0, 0, {"OLD1", "OLD2", "OLD3", "OLD4"}},
    };
    for (const Case& row : cases) {
        PlaceInfo place;
        place.names = {"OLD1", "OLD2", "OLD3", "OLD4"};
        place.nameCount = 4;
        place.SetVersusNames(std::span(five).first(row.drivers));
        EXPECT_EQ(place.nameCount, row.count) << row.drivers;
        for (std::size_t slot = 0; slot < row.names.size(); ++slot) {
            EXPECT_EQ(place.names[slot].View(), row.names[slot]) << row.drivers << " " << slot;
        }
    }
}

}  // namespace
}  // namespace Mode
