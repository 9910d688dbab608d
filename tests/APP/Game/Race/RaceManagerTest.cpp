/*
 * Drives whole races through the race manager, from loading over the countdown to the goal, and
 * checks what is drawn, what holds the race and what is stored when it ends. The tests on the
 * fixture choose a race in the play state, start it, poll the loading and then run frames until
 * the race is displayed. Pictures are read back from the draw thread, so those tests wait for it
 * or let the picture settle first. The first few tests need no race and check plain calculations
 * and the calls made without a race manager.
 */
#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Race/CarAura.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/File/LoadRequest.h"
#include "APP/System/Render/Render.h"
#include "rig/Driver/Driver.h"
#include "tests/APP/Game/Race/RaceFixture.h"

namespace {

using test::RaceTest;

using namespace Game;
namespace Race = Game::RaceManager;

TEST(CarAuraTest, TheOdometerSetsTheLevelAndTheColoursStay) {
    // The limits are uneven on purpose of the test: 5000 itself already reaches level 1, while
    // 100000 is still level 3 and 100001 is the first of level 4.
    const std::pair<int, int> levels[] = {{0, 0},     {4999, 0},   {5000, 1},   {10001, 2},
                                          {30001, 3}, {100000, 3}, {100001, 4}, {500001, 5}};
    for (const auto& [odometer, level] : levels) {
        EXPECT_EQ(MakeCarAura(-8, 7, odometer) & 0x7, static_cast<unsigned>(level)) << odometer;
    }
    const std::uint32_t word = MakeCarAura(3, -2, 120000);
    // Each colour is stored with 8 added, so that -8 to 7 fits four bits: 3 becomes 11 at bit 7
    // and -2 becomes 6 at bit 3. The low three bits hold the level, here 4 for 120000.
    EXPECT_EQ(word, (6u << 3) | (11u << 7) | 4u);
    EXPECT_EQ(ReadCarAura(word).first, 3);
    EXPECT_EQ(ReadCarAura(word).second, -2);
}

TEST(RaceManagerTest, AForkBetweenTwoAreasNamesTheBranchThatRunsStraight) {
    struct Case {
        int left;
        int right;
        int kind;
    };
    // The order of the two areas matters: 58 on the left and 57 on the right is a fork, the other
    // way round is none. Areas of two different forks, such as 58 and 61, do not make one either.
    const Case cases[] = {
        {58, 57, Race::kJunctionLeftStraight}, {62, 61, Race::kJunctionRightStraight},
        {59, 60, Race::kJunctionBothCurve},    {75, 84, Race::kJunctionRightStraight},
        {6, 5, Race::kJunctionLeftStraight},   {57, 58, Race::kJunctionNone},
        {0, 0, Race::kJunctionNone},           {58, 61, Race::kJunctionNone},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(Race::FindJunctionKind(row.left, row.right), row.kind) << row.left << " " << row.right;
    }
}

TEST(RaceManagerTest, AMarkerTooNearIsHiddenAndOneBehindTheCameraGoesToTheBottomEdgeMirrored) {
    struct Case {
        qoVector3 projected;
        bool valid;
        qoVector3 placed;
    };
    // A depth below 0.8 hides the marker, and 0.8 itself still shows it. Beyond 1.0 the point is
    // behind the camera: x is mirrored, 1360 - 300 = 1060, and y goes to the bottom edge at 768.
    // Exactly 1.0 is left where it is.
    const Case cases[] = {
        {{300, 200, 0.95f}, true, {300, 200, 0.95f}},  {{300, 200, 0.8f}, true, {300, 200, 0.8f}},
        {{300, 200, 0.79f}, false, {300, 200, 0.79f}}, {{300, 200, 1.0f}, true, {300, 200, 1.0f}},
        {{300, 200, 1.5f}, true, {1060, 768, 1.5f}},
    };
    for (const Case& row : cases) {
        // The position is changed in place, so the row has to be copied.
        qoVector3 screen = row.projected;
        EXPECT_EQ(Race::PlaceMarker(screen, 1360, 768), row.valid) << row.projected.z;
        EXPECT_EQ(screen.x, row.placed.x) << row.projected.z;
        EXPECT_EQ(screen.y, row.placed.y) << row.projected.z;
    }
}

TEST(RaceManagerTest, WithoutARaceEveryCallAnswersItsDefault) {
    const std::string log = test::CaptureLog([] {
        Race::Update();
        Race::Draw();
        Race::Finalize(true);
        EXPECT_FALSE(Race::IsLoading());
        EXPECT_FALSE(Race::IsDisp());
        EXPECT_FALSE(Race::Stop());
        EXPECT_FALSE(Race::InitSequence());
        EXPECT_FALSE(Race::IsInitalized());
    });
    // These calls must name themselves in the log when no race exists. The second group below
    // answers false without a word.
    for (const char* name :
         {"Update", "Draw", "Finalize", "IsLoading", "IsDisp", "Stop", "InitSequence", "IsInitalized"}) {
        EXPECT_NE(log.find(std::string("Game::RaceManager::") + name + "() : It has not been generated yet"),
                  std::string::npos)
            << name;
    }
    const std::string silent = test::CaptureLog([] {
        EXPECT_FALSE(Race::SetPause(true));
        EXPECT_FALSE(Race::SetSceneType(0));
        float x = 0;
        EXPECT_FALSE(Race::GetRivalMarkerPos(0, &x, &x, &x));
    });
    EXPECT_EQ(silent, "");
}

TEST_F(RaceTest, ATimeAttackRunsFromLoadingToTheGoalAndLeavesItsResults) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    Mode::UserData user = game.GetUserData();
    // Just under the limit of aura level 4, so that the run itself carries the car over it: 11 km
    // or more make at least 100001.
    user.race.mOdometer = 99990;
    game.SetUserData(user);
    Start(Mode::kModeTimeAttackRace);
    EXPECT_EQ(Load(), 1) << "true once more on the frame that completes the loading";
    EXPECT_FALSE(Race::IsLoading());
    EXPECT_TRUE(Race::IsInitalized());

