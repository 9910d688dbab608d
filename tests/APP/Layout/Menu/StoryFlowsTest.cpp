/*
 * Drives the story mode's menu flows frame by frame for made-up players and checks their results,
 * their on-screen texts and what reaches the game state. StoryFlows stores the player and sets up
 * the static MenuStoryInfo choices, which the screens of the derived fixtures then share.
 * StoryStart runs phase groups of the start flow, Tuning and TuningEffect step single screens, and
 * StoryEnd runs a whole sub-mode and records its states. The player is set first, then a screen is
 * created and loaded, and its phases run after that.
 */
#include <gtest/gtest.h>

#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Console/StoryConsole.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "APP/Layout/Menu/MenuStoryModeEnd.h"
#include "APP/Layout/Menu/MenuStoryModeStart.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Main/Links/MenuScreenInstall.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"
#include "tests/APP/Sound/Manager/RunningSound.h"

namespace test {
namespace {

using Info = MenuStoryInfo;

/// The story's flows with the drive menu's resident parts around them.
class StoryFlows : public ResidentMenuFixture {
protected:
    // Members of derived fixtures, such as `flow` and `screen`, are destroyed before this body
    // runs, so the choices go away after the screens that use them.
    ~StoryFlows() override { Info::Finalize(); }

    // Edits a copy of the user data, so nothing reaches the game before SetUserData. Bit n of
    // `cleared` is episode n of the current division, and `divisions` counts completed divisions
    // across rounds: 0x7F with 2 is a player seven episodes into the third division. The choices
    // are set up again on each call, so a test can switch players midway.
    void SetPlayer(uint32_t cleared, uint32_t divisions, int power, int handling, int carId = 1) {
        Mode::UserData user = game.GetUserData();
        user.carId = carId;
        user.story.ClearBits = cleared;
        user.story.ClearDivCount = divisions;
        user.story.LockUpdate();
        user.tuning.power = power;
        user.tuning.handling = handling;
        game.SetUserData(user);
        Info::Initialize();
    }

    // The start flow is given this flag's address, and Open expects it to be true once the common
    // parts are ready. As a base class member it outlives the flow that points to it.
    bool backgroundShown = false;
};

// ---- The start -----------------------------------------------------------------------------------------------------

class StoryStart : public StoryFlows {
protected:
    // Brings the flow to the point where a phase group can run: the common parts are handed over
    // before Create, loading is pumped to its end, and Mode_WaitCommon then gets up to 100 frames
    // to report ready. It returns void because the ASSERT macros need that.
    void Open(uint32_t cleared, uint32_t divisions, int power, int handling) {
        SetPlayer(cleared, divisions, power, handling);
        flow.SetCommonParts(&resident.GetParts(), &backgroundShown);
        flow.Create();
        ASSERT_TRUE(LoadAll([&] { flow.Update(); }, [&] { return !flow.IsLoading(); }));
        ASSERT_TRUE(Until(
            100,
            [&] {
                flow.Update();
                flow.Mode_WaitCommon();
            },
            [&] { return flow.IsCommonReady(); }));
        EXPECT_TRUE(backgroundShown);
    }
    /// Runs a phase group until its answer, pressing `key` once its input step has begun.
    bool Group(bool (MenuStoryModeStart::*group)(), Key key = kNone, int frames = 400, int pressAt = 40) {
        bool done = false;
        const auto step = [&] {
            flow.Update();
            // The answer is latched and the short circuit keeps the group from being called again
            // after it, even if Press still runs further frames through `step`.
            done = done || (flow.*group)();
        };
        return Until(
            frames,
            [&] {
                // With a key, the counter reaches 0 on call number `pressAt` and goes negative
                // afterwards, so the key is pressed once. The press has to wait because a key
                // given during the in phase would come before the input step.
                if (key != kNone && --pressAt == 0) {
                    Press(key, step);
                } else {
                    step();
                }
            },
            [&] { return done; });
    }
    // The wipe belongs to the resident fader movie, not to the flow, so it is read from that
    // movie's variable. The tests take 1 as the wipe that leads into the race.
    int Wipe() { return menu::GetInt(resident.GetFader1().GetMovie(), "scnwipe_inout"); }

