/*
 * Tests the scene layer around the course: speed checks, creation and release of scene textures,
 * slow motion, car poses, the mirror camera, post effect fades, and textures drawn or replaced
 * while running. Except for the speed check, the tests run on CourseFixture's renderer, and each
 * one starts and ends the managers it needs itself. Most step Update by hand and compare exact
 * frame counts, so an additional Update in a test shifts its results.
 */
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/Tables/Routes.h"
#include "APP/Game/Scene/DemoCarManager.h"
#include "APP/Game/Scene/ORBIS.h"
#include "APP/Game/Scene/Post/EffectSetInterfacePost.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Game/Scene/Texture/TextureReloader.h"
#include "APP/Game/Scene/Texture/TextureRender.h"
#include "engine/Math/Matrix.h"
#include "rig/Driver/RaceSetups.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

namespace {

using namespace Game;
using SceneTest = test::CourseFixture;

bool HasTexture(std::uint32_t index) {
    return qoTextureGetSize(index, nullptr, nullptr) != 0;
}

TEST(SpeedCheckTest, OnlyAPassAtTheLimitCountsAndEarnsItsReward) {
    ORBIS::Initialize(15);
    // A pass is the move between two calls, so the first call only sets the starting position and
    // the second carries the speed. Distances count down: 4800 to 4700 crosses the point at 4718,
    // while 4800 to 4718 merely reaches it.
    const auto pass = [](float from, float to, float speed) {
        return ORBIS::Check(from, 0) || ORBIS::Check(to, speed);
    };
    EXPECT_FALSE(pass(6900, 6800, 232.9f));
    EXPECT_FALSE(pass(4800, 4718, 300)) << "landing on the point is no pass";
    EXPECT_TRUE(pass(4800, 4700, 203));
    EXPECT_EQ(ORBIS::GetOkCount(), 1);
    // One more check after the pass brings the flash to 0.8. The order matters, because count and
    // flash carry over from the calls above.
    ORBIS::Check(4600, 0);
    EXPECT_FLOAT_EQ(ORBIS::GetFlash(), 0.8f);

    const std::pair<const char*, bool> keys[] = {
        {"0123456789_SET_PA_Bird_E", true}, {"0123456789_SET_PA_Bird_D", false},  {"0123456789_SET_PA_Bird_B", false},
        {"0123456789_SET_PA_Bird", false},  {"0123456789_SET_FA_meteor_D", true}, {"short", true}};
    // The same ending D is refused for the bird and allowed for the meteor, so the ending alone
    // does not decide. A key too short to hold the prefix and a name is allowed.
    for (const auto& [key, allowed] : keys) {
        EXPECT_EQ(ORBIS::IsEffectAllowed(key, 15, false), allowed) << key;
    }
}

TEST_F(SceneTest, TheGlyphCacheAloneOutlivesTheScenes) {
    // The second round starts with the text scene's texture left over from the first, and must
    // create its scenes without logging a word.
    for (int race = 0; race < 2; ++race) {
        EXPECT_EQ(test::CaptureLog([] { SceneManager::Initialize(); }), "");
        EXPECT_TRUE(HasTexture(kRaceDepthTexture));
        SceneManager::Finalize();
        for (int scene = 0; scene < kSceneScreen; ++scene) {
            EXPECT_EQ(HasTexture(GetSceneRow(scene).texture), scene == kSceneText) << scene;
        }
    }
    // After Finalize, asking for a camera is answered with an empty one, of width 0, and a message
    // in the log.
    EXPECT_NE(test::CaptureLog([] { EXPECT_EQ(SceneManager::GetCamera(kSceneRace).width, 0); }), "");
}

TEST_F(SceneTest, TheMenusMakeOnlyTheScenesTheyDrawAndARaceAfterThemMakesThemAll) {
    EXPECT_EQ(test::CaptureLog([] { SceneManager::Initialize(SceneUse::kMenu); }), "");
    for (int scene = 0; scene < kSceneScreen; ++scene) {
        EXPECT_EQ(HasTexture(GetSceneRow(scene).texture), scene == kSceneText) << scene;
        EXPECT_EQ(SceneManager::IsSceneActive(scene), scene == kSceneText) << scene;
    }
    // Neither a change of camera mode nor a direct request may switch on a scene whose texture the
    // menus did not make.
    SceneManager::SetCameraMode(SceneManager::kEventCamera);
    SceneManager::SetSceneActive(kSceneRace, true);
    EXPECT_FALSE(SceneManager::IsSceneActive(kSceneRace)) << "a scene without its texture stays off";
    EXPECT_FALSE(SceneManager::IsSceneActive(kSceneDepthBlend));
    EXPECT_TRUE(SceneManager::IsSceneActive(kSceneScreen));
    EXPECT_EQ(SceneManager::GetCamera(kSceneRace).width, 1360) << "the cameras keep their scenes' sizes";
    SceneManager::Finalize();

    // A full start after the menus' partial one must make the textures they left out.
    SceneManager::Initialize();
    EXPECT_TRUE(HasTexture(kRaceDepthTexture));
    EXPECT_TRUE(HasTexture(GetSceneRow(kSceneDepthBlend).texture));
    EXPECT_TRUE(SceneManager::IsSceneActive(kSceneRace));
    SceneManager::Finalize();
    EXPECT_FALSE(HasTexture(kRaceDepthTexture));
}

TEST_F(SceneTest, SlowMotionChangesOnlyBetweenWholeSteps) {
    SceneManager::Initialize();
    EXPECT_FALSE(SceneManager::SetTimeScale(0.3f));
    // At 0.25 a whole step takes four frames. The return to 1.0 is requested after the first
    // Update, so the old scale has to hold for four more before the new one shows.
    SceneManager::SetTimeScale(0.25f);
    SceneManager::Update();
    SceneManager::SetTimeScale(1.0f);
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(SceneManager::GetTimeScale(), 0.25f);
        SceneManager::Update();
    }
    EXPECT_EQ(SceneManager::GetTimeScale(), 1.0f);
    SceneManager::Finalize();
}