    EXPECT_FALSE(Race::IsDisp()) << "nothing is shown before the first sections are there";
    // Taken before any frame is stepped, to show later that the countdown stood still while the
    // course was loading.
    const float startTime = [] {
        rk::SRaceStatus status;
        rkGetRaceStatus(&status);
        return status.fCountDown;
    }();
    for (int frame = 0; frame < 600 && !Race::IsDisp(); ++frame) {
        Frame();
    }
    ASSERT_TRUE(Race::IsDisp());
    rk::SRaceStatus status;
    ASSERT_TRUE(rkGetRaceStatus(&status));
    EXPECT_EQ(status.fCountDown, startTime) << "the race has not been stepped while the course loaded";

    int countDownFrames = 0;
    bool playerMarked = false;
    int runningByCells = 0;
    for (int frame = 0; frame < 40000 && GetState() != rk::ERaceState::Goal; ++frame) {
        countDownFrames += GetState() == rk::ERaceState::CountDown;
        // Read before the frame, because the frame may be the one that reaches the goal and
        // switches the scenes.
        const bool running = GetState() == rk::ERaceState::Run;
        Frame();
        playerMarked = playerMarked || Race::GetInstance()->m_bMarkerValid[0];
        runningByCells += running && SceneManager::IsSceneActive(kSceneBloomCells);
    }
    ASSERT_EQ(GetState(), rk::ERaceState::Goal);
    EXPECT_EQ(runningByCells, 0) << "while the race runs the finished picture covers the screen in one pass";
    // The scenes follow the goal one frame later.
    Frame();
    EXPECT_TRUE(SceneManager::IsSceneActive(kSceneBloomCells)) << "after the goal the screen is drawn by cells";
    EXPECT_TRUE(SceneManager::IsSceneActive(kSceneRaceLevel));
    SceneManager::SetSceneActive(kSceneBloomCells, false);
    Frame();
    EXPECT_FALSE(SceneManager::IsSceneActive(kSceneBloomCells)) << "a scene switched off by hand stays off";
    SceneManager::SetSceneActive(kSceneBloomCells, true);
    EXPECT_GT(countDownFrames, 200);
    EXPECT_EQ(Race::GetInstance()->m_niRacePhase, ::RaceManager::kEnded);
    EXPECT_TRUE(playerMarked) << "the car ahead of the camera has a marker";
    float x = 0;
    EXPECT_FALSE(Race::GetRivalMarkerPos(0, &x, &x, &x)) << "a race without rivals";
    EXPECT_FALSE(Race::GetRivalMarkerPos(3, &x, &x, &x));