    MenuStoryModeStart flow;
};

TEST_F(StoryStart, ADecidedEpisodeWithATunedCarGoesOnWithoutAWipe) {
    Open(0x7F, 2, 15, 10);
    EXPECT_EQ(flow.GetStorySel().GetCursor(), 0) << "before its in phase";
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06102, kAccel));
    EXPECT_EQ(flow.GetResult(), MenuStoryModeStart::kResultDecided);
    EXPECT_EQ(flow.GetStorySel().GetCursor(), 1) << "the current story";

    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06103, kAccel));
    EXPECT_EQ(flow.GetResult(), MenuStoryModeStart::kResultDecided);
    // 0x7F clears episodes 0 to 6. Stories have five episodes, so story 1 has two cleared and its
    // index 2 is next: 2 * 20 + 5 + 2 = 47. The name shown counts from 1, hence 48 below.
    EXPECT_EQ(Info::Get().m_nEpisode, 47) << "division 2, story 1, its first uncleared episode";
    EXPECT_EQ(GetMenuLayoutText("episode_name02"), MenuLayoutEpisodeSel::EpisodeName(48));
    EXPECT_TRUE(MenuLayoutEpisodeSel::EpisodeName(48).starts_with("EPISODE "));
    EXPECT_NE(Wipe(), 1) << "the car settings follow";
}

// The tuning total of 20 ends in a wipe here, while the total of 25 in the test before does not.
TEST_F(StoryStart, AnUntunedCarIsWipedIntoTheRaceUnlessTheTimeOfDayFollows) {
    Open(0, 0, 10, 10);
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06102, kAccel));
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06103, kAccel));
    EXPECT_EQ(Wipe(), 1);
    EXPECT_EQ(Info::Get().m_nEpisode, 0);
}

// Three completed divisions make one round of 60 episodes, so the player is back in division 0.
// The name goes on counting, 3 * 20 + 1 = 61, but the episode ID applied at the end is 0 again.
TEST_F(StoryStart, TheTimeOfDayIsChosenWithoutAWipeInFront) {
    Open(0, 3, 10, 10);
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06102, kAccel));
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06103, kAccel));
    EXPECT_NE(Wipe(), 1) << "the time select would run behind it";
    EXPECT_EQ(GetMenuLayoutText("episode_name00"), MenuLayoutEpisodeSel::EpisodeName(61))
        << "the second round counts on";

    const auto timeSelect = [&] {
        flow.Update();
        flow.Mode_B02101();
    };
    ASSERT_TRUE(Until(200, timeSelect, [&] { return flow.GetTimeSel().IsInEnd(); }));
    // The condition is never true, so this just lets a few more frames pass before the steering.
    // The result is ignored on purpose.
    Until(3, timeSelect, [] { return false; });
    Press(kLeft, timeSelect);
    const int before = Info::Get().m_nBgm;
    Press(kView, timeSelect);
    EXPECT_NE(Info::Get().m_nBgm, before) << "VIEW steps through the music";
    EXPECT_STREQ(GetMenuLayoutText("bgm_name00"), Mode::GameInfo::GetBgmName(Info::Get().m_nBgm));
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B02101, kAccel));
    EXPECT_EQ(Info::Get().m_nTime, 0) << "steered to day";

    // Up to here the time and the music are held in the shared choices; this call carries them
    // into the game state.
    flow.ApplyStoryConfig();
    EXPECT_EQ(game.GetEpisodeID(), 0);
    EXPECT_FALSE(game.IsNight());
    EXPECT_EQ(game.GetStoryBgm(0), Info::Get().m_nBgm);
}

// No key is pressed on the first screen, so the limit is raised to 61 * 22 = 1342 frames to let
// the countdown run out by itself. Five cleared episodes (0x1F) complete story 0, which makes
// episode 5, the first of story 1, the one decided.
TEST_F(StoryStart, TimeUpOnTheStorySelectDecidesBothScreensWithoutABack) {
    Open(0x1F, 0, 15, 10);
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06102, kNone, 61 * 22));
    EXPECT_EQ(flow.GetResult(), MenuStoryModeStart::kResultTimeUp);
    EXPECT_EQ(flow.GetStorySel().GetCursor(), 1);
    EXPECT_EQ(Info::Get().m_nEpisode, 5);

    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06103, kBrake, 200));
    EXPECT_EQ(flow.GetResult(), MenuStoryModeStart::kResultTimeUp) << "no time left, and back is refused";
    EXPECT_EQ(Info::Get().m_nEpisode, 5);
}

