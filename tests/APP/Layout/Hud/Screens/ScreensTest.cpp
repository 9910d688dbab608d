/*
 * Runs the finish, time-up and result screens frame by frame over a race whose state the test sets
 * by hand, and checks when they write the player's records and when they report their end. A
 * screen is created, loaded until its movie is ready and then updated; the race is put into its
 * goal or time-up state in between. The flag given to Update holds a screen back or lets it go on,
 * and several tests rest on nothing happening while it is false. Records are read back from the
 * shared game info, which is set up and torn down with each test.
 */
#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Hud/Screens/HudLinks.h"
#include "APP/Layout/Hud/Screens/RaceFinishDisplays.h"
#include "APP/Layout/Hud/Screens/RaceLayoutStoryResult.h"
#include "APP/Layout/Hud/Screens/RaceLayoutTargetResult.h"
#include "APP/Layout/Hud/Screens/RaceLayoutTimeAttackResult.h"
#include "APP/Layout/Hud/Screens/RaceLayoutTimeup.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/System/Render/Render.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Layout/Hud/Screens/FakeRace.h"

namespace {

using Mode::GameInfo;

/// The race screens with the game's own movies, over a race that the test plays.
class Screens : public test::LayoutFixture {
protected:
    // The race starts out running and without a finish, so updates made before Finish see a race
    // still under way.
    Screens() {
        rig::LinkTree(rig::BuildPath("tree") / "data/Vorna", "data/Vorna");  // the story's rivals
        race.state = rk::SSeqState{.eState = rk::ERaceState::Run};
        race.status = rk::SRaceStatus{};
        race.meter = rk::SMeterInfo{.bValid = true, .fSpeed = 120.0f};
    }
    // The game info outlives the fixture object, so it is dropped here and the next test gets a
    // new one from Initialize.
    ~Screens() override { GameInfo::Finalize(); }

    template <class Screen>
    void Load(Screen& screen) {
        // Loading takes a number of frames, and UpdateFlash has to be called in each for it to
        // move on.
        ASSERT_TRUE(RunFramesUntil([&] {
            screen.UpdateFlash();
            return !screen.IsLoading();
        }));
    }