    // The library's own result is fetched while its sequence still exists, since ending the race
    // closes it.
    rk::SPlayResult result;
    ASSERT_TRUE(rkGetPlayResult(&result));
    ASSERT_TRUE(Race::Stop());
    EndRace();
    EXPECT_EQ(Race::GetInstance(), nullptr);
    EXPECT_EQ(game.GetPlayResult().fClearTime, result.fClearTime);
    EXPECT_GT(result.fClearTime, 0.0f);
    const Mode::RaceRecord& record = game.GetUserData().race;
    EXPECT_TRUE(record.mFinished);
    EXPECT_FALSE(record.mRetired);
    EXPECT_FALSE(record.mTimeup);
    // The mileage is in millimetres. The two factors turn it into metres and then kilometres, and
    // the cast drops the fraction, as the record does.
    const int kilometres = static_cast<int>(result.fMileage * 0.001f * 0.001f);
    EXPECT_GT(kilometres, 10);
    EXPECT_EQ(record.mTripmeter, kilometres);
    EXPECT_EQ(record.mOdometer, 99990 + kilometres);
    EXPECT_EQ(game.GetRaceCarInfo(0).car.aura() & 0x7, 4u) << "past 100000 km";
}

TEST_F(RaceTest, TheFirstPictureOfARaceShowsThePlayersCarInItsPaint) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetNight(false);
    Start(Mode::kModeTimeAttackRace);
    ASSERT_GE(Load(), 0);
    for (int frame = 0; frame < 600 && !Race::IsDisp(); ++frame) {
        Frame();
    }
    ASSERT_TRUE(Race::IsDisp());
    Frame();
    qoRenderTextureBegin(Race::GetMainCamera().texture);
    const test::Picture picture = test::FinishAndRead();
    // The player's car, seen from behind: with its paint lost, all but its lamps would be black.
    int painted = 0;
    for (int y = 380; y < 720; ++y) {
        for (int x = 480; x < 880; ++x) {
            const test::Pixel pixel = picture.At(x, y);
            // The spread between the strongest and the weakest channel tells paint from grey: a
            // pixel of 200, 60, 40 has 160 and counts, while grey of any brightness has 0.
            painted += std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}) > 80;
        }
    }
    // The window read is 400 by 340 pixels, so about 15 percent of it must be coloured.
    EXPECT_GT(painted, 20000);
}

// As a versus race's introduction shows its cars: only they are drawn, over a clear that lets the screen show through,
// and the race view is laid over the screen by its alpha, which must then cover the cars.
TEST_F(RaceTest, ARaceThatDrawsOnlyItsCarsCoversThemInThePicturesAlpha) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetNight(false);
    Start(Mode::kModeTimeAttackRace);
    ASSERT_GE(Load(), 0);
    for (int frame = 0; frame < 600 && !Race::IsDisp(); ++frame) {
        Frame();
    }
    ASSERT_TRUE(Race::IsDisp());
    // With an alpha of 0 in the clear, a pixel ends up opaque only if something drawn there wrote
    // its alpha.
    Race::SetSceneColor(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Race::SetDrawFlags(::RaceManager::kDrawCars));
    // A frame handed over while the draw thread draws the one before may be left out.
    LetDrawingEnd();
    Frame();
    LetDrawingEnd();
    qoRenderTextureBegin(Race::GetMainCamera().texture);
    const test::Picture picture = test::FinishAndRead();
    int covered = 0;
    int painted = 0;
    for (const test::Pixel& pixel : picture.pixels) {
        covered += pixel.a == 255;
        painted += std::max({pixel.r, pixel.g, pixel.b}) > 0;
    }
    EXPECT_GT(painted, 20000) << "the player's car";
    // A tenth of the painted pixels may stay below full alpha.
    EXPECT_GE(covered, painted * 9 / 10) << "of " << painted << " painted pixels";
    Race::SetSceneColor(0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(Race::SetDrawFlags(::RaceManager::kDrawAll));
}