TEST_F(StoryStart, GoingBackKeepsTheCountThatWasLeft) {
    Open(0, 0, 15, 10);
    // The key comes at frame 150 instead of 40 so that the countdown has visibly dropped by then;
    // the check against kStoryCountdown below depends on it.
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06102, kAccel, 400, 150));
    ASSERT_TRUE(Group(&MenuStoryModeStart::Mode_B06103, kBrake));
    EXPECT_EQ(flow.GetResult(), MenuStoryModeStart::kResultBack);
    const int left = flow.GetCountdownValue();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, MenuStoryModeStart::kStoryCountdown);
    // Runs the story select a second time until its movie has come in, which is where a restarted
    // countdown would show as a value above `left`.
    ASSERT_TRUE(Until(
        200,
        [&] {
            flow.Update();
            flow.Mode_B06102();
        },
        [&] { return flow.GetStorySel().GetMovie().IsInEnd(); }));
    EXPECT_LE(flow.GetCountdownValue(), left) << "not restarted";
}

// ---- The tuning screen ------------------------------------------------------------------------------------------

class Tuning : public StoryFlows {
protected:
    // The player must be stored before Create. After loading, one Update comes first, then Reset
    // and Build fill the screen from the player's current tuning.
    void Open(int power, int handling, int carId = 1) {
        SetPlayer(0, 0, power, handling, carId);
        screen.Create();
        ASSERT_TRUE(LoadAll([&] { screen.Update(); }, [&] { return !screen.IsLoading(); }));
        screen.Update();
        screen.Reset();
        screen.Build();
    }

    MenuLayoutTuning screen;
};

// The expected rows fit one rule: while both sides are at most 10, a power step is row power - 1
// and a handling step is row handling + 9, so 9/3 gives 12. Once a side is above 10 the row is the
// total - 1, so 4/12 gives 15. The first power step depends on the player's car and is tested with
// the fixture below.
TEST(TuningRules, StepRowsAlertsAndRaises) {
    const struct {
        int power, handling;
        bool powerMode;
        int row;
    } rows[] = {{3, 0, true, 2}, {11, 9, true, 19}, {9, 3, false, 12}, {4, 12, false, 15}, {20, 12, true, 31}};
    for (const auto& row : rows) {
        EXPECT_EQ(tuning::StepRow(row.power, row.handling, row.powerMode), row.row) << row.power << "/" << row.handling;
    }
    // The answer names the side whose next step would unbalance the car: 0 for power, 1 for
    // handling, -1 for neither. Power ahead by 5 or handling ahead by 3 warns, while a lead of 2
    // does not.
    EXPECT_EQ(tuning::IsAlert(10, 5), 0);
    EXPECT_EQ(tuning::IsAlert(5, 8), 1);
    EXPECT_EQ(tuning::IsAlert(7, 5), -1);
    EXPECT_EQ(tuning::IsAlert(15, 8), -1) << "no warning beyond 20";
    // The first argument is the side to be raised, the second the other side. At 16/16 the total
    // is 32, which is full tuning, so nothing can rise.
    EXPECT_TRUE(tuning::CanRaise(10, 10)) << "to 11 at a total of 21";
    EXPECT_FALSE(tuning::CanRaise(10, 9)) << "to 11 at a total of 20";
    EXPECT_TRUE(tuning::CanRaise(20, 10));
    EXPECT_FALSE(tuning::CanRaise(22, 9));
    EXPECT_FALSE(tuning::CanRaise(16, 16));
}

// At 9/5 power is too far ahead, and at 22/9 power may not rise, so both preview handling. The
// screen is loaded once; Reset and Build then have to pick up each new player, so they follow
// SetPlayer.
TEST_F(Tuning, ThePreviewTakesTheSideThatMayRise) {
    const struct {
        int power, handling;
        bool previewPower;
        int widthMark;
    } cases[] = {{10, 10, true, 0}, {9, 5, false, 0}, {20, 10, true, 1}, {5, 9, true, 0}, {22, 9, false, 2}};
    Open(0, 0);
    for (const auto& tune : cases) {
        SetPlayer(0, 0, tune.power, tune.handling);
        screen.Reset();
        screen.Build();
        screen.Update();
        EXPECT_EQ(screen.IsPowerMode(), tune.previewPower) << tune.power << "/" << tune.handling;
        EXPECT_EQ(menu::GetInt(screen.GetMovie(), "gauge_volume_max00"), tune.widthMark) << tune.power;
    }
}

