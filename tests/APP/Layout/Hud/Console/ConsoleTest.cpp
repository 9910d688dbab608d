/*
 * Runs the race consoles against the real race library, frame by frame, and checks when the
 * manager starts, shows, silences and finishes them. A recording console shows which calls the
 * manager makes; the time attack, story and battle consoles then run whole races to their results.
 * Frame ties it together: it steps the race, updates the consoles with the new state and, on
 * request, draws the HUD. A test starts a manager, calls Load before the first frame, and
 * terminates the manager at the end. Fades move on only in drawn frames, so the loops that wait
 * for a finish draw while one runs.
 */
#include <gtest/gtest.h>

#include <set>

#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Console/BattleConsole.h"
#include "APP/Layout/Hud/Console/CommonConsole.h"
#include "APP/Layout/Hud/Console/ConsoleManager.h"
#include "APP/Layout/Hud/Console/RaceScreen.h"
#include "APP/Layout/Hud/Console/StoryConsole.h"
#include "APP/Layout/Hud/Console/TimeAttackConsole.h"
#include "APP/Layout/Hud/Screens/RaceLayoutStoryBattleInfo.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Render/Render.h"
#include "tests/APP/Layout/Hud/Fixture/HudFixture.h"

namespace {

/// Records what the manager asks of it; its Update reports the finish once `finish` is set.
class RecordingConsole final : public ConsoleStrategyInterface {
public:
    void InitConsole() override { ++inits; }
    void Term() override { ++terms; }
    void GetReadyLayout() override {}
    // Whatever finish holds is reported in each update, so a test can raise a finish and also
    // withdraw it.
    int Update() override { return finish; }
    void DrawStep1() override {}
    void DrawStep2() override {}
    void DrawUpdateText() override {}
    int IsLoading() override { return loading; }
    void SetRaceDisp(int flag) override { race = flag; }
    int IsRaceDisp() override { return race; }
    void SetFinishDisp(int flag) override { finishDisp = flag; }
    int IsFinishDisp() override { return finishDisp; }
    void SetIntroDisp(int flag) override { intro = flag; }
    int IsIntroDisp() override { return intro; }
    void UpdateEveryFrame() override {}
    int IsNotFinishPhase() override { return busy; }
    void SetSEEnable(int flag) override { se = flag; }
    // Takes the count-down from the race library at the moment of the call, so a test can tell in
    // which frame the manager made it.
    int RaceStart() override {
        ++raceStarts;
        rk::SRaceStatus status;
        rkGetRaceStatus(&status);
        raceStartCountDown = status.fCountDown;
        return 1;
    }
    void DeleteBeforeRaceLayoutInfo() override { ++beforeRaceDeletes; }

    int inits = 0;
    int terms = 0;
    int loading = 0;
    int finish = 0;
    int race = 0;
    int finishDisp = 0;
    int intro = 0;
    int busy = 1;
    // Neither 0 nor 1, so a flag that the manager never set differs from one it switched off.
    int se = -1;
    int raceStarts = 0;
    float raceStartCountDown = 0.0f;
    int beforeRaceDeletes = 0;
};

class ConsoleTest : public test::HudFixture {
protected:
    /// Until neither the console nor the common elements load.
    void Load(ConsoleManager& consoles) {
        // A failed ASSERT leaves only this helper; the test itself goes on, without GetReadyLayout
        // having been called.
        ASSERT_TRUE(RunFramesUntil([&] { return consoles.IsLoading() == 0; }));
        consoles.GetReadyLayout();
    }