    /// Steps until `done`, at most `frames` times; false when it never came.
    static bool Run(int frames, const std::function<void()>& step, const std::function<bool()>& done) {
        for (int frame = 0; frame < frames; ++frame) {
            // The step comes before the check, so `step` runs at least once even if the condition
            // already holds.
            step();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // Sets the state and the result together, as a screen sees them at a real goal. Neither is
    // taken back, so a screen created again later in the test finds the same finish.
    void Finish(int rank, float clearTime, float advantage) {
        race.state = rk::SSeqState{.eState = rk::ERaceState::Goal};
        race.result = rk::SPlayResult{.nRank = rank, .fClearTime = clearTime, .fAdvantage = advantage, .bFinished = 1};
    }

    GameInfo& game = GameInfo::Initialize();
    test::FakeRace race;
};

TEST_F(Screens, ATimeAttackRunIsShownAndRecordedAndTheScreenClosesByItself) {
    ASSERT_TRUE(game.SetTimeAttackRace(3, false));
    Mode::TimeAttackInfo bests = game.GetTimeAttackInfo();
    bests.ClearTimes();
    // Whole milliseconds. The run of 180.5 s becomes 180500 and falls between these two, which
    // makes its index 1.
    bests.wholeRanking[0] = 170000;
    bests.wholeRanking[1] = 190000;
    game.SetTimeAttackInfo(bests);
    Mode::UserData user = game.GetUserData();
    // A player with a card; for a guest other rules decide whether the run is written.
    user.cardPlay = true;
    game.SetUserData(user);

    RaceLayoutTimeAttackResult screen;
    screen.Create();
    Load(screen);
    screen.Update(false);
    // The speed goes from 120 to 250 while the race runs, and the top speed has to follow.
    race.meter->fSpeed = 250.0f;
    screen.Update(false);
    EXPECT_EQ(RaceLayoutTimeAttackResult::GetTopSpeed(), 250.0f);

    Finish(0, 180.5f, 0.0f);
    // The four sections add up to the clear time: 40 + 50 + 45 + 45.5 = 180.5.
    race.sections = rk::STimeAttackSections{.nPassed = 4, .fTime = {40.0f, 50.0f, 45.0f, 45.5f}};
    // The race is over, but the flag is still false, so the time has to stay at -1, its value for
    // no run.
    screen.Update(false);
    EXPECT_EQ(game.GetUserData().timeAttack.mTime, -1) << "shown before the finish message has gone";
    screen.Update(true);
    const Mode::TimeAttackRecord& record = game.GetUserData().timeAttack;
    EXPECT_EQ(record.mTime, 180500);
    EXPECT_EQ(record.mSectionTime[3], 45500);
    EXPECT_EQ(record.mRankingNo, 1);  // between the two ranked times
    EXPECT_TRUE(record.mbUpdateMyBest);
    // Without the pedal the screen stays 30 s, then leaves.
    EXPECT_FALSE(Run(
        1800, [&] { screen.Update(true); }, [&] { return screen.IsOutEnd(); }));
    // At 60 frames a second the 1800 frames above are the 30 seconds; these 200 leave room for the
    // way out.
    EXPECT_TRUE(Run(
        200, [&] { screen.Update(true); }, [&] { return screen.IsOutEnd(); }));
}

TEST_F(Screens, AStoryWinFillsTheGaugeAndIsRecordedOnlyWhenTheEndIsAllowed) {
    ASSERT_TRUE(game.SetEpisodeID(0));
    RaceLayoutStoryResult screen;
    screen.Create();
    Load(screen);
    // Needed ahead of the finish, since the gauge starts from the points held before the race.
    screen.Update(true, false);  // the race start: the points before
    Finish(0, 150.0f, 2500.0f);
    // The second flag stays false: the screen may play to its end but must not write anything yet.
    EXPECT_TRUE(Run(
        600, [&] { screen.Update(true, false); }, [&] { return screen.IsOutFinished(); }));
    EXPECT_EQ(game.GetUserData().story.PlayCount, 0u) << "written before the end was allowed";
    // With the end allowed, the record follows within a few frames. The first clear of episode 0
    // also gives the player the first level.
    EXPECT_TRUE(Run(
        10, [&] { screen.Update(true, true); }, [&] { return screen.IsFinished6(); }));
    EXPECT_EQ(game.GetUserData().story.PlayCount, 1u);
    EXPECT_TRUE(game.GetUserData().story.IsClearBit(0));
    EXPECT_EQ(game.GetUserData().TuneUpLv, 1);
}

TEST_F(Screens, ATargetWinIsRecordedWhenTheResultShows) {
    RaceLayoutTargetResult screen;
    screen.Create();
    Load(screen);
    // One update with the race still running, so the finish arrives on a screen that is already in
    // use.
    screen.Update(true);
    Finish(0, 0.0f, 1500.0f);
    EXPECT_TRUE(Run(
        400, [&] { screen.Update(true); }, [&] { return game.GetUserData().target.mRg_Play_Count > 0; }));
    // The play count is the sign that the record was written, and the result is the whole
    // advantage. The screen's way out is waited for separately, after the record.
    EXPECT_EQ(game.GetUserData().target.mResult, 1500);
    EXPECT_TRUE(Run(
        400, [&] { screen.Update(true); }, [&] { return screen.IsOutFinished(); }));
}

TEST_F(Screens, AResultRemovedAndCreatedAgainStartsAfreshAndOneNeverCreatedGoesAtOnce) {
    RaceLayoutTargetResult never;
    // Nothing was created, so there is no movie to wait for and the removal is over at once.
    never.Remove();
    EXPECT_FALSE(never.IsRemoving());

    RaceLayoutTargetResult screen;
    screen.Create();
    Load(screen);
    Finish(0, 0.0f, 1500.0f);
    ASSERT_TRUE(Run(
        400, [&] { screen.Update(true); }, [&] { return screen.IsOutFinished(); }));
    screen.Remove();
    // Removal takes frames too, and UpdateFlash carries it on. The new Create waits until it is
    // done.
    EXPECT_TRUE(Run(
        60, [&] { screen.UpdateFlash(); }, [&] { return !screen.IsRemoving(); }));

    screen.Create();
    EXPECT_FALSE(screen.IsOutFinished()) << "neither movie is shown after a new Create";
    Load(screen);
    // The finish of the first race still stands, so the same result is taken a second time. A
    // count of 2 shows that Create has forgotten that it was already recorded.
    EXPECT_TRUE(Run(
        400, [&] { screen.Update(true); }, [&] { return game.GetUserData().target.mRg_Play_Count == 2; }))
        << "the next result shows and is recorded again";
}

TEST_F(Screens, ATimeUpCountsAsAStoryLossAndFadesToBlack) {
    ASSERT_TRUE(game.SetEpisodeID(2));
    game.SetModeIds({.current = Mode::kModeStoryRace});
    RaceLayoutTimeup timeup;
    timeup.Create(RaceLayoutTimeup::kStory);
    Load(timeup);
    race.state = rk::SSeqState{.eState = rk::ERaceState::TimeUp};
    // A result without the finished mark, which is what separates a time-up from a goal.
    race.result = rk::SPlayResult{.nRank = 1};
    timeup.Update(false);
    // The flag is false here, so 30 frames pass without the end being reached.
    EXPECT_FALSE(Run(
        30, [&] { timeup.Update(false); }, [&] { return timeup.IsEnd(); }));
    // The fade moves on only while it is drawn.
    EXPECT_TRUE(Run(
        600, [&] { timeup.Update(true); }, [&] { return timeup.IsOutEnd(); }));
    // The fade starts after the way out has ended, so it is waited for on its own.
    EXPECT_TRUE(Run(
        60, [&] { timeup.Update(true); }, [&] { return Sys::Fade::GetType() == Sys::Fade::kBlackOut; }));
    EXPECT_EQ(game.GetUserData().story.GetLoseCount(2), 1);
    EXPECT_EQ(game.GetUserData().story.PlayCount, 1u);
    // Running out of time counts as a play and a loss, but brings no points.
    EXPECT_EQ(game.GetUserData().story.TuneUpPoint, 0u);
}

TEST_F(Screens, AGoalNeverStartsTheTimeUp) {
    game.SetModeIds({.current = Mode::kModeVersusRace});
    RaceLayoutTimeup timeup;
    timeup.Create(RaceLayoutTimeup::kVersusOrTimeAttack);
    Load(timeup);
    race.state = rk::SSeqState{.eState = rk::ERaceState::TimeUp};
    // The state says time-up while the result says finished. The result has to win: in 300 frames
    // the time-up doesn't end and no play is counted.
    race.result = rk::SPlayResult{.bFinished = 1};
    EXPECT_FALSE(Run(
        300, [&] { timeup.Update(true); }, [&] { return timeup.IsEnd(); }));
    EXPECT_EQ(game.GetUserData().battle.mVS_Play_Count, 0);
}

TEST_F(Screens, TheVersusFinishWritesTheRecordOnceAndLeavesByItself) {
    rk::SConfigBattle battle;
    battle.nRivalNum = 2;
    game.SetConfigBattle(battle, {}, {});
    RaceLayoutRankFinish finish;
    finish.Create();
    Load(finish);
    Finish(1, 0.0f, 0.0f);
    EXPECT_TRUE(Run(
        400, [&] { finish.Update(true); }, [&] { return finish.IsOutEnd(); }));
    EXPECT_EQ(game.GetUserData().battle.mVS_Play_Count, 1);
    EXPECT_EQ(game.GetUserData().battle.mResult, 1);
    // The finish still stands in the race after the screen has left. Thirty more updates must not
    // count it again.
    for (int frame = 0; frame < 30; ++frame) {
        finish.Update(true);
    }
    EXPECT_EQ(game.GetUserData().battle.mVS_Play_Count, 1);

    // The next race on the same display starts unseen, whatever the last one showed, and its finish is recorded too.
    finish.Create();
    Load(finish);
    EXPECT_FALSE(finish.IsOutEnd());
    EXPECT_TRUE(Run(
        400, [&] { finish.Update(true); }, [&] { return finish.IsOutEnd(); }));
    // One play for each Create, though the race result was never changed in between.
    EXPECT_EQ(game.GetUserData().battle.mVS_Play_Count, 2);
}

}  // namespace

namespace {

// The story finish shows its cut-in through the HUD links, a set of functions shared by the whole
// program, so a test can answer them with its own.
class StoryFinish : public Screens {
protected:
    /// With a race's scenes, which the finish's tint is drawn in.
    StoryFinish() {
        const std::vector<int> capacities(Game::kSceneCount, kSceneCapacity);
        Sys::Render& render = *Sys::Render::GetInstance();
        render.createScene(capacities);
        for (int scene = 0; scene < Game::kSceneCount; ++scene) {
            // Switched off at the start, so that a scene found active later was switched on by the
            // finish.
            render.SetSceneEnable(scene, false);
        }
    }
    // The links hold lambdas that refer to local variables of a test. They must not stay behind
    // once that test is over.
    ~StoryFinish() override { GetHudLinks() = HudLinks(); }

