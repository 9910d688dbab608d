/*
 * Runs whole race modes frame by frame, from init and wait through ctrl and draw to term, and
 * checks which mode they name next and what they leave in the game's state. The small display
 * classes at the top replace the real screens through a factory that the fixture installs, so
 * loading, tips and console never hold a race back. Tests that only need the outcome hand the mode
 * to RunMode, while those that interfere during the race use a step lambda that advances one frame
 * at a time. Mode ids and start labels have to be set before the mode runs, and drawing has to end
 * before its term. The last test needs no race and feeds packets straight to the battle mode.
 */
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Scene/ORBIS.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Race/RaceBattle.h"
#include "APP/Mode/Race/RaceMode.h"
#include "APP/Mode/Race/RaceStory.h"
#include "APP/System/Protobuf/message.pb.h"
#include "tests/APP/Game/Race/RaceFixture.h"

namespace {

/// Shows at once, and has nothing to load.
class ShownAtOnce final : public Mode::RaceLoadingScreen {
public:
    void Create() override {}
    void Remove() override { m_niInOut = kHidden; }
    void Update() override {}
    void Draw() override {}
    bool IsLoading() override { return false; }
    void In() override { m_niInOut = kShown; }
    void Out() override { m_niInOut = kHidden; }
    void SetLoadEnd() override {}
    int GetSceneInOut() override { return m_niInOut; }

private:
    // In and Out jump straight between the two end states, so whoever polls GetSceneInOut never
    // sees a fade in progress.
    int m_niInOut = kHidden;
};

/// Both story pages at once: loaded, shown, gone.
class PageAtOnce final : public RaceLayoutStoryLoadingStrategyInterface {
public:
    // The page keeps a reference, so the counter has to outlive it. Counting happens in Create and
    // not here, so a page that is built with the other parts but never put on screen leaves its
    // counter at 0.
    explicit PageAtOnce(int& created) : m_created(created) {}

    void Create() override { ++m_created; }
    void Remove() override {}
    void Update() override {}
    void Draw() override {}
    void In() override {}
    void InPageTwo() override {}
    void OutPageOne() override {}
    void Out() override {}
    bool IsRemoving() const override { return false; }
    bool IsLoading() override { return false; }
    bool IsInEnd() const override { return true; }
    // The page claims its minimum time is over from the start, so the two seconds that the story
    // test measures cannot come from this answer.
    bool IsMinTimeEnd() const override { return true; }
    bool IsOutEnd() const override { return true; }
    void SetLoadWait() override {}

private:
    int& m_created;
};

/// Ends the display with the race library's race, and shows nothing.
class LibraryConsole final : public Mode::RaceConsole {
public:
    void Start() override {}
    void ApplyRaceStartType() override {}
    bool IsLoading() override { return false; }
    void GetReadyLayout() override {}
    // Keeps no state of its own: each call asks the race library again and answers true as soon as
    // the race is in one of the five listed states. Suspend counts as an end too, not just the
    // results of a completed race.
    bool Update() override {
        rk::SSeqState state;
        rkGetState(&state);
        using enum rk::ERaceState;
        return state.eState == Retire || state.eState == TimeUp || state.eState == Goal || state.eState == Defeat ||
               state.eState == Suspend;
    }
    void DeleteBeforeRaceLayoutInfo() override {}
    void QueueUpdateText() override {}
    void QueueHud() override {}
    void QueueStep1() override {}
    void QueueStep2() override {}
    void Terminate() override {}
    bool IsSubViewVisible() override { return false; }
    void SetStartScene(bool) override {}
    void SetSpecialFinish(bool) override {}
};

/// No cabinet challenges a race here.
class NoGuide final : public Mode::RaceIntruderGuide {
public:
    void Reset() override {}
    void Update() override {}
    void Close() override {}
    void ResetVersusMessage() override {}
};

class RaceModeTest : public test::RaceTest {
protected:
    // The factory is installed before the test body can build a mode. It ignores the console kind,
    // so time attack, story and versus races all get the same parts, and it builds new ones on
    // each call. The two story pages share a class and differ only in the counter they raise.
    RaceModeTest() {
        Mode::InstallRaceDisplays([this](Mode::RaceConsoleKind) {
            Mode::RaceDisplayParts parts;
            parts.loading = std::make_unique<ShownAtOnce>();
            parts.storyTips = std::make_unique<PageAtOnce>(tipsShown);
            parts.storyLoading = std::make_unique<PageAtOnce>(loadingShown);
            parts.console = std::make_unique<LibraryConsole>();
            parts.guide = std::make_unique<NoGuide>();
            return parts;
        });
    }
    // The installed factory captures this fixture, so it is replaced here before a later mode
    // could call it with a dead pointer.
    ~RaceModeTest() override { Mode::InstallRaceDisplays({}); }