    /// One race frame of a race mode: the library, the consoles, and a drawn frame with the HUD.
    /// `draw` 1 also draws the frame, 2 draws it and keeps its picture.
    int Frame(ConsoleManager& consoles, int draw = 0, bool drive = true, ConsoleStrategyInterface* strategy = nullptr) {
        // The race steps first, so the consoles see the state of this frame and not of the one
        // before. Without drive the car stands still.
        StepRace(drive);
        consoles.SetStartScene(0);
        const int finished = consoles.Update();
        // Called in each running frame, though the console must be told only once; the manager has
        // to see to that.
        if (GetState() == rk::ERaceState::Run) {
            consoles.DeleteBeforeRaceLayoutInfo();
        }
        if (draw == 2) {
            m_last = DrawFrame([&] { DrawHud(consoles, strategy); });
        } else if (draw == 1) {
            // A plain frame, enough to move a fade on. No picture is read back, which keeps the
            // long loops quick.
            Sys::Render& render = *Sys::Render::GetInstance();
            render.BeginFrame();
            DrawHud(consoles, strategy);
            render.end(true);
        }
        return finished;
    }

    /// The HUD into the fixture's screen, as the race's HUD scene would draw it.
    static void DrawHud(ConsoleManager& consoles, ConsoleStrategyInterface* strategy) {
        // The callbacks run later, after this method has returned. Capturing common by reference
        // is still sound, as it refers to the manager's own object and not to a local, but the
        // manager and the strategy must outlive the frame.
        CommonConsole& common = consoles.GetCommonConsole();
        // Scene 0 is the fixture's text scene, where glyphs are printed into the cache, and scene
        // 1 is the screen that uses them. Texts therefore go to a callback of their own.
        Sys::Render::PushDrawCallback(0, [&common, strategy] {
            common.DrawUpdateText();
            if (strategy != nullptr) {
                strategy->DrawUpdateText();
            }
        });
        // The console's two steps are interleaved with the common elements: its first lies between
        // the common front and main parts, its second comes after both. Changing the order changes
        // what covers what.
        Sys::Render::PushDrawCallback(1, [&common, strategy] {
            common.DrawFront();
            if (strategy != nullptr) {
                strategy->DrawStep1();
            }
            common.DrawMain();
            if (strategy != nullptr) {
                strategy->DrawStep2();
            }
        });
    }

    // Filled only by a Frame with draw 2; other frames leave the last picture in place.
    test::Picture m_last;
};

TEST_F(ConsoleTest, TheRaceStartsOnceInTheSecondCountDownFrameAndTheHudShowsForTheRace) {
    ConsoleManager consoles;
    RecordingConsole console;
    StartTimeAttack();
    consoles.Start(kConsoleTimeAttack, &console, 1);
    EXPECT_EQ(console.inits, 1);
    Load(consoles);
    // Loading alone does not show the HUD; it appears with the race start two frames later.
    EXPECT_EQ(consoles.GetCommonConsole().m_bShown, 0);

    Frame(consoles);
    EXPECT_EQ(console.raceStarts, 0) << "the count-down's first frame";
    Frame(consoles);
    EXPECT_EQ(console.raceStarts, 1);
    // The limits fit a count of 4 seconds less two steps of 1/60 second, 3.967. A single step,
    // 3.983, would lie above them.
    EXPECT_LT(console.raceStartCountDown, 3.98f);
    EXPECT_GT(console.raceStartCountDown, 3.95f);
    EXPECT_EQ(consoles.GetCommonConsole().m_bShown, 1);
    EXPECT_EQ(console.race, 1);
    EXPECT_EQ(console.se, 1);
    ASSERT_TRUE(StepRaceUntil(
        [&] {
            Frame(consoles);
            return GetState() == rk::ERaceState::Run;
        },
        400));
    // While the console reports no finish, the manager reports none either, however long the race
    // runs.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(Frame(consoles), 0);
    }
    EXPECT_EQ(console.raceStarts, 1);
    EXPECT_EQ(console.beforeRaceDeletes, 1) << "once, however many frames run";

    // A story race that goes on after an interval event starts the consoles again: no second race start.
    consoles.Start(kConsoleStory, &console, 1);
    Frame(consoles);
    EXPECT_EQ(console.raceStarts, 1);

