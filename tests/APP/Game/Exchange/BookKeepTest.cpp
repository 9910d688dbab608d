/*
 * Plays out guests' races, ghost battles and events on the game's state and checks which counters
 * of the cabinet's books go up, and by how much. The counting functions read the mode, course,
 * flags and race record from the game, so each test sets these first. A fresh race record marks a
 * new race. The last test is about loading a car: values out of range are limited before they
 * reach the user's data.
 */
#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/Exchange/Requests.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"

namespace Mode {
namespace {

using namespace Sys::BookKeep;

class PlayBooks : public test::PlayFixture {
protected:
    PlayBooks() {
        books->OpenFiles();
        // Loading takes several frames and reports true once done, so it is polled with frames
        // running in between; counts are read only after that.
        EXPECT_TRUE(RunFramesUntil([this] { return books->Load(); }));
    }
    ~PlayBooks() override { Manager::Finalize(); }

    uint32_t Count(Kind kind, int id) { return books->GetItem(kind, static_cast<int16_t>(id)).GetCount({}); }

    std::shared_ptr<Manager> books = Manager::Initialize(false);
};

TEST_F(PlayBooks, EachRaceOfAGuestIsCountedOnce) {
    game.SetDevModeKind(PlayMode::TimeAttack);
    game.SetCourse(3);
    MenuNetUtil::InitBookKeep();
    MenuNetUtil().Start("RECORD", -1);
    // The state after a race already counted, in which the player goes on. The new race record
    // below has to open the next race for counting, so uses reach 2 while only one continue is
    // counted.
    game.SetPlayFlags({.continued = true, .raceCounted = true});
    game.SetRaceRecord({});
    MenuNetUtil::InitBookKeep();

    EXPECT_EQ(Count(kDriveOpe, Ope::kUses), 2u);
    EXPECT_EQ(Count(kDriveOpe, DriveOpe::kPlaysByHour + 12), 2u);
    EXPECT_EQ(Count(kDriveOpe, DriveOpe::kContinuesWithoutCard), 1u);
    EXPECT_EQ(Count(kTA, Race::kPlaysWithoutCard), 2u);
    EXPECT_EQ(Count(kTA, TA::kByCourse + 3), 2u);
}

TEST_F(PlayBooks, GhostsChosenByLevelAreCountedByTheMatch) {
    struct Case {
        int tuning;
        int ghostLevel;
        bool crown;
        int item;
    };
    // The tuning is power plus handling, so 25 is set as 12 and 13. A crown battle has an item of
    // its own: tuning 6 with level 1 gives item 3 without the crown and 5 with it. No item appears
    // twice, as the books go on counting from row to row.
    const Case cases[] = {{0, 1, false, 0},  {0, 9, false, 1},   {6, 1, false, 3},   {6, 1, true, 5},
                          {13, 1, false, 6}, {25, 1, false, 15}, {25, 2, false, 16}, {32, 10, true, 39}};
    game.SetDevModeKind(PlayMode::Target);
    for (const Case& row : cases) {
        game.SetClassInfo({.power = row.tuning / 2, .handling = row.tuning - row.tuning / 2});
        game.SetTargetGhostInfo({.crownBattle = row.crown, .ghostLevel = row.ghostLevel});
        game.SetRaceRecord({});
        MenuNetUtil::InitBookKeep();
        EXPECT_EQ(Count(kGhostSelectLevel, row.item), 1u) << row.item;
    }
}

TEST_F(PlayBooks, AnEventIsCountedOnceOverItsRaces) {
    game.SetRamp(22);
    game.SetConfigBattle({.nRivalNum = 2}, {}, {});
    for (int race = 0; race < 2; ++race) {
        game.SetRaceRecord({});
        MenuNetUtil::EventToBookKeep();
    }
    // The event counts once, but its size and area count per race. Two rivals and the player make
    // three, and ramp 22 lies in area 7.
    EXPECT_EQ(Count(kEvent, Event::kEventsHeld), 1u);
    EXPECT_EQ(Count(kEvent, Event::kThreePlayers), 2u);
    EXPECT_EQ(Count(kEvent, Event::kByArea + 7), 2u);
}

using LoadedCar = test::PlayFixture;

TEST_F(LoadedCar, WildValuesAreBroughtIntoRangeAndEarnNothing) {
    game.SetStoryPlayInfo({.ClearBits = 1, .StoryWins = true});
    k529::protobuf::LoadCarResponse response;
    ResetCar(*response.mutable_car());
    // More than a signed 32-bit integer holds, so it would turn negative if converted before it is
    // limited.
    response.mutable_car()->set_tune_power(4000000000);
    response.mutable_car()->set_level(900);
    response.mutable_setting()->set_bgm(77);
    response.mutable_rg_progress()->Resize(80, 9);
    response.set_st_clear_bits(0x1F);
    response.set_st_clear_div_count(2);
    ApplyLoadedCar(game, response);

    EXPECT_EQ(std::tuple(user.tuning.power, user.classInfo.mClassID, user.setting.bgm), std::tuple(22, 47, 4));
    EXPECT_EQ(user.challenge.RgProgress.back(), 2);
    // Five bits set in 0x1F, plus two rounds of 20, make 45.
    EXPECT_EQ(user.story.ClearCount, 45u);
    EXPECT_EQ(user.classInfo.mLevelCount, 0);
}

}  // namespace
}  // namespace Mode