    /// Runs a race mode as the framework does, until ctrl names the next mode; answers it. The frames here wait for no
    /// blank, so the course's loading, which takes its own time whatever the frames do, may use many of the limit's
    /// frames on a busy machine.
    Mode::ModeId RunMode(Mode::Base& mode, int& loadingFrames, int limit = 80000);

    int tipsShown = 0;
    int loadingShown = 0;
};

// Answers kModeNone if the limit runs out first, which the callers' checks of the next mode then
// report. It does not call term: the caller does that, after looking at what the mode still holds.
Mode::ModeId RaceModeTest::RunMode(Mode::Base& mode, int& loadingFrames, int limit) {
    mode.init();
    // An ASSERT cannot be used in a function that returns a value, so a failed wait is recorded
    // and the frames run all the same.
    EXPECT_TRUE(test::WaitUntil([&] { return mode.wait(); }));
    Mode::ModeId next = Mode::kModeNone;
    for (int frame = 0; frame < limit && next == Mode::kModeNone; ++frame) {
        Frame([&] {
            next = mode.ctrl();
            // Once ctrl has named the next mode, the frame is no longer drawn.
            if (next == Mode::kModeNone) {
                mode.draw();
            }
        });
        // Adds 1 for a frame in which there is no race manager yet or it does not display. The
        // null check comes first, so IsDisp is asked only when a manager exists. The count is
        // added to and never reset here, so the caller starts it at 0.
        loadingFrames += Game::RaceManager::GetInstance() == nullptr || !Game::RaceManager::IsDisp();
    }
    // As the mode switch does, the drawing ends before the mode's term frees what it draws.
    qoDrawWaitIdle();
    return next;
}

TEST_F(RaceModeTest, ATimeAttackFromTheMenusGoesBackToThemWithItsResults) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetModeIds({.current = Mode::kModeTimeAttackRace, .next = Mode::kModeDriveMenu});
    LayoutScriptMgr::GetInstance().SetNextMode(Mode::kModeTimeAttackRace, "lbl_entry", "lbl_after_race");
    LayoutScriptMgr::GetInstance().SelectStartLabel(false);

    int loadingFrames = 0;
    Mode::RaceTimeAttack mode;
    Mode::ModeId next = Mode::kModeNone;
    // CaptureLog returns the log, so the mode that RunMode answers leaves the lambda through the
    // captured reference.
    const std::string log = test::CaptureLog([&] { next = RunMode(mode, loadingFrames); });
    // The fixture has no sound, which its lines say; the race itself has no error to report.
    EXPECT_EQ(log.find("Game::RaceManager::"), std::string::npos) << log;
    EXPECT_EQ(next, Mode::kModeDriveMenu);
    EXPECT_FALSE(LayoutScriptMgr::GetInstance().IsAfterRace()) << "no challenger came";
    // At 60 frames a second the half second is 30 frames, and the comparison is strict, so at
    // least 31 frames must have counted as loading.
    EXPECT_GT(loadingFrames, 30) << "the loading screen's half second, and the course";
    EXPECT_GT(mode.GetRaceFrameCount(), 1000);
    // The manager has to be there and displaying even after the next mode was named; it is term
    // that takes it away, as the null check after it shows.
    EXPECT_TRUE(Game::RaceManager::IsDisp());
    LetDrawingEnd();
    mode.term();
    EXPECT_EQ(Game::RaceManager::GetInstance(), nullptr);
    EXPECT_TRUE(game.GetUserData().race.mFinished);
    EXPECT_GT(game.GetPlayResult().fClearTime, 0.0f);
    // Checked after term, because the mode that follows has to find vertical sync switched on.
    EXPECT_TRUE(Sys::Render::GetInstance()->IsVSync());
}