TEST_F(RaceTest, ThePictureFinishedOnTheScreenIsTheOneThatItsSceneHolds) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetNight(true);
    Start(Mode::kModeTimeAttackRace);
    ASSERT_GE(Load(), 0);
    for (int frame = 0; frame < 600 && !Race::IsDisp(); ++frame) {
        Frame();
    }
    ASSERT_TRUE(Race::IsDisp());
    // The streaks' trail settles on a picture that stands still.
    Race::SetPause(true);
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }
    ASSERT_NE(Race::GetMainCamera().texture, kNoSceneTexture);
    // The scene's own picture has to be read now: the frames below finish straight on the screen
    // and leave no scene texture behind.
    qoRenderTextureBegin(Race::GetMainCamera().texture);
    const test::Picture held = test::FinishAndRead();
    // A racing frame that the draw thread is not yet ready for is dropped; these two must be drawn. The draw thread
    // is idle before its frame has been flipped, and begins the next one only after: the window shows the first
    // picture once the second has been drawn. Both show the race standing still.
    Sys::Render::GetInstance()->SetVSync(true);
    const auto finishOnScreen = [] {
        Race::Update();
        Race::Draw(true);
    };
    Frame(finishOnScreen);
    EXPECT_EQ(Race::GetMainCamera().texture, kNoSceneTexture) << "there is nothing left to copy";
    Frame(finishOnScreen);
    qoDrawWaitIdle();
    const test::Picture shown = test::TakeScreenshot();

    ASSERT_EQ(held.pixels.size(), shown.pixels.size());
    int differing = 0;
    for (std::size_t at = 0; at < held.pixels.size(); ++at) {
        // Small differences of up to 8 are let pass, and fewer than one pixel in a hundred may
        // differ by more.
        differing += !held.pixels[at].LooksLike(shown.pixels[at], 8);
    }
    EXPECT_LT(differing, static_cast<int>(held.pixels.size() / 100)) << "of " << held.pixels.size() << " pixels";
}

TEST_F(RaceTest, TheNightRoadLooksTheSameWithTheHeadLightReadsAsWithoutThemWhileTheLightsLightNothing) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetNight(true);
    Start(Mode::kModeTimeAttackRace);
    ASSERT_GE(Load(), 0);
    for (int frame = 0; frame < 600 && !Race::IsDisp(); ++frame) {
        Frame();
    }
    ASSERT_TRUE(Race::IsDisp());
    Race::SetPause(true);
    // Takes the source back in a destructor, so that it is withdrawn even when a failed assertion
    // leaves the test early. It is shared by the whole course manager and would otherwise outlast
    // this race.
    const struct Withdraw {
        ~Withdraw() { CourseManager::SetHeadLightSource(nullptr); }
    } withdraw;
    // The streaks' trail settles on a picture that stands still.
    const auto picture = [this](CourseManager::HeadLightSource source) {
        CourseManager::SetHeadLightSource(source);
        for (int frame = 0; frame < 30; ++frame) {
            Frame();
        }
        qoRenderTextureBegin(Race::GetMainCamera().texture);
        return test::FinishAndRead();
    };
    // The share of pixels that are alike, from 0 to 1. It walks both pictures by one index, so
    // they must be of equal size.
    const auto share = [](const test::Picture& one, const test::Picture& other, int tolerance) {
        int alike = 0;
        for (std::size_t at = 0; at < one.pixels.size(); ++at) {
            alike += one.pixels[at].LooksLike(other.pixels[at], tolerance);
        }
        return static_cast<double>(alike) / static_cast<double>(one.pixels.size());
    };

    const test::Picture idle = picture(nullptr);
    // Lights that are off leave the beam where it lights nothing, and the programs then read the head-light map.
    const test::Picture read = picture([](Sys::Shader::Projection&) { return true; });
    // Every point of the world falls in the middle of both beams, whose map is white.
    const test::Picture lit = picture([](Sys::Shader::Projection& projection) {
        projection.left = projection.right = qoMatrix{};
        projection.left.m[3][3] = projection.right.m[3][3] = 1.0f;
        return true;
    });
    ASSERT_EQ(idle.pixels.size(), read.pixels.size());
    // A pixel in a million has been seen to differ between two pictures of the paused race, so they are compared within
    // a level on nearly all pixels.
    EXPECT_GT(share(idle, read, 1), 0.999) << "the programs without the reads give the same pixels";
    // The counter-check: if the source did not reach the picture at all, the comparison above
    // would pass without proving anything.
    EXPECT_LT(share(idle, lit, 8), 0.9) << "the road, its lanes and its barriers are lit";
}