TEST_F(SceneTest, CarsComeFromTheRaceTheFormationOrNowhere) {
    const rk::SConfig config = rig::TimeAttackSetup(Mode::GetCourseStage(0));
    // The race sequence starts before the scenes and ends after them, since the race camera reads
    // the player's car from it.
    rkSeqInit(&config);
    SceneManager::Initialize();
    rk::SInfoCarDisp player;
    rk::SInfoCarDisp other;
    rk::SInfoCarEffect effect;
    EXPECT_FALSE(SceneManager::GetPlayerCarDisp(&player, &effect)) << "no event scene is running";

    SceneManager::SetCameraMode(SceneManager::kRaceCamera);
    SceneManager::Update();
    ASSERT_TRUE(SceneManager::GetPlayerCarDisp(&player, &effect));
    EXPECT_LT(Length(SceneManager::GetCamera(kSceneRace).eye - ToEngine(player.body.t)), 150.0f);
    // A time attack has no second car, so index 1 has nothing to answer.
    EXPECT_FALSE(SceneManager::GetCarDisp(1, &other, &effect));

    DemoCarManager::SetActive(true);
    ASSERT_TRUE(SceneManager::GetOtherCarDisp(11, &other, &effect));
    // Measured along the player's own x and z axes, so the expected offsets hold whichever way the
    // car faces on the course.
    const qoVector3 move = ToEngine(other.body.t - player.body.t);
    EXPECT_NEAR(Dot(move, ToEngine(player.body.x)), 12.5f, 0.1f);
    EXPECT_NEAR(Dot(move, ToEngine(player.body.z)), -375.0f, 0.1f);
    SceneManager::SetCameraMode(SceneManager::kFixedCamera);
    EXPECT_FALSE(SceneManager::GetOtherCarDisp(11, &other, &effect));
    SceneManager::Finalize();
    rkSeqEnd();
}

// Without a car to sit on, the cars' mirror looks back from the race view's eye, wider, whether the race view's camera
// is given by its view matrix, as a race gives it, or by the matrix that places it in the world, as an event's is.
TEST_F(SceneTest, WithoutACarTheCarsMirrorLooksBackFromTheRaceViewsEye) {
    SceneManager::Initialize();
    SceneManager::SetCameraMode(SceneManager::kFixedCamera);
    const qoVector3 eye = {120, 35, -480};
    const qoVector3 ahead = Normalized(qoVector3{30, -5, 80});
    SceneView byView = SceneManager::GetCamera(kSceneRace);
    byView.LookAt(eye, eye + ahead);
    SceneView placed = byView;
    {
        // The inverse of a view matrix is the camera's place in the world. Both views thus
        // describe one camera, told apart by isTransform, and must give the same mirror.
        const qoMatrixScope scope;
        qoMatrixSet(&byView.matrix);
        qoMatrixInverseAffine();
        placed.matrix = qoMatrixCurrent();
    }
    placed.isTransform = true;
    for (const SceneView& race : {byView, placed}) {
        SceneManager::SetCamera(kSceneRace, race);
        SceneManager::Update();
        const SceneCamera& mirror = SceneManager::GetCamera(kSceneReflection);
        const char* const given = race.isTransform ? "placed" : "by its view matrix";
        EXPECT_LT(Length(mirror.GetEye() - eye), 1e-3f) << given;
        EXPECT_GT(Dot(Normalized(mirror.GetDirection()), -ahead), 0.9999f) << given;
        EXPECT_GT(Dot(Normalized(mirror.up), qoVector3{0, 1, 0}), 0.99f) << given;
        EXPECT_FLOAT_EQ(mirror.fov, race.fov * 2.5f) << given;
    }
    SceneManager::Finalize();
}

