#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Race/RaceMode.h"
#include "tests/APP/Game/Race/RaceFixture.h"

namespace {

class RaceModeTest : public test::RaceTest {
protected:
    /// Runs a race mode as the framework does, until ctrl names the next mode; answers it.
    Mode::ModeId RunMode(Mode::Base& mode, int& loadingFrames, int limit = 40000);
};

Mode::ModeId RaceModeTest::RunMode(Mode::Base& mode, int& loadingFrames, int limit) {
    mode.init();
    EXPECT_TRUE(test::WaitUntil([&] { return mode.wait(); }));
    Mode::ModeId next = Mode::kModeNone;
    for (int frame = 0; frame < limit && next == Mode::kModeNone; ++frame) {
        Frame([&] {
            next = mode.ctrl();
            if (next == Mode::kModeNone) {
                mode.draw();
            }
        });
        loadingFrames += Game::RaceManager::GetInstance() == nullptr || !Game::RaceManager::IsDisp();
    }
    return next;
}

TEST_F(RaceModeTest, ATimeAttackFromTheMenusGoesBackToThemWithItsResults) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetModeIds({.current = Mode::kModeTimeAttackRace, .next = Mode::kModeDriveMenu});
    LayoutScriptMgr::GetInstance().SetNextMode(Mode::kModeTimeAttackRace, "lbl_entry", "lbl_after_race");
    LayoutScriptMgr::GetInstance().SelectStartLabel(false);

    int loadingFrames = 0;
    Mode::RaceTimeAttack mode;
    const Mode::ModeId next = RunMode(mode, loadingFrames);
    EXPECT_EQ(next, Mode::kModeDriveMenu);
    EXPECT_FALSE(LayoutScriptMgr::GetInstance().IsAfterRace()) << "no challenger came";
    EXPECT_GT(loadingFrames, 30) << "the loading screen's half second, and the course";
    EXPECT_GT(mode.GetRaceFrameCount(), 1000);
    EXPECT_TRUE(Game::RaceManager::IsDisp());
    mode.term();
    EXPECT_EQ(Game::RaceManager::GetInstance(), nullptr);
    EXPECT_TRUE(game.GetUserData().race.mFinished);
    EXPECT_GT(game.GetPlayResult().fClearTime, 0.0f);
    EXPECT_TRUE(Sys::Render::GetInstance()->IsVSync());
}

TEST_F(RaceModeTest, ARaceStartedWithoutTheMenusEndsInTheDebugMenu) {
    ASSERT_TRUE(game.SetTargetStage(1));
    game.SetCarID(1, 3);
    game.SetTargetRace({}, 0, false);
    game.SetModeIds({.current = Mode::kModeTargetRace});
    LayoutScriptMgr::GetInstance().SetNextMode();

    int loadingFrames = 0;
    Mode::RaceTarget mode;
    EXPECT_EQ(RunMode(mode, loadingFrames), Mode::kModeDebugMenu);
    const int frames = mode.GetRaceFrameCount();
    EXPECT_GT(frames, 0);
    mode.term();
    EXPECT_GT(game.GetGhostSize(), 0u) << "the run was recorded";
}

}  // namespace