    consoles.Terminate();
    // Started twice but terminated once: the second Start does not terminate the console on its
    // own.
    EXPECT_EQ(console.terms, 1);
    EXPECT_FALSE(consoles.IsStarted());
}

TEST_F(ConsoleTest, TheFinishWaitsForTheFadeToBlackUnlessAnotherFadeRuns) {
    ConsoleManager consoles;
    RecordingConsole console;
    StartTimeAttack();
    consoles.Start(kConsoleTimeAttack, &console, 1);
    Load(consoles);
    Frame(consoles);
    // A fade that still runs would let the finish pass at once, as the end of this test shows, so
    // it has to be over first. It needs drawn frames to get there.
    ASSERT_TRUE(RunFramesUntil([] {
        DrawFrame();
        return Sys::Fade::IsEnd();
    }));
    console.finish = 1;
    EXPECT_EQ(Frame(consoles), 0) << "the fade starts first";
    EXPECT_FALSE(Sys::Fade::IsEnd());
    // Counts the frame that started the fade and those that still held the finish back, but not
    // the one that let it through. The limit of 100 ends the loop if the finish never comes.
    int frames = 1;
    while (Frame(consoles, 1) == 0 && frames < 100) {
        ++frames;
    }
    EXPECT_TRUE(Sys::Fade::IsEnd());
    // The finish is held for 29 to 39 frames, the length of the fade to black.
    EXPECT_GE(frames, 29);
    EXPECT_LT(frames, 40);

    // A finish withdrawn is not passed on; one under a running fade passes at once.
    console.finish = 0;
    EXPECT_EQ(Frame(consoles), 0);
    ConsoleManager other;
    RecordingConsole second;
    other.Start(kConsoleTimeAttack, &second, 1);
    Sys::Fade::StartFade(Sys::Fade::kBlackIn);
    second.finish = 1;
    // With the fade to black-in already running, the manager starts none of its own and hands on
    // the finish in the same update.
    EXPECT_EQ(other.Update(), 1);
    other.Terminate();
    consoles.Terminate();
}

TEST_F(ConsoleTest, WithoutCreatingTheCommonElementsNothingLoadsOrDraws) {
    CommonConsole common;
    // The 0 asks for no common elements. Loading and updating then answer 0, so a caller that
    // waits for them is not held up.
    common.InitConsole(kConsoleBattle, 0);
    EXPECT_EQ(common.IsLoading(), 0);
    EXPECT_EQ(common.Update(), 0);
    EXPECT_FALSE(common.IsCreated());
    common.Term();
}