// Power leads by 4, so the screen opens on handling but still lets the player steer to power. The
// decided step takes power from 9 to 10, whose row is 10 - 1 = 9. Entering kApply again must not
// take it to 11.
TEST_F(Tuning, AnUnbalancingStepShowsTheWarningLines) {
    Open(9, 5);
    EXPECT_FALSE(screen.IsPowerMode());
    EXPECT_EQ(GetMenuLayoutText("tuning_msg00_00"), Info::GetTuneItemText(Info::kPowerAlertRow, 0));
    EXPECT_STREQ(GetMenuLayoutText("tuning_msg00_00"), "More power now would unbalance the car.");
    EXPECT_STREQ(GetMenuLayoutText("tuning_info00"), "STEP 15 Big brake kit") << "handling step 6 is row 15";

    screen.Go(MenuLayoutTuning::kInput);
    Press(kRight, [&] { screen.Update(); });
    EXPECT_TRUE(screen.IsPowerMode());
    EXPECT_EQ(menu::GetInt(screen.GetMovie(), "alert_select00"), 1);
    Press(kAccel, [&] { screen.Update(); });
    EXPECT_TRUE(screen.IsEnd());
    EXPECT_EQ(game.GetUserData().tuning.power, 10);
    EXPECT_EQ(Info::Get().m_nTuneRow, 9);
    screen.Go(MenuLayoutTuning::kApply);
    EXPECT_EQ(game.GetUserData().tuning.power, 10) << "a step is applied once";
}

// StepRow has no car argument and takes the car from the stored player, so SetPlayer must run
// before each lookup. Cars 50 and 8 get special rows, and car 9 the ordinary row 0.
TEST_F(Tuning, TheFirstPowerStepHasRowsOfItsOwn) {
    Open(0, 0, 50);
    EXPECT_EQ(tuning::StepRow(1, 0, true), Info::kCar50FirstStepRow);
    SetPlayer(0, 0, 0, 0, 8);
    EXPECT_EQ(tuning::StepRow(1, 0, true), Info::kFlaggedFirstStepRow);
    SetPlayer(0, 0, 0, 0, 9);
    EXPECT_EQ(tuning::StepRow(1, 0, true), 0);
}

// The second argument is the new car named by the tuning row, -1 for none. For car 58 and its
// later forms the result lies four higher: 78 becomes 82 and 81 becomes 85.
TEST(TuningEffectRules, ChangingCarsChangeOnlyWhereTheirRowSaysSo) {
    EXPECT_EQ(MenuLayoutTuningEffect::NewCarOf(57, 78), 78);
    EXPECT_EQ(MenuLayoutTuningEffect::NewCarOf(58, 78), 82);
    EXPECT_EQ(MenuLayoutTuningEffect::NewCarOf(83, 81), 85);
    EXPECT_EQ(MenuLayoutTuningEffect::NewCarOf(57, -1), -1);
    EXPECT_EQ(MenuLayoutTuningEffect::NewCarOf(84, -1), -1) << "the 58 family keeps its form without a change";
}

class TuningEffect : public StoryFlows {
protected:
    // The car is set twice because it is kept in two places: in the user data, and as the car ID
    // of player 0, which the rebuild step replaces.
    void Open(int power, int handling, int carId) {
        SetPlayer(0, 0, power, handling, carId);
        game.SetCarID(0, carId);
        screen.Create();
        ASSERT_TRUE(LoadAll([&] { screen.Update(); }, [&] { return !screen.IsLoading(); }));
        screen.Update();
        EXPECT_TRUE(screen.HasPartsPictures());
    }

    MenuLayoutTuningEffect screen;
};

TEST_F(TuningEffect, TheHorsePowerBeforeIsThatOfTheLevelBeforeTheStep) {
    Open(3, 3, 1);
    Info::TunePowerUp(true);
    // The tuning screen normally stores this row; here it is set by hand, with the level reached
    // after the step.
    Info::Get().m_nTuneRow = tuning::StepRow(4, 3, true);
    screen.Reset();
    screen.Build();
    // Rebuilds the expected value from the tuning after the step: power goes back from 4 to 3, and
    // CalcHorsePower must follow because horsePower is a stored result.
    Mode::SettingInfo before = game.GetUserData().tuning;
    before.power = 3;
    before.CalcHorsePower();
    EXPECT_EQ(screen.GetBefore(), before.horsePower);
    EXPECT_EQ(screen.GetAfter(), game.GetUserData().tuning.horsePower);
    EXPECT_GT(screen.GetAfter(), screen.GetBefore());
    EXPECT_EQ(GetMenuLayoutText("b0609_txt00"), Info::GetTunePartText(Info::Get().m_nTuneRow, 0));
    EXPECT_STRNE(GetMenuLayoutText("b0609_txt00"), "");
}