TEST_F(RaceModeTest, AChallengerLeavesForTheDriveMenuAfterTheFadeAndNoRacingFrameCountsMeanwhile) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    // The random choice has to be set before the mode is constructed. The check below stands
    // between the constructor and init, so it is the constructor that must have replaced it with a
    // definite piece.
    ASSERT_TRUE(game.SetBgmID(::kBgmRandom));
    game.SetModeIds({.current = Mode::kModeTimeAttackRace, .next = Mode::kModeDriveMenu});
    LayoutScriptMgr::GetInstance().SetNextMode(Mode::kModeTimeAttackRace, "lbl_entry", "lbl_after_race");
    LayoutScriptMgr::GetInstance().SelectStartLabel(false);

    Mode::RaceTimeAttack mode;
    EXPECT_NE(game.GetBgmID(), ::kBgmRandom) << "a piece is drawn before the race loads";
    mode.init();
    ASSERT_TRUE(test::WaitUntil([&] { return mode.wait(); }));
    // Does one frame as RunMode does, but hands control back after it, so the test can change the
    // net state between frames and look at the mode.
    const auto step = [&] {
        Mode::ModeId next = Mode::kModeNone;
        Frame([&] {
            next = mode.ctrl();
            if (next == Mode::kModeNone) {
                mode.draw();
            }
        });
        return next;
    };
    // Waits until the race both runs and is displayed. If that never happens the loop just ends
    // after 2000 frames, and the check that racing frames were counted fails instead.
    for (int frame = 0; frame < 2000 && !(mode.IsRacing() && Game::RaceManager::IsDisp()); ++frame) {
        ASSERT_EQ(step(), Mode::kModeNone);
    }
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_EQ(step(), Mode::kModeNone);
    }
    // Remembered before the challenger arrives. The fade may take up to 600 more frames, and the
    // count must still equal this value afterwards.
    const int racing = mode.GetRaceFrameCount();
    EXPECT_GT(racing, 0);

    const std::shared_ptr<Mode::NetManager> net = Mode::NetManager::GetInstance();
    net->SetModeState(k529::protobuf::ModeState_Vs_NewChallengerEnd, -1);
    EXPECT_EQ(step(), Mode::kModeNone) << "the screen fades out first";
    // The exit shows in two stages: ctrl first only notes the mode as pending and still answers
    // kModeNone, then answers that mode once the fade is over.
    EXPECT_EQ(mode.GetPendingExit(), Mode::kModeDriveMenu);
    EXPECT_TRUE(LayoutScriptMgr::GetInstance().IsAfterRace()) << "the menu resumes for the versus race";
    Mode::ModeId next = Mode::kModeNone;
    for (int frame = 0; frame < 600 && next == Mode::kModeNone; ++frame) {
        next = step();
    }
    // Put back before the closing checks, so that even when one of them fails the challenger's
    // state is not left in the shared net manager.
    net->SetModeState(k529::protobuf::ModeState_None, -1);
    EXPECT_EQ(next, Mode::kModeDriveMenu);
    EXPECT_EQ(mode.GetRaceFrameCount(), racing) << "no racing frame counts once the exit is pending";
    // These frames did not go through RunMode, which waits for the drawing itself, so the wait has
    // to be made here before term frees what was drawn.
    LetDrawingEnd();
    mode.term();
}

