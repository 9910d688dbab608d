/*
 * Checks what the player is shown after a target race, first through static rules for prize zones,
 * plates and stickers, then by stepping the whole sub-mode frame by frame. A test writes the
 * race's record into the play state, makes the sub-mode and runs frames until it answers, while
 * the fixture notes the screens passed. The record must be in place before the sub-mode is made,
 * since the screens due are asked for straight afterwards. The braking game's tests add a
 * competition schedule around a clock that stands still.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Target/TargetMenuEnd.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Protobuf/service.pb.h"
#include "common/Clock.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"

namespace test {
namespace {

namespace pb = k529::protobuf;
using Mode::TargetMenuEnd;

constexpr std::time_t kStart = 1'380'585'600;  ///< 1 October 2013, 00:00 UTC.

// Entries keep the order of the arguments, because stickerCount serves as the next index before it
// grows. An id of 0 makes a teamless entry, and each entry gets three stickers so that it counts
// as held.
Mode::TargetInfo StickerList(std::initializer_list<std::uint32_t> teams) {
    Mode::TargetInfo target;
    for (const std::uint32_t team : teams) {
        Mode::TargetInfo::Sticker& sticker = target.stickers[static_cast<size_t>(target.stickerCount++)];
        sticker.teamId = team;
        sticker.count = 3;
    }
    return target;
}

TEST(TargetMenuEndRules, APatternOutsideTheTableIsPatternZero) {
    EXPECT_EQ(TargetMenuEnd::GetPrizeZones(2).zone03, 352);
    EXPECT_EQ(TargetMenuEnd::GetPrizeZones(7).zone01, 112);
    // The nearest ids on both sides of the table, 0 to 7, and one far away; all must give the
    // zones of pattern 0.
    for (const int pattern : {-1, 8, 1000}) {
        EXPECT_EQ(TargetMenuEnd::GetPrizeZones(pattern).zone03, 184) << pattern;
        EXPECT_EQ(TargetMenuEnd::GetPrizeZones(pattern).zone02, 152) << pattern;
    }
}

TEST(TargetMenuEndRules, PlateNumbersCountBackFromTheLastAwardAndBadOnesEarnNothing) {
    // The index is the last one minus the number: number 0 takes index 3, plate 10, and number 3
    // takes index 0, plate 7.
    const std::array<int, TargetMenuEnd::kAwardPlates> awards{7, 8, 9, 10};
    EXPECT_EQ(TargetMenuEnd::GetEarnedPlate(awards, 0), 10);
    EXPECT_EQ(TargetMenuEnd::GetEarnedPlate(awards, 3), 7);
    for (const int number : {-1, 4, 99}) {
        EXPECT_EQ(TargetMenuEnd::GetEarnedPlate(awards, number), 0) << number;
    }
    // A convention with fewer plates, or a plate that no bit can hold.
    EXPECT_EQ(TargetMenuEnd::GetEarnedPlate({1, 0, 33, 32}, 2), 0);
    // Number 1 takes index 2, where 33 lies beyond the 32 bits that hold the owned plates. Number
    // 0 takes 32, the highest plate that still fits.
    EXPECT_EQ(TargetMenuEnd::GetEarnedPlate({1, 0, 33, 32}, 1), 0);
    EXPECT_EQ(TargetMenuEnd::GetEarnedPlate({1, 0, 33, 32}, 0), 32);
}

TEST(TargetMenuEndRules, TheStickerListIsFullByItsLengthAndWhereTheOpponentsTeamStands) {
    constexpr std::uint32_t kOpponent = 500;
    const struct {
        std::vector<std::uint32_t> teams;
        bool full;
        // Zero-based, or -1 when the team has no entry yet; the places in the text count from one,
        // so entry 9 is place 10.
        int entry;
        // Each place reads place:empty:mark. The mark is 1 where the opponent's sticker stands or
        // will go, and 2 on the last place when there is no room left.
        const char* lastPlates;  ///< Places 9 and 10.
    } rows[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, true, -1, "9:0:0,10:1:1,"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, kOpponent}, true, 9, "9:0:0,10:0:1,"},
        {{1, 2, 3, 4, 5, 6, 7, 8, kOpponent}, false, 8, "9:0:1,10:1:0,"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, -1, "9:0:0,10:0:2,"},
        {{1, 2}, false, -1, "9:1:0,10:1:0,"},
    };
    // The list is full when it holds ten teams with the opponent's counted in. Nine other teams
    // are full because the opponent becomes the tenth, while eight others and the opponent make
    // nine and are not. Ten others leave no place, which gives the mark 2.
    for (const auto& row : rows) {
        Mode::TargetInfo target;
        for (const std::uint32_t team : row.teams) {
            Mode::TargetInfo::Sticker& sticker = target.stickers[static_cast<size_t>(target.stickerCount++)];
            sticker.teamId = team;
            sticker.count = 1;
        }
        const TargetMenuEnd::StickerPlaces places = TargetMenuEnd::FindStickerPlaces(target, kOpponent);
        SCOPED_TRACE(places.plateStates);
        EXPECT_EQ(places.full, row.full);
        EXPECT_EQ(places.entry, row.entry);
        EXPECT_TRUE(places.plateStates.ends_with(row.lastPlates));
        EXPECT_TRUE(places.plateStates.starts_with("1:0:0,"));
    }
}

TEST(TargetMenuEndRules, AnOpponentWithoutATeamTakesTheTeamlessEntryOrTheNextFreePlace) {
    Mode::TargetInfo target = StickerList({4, 0, 6});
    TargetMenuEnd::StickerPlaces places = TargetMenuEnd::FindStickerPlaces(target, 0);
    EXPECT_TRUE(places.found);
    EXPECT_EQ(places.entry, 1);
    // An entry without stickers does not count as the teamless one, so the same list now reports
    // nothing found.
    target.stickers[1].count = 0;
    places = TargetMenuEnd::FindStickerPlaces(target, 0);
    EXPECT_FALSE(places.found);
    EXPECT_EQ(places.entry, 2);  // After the two teams.
    EXPECT_TRUE(places.plateStates.starts_with("1:0:0,2:0:0,3:0:0,4:1:1,"));
}

/// The clock comes before the play state that reads it.
struct ClockFirst {
    // ClockFirst is named before MenuFixture among the bases, so the clock is constructed before
    // everything else in the fixture and destroyed after it.
    common::ManualClock clock{std::chrono::system_clock::from_time_t(kStart)};
};

/// The end sub-mode over the drive menu's common menu and a menu script, with the race's record written by the test.
class TargetEnd : public ClockFirst, public MenuFixture {
protected:
    TargetEnd() {
        // The menu scripts and the competition's information files.
        rig::LinkTree(rig::BuildPath("tree") / "data/MENU", "data/MENU");
        // The input goes to the play state that Initialize returns, the one that runs on the
        // manual clock.
        Mode::GameInfo::Initialize(clock).SetGameInput(input);
        host.Create();
        // The common menu loads over several frames, and the sub-mode is made only after it has
        // stopped being busy.
        EXPECT_TRUE(Load([&] { host.Update(); }, [&] { return !host.IsBusy(); }));
        script.m_cmnMenu = &host;
        TargetDataAccessor::MenuDataReset();
    }
    // The sub-mode holds pointers to host and script, so it must go before the layers are cleared
    // and the host is reset. Leaving it to member destruction would be too late, as that follows
    // this body. The manager is destroyed here for every test, though only BrakingGame creates it.
    ~TargetEnd() override {
        end.reset();
        LayoutLayerMgr::GetInstance().Clear();
        host.Reset();
        GhostCompetitionTargetMgr::Destroy();
        Mode::NetService::Finalize();
    }

    static Mode::GameInfo& Play() { return Mode::GameInfo::GetInstance(); }

    // Lets the caller edit a copy of the user data's record and stores the whole user data again;
    // call it before Make.
    void Race(const std::function<void(Mode::TargetRecord&)>& result) {
        Mode::UserData user = Play().GetUserData();
        result(user.target);
        Play().SetUserData(user);
    }

    // The sub-mode borrows host and script and does not own them.
    void Make() { end = std::make_unique<TargetMenuEnd>(&host, &script); }

    // The order is that of a running menu: fonts, common menu, script, then the sub-mode, which
    // sees what the others did in the same frame. The answer is that of the latest frame.
    void Frame() {
        Sys::Font::Update();
        host.Update();
        script.ExecFrame();
        answer = end->ctrl();
        // A screen is noted when it differs from the last one noted, so a screen that stays for
        // many frames appears once. Outside the kScreens state the value is ignored.
        if (screens.empty() || screens.back() != end->GetScreen()) {
            if (end->GetState() == TargetMenuEnd::kScreens) {
                screens.push_back(end->GetScreen());
            }
        }
    }

    /// One frame, with the accelerator pressed in every fortieth.
    void ImpatientFrame() {
        // The count runs on through the whole test, so presses fall on calls 40, 80, 120 and so
        // on, whichever screen is up.
        if (++frames % 40 == 0) {
            Press(kAccel, [&] { Frame(); });
        } else {
            Frame();
        }
    }

    /// Steps until the sub-mode answers, pressing the accelerator now and then; the fonts and movies load meanwhile.
    bool RunToTheEnd() {
        return RunFramesUntil([&] {
            ImpatientFrame();
            return answer != Mode::kModeNone;
        });
    }

    Mode::MenuDComMenu host;
    LayoutScript script;
    std::unique_ptr<TargetMenuEnd> end;
    Mode::ModeId answer = Mode::kModeNone;
    // The screens in the order they were shown, closed by kDone when the sub-mode ran to its end.
    std::vector<int> screens;
    int frames = 0;
};

TEST_F(TargetEnd, ARaceThatEarnedNothingEndsOnTheFirstFrame) {
    Make();
    // With an empty record nothing is due: the sub-mode is at its end before any frame and loads
    // no movie. It must still answer on the first frame, or its caller would wait.
    EXPECT_TRUE(end->IsEnd());
    EXPECT_FALSE(end->GetLoadingMovie().IsCreated() || end->GetLoadingMovie().IsLoading());
    Frame();
    EXPECT_EQ(answer, Mode::kSubModeFinished);
    EXPECT_TRUE(end->IsEnd());
}

TEST_F(TargetEnd, TheScreensDueFollowFromTheRecordAndASpecialCarTakesNoParts) {
    // Parts win over the colour: two parts with a level show only kParts, and the level alone
    // shows kCustomColor. A progress of -1 means no region map. Car 6 is the special one, which
    // keeps the map and loses the parts and the plate.
    const struct {
        int carId;
        int addParts;
        int addLevel;
        int progress;
        bool plate;
        std::vector<TargetMenuEnd::Screen> shown;
    } rows[] = {
        {1, 2, 1, -1, false, {TargetMenuEnd::kParts}},
        {1, 0, 1, -1, false, {TargetMenuEnd::kCustomColor}},
        {1, 0, 0, 3, false, {TargetMenuEnd::kRegionMap}},
        {1, 0, 0, 3, true, {TargetMenuEnd::kNumberPlate, TargetMenuEnd::kRegionMap}},
        {6, 2, 1, 3, true, {TargetMenuEnd::kRegionMap}},
    };
    for (const auto& row : rows) {
        // Packs the row into one number for a failure: 1209 is car 1 with 2 parts, level 1 and
        // progress -1.
        SCOPED_TRACE(row.carId * 1000 + row.addParts * 100 + row.addLevel * 10 + row.progress);
        Mode::UserData user = Play().GetUserData();
        user.carId = row.carId;
        // Clears what the row before wrote, so that each row stands alone.
        user.target = {};
        user.target.mAddDressupParts = row.addParts;
        user.target.mAddDressupLevel = row.addLevel;
        user.target.mRg_ResultProgress = row.progress;
        user.target.mNumberPlate = row.plate;
        Play().SetUserData(user);
        Make();
        std::vector<TargetMenuEnd::Screen> shown;
        for (int screen = 0; screen < TargetMenuEnd::kFlagCount; ++screen) {
            if (end->IsShown(static_cast<TargetMenuEnd::Screen>(screen))) {
                shown.push_back(static_cast<TargetMenuEnd::Screen>(screen));
            }
        }
        EXPECT_EQ(shown, row.shown);
        // Make builds the new sub-mode before the pointer lets go of the old one; without this
        // reset two would exist at once.
        end.reset();
    }
}

TEST_F(TargetEnd, CrownStarsAndStickerShowInTurnAndTenStarsShowAsFour) {
    Mode::TargetInfo target = StickerList({11, 12, 13});
    Play().SetTargetGhostInfo(target);
    Race([](Mode::TargetRecord& record) {
        record.mGrabbedCrown = true;
        record.mArea = 4;
        record.mAddZolt_Coin = 10;
        record.mZolt_Coin = 25;
        record.mAcquiredTeamStickerOfOpponent = true;
        record.mTeamIDOfOpponent = 12;
    });
    Make();
    int stars = -1;
    int crownOfRacedArea = -1;
    std::string plates;
    // Each movie can be asked only while it has content, so its values are copied out in every
    // frame and the last ones seen are checked after the end.
    EXPECT_TRUE(RunFramesUntil([&] {
        ImpatientFrame();
        if (menu::HasContent(end->GetCoinMovie())) {
            stars = menu::GetInt(end->GetCoinMovie(), "get_star_num");
        }
        if (menu::HasContent(end->GetCrownMovie())) {
            crownOfRacedArea = menu::GetInt(end->GetCrownMovie(), "screen_select04");
        }
        if (menu::HasContent(end->GetStickerMovie())) {
            // The text may be null, which must not be assigned to a string.
            const char* states = end->GetStickerMovie().GetVariable("win_plate_states").as_text();
            plates = states != nullptr ? states : "";
        }
        return answer != Mode::kModeNone;
    }));
    EXPECT_EQ(answer, Mode::kSubModeFinished);
    EXPECT_EQ(screens, (std::vector<int>{TargetMenuEnd::kNameFrame, TargetMenuEnd::kCrown, TargetMenuEnd::kCoin,
                                         TargetMenuEnd::kTeamSticker, TargetMenuEnd::kDone}));
    EXPECT_EQ(stars, 4);
    EXPECT_EQ(crownOfRacedArea, 2);
    // The opponent's team 12 is the second of three entries, so place 2 has the mark and place 4
    // is the first empty one.
    EXPECT_TRUE(plates.starts_with("1:0:0,2:0:1,3:0:0,4:1:0,")) << plates;
    EXPECT_STREQ(GetMenuLayoutText("text_get_over00"), "x4");
    // The answer does not close the sub-mode. The caller requests that with setEnd and keeps
    // running frames until IsEnd.
    end->setEnd();
    EXPECT_TRUE(RunFramesUntil([&] {
        Frame();
        return end->IsEnd();
    }));
}

/// A qualifying under way, and a battle against the competition's ghost.
class BrakingGame : public TargetEnd {
protected:
    BrakingGame() {
        GhostCompetitionTargetMgr::Create();
        pb::RegisterSystemInfoResponse response;
        response.set_latest_competition_id(1);
        pb::GhostCompetitionSchedule& schedule = *response.mutable_competition_schedule();
        schedule.set_competition_id(1);
        // The clock stands at kStart, an hour after the qualifying opened and well before it
        // closes, so the manager reports a qualifying under way.
        schedule.set_qualifying_period_start_at(kStart - 3600);
        schedule.set_qualifying_period_close_at(kStart + 100'000);
        schedule.set_competition_start_at(kStart + 200'000);
        schedule.set_competition_close_at(kStart + 208'000);
        schedule.set_competition_end_at(kStart + 300'000);
        schedule.set_length_of_period(3000);
        schedule.set_length_of_interval(600);
        schedule.set_minigame_pattern_id(77);  // None: pattern 0 is played.
        GhostCompetitionTargetMgr& manager = *GhostCompetitionTargetMgr::GetInstance();
        manager.SetRegisterSystemInfoResponse(response);
        EXPECT_EQ(manager.GetCompetitionStates(), kCompetitionQualifying);

        // Marks the race as one against the competition's ghost. It is set before Make, and with
        // the schedule it makes the braking game due.
        TargetMenuMemory::Get().rootId = pb::GHOST_COMPETITION;
    }
};

TEST_F(BrakingGame, TheStopStoresThePlateThatItEarned) {
    GhostCompetitionTargetMgr& manager = *GhostCompetitionTargetMgr::GetInstance();
    Make();
    ASSERT_TRUE(end->IsShown(TargetMenuEnd::kNameFrame));

    // The car rolls; the brake stops it as soon as the game allows, far before the prize zones.
    FlashCommonInOut& miniGame = end->GetMiniGameMovie();
    // The brake counts only once the movie allows it; an earlier press would not stop the car.
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return menu::GetInt(miniGame, "enable_brake") == 1; }));
    EXPECT_EQ(menu::GetInt(miniGame, "select_course00"), 0);
    // Pattern 77 is not in the table, so this is the zone of pattern 0.
    EXPECT_EQ(menu::GetInt(miniGame, "prize_zone03"), 184);
    Run(100, [&] { Frame(); });
    Press(kBrake, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return menu::GetInt(miniGame, "flg_anime") == 2; }));
    const int number = menu::GetInt(miniGame, "get_plate_num");
    // The movie already reports the stop; these frames let the sub-mode take the number over and
    // store the plate.
    Run(3, [&] { Frame(); });
    const Mode::TargetRecord& record = Play().GetUserData().target;
    EXPECT_GT(record.mBrakingPoint, 0);
    EXPECT_EQ(manager.GetLGCIR_BrakingPoint(), record.mBrakingPoint);
    // The car stopped in the zone farthest from the line, which earns the first of the qualifying's plates 1 to 4.
    EXPECT_EQ(number, 3);
    // Number 3 counts back from the last of the plates 1, 2, 3 and 4 to the first, plate 1. Plate
    // n is kept as bit n - 1, so the player's and the manager's bits are both 1.
    EXPECT_EQ(record.mEarnedNamePlate, 1);
    EXPECT_EQ(Play().GetUserData().ownedNameplates, 1u);
    EXPECT_EQ(manager.GetEarnedNamePlateBits(), 1u);
    EXPECT_TRUE(RunToTheEnd());
    EXPECT_EQ(screens.front(), TargetMenuEnd::kNameFrame);
}

TEST_F(BrakingGame, TheViewButtonSkipsTheGameWhileTheCarRollsAndEarnsNothing) {
    Make();
    FlashCommonInOut& miniGame = end->GetMiniGameMovie();
    // As with the brake, the movie says when the button is accepted.
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return menu::GetInt(miniGame, "enable_skip") == 1; }));
    Run(20, [&] { Frame(); });
    // A switch counts once it has been seen closed twice.
    Hold(kView);
    Frame();
    Hold(kView);
    Frame();
    Hold(kNone);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return end->GetScreen() != TargetMenuEnd::kNameFrame; }));
    // The movie has not reached the state that reports a stop, so neither the record nor the two
    // sets of bits may have gained a plate.
    EXPECT_NE(menu::GetInt(miniGame, "flg_anime"), 2);
    EXPECT_EQ(Play().GetUserData().target.mEarnedNamePlate, 0);
    EXPECT_EQ(Play().GetUserData().ownedNameplates, 0u);
    EXPECT_EQ(GhostCompetitionTargetMgr::GetInstance()->GetEarnedNamePlateBits(), 0u);
    EXPECT_TRUE(RunToTheEnd());
}

}  // namespace
}  // namespace test