// Handling step 2 is row 2 + 9 = 11, where the table for changing cars names car 78. Step 3 is row
// 12, which names none, so the rebuild is over at once, without a single Update.
TEST_F(TuningEffect, AChangingCarTakesItsNewFormOnlyAtAChangingStep) {
    Open(5, 1, 57);
    Info::TuneHandleUp(true);
    Info::Get().m_nTuneRow = tuning::StepRow(5, 2, false);
    ASSERT_EQ(Info::Get().m_nTuneRow, 11);
    screen.Go(MenuLayoutTuningEffect::kCarRebuild);
    ASSERT_TRUE(Until(
        60, [&] { screen.Update(); }, [&] { return screen.IsInEnd_PartsChange(); }));
    EXPECT_EQ(game.GetCarID(0), 78);

    Open(5, 2, 58);
    Info::TuneHandleUp(true);
    Info::Get().m_nTuneRow = tuning::StepRow(5, 3, false);
    screen.Go(MenuLayoutTuningEffect::kCarRebuild);
    EXPECT_TRUE(screen.IsInEnd_PartsChange()) << "no change at this step";
    EXPECT_EQ(game.GetCarID(0), 58);
}

// ---- The end, as the story end sub-mode runs it ----------------------------------------------------------------

class StoryEnd : public StoryFlows {
protected:
    StoryEnd() { InstallMenuScreens(); }

    // Marks the division's episodes up to and including this one as cleared: episode 19 gives 20
    // set bits, 0xFFFFF, and episode 59 gives the same bits with 2 completed divisions. One level
    // up is granted. StoryWins is set even when `lost` is true, so a test of a lost race has to
    // clear it afterwards.
    void Win(int episode, int power, int handling, bool lost = false) {
        SetPlayer(0xFFFFF & ((1u << (episode % 20 + 1)) - 1), episode / 20, power, handling);
        Mode::UserData user = game.GetUserData();
        user.story.StoryWins = true;
        user.story.mAddTuneUpLV = 1;
        user.story.Lose = lost;
        game.SetUserData(user);
        game.SetEpisodeID(episode);
    }

    /// Runs the sub-mode to its end, pressing the pedal now and then; the states that it went through.
    std::vector<int> RunSubMode() {
        Mode::MenuDStoryEnd subMode(nullptr, nullptr, nullptr);
        subMode.init();
        std::vector<int> states;
        int frame = 0;
        bool ended = false;
        const bool finished = Load(
            [&] {
                // Holding the pedal for one frame in 50 and releasing it in between makes each one
                // a fresh press.
                if (++frame % 50 == 0) {
                    Hold(kAccel);
                } else {
                    Hold(kNone);
                }
                // The state is noted before ctrl runs, and repeats in a row are dropped. A state
                // that is entered and left within one ctrl call therefore does not appear in the
                // list.
                if (states.empty() || states.back() != subMode.GetState()) {
                    states.push_back(subMode.GetState());
                }
                ended = subMode.ctrl() != Mode::kModeNone;
            },
            [&] { return ended; });
        // This function returns a value, so the fatal ASSERT form cannot be used here.
        EXPECT_TRUE(finished);
        subMode.term();
        return states;
    }
};

// Tuning goes from 4 + 4 = 8 to 9 through the one level granted, and episode 19 is the last of its
// division, so the count rises from 0 to 1.
TEST_F(StoryEnd, AWonRaceRaisesTheChosenLevelShowsItAndCommitsTheProgress) {
    Win(19, 4, 4);
    const std::vector<int> states = RunSubMode();
    using S = Mode::MenuDStoryEnd::State;
    EXPECT_EQ(states, (std::vector<int>{S::kWaitCommon, S::kTuningPoints, S::kTuningEffect, S::kEpisodeFinish,
                                        S::kRewards, S::kApply}));
    EXPECT_EQ(game.GetUserData().tuning.GetTotal(), 9) << "one level";
    EXPECT_EQ(game.GetUserData().story.ClearDivCount, 1u) << "the division was completed";
}