TEST_F(ConsoleTest, ATimeAttackRunsFromTheCountDownToItsResultAndShowsAReadableHud) {
    // The HUD's texts are printed in the text scene, which draws only once the glyph cache has
    // given it a target.
    UseGlyphCache();
    Mode::UserData user = game.GetUserData();
    user.name = "DRIVER";
    game.SetUserData(user);
    ConsoleManager consoles;
    TimeAttackConsole console;
    StartTimeAttack();
    consoles.Start(kConsoleTimeAttack, &console, 1);
    Load(consoles);

    // The count-down's start display, then the run with its meter and panel.
    ASSERT_TRUE(StepRaceUntil(
        [&] {
            Frame(consoles);
            // Late in the count-down, so that the start display is on the screen for the kept
            // picture.
            return GetStatus().fCountDown < 1.5f;
        },
        400));
    Frame(consoles, 2, true, &console);
    Keep(m_last, "hud_count_down");
    ASSERT_TRUE(StepRaceUntil(
        [&] {
            Frame(consoles);
            // Twenty seconds into the run, so that the meter, the time and the panel have
            // something to show.
            return GetState() == rk::ERaceState::Run && GetStatus().fRaceTime > 20.0f;
        },
        3000));
    Frame(consoles, 2, true, &console);
    Keep(m_last, "hud_time_attack");
    // Counts the pixels of m_last whose three channels add up to more than 150 of 765, with x1 and
    // y1 left out. The meter's area is 260 x 260 = 67600 pixels, of which more than 2000 must be
    // lit. The limits are low so that they tell a drawn element from a missing one without fixing
    // its exact look.
    const auto lit = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const test::Pixel pixel = m_last.pixels[y * m_last.width + x];
                count += pixel.r + pixel.g + pixel.b > 150;
            }
        }
        return count;
    };
    EXPECT_GT(lit(966, 488, 1226, 748), 2000) << "the meter";
    EXPECT_GT(lit(600, 30, 760, 100), 300) << "the time left";
    EXPECT_GT(lit(20, 20, 380, 132), 1000) << "the player's plate";
    EXPECT_GT(lit(1040, 90, 1340, 220), 1000) << "the time attack's panel";

    // To the goal, the finish and the result, which the play state then holds.
    int finished = 0;
    // The bound of 40000 frames only stops a race that never finishes; the loop normally ends when
    // the manager hands on the finish.
    for (int frame = 0; frame < 40000 && finished == 0; ++frame) {
        // Only the fade to black needs frames to be drawn.
        finished = Frame(consoles, Sys::Fade::IsEnd() ? 0 : 1, true, &console);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(GetState(), rk::ERaceState::Goal);
    EXPECT_EQ(consoles.GetCommonConsole().m_bShown, 0) << "the goal hides the race HUD";
    EXPECT_EQ(console.IsFinishDisp(), 1);
    EXPECT_EQ(console.GetFinishPhase().m_usPhaseID, 5);
    const RaceLayoutTimeAttackTime& times = console.GetTime();
    EXPECT_EQ(times.GetCurrentSection(), times.GetSectionLimit()) << "every section passed";
    EXPECT_GT(times.GetSectionResult(0).time, 10.0f);
    EXPECT_EQ(times.GetSectionResult(0).kind, RaceLayoutTimeAttackTime::kEven) << "against no best";
    EXPECT_GT(game.GetUserData().timeAttack.mTime, 0) << "the result has written the run";
    EXPECT_EQ(consoles.GetCommonConsole().GetBeforeFinish().GetFlash().GetInt("get_finmisg"), 0)
        << "a time attack has no finish approach";
    consoles.Terminate();
    // The cache is dropped after the consoles have terminated, as their texts are printed into it.
    DropGlyphCache();
}

TEST_F(ConsoleTest, AStoryRaceWithoutItsEventScenesRunsToItsResult) {
    ConsoleManager consoles;
    StoryConsole console;
    StartStory(0);
    // Taken before the race, since the result adds to the stored count and the test compares the
    // two.
    const unsigned plays = game.GetUserData().story.PlayCount;
    console.SetModeFinishEvent(0);
    consoles.Start(kConsoleStory, &console, 1);
    consoles.ApplyRaceStartType();
    Load(consoles);
    int finished = 0;
    for (int frame = 0; frame < 30000 && finished == 0; ++frame) {
        finished = Frame(consoles, Sys::Fade::IsEnd() ? 0 : 1, true, &console);
    }
    EXPECT_EQ(finished, 1);
    // The library is asked as well, because a finished console alone does not prove that the car
    // reached the goal.
    rk::SPlayResult result;
    ASSERT_TRUE(rkGetPlayResult(&result));
    ASSERT_EQ(result.bFinished, 1) << "the race ends at the goal";
    EXPECT_EQ(console.GetCondition(), StoryConsole::kResult) << "the events end at once";
    EXPECT_EQ(console.GetFinishPhase().m_usPhaseID, StoryConsole::kStoryResultWon);
    EXPECT_EQ(game.GetUserData().story.PlayCount, plays + 1) << "the result has written the story record";
    consoles.Terminate();
}