// The flash of a speed check passed at its limit covers the race picture in red, and fades within a few frames.
TEST_F(RaceModeTest, ASpeedCheckPassedAtItsLimitFlashesTheScreenRed) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetModeIds({.current = Mode::kModeTimeAttackRace, .next = Mode::kModeDriveMenu});
    LayoutScriptMgr::GetInstance().SetNextMode(Mode::kModeTimeAttackRace, "lbl_entry", "lbl_after_race");
    LayoutScriptMgr::GetInstance().SelectStartLabel(false);

    Mode::RaceTimeAttack mode;
    mode.init();
    ASSERT_TRUE(test::WaitUntil([&] { return mode.wait(); }));
    // Answers how many of the frame's pixels are red: the flash at 0.8 or more leaves little of the picture.
    const auto step = [&] {
        Sys::Render& render = *Sys::Render::GetInstance();
        std::vector<std::array<std::uint8_t, 4>> pixels(static_cast<std::size_t>(render.GetWidth()) *
                                                        render.GetHeight());
        Mode::ModeId next = Mode::kModeNone;
        Frame([&] {
            next = mode.ctrl();
            if (next == Mode::kModeNone) {
                mode.draw();
            }
            // The read is queued as a packet of the frame itself, under the lowest key a float can
            // have, so no other packet sorts below it. It has to be lowest() because min() of a
            // float is the smallest positive value, not the most negative one.
            render.GetPostPacket().Push(
                [&pixels] {
                    // The pixels are read with drawing closed, and drawing is opened again so that
                    // the rest of the frame finds it as it was.
                    qoDrawEnd();
                    qoDrawReadPixels(pixels.data(), pixels.size() * sizeof(pixels.front()), 0);
                    qoDrawBegin();
                },
                std::numeric_limits<float>::lowest());
        });
        // The packet writes into pixels, a local captured by reference, so the drawing has to be
        // finished before the count reads them and before the vector goes away.
        qoDrawWaitIdle();
        // Checked here because step answers the red pixels and not the mode.
        EXPECT_EQ(next, Mode::kModeNone);
        // The window reads back alpha, red, green and blue.
        constexpr std::uint8_t kBright = 200;
        // The limits fit a pure red blended at 0.8: a black pixel becomes 0.8 * 255 = 204 in red,
        // above 200, and a white one keeps 0.2 * 255 = 51 of green and blue, below 60. So both
        // ends of the picture's range count as red under the flash.
        constexpr std::uint8_t kDim = 60;
        return std::ranges::count_if(
            pixels, [](const auto& pixel) { return pixel[1] >= kBright && pixel[2] <= kDim && pixel[3] <= kDim; });
    };
    for (int frame = 0; frame < 2000 && !(mode.IsRacing() && Game::RaceManager::IsDisp()); ++frame) {
        step();
    }
    ASSERT_TRUE(mode.IsRacing());
    const Sys::Render& render = *Sys::Render::GetInstance();
    // Signed like the result of count_if, so the two can be compared without a mix of signs.
    const auto screen = static_cast<std::ptrdiff_t>(render.GetWidth()) * render.GetHeight();
    // A tenth of the screen is allowed, not zero, since the picture itself may contain some red.
    EXPECT_LT(step(), screen / 10) << "no flash before a speed check";

    // The course's first speed check, 13052 m before the goal, passed at its limit of 270 km/h.
    ASSERT_FALSE(Game::ORBIS::Check(13100.0f, 0.0f));
    ASSERT_TRUE(Game::ORBIS::Check(13000.0f, 270.0f));
    // Equality is meant: the flash has to cover every pixel, with nothing drawn over it.
    EXPECT_EQ(step(), screen);

    for (int frame = 0; frame < 20; ++frame) {
        step();
    }
    // Compared exactly, so the fade has to arrive at zero and not merely come close to it.
    EXPECT_EQ(Game::ORBIS::GetFlash(), 0.0f);
    EXPECT_LT(step(), screen / 10) << "the flash has faded";
    LetDrawingEnd();
    mode.term();
}

