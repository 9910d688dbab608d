/*
 * Checks the map viewer in two ways: its yaw and speed steps as plain functions of their input,
 * and its cameras through the scene manager after StepPad has run. The second kind needs memory, a
 * renderer and the scenes, which the fixture brings up, but no course. Each of those tests feeds
 * pad states to one viewer and then reads the cameras of the scenes back, since that is where the
 * viewer's result ends up.
 */
#include <gmock/gmock.h>

#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Course/DebugMapViewer.h"
#include "APP/System/Render/Render.h"
#include "engine/Memory/Memory.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace Mode {
namespace {

// A step is 256 and a full turn 65536. Going up from 65536 wraps to 256, and going down from 0
// gives 65536 - 256 = 65280. Down from 256 yields 65536 and not 0, so both ends of the range
// occur.
TEST(MapViewer, TheYawTurnsInSteps) {
    EXPECT_EQ(DebugMapViewer::YawUp(65536), 256);
    EXPECT_EQ(DebugMapViewer::YawDown(256), 65536);
    EXPECT_EQ(DebugMapViewer::YawDown(0), 65280);
    EXPECT_EQ(DebugMapViewer::YawUp(512), 768);
}

// Braking at -3 yields 0 in one step, with no run-down through the values between. Slowing down
// from rest goes below zero, by 0.1 a step.
TEST(MapViewer, BrakingFromABackwardSpeedStopsAtOnce) {
    EXPECT_FLOAT_EQ(DebugMapViewer::NextSpeed(-3.0f, DebugMapViewer::kKeyBrake), 0.0f);
    EXPECT_FLOAT_EQ(DebugMapViewer::NextSpeed(15.2f, DebugMapViewer::kKeyFaster), 15.2f) << "at the top already";
    EXPECT_NEAR(DebugMapViewer::NextSpeed(0.0f, DebugMapViewer::kKeySlower), -0.1f, 1e-6);
}

/// The scenes of a viewer on the screen's renderer, without a course.
class MapViewerScenes : public testing::Test {
protected:
    static constexpr std::size_t kMemorySize = 64 << 20;
    static constexpr std::size_t kVertexRingSize = 3 << 20;

    // The order matters: the renderer is set up on the display and the memory, and the scenes on
    // the renderer. The destructor undoes the last two in reverse.
    MapViewerScenes() {
        test::PrepareDisplay({.width = 0, .height = 0});
        qoMemoryInit({.mainSize = kMemorySize, .vertexRingSize = kVertexRingSize});
        Sys::Render::Initialize({});
        Game::SceneManager::Initialize();
    }
    ~MapViewerScenes() override {
        // The GPU may still be working on submitted draws, so it must be idle before the scenes
        // and the renderer go away.
        qoDrawWaitIdle();
        Game::SceneManager::Finalize();
        Sys::Render::Finalize();
    }

    // Compares x and z only, so a difference in height passes unnoticed.
    static void ExpectAt(const Game::SceneView& view, const qoVector3& eye, const qoVector3& target) {
        EXPECT_FLOAT_EQ(view.eye.x, eye.x);
        EXPECT_FLOAT_EQ(view.eye.z, eye.z);
        EXPECT_FLOAT_EQ(view.target.x, target.x);
        EXPECT_FLOAT_EQ(view.target.z, target.z);
    }

    // As a member it is built before the constructor's body and destroyed after the destructor's.
    // Its own constructor and destructor therefore run while the renderer and the scenes are not
    // up.
    DebugMapViewer viewer;
};

TEST_F(MapViewerScenes, TheMirrorLooksBackAndEveryCameraKeepsItsScenesShape) {
    // Copies, not references: the steps below rewrite the cameras, and the old shapes are needed
    // for comparison.
    const Game::SceneCamera before = Game::SceneManager::GetCamera(Game::kSceneRace);
    const Game::SceneCamera mirrorBefore = Game::SceneManager::GetCamera(Game::kSceneMirror);
    ASSERT_NE(mirrorBefore.aspect, before.aspect) << "the mirror's shape must tell it from the race view's";
    qoInputPadState pad{};
    pad.pressed = DebugMapViewer::kKeyCamera;
    // Each step with the key in the pressed word counts as a new press, so two steps move on two
    // cameras, to the free one.
    viewer.StepPad(pad);
    viewer.StepPad(pad);
    ASSERT_EQ(viewer.GetCamera(), DebugMapViewer::kCameraFree);
    pad = {};
    pad.analog[QO::Input::kAxis3Negative] = INT16_MAX;  // flies ahead
    viewer.StepPad(pad);

    const Game::SceneCamera& main = Game::SceneManager::GetCamera(Game::kSceneRace);
    const qoVector3 eye = main.eye;
    const qoVector3 target = main.target;
    EXPECT_FLOAT_EQ(main.aspect, before.aspect) << "the picture is not stretched";
    EXPECT_FLOAT_EQ(main.fov, 48.0f);
    for (const Game::Scene scene : {Game::kSceneRoadLights, Game::kSceneRoadLightsFiltered, Game::kSceneRaceGlow}) {
        ExpectAt(Game::SceneManager::GetCamera(scene), eye, target);
    }
    EXPECT_FLOAT_EQ(Game::SceneManager::GetCamera(Game::kSceneRaceGlow).nearClip, 5.0f);
    const Game::SceneCamera& mirror = Game::SceneManager::GetCamera(Game::kSceneMirror);
    // Eye and target are swapped: the mirror stands at the race view's target and looks back at
    // its eye.
    ExpectAt(mirror, target, eye);
    EXPECT_FLOAT_EQ(mirror.aspect, mirrorBefore.aspect) << "the mirror keeps its own shape";
    EXPECT_FLOAT_EQ(mirror.fov, mirrorBefore.fov);
}

TEST_F(MapViewerScenes, EachFrameLightsTheViewFromTheCoursesEnvironment) {
    // A colour the environment does not have is planted first. The assertion below confirms that
    // the two differ, so a viewer that left the light alone would fail.
    Sys::Shader::LightBlock stale{};
    stale.color = {9, 9, 9, 9};
    Game::SceneManager::SetCameraLight(Game::kSceneRace, stale);
    viewer.StepPad({});
    const Sys::Shader::LightBlock& light = Game::SceneManager::GetCamera(Game::kSceneRace).light;
    const Sys::Shader::LightBlock environment = Game::EnvParamManager::GetLight();
    ASSERT_NE(environment.color.x, stale.color.x);
    EXPECT_FLOAT_EQ(light.color.x, environment.color.x);
    EXPECT_FLOAT_EQ(light.direction.y, environment.direction.y);
}

TEST_F(MapViewerScenes, AMissingCourseLoaderIsToldOnTheDevelopersChannelOnly) {
    const std::string log = test::CaptureEveryLevel([&] { viewer.StepPad({}); });
    // The digit in front of the text is the log level. The message must appear at 4 and must not
    // appear at 3.
    EXPECT_THAT(log, testing::HasSubstr("4 LoadManager::GetInstance() : No Generated !"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("3 LoadManager")));
}

}  // namespace
}  // namespace Mode