TEST_F(RaceTest, ARaceBehindTheMenusLoadsRunsAndEndsOnlyOnceItIsStopped) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    game.SetModeIds({.current = Mode::kModeTimeAttackRace});
    EXPECT_FALSE(Mode::RaceSceneTerm()) << "nothing to end before a race";
    ASSERT_TRUE(Mode::RaceSceneInit());
    EXPECT_TRUE(Mode::IsRaceScene());
    bool loading = true;
    ASSERT_TRUE(test::WaitUntil([&] {
        // The loading is polled inside the frame, in place of the usual update and draw.
        Frame([&] { loading = Mode::IsRaceSceneLoading(); });
        return !loading;
    }));
    const auto step = [] {
        Mode::RaceSceneUpdate(nullptr);
        Mode::RaceSceneDraw();
    };
    // The limit makes a race that does not get going fail at the check below instead of hanging.
    for (int frame = 0; frame < 600 && Race::GetInstance()->m_niRacePhase != ::RaceManager::kRunning; ++frame) {
        Frame(step);
    }
    EXPECT_EQ(Race::GetInstance()->m_niRacePhase, ::RaceManager::kRunning);
    EXPECT_TRUE(Race::IsDisp());

    EXPECT_FALSE(Mode::RaceSceneTerm()) << "a race that goes on is not ended";
    EXPECT_TRUE(Mode::IsRaceScene());
    // The order matters: the race is stopped, the draw thread finishes the frames that still use
    // its models, and only then is the scene ended.
    Mode::RaceSceneStop();
    LetDrawingEnd();
    EXPECT_TRUE(Mode::RaceSceneTerm());
    EXPECT_FALSE(Mode::IsRaceScene());
    EXPECT_EQ(Race::GetInstance(), nullptr);
    EXPECT_FALSE(Mode::RaceSceneTerm()) << "and only once";
}

TEST_F(RaceTest, PauseAndTheOtherSceneTypesHoldTheRace) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    Start(Mode::kModeTimeAttackRace);
    Load();
    while (!Race::IsDisp()) {
        Frame();
    }
    const auto countDown = [] {
        rk::SRaceStatus status;
        rkGetRaceStatus(&status);
        return status.fCountDown;
    };
    Frame();
    // The reference for both directions: the countdown must equal it after a paused frame and lie
    // below it after the next free one.
    const float running = countDown();
    Race::SetPause(true);
    Frame();
    EXPECT_EQ(countDown(), running);
    Race::SetPause(false);
    Frame();
    EXPECT_LT(countDown(), running);

    const SceneCamera& camera = SceneManager::GetCamera(kSceneRace);
    const qoVector3 ahead = Normalized(camera.GetDirection());
    // Two points straight ahead of the camera, at twice the near distance and at nine tenths of
    // the far one. Their depths must rise with distance, and the far one must come close to 1.
    const float nearDepth = SceneManager::GetFocusDepth(camera.GetEye() + ahead * (camera.nearClip * 2));
    const float farDepth = SceneManager::GetFocusDepth(camera.GetEye() + ahead * (camera.farClip * 0.9f));
    EXPECT_LT(nearDepth, farDepth);
    EXPECT_NEAR(farDepth, 1.0f, 0.01f);

    // The event editor view has its own camera and leaves the race standing, unlike the race view.
    ASSERT_TRUE(Race::SetSceneType(::RaceManager::kSceneEventEditor));
    EXPECT_EQ(SceneManager::GetCameraMode(), SceneManager::kEventCamera);
    const float held = countDown();
    Frame();
    EXPECT_EQ(countDown(), held) << "only the race view steps the race";
    ASSERT_TRUE(Race::SetSceneType(::RaceManager::kSceneRace));
    EXPECT_EQ(SceneManager::GetCameraMode(), SceneManager::kRaceCamera);
    // The final scene type cannot be left again: the change back is refused and the type stays.
    ASSERT_TRUE(Race::SetSceneType(::RaceManager::kSceneFinal));
    EXPECT_FALSE(Race::SetSceneType(::RaceManager::kSceneRace));
    EXPECT_EQ(Race::GetSceneType(), ::RaceManager::kSceneFinal);
}