TEST_F(SceneTest, TheLevelFadesToARequestedSetAndBack) {
    Mode::GameInfo::GetInstance().SetNight(true);
    // Written before Initialize so that loading meets it. The fades below show that one unreadable
    // set does not stop the others from loading.
    Replace("data/Effect/PostEffect/TKYN/Info/SET_Broken.lua", "not a script");
    PostEffect::Initialize();
    EffectSetInterfacePost::Initialize();
    const std::string log = test::CaptureLog(EffectSetInterfacePost::IsLoading);
    EXPECT_NE(log.find("Load Failed! ["), std::string::npos) << log;
    EXPECT_NE(log.find("SET_Broken.lua]"), std::string::npos) << log;
    const auto run = [](int frames, const char* key) {
        for (int frame = 0; frame < frames; ++frame) {
            EffectSetInterfacePost::Request(key);
            EffectSetInterfacePost::Update();
        }
        return PostEffect::GetInstance()->GetParams().finalKey;
    };
    // The level's value is 0.55 and the set's 0.6. Thirty updates give 0.55 + 0.05 * 30 / 60 =
    // 0.575, half of a 60-update fade. The next 31 go one past its end, so the value must be exact
    // and stay there.
    EXPECT_NEAR(run(30, "0123456789_SET_PE_Tunnel2"), 0.575f, 0.0001f);
    EXPECT_EQ(run(31, "0123456789_SET_PE_Tunnel2"), 0.6f);
    // A key too short to name a set counts as no request, so the level's own value returns over
    // the same time.
    EXPECT_EQ(run(61, "short"), 0.55f);
    EffectSetInterfacePost::Finalize();
    PostEffect::Finalize();
}

TEST_F(SceneTest, ATextureRenderRunsItsPacketOnceInItsOwnPicture) {
    TextureRender render;
    render.Initialize({.texture = 0x43000000, .width = 1360, .height = 768, .clearColor = {1, 0, 0, 1}});
    EXPECT_EQ(render.GetTextureIfDrawn(), TextureRender::kNone);
    qoMatrix projection;
    // Push only stores the function; `projection` is filled when Draw runs it, so it may not be
    // read earlier. The packet is empty afterwards, so a second Draw would not run it again.
    render.GetPacket().Push([&] { qoCameraGetProjection(&projection); });
    render.Draw();
    EXPECT_TRUE(render.GetPacket().IsEmpty());
    // In a perspective projection this element is one over the tangent of half the vertical angle,
    // hence the division by 2.
    EXPECT_NEAR(projection.m[1][1], 1.0f / qoMathTan(8704 / 2), 0.0005f);
    qoRenderTextureBegin(render.GetTextureIfDrawn());
    // Nothing was drawn over the clear colour, so any pixel shows it.
    EXPECT_EQ(test::FinishAndRead().At(5, 5), test::kRed);
    render.Finalize();
    EXPECT_FALSE(HasTexture(0x43000000));
}

TEST_F(SceneTest, AReloaderReplacesItsTextureInNineUpdates) {
    constexpr std::uint32_t kTexture = 0x44000000;
    TextureReloaderManager::Initialize();
    TextureReloader& reloader = *TextureReloaderManager::GetTextureReloader(27);
    EXPECT_FALSE(reloader.Initialize(kTexture, 4, 2, 2, kFormatRgba8, 4));
    ASSERT_TRUE(reloader.Initialize(kTexture, 1, 2, 2, kFormatRgba8, 4));
    EXPECT_FALSE(TextureReloaderManager::AcquireTexture(191));
    // Two by two pixels of four bytes each make the 16 bytes filled here.
    std::fill_n(reloader.GetBuffer(), 16, std::byte{255});
    EXPECT_TRUE(TextureReloaderManager::AcquireTexture(191));
    // The state is checked before each update, so it must not be Replaced after eight of them and
    // must be after the ninth.
    for (int update = 0; update < 9; ++update) {
        EXPECT_NE(reloader.GetState(), TextureReloader::State::Replaced);
        TextureReloaderManager::Update();
    }
    EXPECT_EQ(reloader.GetState(), TextureReloader::State::Replaced);
    EXPECT_TRUE(HasTexture(kTexture));
    // The reloader is not finalized by itself: ending the manager has to release its texture too.
    TextureReloaderManager::Finalize();
    EXPECT_FALSE(HasTexture(kTexture));
}

}  // namespace
