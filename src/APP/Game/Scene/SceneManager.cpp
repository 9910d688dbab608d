/*
 * Holds one camera for each scene, works out the frame's views, light and fog, and queues the
 * commands that put them to use. Update must come before SetupRaceScenes in a frame, as the queued
 * commands take copies of the cameras and fog as they stand. Within Update the race camera comes
 * first, because the shared cameras, the reflection and the environment are derived from it. The
 * same state decides where a car's placement comes from, the event or the demo cars. It exists
 * from Initialize to Finalize; outside that time the getters answer with defaults and the setters
 * of state do nothing.
 */
#include "APP/Game/Scene/SceneManager.h"

#include <algorithm>
#include <numbers>
#include <optional>
#include <utility>

#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/DemoCarManager.h"
#include "APP/Game/Scene/SceneTargets.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Sprite.h"
#include "APP/System/Render/ViewCamera.h"
#include "Vorna/vorna.h"
#include "engine/Camera/Camera.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Scalar.h"

namespace Game::SceneManager {
namespace {

using Sys::Shader::FogBlock;

constexpr float kTimeScales[] = {0.01f, 0.025f, 0.05f, 0.1f, 0.2f, 0.25f, 0.5f, 1.0f};
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
constexpr float kFixedNearClip = 5.0f;
constexpr float kScreenFarClip = 1000.0f;
constexpr float kNightMirrorSight = 500.0f;
constexpr float kReflectionWidening = 2.5f;  ///< Of the main camera's field of view, where there is no car to sit on.

constexpr float kDebugMoveSpeed = 5.0f;
constexpr float kDebugOrbitDistance = 50.0f;
constexpr qoVector3 kDebugOrbitLift = {0.0f, 15.0f, 0.0f};

// Initialize assigns a fresh one, so no setting carries over from an earlier run.
struct State {
    std::array<SceneCamera, kSceneCount> cameras;
    SceneUse use = SceneUse::kRace;
    int cameraMode = kEventCamera;
    bool raceScenesSetUp = false;
    std::optional<bool> screenByCells;  ///< The last choice, switched only as it changes.
    bool firstPerson = false;
    bool raceCameraFrozen = false;
    std::array<bool, kRaceCarCount> eventControlled = {true, true, true, true};
    int debugCameraKind = kDebugCameraOff;
    Sys::Util::ViewCamera debugCamera;
    qoMatrix raceView = qoMatrix::Identity();
    FogBlock fog = {.param = {100, 10000, 0, 0}};
    bool followsEnvLight = true;
    ReflectionParam reflection;
    float timeAccumulator = 0.0f;
    float timeScale = 1.0f;
    float requestedTimeScale = 1.0f;
};

std::optional<State> g_state;
// Not owned, and kept outside State: it may be set before Initialize and outlasts Finalize, so it
// must be set to null before the source is destroyed.
SceneEventSource* g_pEventSource = nullptr;

// Logs an error at each call without a state; IsInitialized asks the same silently.
bool Exists() {
    if (!g_state) {
        Sys::Printf(Sys::kLogError, "Game::SceneManager::GetInstance() : It has not been generated yet\n");
    }
    return g_state.has_value();
}

// Null without a state or for a number outside the table. The pointer holds until Finalize.
SceneCamera* FindCamera(int scene) {
    if (!Exists()) {
        return nullptr;
    }
    if (scene < 0 || scene >= kSceneCount) {
        Sys::Printf(Sys::kLogError, "Game::SceneManager : there is no scene %d\n", scene);
        return nullptr;
    }
    return &g_state->cameras[scene];
}

bool IsRaceCar(int car) {
    return car >= 0 && car < kRaceCarCount;
}

// Both ends are included, so the ranges passed here depend on the order of the scene table: a
// scene inserted between two ends is switched with them.
void SetScenesActive(int first, int last, bool active) {
    for (int scene = first; scene <= last; ++scene) {
        SetSceneActive(scene, active);
    }
}

// ---- The cameras ----------------------------------------------------------------------------------------------------

void TakeLens(SceneView& view, const rk::SRenderCamera& camera) {
    // The engine side keeps degrees: 1 radian becomes about 57.3. The far clip is not taken over.
    view.fov = camera.fFov * kDegreesPerRadian;
    view.nearClip = camera.fNearClip;
}

void UpdateDebugCamera(State& state) {
    qoInputPadState pad;
    qoInputGetState(QO::Input::kFirstPadSlot, &pad);
    rk::SInfoCarDisp car;
    rk::SInfoCarEffect effect;
    // The target has to be set before the camera's Update to count in this frame. Without a player
    // car the orbit stays around the last target.
    if (state.debugCameraKind == kDebugCameraOrbit && GetPlayerCarDisp(&car, &effect)) {
        state.debugCamera.SetTarget(ToEngine(car.body.t) + kDebugOrbitLift);
    }
    state.debugCamera.Update(pad);
    state.raceView = state.debugCamera.GetView();
}

void UpdateRaceCameras(State& state) {
    rk::SRenderCamera camera;
    const bool hasCamera = rkGetCameraInfo(&camera);
    // The debug camera goes before the race's, even a frozen one. When frozen, raceView simply
    // keeps its last value.
    if (state.debugCameraKind != kDebugCameraOff) {
        UpdateDebugCamera(state);
    } else if (hasCamera && !state.raceCameraFrozen) {
        state.raceView = ToEngine(camera.view);
    }
    // Done on every call, so in race mode a view given to this scene through SetCamera lasts only
    // until the next Update. The lens goes on following the race even while the view is frozen or
    // the debug camera's.
    state.cameras[kSceneRace].SetViewMatrix(state.raceView);
    if (hasCamera) {
        TakeLens(state.cameras[kSceneRace], camera);
    }

    // On failure the mirror keeps its view and lens of the frame before.
    if (rkGetCameraInfo2(&camera)) {
        state.cameras[kSceneMirror].SetViewMatrix(ToEngine(camera.view));
        TakeLens(state.cameras[kSceneMirror], camera);
    }
}

void ShareMainCamera(State& state) {
    for (const Scene scene : {kSceneRoadLights, kSceneRoadLightsFiltered, kSceneRaceGlow}) {
        SetCamera(scene, state.cameras[kSceneRace]);
    }
    // After the copying, which overwrites the near clip as well.
    state.cameras[kSceneRaceGlow].nearClip = kFixedNearClip;
}

// With a car to sit on, the eye is a point fixed to the car and the view runs from the car towards
// the main camera, tilted by the pitch. Otherwise it looks backwards from the main camera.
void UpdateReflectionCamera(State& state) {
    const SceneCamera& main = state.cameras[kSceneRace];
    SceneCamera& camera = state.cameras[kSceneReflection];
    const ReflectionParam& param = state.reflection;

    rk::SInfoCarDisp car;
    rk::SInfoCarEffect effect;
    if (main.isTransform || !GetCarDisp(param.car, &car, &effect)) {
        // Looks back from the main camera's eye; a view matrix holds neither the eye nor the axes in its rows.
        const qoVector3 eye = main.GetEye();
        const qoVector3 up = main.isTransform ? main.matrix.Row(1) : main.up;
        camera.LookAt(eye, eye - Normalized(main.GetDirection()), Normalized(up));
        // A main view of 58 degrees gives 145.
        camera.fov = main.fov * kReflectionWidening;
        return;
    }

    const qoMatrix body = ToEngine(car.body);
    const qoVector3 up = Normalized(main.up);
    // Measured from the car's origin, not from the offset eye, which is known only further down.
    qoVector3 direction = Normalized(main.eye - body.Row(3));
    // At right angles to both up and the direction, so turning about it tilts the view without
    // swinging it sideways.
    const qoVector3 axis = Normalized(Cross(up, direction));
    qoVector3 eye;

    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoMatrixRotateAxis(&axis, qoAngleFromDegrees(param.pitch));
    qoVectorTransformDirection(&direction, &direction);
    // Replaces the rotation as the current matrix, so the direction must have been turned before
    // this. The offset is in the car's own space.
    qoMatrixSet(&body);
    qoVectorTransformPoint(&eye, &param.offset);
    camera.LookAt(eye, eye + direction, up);
    camera.fov = param.fov;
}

void UpdateEnvironment(State& state) {
    SceneCamera& main = state.cameras[kSceneRace];
    // Needs this frame's eye, so the race camera must have been updated already.
    main.section = EnvParamManager::GetSectionIndexAt(main.GetEye());
    if (state.followsEnvLight) {
        Sys::Shader::LightBlock light = EnvParamManager::GetLight();
        light.direction.w = 0.0f;
        for (const Scene scene : {kSceneReflection, kSceneRoadLights, kSceneMirror, kSceneRace}) {
            SetCameraLight(scene, light);
        }
    }
    const Fog fog = EnvParamManager::GetFog(main.GetEye(), main.GetDirection());
    // The last two values of `param` repeat the w of the near and the far colour; DarkenFog relies
    // on the third.
    state.fog = {fog.nearColor, fog.farColor, {fog.nearDistance, fog.farDistance, fog.nearColor.w, fog.farColor.w}};
}

// A requested scale waits until the running sum reaches 1. At 0.25 that is every fourth update, so
// a change may take four updates to show; at 1 it is taken at the next.
void UpdateTimeScale(State& state) {
    state.timeAccumulator += state.timeScale;
    if (state.timeAccumulator >= 1.0f) {
        state.timeAccumulator = 0.0f;
        state.timeScale = state.requestedTimeScale;
    }
}

// ---- The frame's commands -------------------------------------------------------------------------------------------

/// At night the mirror's picture soon fades to black.
FogBlock DarkenFog(const FogBlock& fog) {
    // The colours turn black but keep their w. The distances become 0 and 500, and the last two
    // values are made to add up to 1: 0.2 gives 0.2 and 0.8.
    return {
        {0, 0, 0, fog.nearColor.w}, {0, 0, 0, fog.farColor.w}, {0, kNightMirrorSight, fog.param.z, 1 - fog.param.z}};
}

void QueueCamera(const State& state, Scene scene, bool night) {
    // A copy, so the screen's own clip planes below do not reach the stored camera.
    SceneCamera camera = state.cameras[scene];
    if (scene == kSceneScreen) {
        camera.nearClip = kFixedNearClip;
        camera.farClip = kScreenFarClip;
    }
    const FogBlock fog = scene == kSceneMirror && night ? DarkenFog(state.fog) : state.fog;
    // Captures by value: what is set after this call shows in the next frame's commands.
    Sys::Render::PushDrawCallback(scene, [camera, fog] {
        camera.Apply();
        Sys::Shader::SetEyePosition(camera.GetEye());
        Sys::Shader::SetLightDirection(camera.light.direction.Xyz());
        Sys::Shader::SetLightColor(camera.light.color);
        Sys::Shader::SetAmbientColor(camera.light.ambient);
        Sys::Shader::SetFog(fog);
    });
}

void QueueRoadLightsFilter(const State& state) {
    const SceneCamera& target = state.cameras[kSceneRoadLightsFiltered];
    const qoSprite sprite = {.position = {0.0f, 0.0f, 10.0f},
                             .u = -0.5f,
                             .v = -0.5f,
                             .width = static_cast<float>(target.width),
                             .height = static_cast<float>(target.height),
                             .scaleY = -1.0f,
                             .pivot = qoPivotBottomLeft,
                             .flags = qoSpriteOwnProgram | qoSpriteNoDepthWrite | qoSpriteLinearFilter,
                             .texture = state.cameras[kSceneRoadLights].texture,
                             .program = Sys::Shader::GetGlobalIdx(Sys::Shader::kEnvFilter)};
    Sys::Util::SysSpriteDraw(sprite, kSceneRoadLightsFiltered);
}

// The night scenes are only ever switched off here; at night they are left as they are.
void SwitchOffUnusedScenes(bool night) {
    SetScenesActive(kSceneMirrorGlow, kSceneMirrorPicture, false);
    SetScenesActive(kSceneRaceGlow, kSceneBrightMap, false);
    if (!night) {
        SetNightScenesActive(false);
    }
}

// The event's player car is looked up as car 0 of the demo cars, whatever its number in the event;
// the others come from the event source.
bool GetEventCarDisp(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect) {
    if (g_pEventSource == nullptr) {
        return false;
    }
    const bool found = car == g_pEventSource->GetPlayerCar() ? DemoCarManager::GetCar(0, disp, effect)
                                                             : g_pEventSource->GetCarDisp(car, disp, effect);
    // The type comes from the event source in both cases, over whatever the lookup wrote, and is
    // written even when the car was not found.
    disp->eCarType = g_pEventSource->GetCarType(car);
    return found;
}

}  // namespace

// Fails when a state exists already, and leaves that one untouched.
bool Initialize(SceneUse use) {
    if (g_state) {
        Sys::Printf(Sys::kLogError, "Game::SceneManager::Initialize() : already exist! Game::SceneManager\n");
        return false;
    }
    Sys::Printf(Sys::kLogInfo, "Game::SceneManager::Initialize() : Start\n");
    g_state = State{};
    g_state->use = use;
    Sys::Printf(Sys::kLogInfo, "Game::SceneManager::Initialize() : End resetParam\n");
    // The state must exist by now, as its cameras are handed over here to receive what the targets
    // give them.
    CreateSceneTargets(g_state->cameras, use);

    DemoCarManager::Initialize();
    const unsigned flags = Mode::GameInfo::GetInstance().GetSceneFlags();
    if ((flags & Mode::kSceneDemoCars) != 0) {
        DemoCarManager::SetActive(true);
    }
    if ((flags & Mode::kSceneDemoCarEffects) != 0) {
        DemoCarManager::SetEffect(true);
    }
    Sys::Printf(Sys::kLogInfo, "Game::SceneManager::Initialize() : Finish\n");
    return true;
}

// The state goes last, so that a call back into the manager during the two steps before still
// finds it.
void Finalize() {
    if (!Exists()) {
        Sys::Printf(Sys::kLogError, "Game::SceneManager::Finalize() : It has not been generated yet\n");
        return;
    }
    DemoCarManager::Finalize();
    ReleaseSceneTargets();
    g_state.reset();
}

bool IsInitialized() {
    return g_state.has_value();
}

void SetEventSource(SceneEventSource* source) {
    g_pEventSource = source;
}

// Only race mode takes the cameras from the race. In event mode the source sets them, and in other
// modes, or without a source, they stay as last set. The steps after that run in every mode.
void Update() {
    if (!Exists()) {
        return;
    }
    State& state = *g_state;
    if (state.cameraMode == kRaceCamera) {
        DemoCarManager::Update();
        UpdateRaceCameras(state);
    } else if (state.cameraMode == kEventCamera && g_pEventSource != nullptr) {
        g_pEventSource->UpdateCamera();
    }
    ShareMainCamera(state);
    UpdateReflectionCamera(state);
    UpdateEnvironment(state);
    UpdateTimeScale(state);
}

void SetupRaceScenes() {
    if (!Exists()) {
        return;
    }
    const bool night = Mode::GameInfo::GetInstance().IsNight();
    // The cameras are queued before the filter's sprite, which is drawn into one of these scenes
    // and needs its camera in place.
    for (const Scene scene : {kSceneReflection, kSceneRoadLights, kSceneRoadLightsFiltered, kSceneMirror, kSceneRace,
                              kSceneRaceGlow, kSceneScreen}) {
        QueueCamera(*g_state, scene, night);
    }
    QueueRoadLightsFilter(*g_state);
    // Once per Initialize, so that scenes switched on later stay on although this function runs
    // again.
    if (!std::exchange(g_state->raceScenesSetUp, true)) {
        SwitchOffUnusedScenes(night);
    }
}

// A bad number gives an empty camera with no texture and no size, which makes a PostPass reading
// from it queue nothing. The reference to a real camera changes with the state and ends with
// Finalize.
const SceneCamera& GetCamera(int scene) {
    static const SceneCamera kNone;
    const SceneCamera* const camera = FindCamera(scene);
    return camera != nullptr ? *camera : kNone;
}

void SetCamera(int scene, const SceneView& view) {
    // The pointer's type limits the assignment to the view: the light, size, section and textures
    // of the scene stay.
    if (SceneView* const camera = FindCamera(scene)) {
        *camera = view;
    }
}

void SetCameraLight(int scene, const Sys::Shader::LightBlock& light) {
    if (SceneCamera* const camera = FindCamera(scene)) {
        camera->light = light;
    }
}

void SetSceneActive(int scene, bool active) {
    // Only switching on is refused, so a whole range may be passed even if some of its scenes are
    // not used.
    if (active && g_state && !IsSceneUsed(g_state->use, scene)) {
        return;  // it has no render texture
    }
    if (Sys::Render* const render = Sys::Render::GetInstance()) {
        render->SetSceneEnable(scene, active);
    }
}

// The stored choice starts out empty, which equals neither true nor false, so the first call after
// Initialize switches the scenes whatever it asks for.
void SetScreenByCells(bool byCells) {
    // Only as the choice changes, so that a scene switched by hand, as to measure what it costs, stays as it was set.
    if (g_state && std::exchange(g_state->screenByCells, byCells) == byCells) {
        return;
    }
    SetScenesActive(kSceneBloomCells, kSceneRaceLevel, byCells);
}

void SetNightScenesActive(bool active) {
    SetScenesActive(kSceneRoadLights, kSceneRoadLightsFiltered, active);
    // The day's finished picture reads no streaks, nor their merge or trail.
    SetScenesActive(kSceneStarSource, kSceneStarTrail, active);
}

bool IsSceneActive(int scene) {
    Sys::Render* const render = Sys::Render::GetInstance();
    return render != nullptr && render->IsSceneEnabled(scene);
}

bool SetSceneViewport(int scene, bool enabled, int x, int y, int width, int height) {
    Sys::Render* const render = Sys::Render::GetInstance();
    return render != nullptr && render->SetSceneScissor(scene, enabled, x, y, width, height);
}

// Without a state this answers race mode, whereas a new state starts in event mode.
int GetCameraMode() {
    return Exists() ? g_state->cameraMode : kRaceCamera;
}

// Every mode but the race's counts as an event. The control flags of all race cars are
// overwritten, so a SetCarEventControlled meant to differ must come after this call.
void SetCameraMode(int mode) {
    if (!Exists()) {
        return;
    }
    const bool isEvent = mode != kRaceCamera;
    g_state->cameraMode = mode;
    g_state->eventControlled.fill(isEvent);
    SetScenesActive(kSceneAura, kSceneAuraMask, isEvent || Sys::Shader::GetGrpIdx() == Sys::Shader::kGroupEdit);
    SetScenesActive(kSceneDepthSmallest, kSceneScreenEffect, isEvent);
}

int GetDebugCameraKind() {
    return Exists() ? g_state->debugCameraKind : kDebugCameraFree;
}

// A kind out of range is ignored. The free and orbit cameras start from where the race camera
// stands. Switching off only stores the kind: the next race update takes up the race's view again,
// or, if that is frozen, stays at the debug camera's last one.
void SetDebugCameraKind(int kind) {
    if (!Exists() || kind < kDebugCameraOff || kind > kDebugCameraFree) {
        return;
    }
    g_state->debugCameraKind = kind;
    const SceneCamera& main = g_state->cameras[kSceneRace];
    Sys::Util::ViewCamera& camera = g_state->debugCamera;
    if (kind == kDebugCameraFree) {
        camera.Set(Sys::Util::ViewCamera::kFree, main.eye, main.target);
        camera.SetMoveSpeed(kDebugMoveSpeed);
    } else if (kind == kDebugCameraOrbit) {
        camera.Set(Sys::Util::ViewCamera::kOrbit, main.eye, main.target);
        camera.SetDistance(kDebugOrbitDistance);
    }
}

// The depth after the perspective division, as the race camera sees it. A point level with the eye
// has w = 0 and gives 0 instead of a division by zero.
float GetFocusDepth(const qoVector3& point) {
    const qoVector4 clip = qoVector4{point.x, point.y, point.z, 1.0f} * GetCamera(kSceneRace).GetViewProjection();
    return clip.w != 0.0f ? clip.z / clip.w : 0.0f;
}

// True when even the sphere's nearest point lies past the 500 at which the mirror's night fog is
// full. A far colour with w below 1 never hides things completely, so nothing counts as lost then.
bool IsLostInMirror(const qoVector3& centre, float radius) {
    if (!Exists() || !Mode::GameInfo::GetInstance().IsNight() || g_state->fog.farColor.w < 1.0f) {
        return false;
    }
    // The fog's share at a vertex is its depth, the w of its place in the view, over the sight: linear in the place.
    const qoMatrix viewProjection = g_state->cameras[kSceneMirror].GetViewProjection();
    const qoVector4 clip = qoVector4{centre.x, centre.y, centre.z, 1.0f} * viewProjection;
    // How much w grows per unit of distance in the world, which turns the radius into a depth.
    // With a slope of 1 and a radius of 100, a centre at 620 is lost (520) and one at 590 is not
    // (490).
    const float slope = Length({viewProjection.m[0][3], viewProjection.m[1][3], viewProjection.m[2][3]});
    return clip.w - radius * slope > kNightMirrorSight;
}

bool GetViewFlag() {
    return Exists() && g_state->firstPerson;
}

void SetViewFlag(bool firstPerson) {
    if (Exists()) {
        g_state->firstPerson = firstPerson;
    }
}

// Holds until the state is dropped. It stops the race's view only; the mirror goes on moving.
bool FreezeRaceCamera() {
    if (!Exists()) {
        return false;
    }
    g_state->raceCameraFrozen = true;
    return true;
}

bool IsRaceCameraFrozen() {
    return Exists() && g_state->raceCameraFrozen;
}

// While following, each Update overwrites the light of four scenes, so a light given to them
// through SetCameraLight lasts only with this switched off.
void SetEnvLightUpdate(bool follow) {
    if (Exists()) {
        g_state->followsEnvLight = follow;
    }
}

ReflectionParam GetReflectionParam() {
    return Exists() ? g_state->reflection : ReflectionParam{};
}

void SetReflectionParam(const ReflectionParam& param) {
    if (Exists()) {
        g_state->reflection = param;
    }
}

bool SetTimeScale(float scale) {
    // The comparison is exact: 0.25f is accepted, 0.3f refused.
    if (!Exists() || std::ranges::count(kTimeScales, scale) == 0) {
        return false;
    }
    g_state->requestedTimeScale = scale;
    return true;
}

// The scale in use, which may still differ from the one last asked for.
float GetTimeScale() {
    return Exists() ? g_state->timeScale : 1.0f;
}

// False for cars beyond the race's own, so traffic is never looked up in the event.
bool IsCarEventControlled(int car) {
    return Exists() && IsRaceCar(car) && g_state->eventControlled[car];
}

void SetCarEventControlled(int car, bool controlled) {
    if (Exists() && IsRaceCar(car)) {
        g_state->eventControlled[car] = controlled;
    }
}

// The control flag picks the source car by car, so an event may drive some race cars while the
// others follow the demo cars.
bool GetCarDisp(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect) {
    if (!Exists()) {
        return false;
    }
    if (IsCarEventControlled(car)) {
        return GetEventCarDisp(car, disp, effect);
    }
    // Cars beyond the race's own are found only in race mode.
    return (IsRaceCar(car) || g_state->cameraMode == kRaceCamera) && DemoCarManager::GetCar(car, disp, effect);
}

bool GetPlayerCarDisp(rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect) {
    return GetCarDisp(0, disp, effect);
}

// Traffic cars come first, then background cars. Index 0 is car kRaceCarCount, and index
// kTrafficCarCount is background car 0. A negative index gives false.
bool GetOtherCarDisp(int index, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect) {
    if (index < kTrafficCarCount) {
        return index >= 0 && GetCarDisp(index + kRaceCarCount, disp, effect);
    }
    rk::SBackgroundCar car;
    if (!Exists() || g_state->cameraMode != kRaceCamera || !rkGetBackgroundCar(index - kTrafficCarCount, &car)) {
        return false;
    }
    *disp = {.eCarType = car.eCarType, .bDraw = true, .body = car.matrix};
    // A background car has a single matrix, so its wheels share the body's.
    disp->wheel.fill(car.matrix);
    *effect = {};
    return true;
}

}  // namespace Game::SceneManager