TEST_F(RaceTest, TheViewButtonGivesTheDriversViewWithItsMirror) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    Start(Mode::kModeTimeAttackRace);
    Load();
    // The button is tried only after the countdown, when the race is running.
    while (Race::GetInstance()->m_niRacePhase != ::RaceManager::kRunning) {
        Frame();
    }
    Frame();
    EXPECT_FALSE(SceneManager::GetViewFlag());
    EXPECT_FALSE(SceneManager::IsSceneActive(kSceneMirror));
    // Held for three frames and then let go, as a driver would press it, and it must switch the
    // view once.
    switches = Sys::Device::kSwitchView;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
    }
    switches = 0;
    Frame();
    EXPECT_TRUE(SceneManager::GetViewFlag());
    EXPECT_TRUE(SceneManager::IsSceneActive(kSceneMirror));
    EndRace();
    // The stored setting has the opposite sense of the view flag: false stands for the driver's
    // view.
    EXPECT_FALSE(game.GetUserData().setting.view) << "the driver's view is kept for the next play";
}

TEST_F(RaceTest, ATargetRaceStoresTheRecordedRunThatTheNextOneRacesAgainst) {
    constexpr int kFrames = 400;
    ASSERT_TRUE(game.SetTargetStage(1));
    game.SetCarID(1, 3);
    game.SetTargetRace({}, 0, false);
    // Without a stored run the first opponent has to drive by itself, which gives the gap to
    // compare with.
    game.SetGhostBuffer({});
    const auto race = [this] {
        Start(Mode::kModeTargetRace);
        Load();
        while (!Race::IsDisp()) {
            Frame();
        }
        for (int frame = 0; frame < kFrames; ++frame) {
            Frame();
        }
    };
    race();
    rk::SInfoCarDisp player;
    rk::SInfoCarEffect effect;
    ASSERT_TRUE(rkGetPlayerCarDisp(&player, &effect));
    rk::SInfoCarDisp cpu;
    ASSERT_TRUE(rkGetRivalCarDisp(1, &cpu, &effect));
    // How far apart the player and the self-driving opponent are after the 400 frames.
    const float cpuGap = Length(ToEngine(cpu.body.t) - ToEngine(player.body.t));
    EndRace();
    ASSERT_GT(game.GetGhostSize(), 0u);
    EXPECT_LT(game.GetGhostSize(), 298176u / 4) << "stored compressed";

    // A new driver starts without anything learnt or held over from the first race, so that both
    // races are driven from the same beginning.
    driver = rig::Driver();
    race();
    rk::SInfoCarDisp ghost;
    ASSERT_TRUE(rkGetRivalCarDisp(1, &ghost, &effect));
    // `player` still holds the place reached in the first race. The ghost replays that race, so
    // after the same number of frames it must be near that place.
    const float ghostGap = Length(ToEngine(ghost.body.t) - ToEngine(player.body.t));
    EXPECT_LT(ghostGap, 20.0f) << "the opponent drives the stored run, less than a frame behind";
    // If the first opponent had happened to stay close to the player, a small gap would prove
    // nothing. The gap must therefore have been more than twice as large without the stored run.
    EXPECT_GT(cpuGap, 2 * ghostGap) << "and not its own way";
}

