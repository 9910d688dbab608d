/*
 * Tests the plates that name the opponents, the panel that shows the lead and the distance to the
 * goal, and the introduction before a target race. The fake race supplies the records that a
 * running race would give, and a test changes them between two calls of Update to play through a
 * race in a few steps. Results are read from the element, from its movie's variables, from the
 * layout texts or from the play state, into which some screens write. Order matters in most tests,
 * because the elements remember earlier updates.
 */
#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Screens/RaceIntroductions.h"
#include "APP/Layout/Hud/Screens/RaceLayoutAdvantage.h"
#include "APP/Layout/Hud/Screens/RaceLayoutBattleInfo.h"
#include "APP/Layout/Hud/Screens/RaceLayoutStoryBattleInfo.h"
#include "APP/System/Message/MessageDBManager.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Layout/Hud/Screens/FakeRace.h"

namespace {

using Mode::GameInfo;

class Plates : public test::LayoutFixture {
protected:
    Plates() {
        rig::LinkTree(rig::BuildPath("tree") / "data/Vorna", "data/Vorna");  // the story's rivals
        // Each test starts in the count-down, three seconds before the start; the other records
        // stay empty until a test fills them.
        race.state = rk::SSeqState{.eState = rk::ERaceState::CountDown};
        race.status = rk::SRaceStatus{.fCountDown = 3.0f};
    }
    ~Plates() override {
        BattleDebugInfo::Get().Setup();
        GameInfo::Finalize();
    }

    template <class Screen>
    void Load(Screen& screen) {
        screen.Create();
        // The movie is stepped inside the condition, since nothing else here does it while it
        // loads.
        ASSERT_TRUE(RunFramesUntil([&] {
            screen.UpdateFlash();
            return !screen.IsLoading();
        }));
    }