TEST_F(RaceModeTest, ARaceStartedWithoutTheMenusEndsInTheDebugMenu) {
    ASSERT_TRUE(game.SetTargetStage(1));
    game.SetCarID(1, 3);
    game.SetTargetRace({}, 0, false);
    // No next mode is given here, and SetNextMode below gets no labels either. That is what sets
    // this race apart from one begun in the menus, and why the debug menu is expected.
    game.SetModeIds({.current = Mode::kModeTargetRace});
    LayoutScriptMgr::GetInstance().SetNextMode();

    int loadingFrames = 0;
    Mode::RaceTarget mode;
    EXPECT_EQ(RunMode(mode, loadingFrames), Mode::kModeDebugMenu);
    const int frames = mode.GetRaceFrameCount();
    EXPECT_GT(frames, 0);
    LetDrawingEnd();
    mode.term();
    // The ghost is kept by the game and not by the mode, so it can still be read after term.
    EXPECT_GT(game.GetGhostSize(), 0u) << "the run was recorded";
}

TEST_F(RaceModeTest, AVersusRaceThatNobodyElseHasJoinedIsGivenUpForTheModeSelection) {
    ASSERT_TRUE(game.SetRamp(3));
    game.SetModeIds({.current = Mode::kModeVersusRace, .next = Mode::kModeDriveMenu});
    // Set to true first, so that the false expected at the end can only come from the mode giving
    // the race up.
    game.SetVersusContinue(true);
    LayoutScriptMgr::GetInstance().SetNextMode(Mode::kModeVersusRace, "lbl_entry", "lbl_after_race");
    LayoutScriptMgr::GetInstance().SelectStartLabel(true);

    int loadingFrames = 0;
    Mode::RaceBattle mode;
    Mode::ModeId next = Mode::kModeNone;
    // The limit is far below the default because no race is driven: the mode has to give up within
    // 2000 frames, or kModeNone comes back and the next check fails.
    const std::string log = test::CaptureLog([&] { next = RunMode(mode, loadingFrames, 2000); });
    EXPECT_EQ(next, Mode::kModeDriveMenu);
    EXPECT_EQ(log.find("Game::RaceManager::"), std::string::npos)
        << "the loading screen's first half second, before the race is made, asks nothing of it\n"
        << log;
    EXPECT_TRUE(mode.IsAborted()) << "its loading announced the race, with no partner in it";
    EXPECT_EQ(mode.GetRaceFrameCount(), 0);
    // The next mode is the drive menu as after a normal race; it is the start label that takes the
    // player to the mode selection, in place of the two labels set above.
    EXPECT_STREQ(LayoutScriptMgr::GetInstance().GetStartLabel(), "lbl_init_modeselect_nxt");
    EXPECT_FALSE(game.IsVersusContinue());
    LetDrawingEnd();
    mode.term();
    EXPECT_FALSE(game.GetUserData().race.mFinished);
}