// At 16/16 the car is fully tuned, so both tuning states are skipped although a level was granted.
// The first run leads to the ending without committing anything; the second, told that the ending
// movie came before it, gives the rewards and raises the count from 2 to 3.
TEST_F(StoryEnd, TheLastEpisodeCommitsOnlyAfterTheEnding) {
    Win(59, 16, 16);
    using S = Mode::MenuDStoryEnd::State;
    EXPECT_EQ(RunSubMode(), (std::vector<int>{S::kWaitCommon, S::kEpisodeFinish, S::kStoryEnd, S::kApply}));
    EXPECT_EQ(game.GetUserData().story.ownedBgm, 0u) << "nothing committed before the ending";
    EXPECT_EQ(game.GetUserData().story.ClearDivCount, 2u);

    Mode::ModeIds ids = game.GetModeIds();
    ids.previous = Mode::kModeEndingMovie;
    game.SetModeIds(ids);
    EXPECT_EQ(RunSubMode(),
              (std::vector<int>{S::kWaitCommon, S::kRewards, S::kMusicReward, S::kMeterReward, S::kApply}));
    EXPECT_EQ(game.GetUserData().story.ownedBgm, 1u);
    EXPECT_EQ(game.GetUserData().story.ownedMeters, 2u);
    EXPECT_EQ(game.GetUserData().story.ClearDivCount, 3u) << "on to the next round";
}

TEST_F(StoryEnd, TheGameVolumeThatTheRaceKeptComesBackAfterAnEventSilencedIt) {
    RunningSound sound;
    ASSERT_TRUE(sound->SetVolumeGame(0)) << "as an event of the race leaves it";
    Win(5, 16, 16, true);
    // Win has marked the race as won, so that is taken back here to make it a lost one.
    Mode::UserData user = game.GetUserData();
    user.story.StoryWins = false;
    game.SetUserData(user);
    RunSubMode();
    EXPECT_EQ(sound->GetVolumes().game, StoryConsole::GetKeptGameVolume());
    EXPECT_EQ(sound->GetVolumes().game, 2) << "no race has kept one in this process";
}

TEST_F(StoryEnd, TheFinishEventsMusicFollowsWhatItsMoviesAskFor) {
    RunningSound sound;
    ASSERT_TRUE(sound->SetVolumeMode(kVolumeEvent)) << "as a race with event music leaves it";
    Win(5, 4, 4);
    SaveInOutMovie("TEST/FINISH");
    // The flow looks for its script under a name derived from the episode, so the file must exist
    // before the first frame. It is a minimal event: load a movie, wait for it, then offer it as a
    // selection.
    WriteFile("data/MENU/Script/" + MenuStoryModeEnd::FinishScriptName(5) + ".txt",
              "load,Top,TEST/FINISH\nsyncLoad,TEST/FINISH\nselect,2,TEST/FINISH,sel\n");
    LayoutScript script;
    MenuStoryModeEnd flow;
    flow.SetCommonParts(&resident.GetParts(), nullptr);
    const auto frame = [&] {
        script.ExecFrame();
        flow.Update();
        flow.Mode_B06110(&script);
    };
    LayoutFlashDocumentAlpha::SetEventBGMVolume(0.25f, 0.0f);  // A movie of the event started its music.
    ASSERT_TRUE(LoadAll(frame, [&] { return sound->GetVolumes().eventBGM == 0.25f; }));
    EXPECT_NE(script.GetSelectLayout(), nullptr);
    LayoutFlashDocumentAlpha::SetEventBGMVolume(0.25f, 0.05f);  // Fading it out, a step a frame.
    Run(3, frame);
    // Three frames at a step of 0.05 take the volume from 0.25 to 0.10.
    EXPECT_NEAR(sound->GetVolumes().eventBGM, 0.10f, 1e-5);
    EXPECT_EQ(flow.GetResult(), MenuStoryModeEnd::kResultNone) << "the event is still running";
    // The requested volume is static and would carry over into later tests, so it is put back to
    // full.
    LayoutFlashDocumentAlpha::SetEventBGMVolume(1.0f, 0.0f);
}

}  // namespace
}  // namespace test
