/*
 * Runs a course without a race: init starts the scene, course, shader, path and post effect
 * managers, and wait polls the loaders. Each frame StepPad first works out m_eye and m_target,
 * from the free camera or from the walker on the road paths, and hands them to the scene and
 * course managers. Only afterwards does it apply the keys that change the camera, the yaw, the
 * side shift or the walker, so these show in the next frame. draw then puts the finished scene and
 * the mirror on the screen.
 */
#include "APP/Mode/Debug/Course/DebugMapViewer.h"

#include <cmath>
#include <numbers>

#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Course/Path/CoursePathManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Sprite.h"

namespace Mode {
namespace {

constexpr const char* kName = "DebugMapViewer";

constexpr float kMoveSpeed = 8.0f;
constexpr float kOrbitDistance = 3000.0f;
constexpr float kRideLowHeight = 8.0f;
constexpr float kRideHighHeight = 15.0f;
constexpr float kFieldOfView = 48.0f;  ///< Degrees.
constexpr float kGlowNearClip = 5.0f;
// 20480, about five eighths of the signed 16-bit range; a stick below it neither turns nor shifts
// the view.
constexpr std::int16_t kStickThreshold = 0x5000;
constexpr float kSideStep = 1.0f;

// The walker's speed, in units a frame.
constexpr float kSpeedStep = 0.1f;
constexpr float kBrakeStep = 0.5f;
// At 0.1 a frame it takes about 152 frames to reach this from a standstill.
constexpr float kTopSpeed = 15.2f;

// The shader groups of the course's scenes.
constexpr int kShadersReduced = 0;
constexpr int kShadersDay = 1;
constexpr int kShadersNight = 2;

/// Where the viewer opens on each map: over a road that the map is known by.
struct StartCamera {
    qoVector3 eye;
    qoVector3 target;
};
constexpr StartCamera kStartCameras[] = {
    {{623.016f, 132.5f, 5862.312f}, {474.032f, 132.5f, 6063.142f}},
    {{21000.016f, 132.5f, -16300.312f}, {20000.016f, 132.5f, -16200.312f}},
    // The third map's road runs along z, so the view looks along it.
    {{-4000.016f, 50.5f, 71350.3125f}, {-4000.016f, 50.5f, 71351.3125f}},
    {{-54770.0f, 304.0f, 194115.0f}, {-54770.0f, 304.0f, 194116.0f}},
};
// Used for a map index past the end of the table; it looks along z from the origin.
constexpr StartCamera kNoStartCamera = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

// The rear-view mirror's picture, at the top of the screen: half as tall as drawn, and turned about as a mirror shows
// it.
constexpr float kMirrorTop = 32.0f;  ///< Pixels above the picture.
constexpr float kMirrorDepth = 10.0f;
constexpr float kMirrorScaleY = -0.5f;

qoVector3 Add(const qoVector3& a, const qoVector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

qoVector3 Scaled(const qoVector3& v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

/// The point turned about the centre around the vertical axis.
qoVector3 TurnedAbout(const qoVector3& point, const qoVector3& centre, int yaw) {
    // The yaw counts 65536 to a full turn. At 16384, a quarter turn, an offset of (1, 0) in x and
    // z becomes (0, -1); the height is kept.
    const double angle = 2.0 * std::numbers::pi * yaw / DebugMapViewer::kFullTurn;
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    const float x = point.x - centre.x;
    const float z = point.z - centre.z;
    return {centre.x + c * x + s * z, point.y, centre.z - s * x + c * z};
}

}  // namespace

DebugMapViewer::DebugMapViewer() : DeveloperMode(kName) {
    // The eye and target are still zero here; wait puts in the map's real start position.
    m_viewCamera.Set(Sys::Util::ViewCamera::kFree, m_eye, m_target);
    m_viewCamera.SetMoveSpeed(kMoveSpeed);
    m_viewCamera.SetDistance(kOrbitDistance);
    m_walker.Start({}, 0, Game::PathFollower::kLeft);
}

DebugMapViewer::~DebugMapViewer() = default;

void DebugMapViewer::init() {
    LogLifeCycle(LifeStep::Init, kName);
    const GameInfo& game = GameInfo::GetInstance();
    Game::SceneManager::Initialize();
    Game::SceneManager::SetDebugCameraKind(Game::SceneManager::kDebugCameraFree);
    Game::CourseManager::Initialize();
    int shaders = game.IsNight() ? kShadersNight : kShadersDay;
    // The reduced flag outranks the time of day: a reduced night course loads group 0, not group
    // 2.
    if ((game.GetSceneFlags() & kSceneReduced) != 0) {
        shaders = kShadersReduced;
    }
    Sys::Shader::LoadASync(shaders);
    Game::CoursePathManager::Initialize();
    PostEffect::Initialize();
    m_bPostEffect = (game.GetSceneFlags() & kSceneReduced) != 0;
}

void DebugMapViewer::ApplyStartCamera() {
    const int map = GameInfo::GetInstance().GetMapIndex();
    const StartCamera& start = map < static_cast<int>(std::size(kStartCameras)) ? kStartCameras[map] : kNoStartCamera;
    m_viewCamera.Set(Sys::Util::ViewCamera::kFree, start.eye, start.target);
    m_viewCamera.SetMoveSpeed(kMoveSpeed);
    m_viewCamera.SetDistance(kOrbitDistance);
    // Kept in step with the camera, so that GetEye already gives the start position before the
    // first frame is stepped.
    m_eye = start.eye;
    m_target = start.target;
}

bool DebugMapViewer::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    ApplyStartCamera();
    // Each is asked every frame: each steps its own loading.
    const bool course = Game::CourseManager::IsSetupLoading();
    const bool shaders = Sys::Shader::IsLoading();
    const bool paths = Game::CoursePathManager::IsLoading();
    // The three answers are taken beforehand because a short-circuiting || would leave the later
    // loaders unasked, and so not stepped, while an earlier one is busy.
    if (course || shaders || paths) {
        return false;
    }
    // Started again now that the paths are loaded; the constructor's start came before init had
    // set up the path manager.
    m_walker.Start({}, 0, Game::PathFollower::kLeft);
    return true;
}

void DebugMapViewer::term() {
    LogLifeCycle(LifeStep::Term, kName);
    // Paths, course and scene manager go in the reverse of the order in which init set them up.
    Game::CoursePathManager::Finalize();
    Game::CourseManager::Finalize();
    Game::SceneManager::Finalize();
    Sys::Shader::ReleaseLoadBuffer();
    PostEffect::Finalize();
    Sys::Performance::Clear();
}

ModeId DebugMapViewer::ctrl() {
    return StepPad(m_input.ReadPad());
}

ModeId DebugMapViewer::Step(const PadWords& words) {
    // The pad words carry buttons only, so the analog values are not filled from them; ctrl passes
    // the whole record instead.
    qoInputPadState pad;
    pad.held = words.held;
    pad.pressed = words.pressed;
    pad.repeat = words.repeat;
    return StepPad(pad);
}

int DebugMapViewer::YawUp(int yaw) {
    // Wraps so that a yaw in steps of 256 stays at or below 65536: 65280 goes to 65536, and 65536,
    // the same direction as 0, goes to 256.
    return yaw > kFullTurn - 1 ? yaw - (kFullTurn - kYawStep) : yaw + kYawStep;
}

int DebugMapViewer::YawDown(int yaw) {
    // The mirror image of YawUp: 512 goes to 256, 256 to 65536, and 0 to 65280, so the yaw never
    // turns negative.
    return yaw <= kYawStep ? yaw + (kFullTurn - kYawStep) : yaw - kYawStep;
}

float DebugMapViewer::NextSpeed(float speed, std::uint32_t held) {
    // The limit is tested before the step is added, so the speed can end a fraction of a step
    // above kTopSpeed. The same holds for the slower key at the negative end.
    if ((held & kKeyFaster) != 0 && speed < kTopSpeed) {
        speed += kSpeedStep;
    }
    if ((held & kKeyBrake) != 0) {
        speed -= kBrakeStep;
        // Only the brake stops at zero: 0.3 becomes -0.2 and then 0, and a negative speed goes to
        // 0 at once. The slower key is handled after this and may take the speed below zero.
        if (speed < 0.0f) {
            speed = 0.0f;
        }
    }
    if ((held & kKeySlower) != 0 && speed > -kTopSpeed) {
        speed -= kSpeedStep;
    }
    return speed;
}

void DebugMapViewer::PutOutCameras() {
    // The scene manager's own step first: it lights and fogs the scenes from the course's environment.
    Game::SceneManager::Update();
    // Each scene keeps its own size and clip planes; the mirror looks back from the target at the eye.
    Game::SceneView mirror = Game::SceneManager::GetCamera(Game::kSceneMirror);
    mirror.LookAt(m_target, m_eye);
    Game::SceneManager::SetCamera(Game::kSceneMirror, mirror);
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.LookAt(m_eye, m_target);
    view.fov = kFieldOfView;
    for (const Game::Scene scene : {Game::kSceneRoadLights, Game::kSceneRoadLightsFiltered, Game::kSceneRace}) {
        Game::SceneManager::SetCamera(scene, view);
    }
    // Changed only after the loop, so the near plane of 5 reaches the glow scene alone and the
    // three scenes above keep the race scene's own.
    view.nearClip = kGlowNearClip;
    Game::SceneManager::SetCamera(Game::kSceneRaceGlow, view);
    Game::CourseManager::SetCamera(m_eye, m_target);
}

ModeId DebugMapViewer::StepPad(const qoInputPadState& pad) {
    // Leaving takes two frames: the chord's frame only sets the flag, and the next one returns the
    // debug menu without stepping anything.
    if (m_bLeaving) {
        Sys::Printf(Sys::kLogInfo, "MODE CTRL  TERMWAIT :: [ %s ]\n", kName);
        return kModeDebugMenu;
    }
    const PadWords words{.held = pad.held, .pressed = pad.pressed, .repeat = pad.repeat};
    if (DeveloperInput::IsExitChord(words)) {
        // The course's level-of-detail thresholds go back to their defaults for whatever shows it next.
        Game::CourseManager::ResetLodLevel();
        m_bLeaving = true;
        return kModeNone;
    }
    if ((pad.pressed & kKeyViewMode) != 0) {
        Game::CourseManager::SetViewMode((Game::CourseManager::GetViewMode() + 1) % kViewModes);
    }
    // Taken before the camera key is read, so the walker's keys further down still follow the mode
    // this frame was shown in.
    const bool riding = m_niCamera != kCameraFree;
    if (riding) {
        const qoVector3& heading = m_walker.GetHeading();
        const float height = m_niCamera == kCameraRideLow ? kRideLowHeight : kRideHighHeight;
        const qoVector3 lift{0.0f, height, 0.0f};
        m_eye = Add(m_walker.GetPosition(), lift);
        // The target lies one heading ahead of the eye and is lifted by the same height, so the
        // lift does not tilt the view.
        m_target = Add(Add(m_walker.GetPosition(), heading), lift);
        // The side is up × heading; the target moves against it.
        const qoVector3 side{heading.z, 0.0f, -heading.x};
        // With a heading of (0, 0, 1) the side is (1, 0, 0), and an m_fSide of 2 moves the target
        // by -2 in x.
        m_target = Add(m_target, Scaled(side, -m_fSide));
        // Must follow the shift, as the eye circles the shifted target. Half a turn, 32768, puts
        // it on the target's other side, looking back at where the walker stands.
        m_eye = TurnedAbout(m_eye, m_target, m_niYaw);
    } else {
        m_viewCamera.Update(pad);
        m_viewCamera.Get(&m_eye, &m_target, nullptr);
    }
    // Ahead of the course's update, so that the update works with this frame's eye and target.
    PutOutCameras();
    Sys::Performance::Start("UpdCource");
    Game::CourseManager::Update();
    Sys::Performance::End("UpdCource");
    updatePostEffect();

    if ((pad.pressed & kKeyCamera) != 0) {
        // The order is low, high, free and low again. The walker does not move while the camera is
        // free, so riding resumes where it was left.
        m_niCamera = m_niCamera == kCameraRideLow    ? kCameraRideHigh
                     : m_niCamera == kCameraRideHigh ? kCameraFree
                                                     : kCameraRideLow;
        if (m_niCamera == kCameraFree) {
            // The free camera takes over the eye and target of the ride, so the view does not jump
            // at the switch.
            m_viewCamera.Set(Sys::Util::ViewCamera::kFree, m_eye, m_target);
            m_viewCamera.SetMoveSpeed(kMoveSpeed);
            m_viewCamera.SetDistance(kOrbitDistance);
        }
    }
    if (riding) {
        using QO::Input::kAxis0Negative;
        using QO::Input::kAxis0Positive;
        using QO::Input::kAxis2Negative;
        using QO::Input::kAxis2Positive;
        // Straightening wins over the sticks in its frame; otherwise a held stick would at once
        // turn the view off zero again.
        if ((pad.pressed & kKeyStraighten) != 0) {
            m_niYaw = 0;
            m_fSide = 0.0f;
        } else {
            if (pad.analog[kAxis0Negative] > kStickThreshold) {
                // One step a frame while the stick is held, so a full turn takes 256 frames.
                m_niYaw = YawUp(m_niYaw);
            } else if (pad.analog[kAxis0Positive] > kStickThreshold) {
                m_niYaw = YawDown(m_niYaw);
            }
            if (pad.analog[kAxis2Negative] > kStickThreshold) {
                m_fSide -= kSideStep;
            } else if (pad.analog[kAxis2Positive] > kStickThreshold) {
                m_fSide += kSideStep;
            }
        }
        m_fSpeed = NextSpeed(m_fSpeed, pad.held);
        if ((pad.pressed & DeveloperInput::kPadLeft) != 0) {
            m_walker.SetBranch(Game::PathFollower::kLeft);
        } else if ((pad.pressed & DeveloperInput::kPadRight) != 0) {
            m_walker.SetBranch(Game::PathFollower::kRight);
        }
        // The walker does one thing a frame: it reverses, jumps to a point or advances. Reverse
        // acts once per press and the jump repeats while its key is held; m_fSpeed is kept through
        // both.
        if ((pad.pressed & DeveloperInput::kPadDown) != 0) {
            m_walker.Reverse();
        } else if ((pad.held & kKeyNextPoint) != 0) {
            m_walker.Jump();
        } else {
            m_walker.Advance(m_fSpeed);
        }
    }
    // A course whose loader could not be made is told on the developer's channel, which a frame's line does not flood.
    if (!::LoadManager::IsInitialized()) {
        Sys::Printf(Sys::kLogInfoD, "LoadManager::GetInstance() : No Generated !\n");
    }
    ++m_niFrames;
    return kModeNone;
}

void DebugMapViewer::draw() {
    Sys::Performance::Start("DrawEntry");
    Game::SceneManager::SetupRaceScenes();
    Game::CourseManager::Draw();
    // The index of the scene to show: the race scene itself, or the post effect's output once its
    // passes have been drawn.
    int output = Game::kSceneRace;
    if (m_bPostEffect) {
        PostEffect::Draw();
        output = createPostEffectCE().GetOutputScene();
    }
    const Game::SceneCamera& main = Game::SceneManager::GetCamera(output);
    if (main.texture != Game::kNoSceneTexture) {
        Sys::Util::SysTextureDrawScreen(main.texture, Game::kSceneScreen, true, false);
    }
    // Comes after the main picture, which fills the screen, so that the mirror lies over it.
    DrawMirror();
    Sys::Performance::End("DrawEntry");
}

void DebugMapViewer::DrawMirror() {
    const Game::SceneCamera& mirror = Game::SceneManager::GetCamera(Game::kSceneMirrorPicture);
    const Sys::Render* const render = Sys::Render::GetInstance();
    if (mirror.texture == Game::kNoSceneTexture || render == nullptr) {
        return;
    }
    Sys::Util::SpriteParam sprite;
    sprite.texture = mirror.texture;
    sprite.width = static_cast<float>(mirror.width);
    sprite.height = static_cast<float>(mirror.height);
    // The negative vertical scale folds the half-height picture upwards from its pivot, so the
    // pivot sits half a height below the wanted top edge. A picture 256 high has its pivot at 128
    // + 32 = 160 and reaches up to 32.
    sprite.position = {static_cast<float>(render->GetWidth()) / 2, sprite.height / 2 + kMirrorTop, kMirrorDepth};
    sprite.scaleX = -1.0f;
    sprite.scaleY = kMirrorScaleY;
    sprite.pivot = qoPivotTop;
    sprite.flags = qoSpriteLinearFilter;
    Sys::Util::SysSpriteDraw(sprite, Game::kSceneScreen);
}

}  // namespace Mode