    static constexpr int kSceneCapacity = 16;  ///< Order packets; nothing is drawn.
};

TEST_F(StoryFinish, TheCutInOfTheOutcomeShowsOnceTheOthersHaveGone) {
    HudLinks& links = GetHudLinks();
    bool otherShown = true;
    int asked = 0;
    int hidden = -1;
    links.isAnyCutInShown = [&] { return otherShown; };
    // Hiding takes effect at once here, so the finish finds the way free on its next update.
    links.hideAllCutIns = [&] { otherShown = false; };
    links.showCutIn = [&](int key) {
        asked = key;
        // The channel that the cut-in runs on. The finish has to remember it and give the same 7
        // to hideCutIn at the end.
        return 7;
    };
    links.hideCutIn = [&](int channel) { hidden = channel; };

    RaceLayoutStoryFinish finish;
    Finish(1, 100.0f, -10.0f);
    // This update finds another cut-in and hides it, but asks for none of its own. The request
    // comes with the next one.
    finish.Update(true);
    EXPECT_EQ(asked, 0) << "waits for the cut-in that still shows";
    finish.Update(true);
    EXPECT_EQ(asked, RaceLayoutStoryFinish::kLoseCutIn);
    EXPECT_TRUE(Game::SceneManager::IsSceneActive(Game::kSceneScreenEffect)) << "the tint's scene is drawn";
    // Three seconds of the cut-in, then half a second without it.
    int frames = 0;
    // The limit of 1000 keeps a finish that never ends from hanging the test.
    while (!finish.IsEnd() && frames < 1000) {
        finish.Update(true);
        ++frames;
    }
    EXPECT_EQ(hidden, 7);
    // Counted from after the two updates above. An exact number, so that a change to the length of
    // either phase shows up here.
    EXPECT_EQ(frames, 188 + 32);
    EXPECT_FALSE(Game::SceneManager::IsSceneActive(Game::kSceneScreenEffect));
}

TEST_F(StoryFinish, WithoutACutInTheFinishPassesAtOnce) {
    // No link is set in this test, so there is no cut-in to show and none to wait for.
    RaceLayoutStoryFinish finish;
    Finish(0, 100.0f, 10.0f);
    // A false flag doesn't start the finish, and the frames are counted from the first true one.
    finish.Update(false);
    EXPECT_FALSE(finish.IsEnd());
    int frames = 0;
    while (!finish.IsEnd() && frames < 100) {
        finish.Update(true);
        ++frames;
    }
    // The phase that lasts 188 frames with a cut-in shrinks to one; the 32 frames after it stay.
    EXPECT_EQ(frames, 1 + 32);  // the start ends its phase at once
}

TEST_F(Screens, TheTimeAttackFinishWaitsForTheConsolesFinish) {
    RaceLayoutTimeAttackFinish finish;
    finish.Create();
    Load(finish);
    Finish(0, 100.0f, 0.0f);
    // The race has reached its goal, but for 60 frames the flag is false and the display must not
    // run through.
    EXPECT_FALSE(Run(
        60, [&] { finish.Update(false); }, [&] { return finish.IsOutEnd(); }));
    EXPECT_TRUE(Run(
        400, [&] { finish.Update(true); }, [&] { return finish.IsOutEnd(); }))
        << "it leaves by itself";
}

}  // namespace

namespace {

// Its Run takes a clear time and hides the frame loop of the same name in Screens, so within these
// tests Run means a whole time attack race.
class TimeAttackRecords : public Screens {
protected:
    /// Shows the result of a run of `seconds` over the rankings given, and answers the record it leaves.
    const Mode::TimeAttackRecord& Run(float seconds, const std::function<void(Mode::TimeAttackInfo&)>& rankings) {
        // An EXPECT, because the function returns a value and gtest's ASSERT macros need one that
        // returns nothing.
        EXPECT_TRUE(game.SetTimeAttackRace(3, false));
        Mode::TimeAttackInfo bests = game.GetTimeAttackInfo();
        bests.ClearTimes();
        rankings(bests);
        game.SetTimeAttackInfo(bests);
        RaceLayoutTimeAttackResult screen;
        screen.Create();
        Load(screen);
        Finish(0, seconds, 0.0f);
        race.sections = rk::STimeAttackSections{};
        screen.Update(true);
        // Refers to the stored record and not to a copy, so a later Run changes what an earlier
        // one answered.
        return game.GetUserData().timeAttack;
    }
};

TEST_F(TimeAttackRecords, ARunTakesThePlaceAfterTheTimesItTies) {
    Mode::UserData user = game.GetUserData();
    user.cardPlay = true;
    game.SetUserData(user);
    const auto ranked = [](Mode::TimeAttackInfo& bests) {
        for (int i = 0; i < 10; ++i) {
            bests.wholeRanking[i] = 100000 + i * 1000;
        }
    };
    // The entries go from 100000 to 109000 and 104000 stands at index 4. A tie is placed behind
    // it, at 5.
    EXPECT_EQ(Run(104.0f, ranked).mRankingNo, 5);
    // A clear time seldom is a whole number of milliseconds in binary: 104.321 s lies just below 104321 ms.
    const auto fractional = [](Mode::TimeAttackInfo& bests) {
        for (int i = 0; i < 10; ++i) {
            bests.wholeRanking[i] = 100321 + i * 1000;
        }
    };
    // The entry at index 4 is 104321. A time of 104321 ties and goes to 5, 104322 is slower and
    // goes there too, and 104320 is faster and takes 4. Cutting off the fraction instead of
    // rounding would put the first case at 4.
    EXPECT_EQ(Run(104.321f, fractional).mRankingNo, 5);
    EXPECT_EQ(Run(104.322f, fractional).mRankingNo, 5);
    EXPECT_EQ(Run(104.320f, fractional).mRankingNo, 4);
    EXPECT_EQ(Run(99.0f, ranked).mRankingNo, 0);
    EXPECT_EQ(Run(99.0f, [](Mode::TimeAttackInfo&) {}).mRankingNo, 0) << "an empty ranking";
}

TEST_F(TimeAttackRecords, WithoutTheRankingsNoBestIsClaimed) {
    Mode::UserData user = game.GetUserData();
    user.cardPlay = true;
    game.SetUserData(user);
    Mode::PlayFlags flags = game.GetPlayFlags();
    // The run would be first on the empty ranking and a new best, but with this flag neither may
    // be claimed. The time itself is still written.
    flags.rankingFailed = true;
    game.SetPlayFlags(flags);
    const Mode::TimeAttackRecord& record = Run(90.0f, [](Mode::TimeAttackInfo&) {});
    EXPECT_EQ(record.mRankingNo, RaceLayoutTimeAttackResult::kNotRanked);
    EXPECT_FALSE(record.mbUpdateMyBest);
    EXPECT_EQ(record.mTime, 90000);
}

TEST_F(TimeAttackRecords, ARunOnTheSameScreenStartsUnranked) {
    Mode::UserData user = game.GetUserData();
    user.cardPlay = true;
    game.SetUserData(user);
    ASSERT_TRUE(game.SetTimeAttackRace(3, false));
    // One screen for both runs. The fixture's Run builds a new one each time and couldn't show a
    // place left over from the run before.
    RaceLayoutTimeAttackResult screen;
    const auto run = [&] {
        screen.Create();
        Load(screen);
        Finish(0, 90.0f, 0.0f);
        race.sections = rk::STimeAttackSections{};
        screen.Update(true);
        return game.GetUserData().timeAttack;
    };
    ASSERT_EQ(run().mRankingNo, 0) << "first on an empty ranking";
    // Without the rankings the places are not worked out: they must not be the last run's.
    Mode::PlayFlags flags = game.GetPlayFlags();
    flags.rankingFailed = true;
    game.SetPlayFlags(flags);
    EXPECT_EQ(run().mRankingNo, RaceLayoutTimeAttackResult::kNotRanked);
}

TEST_F(TimeAttackRecords, AGuestKeepsTheBetterRunOfTheSameCourse) {
    // The user has no card here, so this is a guest, whose first run is kept as it is.
    Run(90.0f, [](Mode::TimeAttackInfo&) {});
    ASSERT_EQ(game.GetUserData().timeAttack.mTime, 90000);
    const auto best = [](Mode::TimeAttackInfo& bests) { bests.personalBest = 90000; };
    // 95000 is slower than the 90000 kept, so the record stays; 85000 is faster and replaces it.
    EXPECT_EQ(Run(95.0f, best).mTime, 90000);
    EXPECT_EQ(Run(85.0f, best).mTime, 85000);

    // Equal to the stored best is no new best, though the clear time lies a hair below it.
    const auto tied = [](Mode::TimeAttackInfo& bests) { bests.personalBest = 104321; };
    EXPECT_EQ(Run(104.321f, tied).mTime, 85000) << "a guest's record is not rewritten";
    // The new-best mark is measured against the stored best and not against the guest's kept time:
    // 104320 beats 104321, although the kept 85000 is far faster.
    EXPECT_TRUE(Run(104.320f, tied).mbUpdateMyBest);
}

}  // namespace