TEST_F(RaceTest, ARaceLeftBeforeItsEndStoresItsRecordAndKeepsTheRaceStanding) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    Mode::UserData user = game.GetUserData();
    user.race.mOdometer = 500;
    // A value left from an earlier play, which the new record must replace with 0 even though
    // nothing was driven.
    user.race.mTripmeter = 7;
    game.SetUserData(user);
    Start(Mode::kModeTimeAttackRace);
    Load();
    while (!Race::IsDisp()) {
        Frame();
    }
    Frame();
    ASSERT_EQ(GetState(), rk::ERaceState::CountDown);

    // Ends the sequence and stores the result without taking the race manager down. The fixture
    // does that at the end of the test because an instance still exists.
    EXPECT_TRUE(Race::EndSequence(true));
    const Mode::RaceRecord& record = game.GetUserData().race;
    EXPECT_EQ(record.mOdometer, 500) << "nothing driven that counts";
    EXPECT_EQ(record.mTripmeter, 0);
    EXPECT_FALSE(record.mFinished);
    EXPECT_NE(Race::GetInstance(), nullptr) << "the result step alone tears nothing down";
    EXPECT_NE(CarDispManager::GetInstance(), nullptr);
    rk::SRaceStatus status;
    EXPECT_FALSE(rkGetRaceStatus(&status)) << "the race library's sequence has ended";
}

TEST_F(RaceTest, AnEndingRaceStoresNothing) {
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    Mode::UserData user = game.GetUserData();
    user.race.mOdometer = 500;
    // Set before the race, so that a result step which stored the view or the mileage would show
    // up as a change.
    user.setting.view = true;
    game.SetUserData(user);
    Start(Mode::kModeEndingRace);
    Load();
    EndRace();
    EXPECT_EQ(game.GetUserData().race.mOdometer, 500);
    EXPECT_TRUE(game.GetUserData().setting.view) << "the view setting stays as it was";
    rk::SRaceStatus status;
    EXPECT_FALSE(rkGetRaceStatus(&status)) << "but the race library's sequence has ended";
}

TEST_F(RaceTest, ATargetRaceThatRecordsNothingLeavesNoGhost) {
    ASSERT_TRUE(game.SetTargetStage(1));
    game.SetCarID(1, 3);
    game.SetTargetRace({}, 0, false);
    // Not a stored run: the loading must report it and go on without a ghost.
    const std::uint8_t stale[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(game.SetGhostBuffer(stale));
    const std::string log = test::CaptureLog([this] {
        Start(Mode::kModeTargetRace);
        Load();
    });
    EXPECT_NE(log.find("GhostData Load Error"), std::string::npos) << "a ghost that does not inflate is not raced";
    rkSeqEnd();  // The library's sequence is over before the result step: it has no run to hand over.
    EndRace();
    EXPECT_EQ(game.GetGhostSize(), 0u) << "the opponent's old run is not kept as the player's";
}

TEST_F(RaceTest, AVersusRaceRunsTheDistanceOfItsStageAndTheShopsEvent) {
    struct Case {
        int stage;
        bool event;
        bool doubled;
        float distance;
    };
    constexpr float kOwn = 10000000.0f;
    // Stages 27 and 28 bring distances of their own, and stage 3 uses the one passed in. The
    // longer distance needs both the event and its double setting. For stage 27 it is 16450100, a
    // figure of its own and not twice 8450000, while stage 3 gives exactly 2 * 10000000.
    const Case cases[] = {
        {27, false, false, 8450000.0f}, {27, true, false, 8450000.0f}, {27, true, true, 16450100.0f},
        {28, false, true, 8300000.0f},  {28, true, true, 16627600.0f}, {3, false, true, kOwn},
        {3, true, false, kOwn},         {3, true, true, kOwn * 2},
    };
    for (const Case& row : cases) {
        Mode::PlaceInfo place = game.GetPlaceInfo();
        place.eventMode = row.event ? 1 : 0;
        place.eventDoubleDistance = row.doubled;
        game.SetPlaceInfo(place);
        EXPECT_EQ(::RaceManager::GetVersusDistance(row.stage, kOwn), row.distance)
            << row.stage << " " << row.event << " " << row.doubled;
    }

    // Clears the event left by the last row, so that ramp 27 gets its plain distance.
    game.SetPlaceInfo({});
    ASSERT_TRUE(game.SetRamp(27));
    game.SetModeIds({.current = Mode::kModeVersusRace});
    ::RaceManager::InitScene(true);
    rk::SRaceStatus status;
    ASSERT_TRUE(rkGetRaceStatus(&status));
    EXPECT_NEAR(status.fRestDist[0], 8450000.0f, 5000.0f) << "the race library is set up for it";
    // No race manager was made here, so the fixture would not end the sequence or the scenes.
    rkSeqEnd();
    SceneManager::Finalize();
}

}  // namespace