TEST_F(RaceModeTest, AnErrorWindowDuringAnEventsVersusRaceGivesTheEventPlayUp) {
    ASSERT_TRUE(game.SetRamp(3));
    game.SetModeIds({.current = Mode::kModeVersusRace, .next = Mode::kModeDriveMenu});
    // Works on a copy: only the two event fields change, the rest of the place's settings stay,
    // and nothing takes effect until SetPlaceInfo writes it back.
    Mode::PlaceInfo place = game.GetPlaceInfo();
    place.eventMode = 1;
    place.mBatchSettingState = Mode::GID_BATCH_GAME;
    game.SetPlaceInfo(place);
    LayoutScriptMgr::GetInstance().SetNextMode(Mode::kModeVersusRace, "lbl_entry", "lbl_after_race");
    // A challenger's race: no partner is awaited, so none can be lost.
    const std::shared_ptr<Mode::NetManager> net = Mode::NetManager::GetInstance();
    net->SetModeState(k529::protobuf::ModeState_Vs_NewChallenger, -1);

    Mode::RaceBattle mode;
    mode.init();
    ASSERT_TRUE(test::WaitUntil([&] { return mode.wait(); }));
    const auto step = [&] {
        Mode::ModeId next = Mode::kModeNone;
        Frame([&] {
            next = mode.ctrl();
            if (next == Mode::kModeNone) {
                mode.draw();
            }
        });
        return next;
    };
    for (int frame = 0; frame < 2000 && !(mode.IsRacing() && Game::RaceManager::IsDisp()); ++frame) {
        ASSERT_EQ(step(), Mode::kModeNone);
    }
    // Establishes that the race is in order before the error is raised, so that the pending exit
    // found afterwards is the error's doing.
    ASSERT_FALSE(mode.IsAborted());
    ASSERT_EQ(mode.GetPendingExit(), Mode::kModeNone);

    ASSERT_TRUE(CreateErrorMessage());
    ASSERT_TRUE(SetErrorMessage(MakeError(101)));
    EXPECT_EQ(step(), Mode::kModeNone);
    EXPECT_EQ(mode.GetPendingExit(), Mode::kModeDriveMenu);
    // The local copy still holds what the test wrote, so it is fetched again to see what the mode
    // changed.
    place = game.GetPlaceInfo();
    EXPECT_EQ(place.mBatchSettingState, Mode::GID_BATCH_ATTRACT);
    EXPECT_TRUE(place.batchAbort) << "later event tests no longer abort on this play's account";
    EXPECT_TRUE(Game::RaceManager::GetInstance()->m_bSequenceStopped);
    EXPECT_STREQ(LayoutScriptMgr::GetInstance().GetStartLabel(), "lbl_init_modeselect_nxt");
    // The exit is already pending, but each of these 100 frames must still answer kModeNone. Only
    // after the message is cleared may the mode leave, within the 600 frames of the next loop.
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_EQ(step(), Mode::kModeNone) << "not while the window is shown";
    }
    ClearErrorMessage();
    Mode::ModeId next = Mode::kModeNone;
    for (int frame = 0; frame < 600 && next == Mode::kModeNone; ++frame) {
        next = step();
    }
    EXPECT_EQ(next, Mode::kModeDriveMenu);
    // The error message and the net state are not part of the mode, so its term is not relied on
    // to remove them.
    DeleteErrorMessage();
    net->SetModeState(k529::protobuf::ModeState_None, -1);
    LetDrawingEnd();
    mode.term();
}

TEST_F(RaceModeTest, AStoryEpisodeRacesBehindItsTipsAndGoesBackToTheMenus) {
    ASSERT_TRUE(game.SetEpisodeID(0));
    // The expectation further down that there is no special finish rests on this flag being unset
    // in the episode's entry, so it is checked as a precondition.
    ASSERT_FALSE(Mode::GameInfo::GetStoryEpisodeEntry(0).displayFlags & Mode::StoryEpisodeEntry::kSpecialFinish);
    game.SetModeIds({.current = Mode::kModeStoryRace, .next = Mode::kModeDriveMenu});
    LayoutScriptMgr::GetInstance().SetNextMode(Mode::kModeStoryRace, "lbl_entry", "lbl_after_race");

    int loadingFrames = 0;
    Mode::RaceStory mode;
    Mode::ModeId next = Mode::kModeNone;
    const std::string log = test::CaptureLog([&] { next = RunMode(mode, loadingFrames); });
    EXPECT_EQ(next, Mode::kModeDriveMenu);
    EXPECT_EQ(log.find("Game::RaceManager::"), std::string::npos) << log;
    EXPECT_EQ(tipsShown, 1);
    EXPECT_EQ(loadingShown, 0) << "no part of the play was suspended";
    // Two seconds at 60 frames a second are 120 frames; the bound lies slightly above that.
    EXPECT_GT(loadingFrames, 125) << "the tips are shown for two seconds at least";
    EXPECT_FALSE(mode.IsSpecialFinish());
    EXPECT_TRUE(game.IsEventStart()) << "the race opens with its event scene";
    LetDrawingEnd();
    mode.term();
    EXPECT_TRUE(game.GetUserData().race.mFinished);
}