    GameInfo& game = GameInfo::Initialize();
    test::FakeRace race;
};

TEST_F(Plates, TheTargetsAdvantageIsTheResultsAndALevelTargetCountsAsBehind) {
    RaceLayoutAdvantage advantage;
    Load(advantage);
    race.status->fRestDist = {1550000.0f, 1600000.0f, 0.0f, 0.0f};
    race.target = rk::STargetDistance{.fGap = 0.0f};
    advantage.Update();
    // A gap of exactly 0 is turned into -1, so that a level race is never read as a lead.
    EXPECT_EQ(advantage.GetResultAdvantage(0), -1.0f);
    race.target->fGap = 230.0f;
    advantage.Update();
    EXPECT_EQ(advantage.GetResultAdvantage(0), 230.0f);
    EXPECT_EQ(advantage.GetResultAdvantage(1), 0.0f);
    race.result = rk::SPlayResult{.fAdvantage = 1234.0f, .bFinished = 1};
    advantage.Update();
    // Once the result says finished, its advantage replaces the live gap, which still stands at
    // 230.
    EXPECT_EQ(advantage.GetResultAdvantage(0), 1234.0f);
}

TEST_F(Plates, TheGoalDistanceChangesOncePerHundredMetresAndMetreByMetreNearTheGoal) {
    RaceLayoutAdvantage advantage;
    Load(advantage);
    race.target = rk::STargetDistance{.fGap = -500.0f};
    const auto shownAt = [&](float metres) {
        // Takes metres and stores thousandths, as the library does. The second car stays far away
        // at 1e9, so the player's own distance is the one that changes.
        race.status->fRestDist = {metres * 1000.0f, 1e9f, 0.0f, 0.0f};
        advantage.Update();
        return advantage.GetFlash().GetInt("remain_dstn_num");
    };
    // Metres left, and what is shown, in the order a race passes them.
    const std::pair<float, int> steps[] = {
        {1550.0f, 1600}, {1520.0f, 1600}, {1501.5f, 1600}, {1500.5f, 1550}, {1499.9f, 1549},
        {1450.0f, 1549}, {1399.0f, 1449}, {999.4f, 1000},  {0.2f, 1},
    };
    // The steps share one element, because the number shown depends on the one before. 1550 gives
    // 1600, which holds down to 1501.5; 1500.5 then gives 1500 + 50 and 1499.9 gives 1499 + 50,
    // which holds through the 1400s. Below 1 km the metres are rounded up, so 999.4 reads 1000 and
    // 0.2 reads 1.
    for (const auto& [metres, shown] : steps) {
        EXPECT_EQ(shownAt(metres), shown) << metres << " m";
    }
    // The movie gets the sign and the size apart: -500 becomes a flag of 1 and the number 500, and
    // a lead such as 120 has the flag 0.
    EXPECT_EQ(advantage.GetFlash().GetInt("whole_1st_num_pm"), 1);
    EXPECT_EQ(advantage.GetFlash().GetVariable("whole_1st_dstn_num").as_float(), 500.0f);

    race.result = rk::SPlayResult{.fAdvantage = 120.0f, .bFinished = 1};
    EXPECT_EQ(shownAt(0.0f), 0);
    EXPECT_EQ(advantage.GetFlash().GetInt("whole_1st_num_pm"), 0);
    EXPECT_EQ(advantage.GetFlash().GetVariable("whole_1st_dstn_num").as_float(), 120.0f);
}

TEST_F(Plates, ABattleGapStaysOnceItsRivalHasReachedTheGoal) {
    RaceLayoutAdvantage advantage;
    Load(advantage);
    race.status->fRestDist = {900000.0f, 800000.0f, 1e9f, 1e9f};
    race.battle = rk::SBattleInfo{.fGap = {-100000.0f, 0.0f, 0.0f}};
    advantage.Update();
    EXPECT_EQ(advantage.GetResultAdvantage(0), -100000.0f);
    // The rival arrives with the gap at -90000, and this update still takes that value. From then
    // on the gap is frozen, so the -50000 of the next update is ignored.
    race.status->fRestDist[1] = 0.0f;
    race.battle->fGap[0] = -90000.0f;
    advantage.Update();
    race.battle->fGap[0] = -50000.0f;
    advantage.Update();
    EXPECT_EQ(advantage.GetResultAdvantage(0), -90000.0f);

    // A new race starts with nothing frozen.
    Load(advantage);
    // The rival is on the road again and the record still holds -50000. Seeing that value proves
    // that creating the element cleared the freeze; otherwise -90000 would remain.
    race.status->fRestDist[1] = 700000.0f;
    advantage.Update();
    EXPECT_EQ(advantage.GetResultAdvantage(0), -50000.0f);
}

TEST_F(Plates, AVersusRaceWithoutRivalsShowsTheTestOpponents) {
    BattleDebugInfo& test = BattleDebugInfo::Get();
    test.Setup();
    game.SetDevModeKind(Mode::PlayMode::Versus);
    RaceLayoutBattleInfo info;
    Load(info);
    // No rivals have been set, so SetPlates switches the test opponents on itself and takes the
    // names from them.
    info.SetPlates();
    EXPECT_EQ(test.m_niActive, 1);
    const BattleDebugInfo::Adversary* first = test.FindAdversary(0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(GetRaceLayoutText("_sc_1_name"), first->name);
}

TEST_F(Plates, ATargetRaceShowsTheOpponent) {
    game.SetDevModeKind(Mode::PlayMode::Target);
    Mode::TargetInfo target = game.GetTargetInfo();
    target.mOpponent_Name = "MIDORI";
    target.mOpponent_CarSpec = "420 HP";
    // The target was changed in a copy, so it must be set back before the plates read it.
    game.SetTargetGhostInfo(target);
    RaceLayoutBattleInfo info;
    Load(info);
    info.SetPlates();
    EXPECT_STREQ(GetRaceLayoutText("_sc_1_name"), "MIDORI");
    EXPECT_STREQ(GetRaceLayoutText("_sc_1_carspec"), "420 HP");
}

TEST_F(Plates, TheStorysRivalsComeGoAndComeBack) {
    ASSERT_TRUE(game.SetEpisodeID(0));
    RaceLayoutStoryBattleInfo plates;
    Load(plates);
    race.storyGap = rk::SStoryRivalGap{.fGap = {5000.0f, -3000.0f, 0.0f}, .bShown = {true, true, false}};
    plates.SetRivalInfo(true, true, false);
    plates.Update(true);
    const int rivals = plates.GetRivalNum();
    // The expected number comes from the episode's own table, where a negative kind marks an empty
    // place. The indices used below need at least two rivals.
    EXPECT_EQ(rivals, static_cast<int>(std::ranges::count_if(GameInfo::GetStoryEpisodeEntry(0).rivalKind,
                                                             [](int kind) { return kind >= 0; })));
    ASSERT_GE(rivals, 2);
    EXPECT_TRUE(plates.m_bShow);
    const int name = RaceLayoutStoryBattleInfo::GetRivalNameMessage(0, 0);
    EXPECT_EQ(name, 80071);
    EXPECT_STREQ(GetRaceLayoutText("_sc_rv1_chara"), Sys::MessageDBManager::GetInstance().GetMessageText(name));
    EXPECT_EQ(RaceLayoutStoryBattleInfo::GetRivalNameMessage(0, 2), 0);
    // Update copies which rivals are shown into the play state: the record says yes, yes, no, and
    // so do these flags.
    EXPECT_TRUE(game.GetUserData().story.AdversaryEnable[1]);
    EXPECT_FALSE(game.GetUserData().story.AdversaryEnable[2]);

    plates.RemoveRival(1);
    EXPECT_FALSE(plates.IsRivalPresent(1));
    plates.ReturnRival(1);
    // Removing a rival keeps its number, so it comes back in the same place.
    EXPECT_TRUE(plates.IsRivalPresent(1));
    EXPECT_EQ(plates.GetRivalNo(1), 1);

    race.storyGap->bEnd[0] = true;
    plates.Update(true);
    EXPECT_TRUE(plates.IsRivalSpecial(0));
    // Nothing at all without the console's word that the rivals are known.
    race.storyGap->bShown = {false, false, false};
    // With false, Update must leave the play state alone. The record now says that nobody is
    // shown, so the first flag staying true proves that it was not copied.
    plates.Update(false);
    EXPECT_TRUE(game.GetUserData().story.AdversaryEnable[0]);
}

}  // namespace

namespace {

class Introductions : public Plates {
protected:
    /// A block of `courses` courses 10, 11, ..., of which the first `cleared` are cleared.
    void Challenge(int courses, int cleared, int clears, int completedBlocks) {
        Mode::UserData user = game.GetUserData();
        Mode::ChallengeInfo& c = user.challenge;
        // Clears the previous case first, since progress left over from another row would change
        // which courses count as cleared.
        c = {};
        c.NumOfPrefInBlock = courses;
        for (int i = 0; i < courses; ++i) {
            c.PrefIdInBlock[i] = 10 + i;
            // Progress is indexed by the course's id and not by its place in the block: the first
            // course is entry 10, the second 11.
            c.RgProgress[10 + i] = i < cleared ? 2 : 0;
        }
        c.RgClearCount = clears;
        c.CompletedBlockNum = completedBlocks;
        game.SetUserData(user);
        Mode::TargetInfo target = game.GetTargetInfo();
        target.mSelectMethod = 1;
        game.SetTargetGhostInfo(target);
    }
};

TEST_F(Introductions, OnlyTheBlocksLastCourseWinsAPrize) {
    constexpr struct {
        int courses;
        int cleared;
        int clears;
        int completed;
        int item;
    } kCases[] = {
        {4, 3, 2, 12, 2},                                    // row 2, column 2 of the item table
        {4, 3, 0, 9, 3},  {4, 3, 5, 0, 1}, {4, 3, 7, 4, 1},  // from five clears on, always the doubled points
        {4, 2, 2, 12, 0}, {4, 4, 0, 0, 0},
    };
    for (const auto& row : kCases) {
        Challenge(row.courses, row.cleared, row.clears, row.completed);
        EXPECT_EQ(RaceLayoutTargetIntroduction::GetItemAcquistionCompetitionType(), row.item)
            << row.cleared << " of " << row.courses << ", " << row.clears << " clears, " << row.completed;
    }
    Mode::TargetInfo target = game.GetTargetInfo();
    target.mSelectMethod = 2;
    game.SetTargetGhostInfo(target);
    EXPECT_EQ(RaceLayoutTargetIntroduction::GetItemAcquistionCompetitionType(), 0);
}

TEST_F(Introductions, TheTargetIntroductionWaitsForTheStartScene) {
    // Must come before the introduction is created, because the prize is chosen then from the
    // progress found in the play state; this is the first row of the table above, with item 2.
    Challenge(4, 3, 2, 12);
    RaceLayoutTargetIntroduction introduction;
    Load(introduction);
    // Creating it chose the prize of the race.
    EXPECT_EQ(game.GetUserData().challenge.ItemAcquistionCompetitionType, 2);
    for (int frame = 0; frame < 60; ++frame) {
        introduction.Update();
    }
    // Nothing here plays a start scene, so 60 updates must not bring the introduction to its end
    // by themselves.
    EXPECT_FALSE(introduction.IsEnd());
    introduction.Remove();
    introduction.UpdateFlash();
    EXPECT_FALSE(introduction.IsRemoving());
}

}  // namespace