TEST_F(ConsoleTest, AVersusRaceWithoutLinkedRivalsRacesTheMadeUpOpponentsToItsFinish) {
    // The opponents have to be set up before the console starts, as no linked rival will provide
    // any.
    BattleDebugInfo::Get().Setup();
    ConsoleManager consoles;
    BattleConsole console;
    // At 6000 m the race begins above both the 5 km and the 3 km mark, so both calls can come up
    // on the way.
    StartVersus(0, 6000.0f);
    consoles.Start(kConsoleBattle, &console, 1);
    Load(consoles);
    Frame(consoles);
    RaceLayoutRankAndRestDistance& rank = console.GetRankAndRestDistance();
    EXPECT_EQ(BattleDebugInfo::Get().m_niActive, 1) << "no rival has joined";
    // Four take part but the movie is given 2, so this value is not the plain number of entries.
    EXPECT_EQ(rank.GetFlash().GetInt("race_entry_num"), 2) << "the three made-up opponents and the player";
    // The finish approach calls 5 km and 3 km to go, then judges the last 700 m against the nearest rival.
    LayoutFlash& approach = consoles.GetCommonConsole().GetBeforeFinish().GetFlash();
    // The movie holds only its present message, and later ones replace it. Collecting it in each
    // frame keeps those that are gone by the finish.
    std::set<int> messages;
    int finished = 0;
    for (int frame = 0; frame < 30000 && finished == 0; ++frame) {
        // The opponents move before the consoles update, so that rank and distances belong to this
        // frame.
        BattleDebugInfo::Get().Update();
        finished = Frame(consoles, Sys::Fade::IsEnd() ? 0 : 1, true, &console);
        messages.insert(approach.GetInt("get_finmisg"));
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(console.GetFinishPhase().Is(5)) << console.GetFinishPhase().m_usPhaseID;
    EXPECT_TRUE(messages.count(RaceLayoutBeforeFinish::kFinish5Km));
    EXPECT_TRUE(messages.count(RaceLayoutBeforeFinish::kFinish3Km));
    // Which verdict comes depends on how the race went, so one of the three is enough.
    EXPECT_TRUE(messages.count(RaceLayoutBeforeFinish::kFinishLeading) ||
                messages.count(RaceLayoutBeforeFinish::kFinishClose) ||
                messages.count(RaceLayoutBeforeFinish::kFinishTrailing));
    consoles.Terminate();
}

}  // namespace

TEST_F(ConsoleTest, TheStoryRivalPlatesTakeTheRivalsAgainWhenTheRaceGoesOnAfterAnEvent) {
    StartStory(0);
    // The plates are tried on their own, without a manager, so the test itself brings the race as
    // far as the count-down.
    ASSERT_TRUE(StepRaceUntil([] { return GetState() == rk::ERaceState::CountDown; }, 600));
    const std::unique_ptr<RaceScreen> plates = MakeRaceScreen(RaceScreenKind::StoryBattleInfo);
    RaceScreens::CreateAndStep(*plates);
    // The screen's movie needs UpdateFlash in each frame while it loads; without it the wait would
    // not end.
    ASSERT_TRUE(RunFramesUntil([&] {
        plates->UpdateFlash();
        return !plates->IsLoading();
    }));
    // The second plate shows the first rival that is present after the leading one.
    const char* const secondPlate = "_sc_rv2_chara";
    // Puts a known text on the plate first, so the check after Update can tell that nothing was
    // written to it.
    SetLayoutText(kRaceTextRivalCharacter + 1, secondPlate, "");
    // Each entry says whether that rival is present. With 1, 0, 0 there is no one after the first,
    // so the second plate has nobody to show.
    plates->SetupRivals({1, 0, 0});
    plates->Update(1, 1);
    EXPECT_STREQ(GetRaceLayoutText(secondPlate), "") << "rival 1 is not in the race";

    // Now rival 1 is present too. The same screen must take the new list without being created
    // again, as it does when a race goes on after an event.
    plates->SetupRivals({1, 1, 0});
    plates->Update(1, 1);
    const int name = RaceLayoutStoryBattleInfo::GetRivalNameMessage(0, 1);
    // A message number of 0 would make the comparison below meaningless, so the test stops here if
    // there is none.
    ASSERT_NE(name, 0);
    EXPECT_STREQ(GetRaceLayoutText(secondPlate), Sys::MessageDBManager::GetInstance().GetMessageText(name));
    plates->Remove();
    plates->UpdateFlash();
}