TEST_F(RaceModeTest, AStoryRaceThatBreaksOffGoesOnWithTheEpisodesNextPartInTheSameMode) {
    constexpr int kFirstPart = 8;  // of an episode in two parts, the first broken off after 5 km
    ASSERT_TRUE(game.SetEpisodeID(kFirstPart));
    // Read before the run, because the mode itself moves the number on when the second part
    // begins.
    const int firstSeries = game.GetStoryEventNo();
    game.SetModeIds({.current = Mode::kModeStoryRace, .next = Mode::kModeDriveMenu});
    LayoutScriptMgr::GetInstance().SetNextMode(Mode::kModeStoryRace, "lbl_entry", "lbl_after_race");

    int loadingFrames = 0;
    Mode::RaceStory mode;
    // Both parts run inside this one call, since ctrl names no next mode between them. The limit
    // therefore has to cover two loadings and two races.
    EXPECT_EQ(RunMode(mode, loadingFrames, 60000), Mode::kModeDriveMenu);
    // The counters tell the pages apart: the tips are created for the first part only, and the
    // suspend page once, for the change to the second.
    EXPECT_EQ(tipsShown, 1);
    EXPECT_EQ(loadingShown, 1) << "the second part loads behind the suspend page";
    EXPECT_EQ(game.GetEpisodeID(), kFirstPart) << "one episode";
    EXPECT_EQ(game.GetStoryEventNo(), firstSeries + 1) << "its second part";
    EXPECT_FALSE(mode.IsSpecialFinish()) << "without event scenes there is none";
    LetDrawingEnd();
    mode.term();
    EXPECT_TRUE(game.GetUserData().race.mFinished);
}

}  // namespace

namespace {

// There is no fixture here, so the test creates the game info itself and removes it at the end.
TEST(RaceBattlePackets, OnlyAPacketOfItsExactSizeReplacesTheCabinetsLastOne) {
    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    const std::string whole(Mode::RacePacket::kSize, 'a');
    // The index in the list is the cabinet's number. The cases below use indices 0 to 3, so there
    // have to be at least four cabinets.
    std::vector<k529::protobuf::Message> messages(Mode::kDriveCabinetCount);
    for (auto& message : messages) {
        message.set_race_packet(whole);
    }
    // This first round gives every cabinet a known packet of 'a', so that a refused packet can be
    // told from an accepted one in the second round.
    Mode::RaceBattle::TakeRacePackets(messages);

    // Cabinet 0 sends a new packet; 1 one that is a byte short, 2 one a byte long, 3 none.
    messages[0].set_race_packet(std::string(Mode::RacePacket::kSize, 'b'));
    messages[1].set_race_packet(std::string(Mode::RacePacket::kSize - 1, 'c'));
    messages[2].set_race_packet(std::string(Mode::RacePacket::kSize + 1, 'd'));
    messages[3].clear_race_packet();
    Mode::RaceBattle::TakeRacePackets(messages);

    // Fetched once but also used after the third round, where cabinet 0 is expected to hold 'e'.
    // So this has to be a view of the game's own packets and not a copy, and it must not be used
    // after Finalize.
    const auto packets = game.GetRacePackets();
    // Every byte has to match, so a packet that was only partly overwritten fails as well.
    const auto holds = [&](int cabinet, char byte) {
        return std::ranges::all_of(packets[cabinet].bytes, [byte](std::uint8_t b) { return b == byte; });
    };
    EXPECT_TRUE(holds(0, 'b'));
    EXPECT_TRUE(holds(1, 'a'));
    EXPECT_TRUE(holds(2, 'a'));
    EXPECT_TRUE(holds(3, 'a'));
    messages.resize(1);
    messages[0].set_race_packet(std::string(Mode::RacePacket::kSize, 'e'));
    Mode::RaceBattle::TakeRacePackets(messages);  // a shorter list reaches only the cabinets in it
    EXPECT_TRUE(holds(0, 'e'));
    // Cabinet 1 is no longer in the list and must keep its 'a' from the first round; a missing
    // entry does not clear what was there.
    EXPECT_TRUE(holds(1, 'a'));
    Mode::GameInfo::Finalize();
}

}  // namespace