TEST_F(ConsoleTest, ATimeAttacksIntroductionShowsNoneOfTheRacePanels) {
    ConsoleManager consoles;
    TimeAttackConsole console;
    StartTimeAttack();
    consoles.Start(kConsoleTimeAttack, &console, 1);
    Load(consoles);
    ASSERT_TRUE(StepRaceUntil(
        [&] {
            Frame(consoles);
            return GetState() == rk::ERaceState::Run && GetStatus().fRaceTime > 20.0f;
        },
        3000));
    // The console's own layer alone, with the display flags as given.
    const auto panelLight = [&](int race, int intro) {
        // The flags are set right before the drawing with no update of the manager between, which
        // could set them anew. Only the console's second step is drawn, so no common element adds
        // light.
        console.SetRaceDisp(race);
        console.SetIntroDisp(intro);
        const test::Picture picture =
            DrawFrame([&] { Sys::Render::PushDrawCallback(1, [&console] { console.DrawStep2(); }); });
        int count = 0;
        // The same area, 1040 to 1340 across and 90 to 220 down, that the time attack test uses
        // for the panel.
        for (int y = 90; y < 220; ++y) {
            for (int x = 1040; x < 1340; ++x) {
                const test::Pixel pixel = picture.pixels[y * picture.width + x];
                count += pixel.r + pixel.g + pixel.b > 150;
            }
        }
        return count;
    };
    EXPECT_GT(panelLight(1, 0), 1000) << "the time attack's panel in the race";
    // An introduction overrides the race flag: the picture is as dark as with both flags off. Each
    // call sets both flags itself, so it does not matter which argument is evaluated first.
    EXPECT_EQ(panelLight(1, 1), panelLight(0, 0)) << "nothing of it during an introduction";
    consoles.Terminate();
}

TEST_F(ConsoleTest, ARaceThatRunsOutOfTimeKeepsItsHudAndOnlyFallsSilent) {
    ConsoleManager consoles;
    RecordingConsole console;
    StartTimeAttack();
    consoles.Start(kConsoleTimeAttack, &console, 1);
    Load(consoles);
    // The car stands until the time is up.
    for (int frame = 0; frame < 30000 && GetState() != rk::ERaceState::SlowDown; ++frame) {
        // No drive, so the rest time runs out while the car stands at the start.
        Frame(consoles, 0, false);
    }
    ASSERT_EQ(GetState(), rk::ERaceState::SlowDown) << GetStatus().fRestTime;
    EXPECT_EQ(consoles.GetCommonConsole().m_bShown, 1);
    EXPECT_EQ(console.race, 1);
    EXPECT_EQ(console.finishDisp, 0);
    // The sounds are already off in the slow-down, while the HUD and the race display stay on.
    EXPECT_EQ(console.se, 0);
    // From the slow-down to the time-up the race still needs frames, and the car is still not
    // driven.
    for (int frame = 0; frame < 3000 && GetState() != rk::ERaceState::TimeUp; ++frame) {
        Frame(consoles, 0, false);
    }
    ASSERT_EQ(GetState(), rk::ERaceState::TimeUp);
    EXPECT_EQ(consoles.GetCommonConsole().m_bShown, 1) << "through the stop, to the time-up";
    // Running out of time is not a finish, so the finish display stays off to the end.
    EXPECT_EQ(console.finishDisp, 0);
    consoles.Terminate();
}
