/*
 * Runs the car viewer as a mode: init brings up the scene, car, course and effect managers, wait
 * holds until their loads are done and then sets up the car, and term takes the managers down
 * again. A frame in Step goes from the page's own handler to the light, the camera with its page
 * change, the car's pose and last the effects, so later stages see what earlier ones changed. The
 * page number decides which keys act on what. m_bSceneUp gates the work on the scenes, so the
 * mode's state can also be stepped without them. draw submits the scene and queues a text panel
 * with the car and page.
 */
#include "APP/Mode/Debug/Car/DebugCarDisp.h"
#include "APP/Game/Car/Catalog/CarCatalog.h"

#include <cmath>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Loader/DataBlock.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Effect/Stage/StgEffectResource.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "Vorna/vorna.h"
#include "engine/Draw/Draw.h"
#include "engine/Engine.h"
#include "engine/Math/Scalar.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

constexpr int kShaderGroup = 0;
/// Everything but the race's aura files: the viewer shows the menus' aura.
constexpr int kViewerEffects = EffectManager::kRaceFlags & ~EffectManager::kRaceAuraFiles;
constexpr int kExtraEffectEntries = 12;
constexpr unsigned kViewerSceneFlags = 8;
constexpr std::uint32_t kLoadNumbered = 1;
constexpr qoColor kGrey = {0.4f, 0.4f, 0.4f, 1.0f};
constexpr qoColor kMagenta = {1.0f, 0.0f, 1.0f, 1.0f};
/// The keyboard's overlay keys, by their codes.
constexpr std::uint16_t kOverlayOnKey = 16;
constexpr std::uint16_t kOverlayOffKey = 17;
// The limit is tested before the step is added, so from 0 the angle climbs in 32s, passes at 8000
// and stops at 8032, about 44 degrees to either side.
constexpr int kSteeringLimit = 8031;
constexpr int kSteeringStep = 32;
constexpr int kTurnUnits = 65536;
/// The front wheels' turn while the capture looks at a wheel.
constexpr int kCaptureSteering = -2240;
// The timing sections of the camera step and of the scene's drawing.
constexpr const char* kCameraSection = "MoveCam";
constexpr const char* kDrawSection = "DrawScene";
constexpr qoVector3 kWheelOnlyBody = {0.0f, 50.0f, 0.0f};
constexpr qoVector3 kWheelOnlyWheel = {0.0f, 30.0f, 0.0f};
/// Degrees, vertical: the car fills a good part of the screen from the camera's first place.
constexpr float kFieldOfView = 30.0f;

/// A 16-bit angle kept within one turn.
int WrapAngle(int angle) {
    // One correction is enough because the light moves by at most 192 units a frame at the
    // camera's top speed. Exactly 65536 stays as it is and means the same direction as 0.
    if (angle > kTurnUnits) {
        return angle - kTurnUnits;
    }
    return angle < 0 ? angle + kTurnUnits : angle;
}

constexpr std::array<Game::Scene, 4> kCourseScenes = {Game::kSceneReflection, Game::kSceneRoadLights,
                                                      Game::kSceneRoadLightsFiltered, Game::kSceneMirror};

}  // namespace

DebugCarDisp::DebugCarDisp() : DebugCarDisp(MakeCarDisplayViewer()) {}

DebugCarDisp::DebugCarDisp(std::unique_ptr<CarViewer> viewer)
    : DeveloperPadMode("DebugCarDisp"), m_viewer(std::move(viewer)) {
    // Gives the members their starting values before init; init calls Reset again, so entering the
    // mode a second time also starts afresh.
    Reset();
}

DebugCarDisp::~DebugCarDisp() = default;

// Does not touch m_bSceneUp, which belongs to init and term.
void DebugCarDisp::Reset() {
    m_pad = {};
    m_niPage = kPageLight;
    m_niReflection = 2;
    m_bEndRequested = false;
    m_nuFrames = 0;
    m_camera = CarViewCamera();
    m_carOffset = {0.0f, 0.0f, 0.0f};
    m_bSpecialCar = false;
    m_niLodMode = 0;
    m_bExtraCars = false;
    m_niCarId = 0;
    // Stays in force when init finds no selector group for the chosen car.
    m_niSelector = kSpecialSelector;
    m_niCursor = 0;
    m_niPresetColor = 3;
    m_niVinyl = 0;
    m_niVinylColor = 0;
    m_niDressUp = 0;
    m_niHeightDown = 0;
    m_niLogoSize = 1;
    m_niStickerIndex = 0;
    m_niStickerFont = 0;
    m_tires = {};
    m_plate = {.carID = -1, .place = 30, .flame = 0, .color = 0};
    m_sticker = {};
    m_parts.Reset(false);
    // After the table's own reset every category is marked as not shown. Code that reads a variant
    // must therefore expect kNone; EnterPage clamps it to 0 for the aero choice.
    m_parts.SetVariants(0, CarPartTable::kCategoryCount - 1, CarPartTable::kNone);
    m_partState = {};
    m_effects = {};
    m_niAuraLevel = 0;
    m_niAfterFire = 0;
    m_effectInputs = {};
    m_bEffectsSet = false;
    m_niColorIndex = 0;
    m_niDefColorIndex = 0;
    m_niCusColorIndex = 0;
    m_niColorCount = 1;
    m_colors.Clear();
    m_colors.LoadLibrary();
    m_niColorSet = kDefaultColors;
    m_niIconId = 0;
    m_niLibraryNum = 0;
    m_niFeelType = 0;
    ResetMaterials();
    m_light = {0.8f, 0.8f, 0.73f, 1.0f, 0.16f, 0.16f, 0.16f, 1.0f, 0.95f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    m_fFogFar = 30000.0f;
    m_bMagenta = false;
    // Negative means no preview; DrawSprites prints the car for values from 0 up.
    m_niBlendPreview = -1;
    m_bOverlay = true;
    // 8192 units are 45 degrees. The pitch starts negative and moves into the range of one turn at
    // the first change: -8192 + 147 becomes 57491.
    m_niLightYaw = 8192;
    m_niLightPitch = -8192;
    m_niWheelRoll = 0;
    m_niSteering = 0;
}

void DebugCarDisp::init() {
    LogLifeCycle(LifeStep::Init, "DebugCarDisp");
    Reset();
    GameInfo& game = GameInfo::GetInstance();
    // Must be read before SetCarID below overwrites slot 0 with car 0.
    const int chosen = game.GetCarID(0);
    game.SetCourse(0);
    game.SetSceneFlags(kViewerSceneFlags);
    game.SetCarID(0, 0, 0, false);
    // A race of car 0 on course 0 that no game mode drives, records or chases.
    rk::SConfig race = game.GetRaceSetting();
    race.GameMode = rk::EGameMode::None;
    race.sampling.bRecordGhost = false;
    race.target.pTrailData = nullptr;
    race.target.nTrailSize = 0;
    // The changes above went into a local copy, so the race setting held by GameInfo keeps its
    // values.
    rkSeqInit(&race);

    Game::SceneManager::Initialize();
    // The viewer sets its own light through SetupLight before each scene update.
    Game::SceneManager::SetEnvLightUpdate(false);
    CarDispManager::Initialize();
    if (chosen != CAR_ID_NON) {
        m_niCarId = chosen;
        for (int group = 0; group < std::ssize(kSelectorCars); ++group) {
            // The search runs on after a hit, so if a car stood in two groups the later one would
            // be taken.
            if (kSelectorCars[group] == chosen) {
                m_niSelector = group;
            }
        }
    }
    if (CarDispManager* cars = CarDispManager::GetInstance()) {
        // Starts the load of the chosen car; wait polls the viewer until it is finished.
        cars->SetupSelector(m_niCarId, m_niSelector, true);
    }
    // The course's data, loader and environment, as a race has them; the environment carries the viewer's light.
    DataBlock::Initialize();
    LoadManager::Initialize();
    Game::EnvParamManager::Initialize();
    if (LoadManager* course = LoadManager::GetInstance()) {
        course->SetupLoad(game.GetMapIndex(), game.IsNight());
    }
    EffectManager* const effects = EffectManager::Initialize(kViewerEffects);
    LoadStgEffectResource(effects->GetStgEffectResource(), effects->GetResServer());
    if (Sys::Render* render = Sys::Render::GetInstance()) {
        render->SetSceneClear(Game::kSceneRace, qoClearAll, &kGrey, 1.0f);
    }
    LoadReflectTexture();
    // Switches off the passes of a full race that the viewer does without, here and in the loop
    // below, and leaves the race scene on.
    for (const Game::Scene scene : kCourseScenes) {
        Game::SceneManager::SetSceneActive(scene, false);
    }
    Game::SceneManager::SetSceneActive(Game::kSceneRace, true);
    for (int scene = Game::kSceneBrightMap; scene <= Game::kSceneFinal; ++scene) {
        Game::SceneManager::SetSceneActive(scene, false);
    }
    Game::SceneManager::SetSceneActive(Game::kSceneScreenEffect, false);
    // Set last, once the managers exist. Until then the camera update, the hand-over of the car's
    // pose and the drawing return early.
    m_bSceneUp = true;
}

void DebugCarDisp::LoadReflectTexture() {
    // Runs in the background; wait polls Shader::IsLoading for its end.
    Sys::Shader::LoadASync(kShaderGroup);
    Sys::Util::SysTextureLoadBankFile(kReflectionFile, kReflectionBank, kReflectionTexture, kLoadNumbered);
}

bool DebugCarDisp::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugCarDisp");
    // SetupEffects comes first and is called again at each poll until all loads are done, so it
    // has to bear repeated calls. The other tests are skipped while it answers false.
    if (!SetupEffects() || Game::EnvParamManager::IsLoading() || Sys::Shader::IsLoading() || m_viewer->IsLoading()) {
        return false;
    }
    // Reached once all loads have ended, since it works on the loaded car.
    SetupCar();
    return true;
}

void DebugCarDisp::term() {
    LogLifeCycle(LifeStep::Term, "DebugCarDisp");
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        // The effects of the cars are dropped while the car and scene managers still stand.
        effects->GetResTexture().Init();
        for (int slot = 0; slot < kEffectSlots; ++slot) {
            effects->ResetCarEffect(slot);
        }
        for (int extra = 0; extra < kExtraEffectEntries; ++extra) {
            effects->ResetOtherCarEffect(extra);
        }
    }
    // Undoes init in reverse: environment, loader and course data first, then the cars, and the
    // scenes last.
    Game::EnvParamManager::Finalize();
    LoadManager::Finalize();
    DataBlock::Finalize();
    CarDispManager::Finalize();
    Game::SceneManager::Finalize();
    rkSeqEnd();
    Sys::Shader::ReleaseLoadBuffer();
    Sys::Util::SysTextureReleaseBank(kReflectionBank);
    Sys::Performance::Clear();
    m_bSceneUp = false;
}

// Answers kModeNone to stay, or the debug menu once an exit was asked for and the effects have
// come to rest. A frame that returns early moves nothing and is not counted in m_nuFrames.
ModeId DebugCarDisp::Step(const qoInputPadState& pad) {
    EffectManager* const effects = GetEffects();
    // A car change reloads the aura's models.
    if (effects != nullptr && effects->IsLoading()) {
        return kModeNone;
    }
    if (m_bEndRequested) {
        Sys::Printf(Sys::kLogInfo, "MODE CTRL  TERMWAIT :: [ DebugCarDisp ]\n");
        if (effects != nullptr) {
            // The stage effect resources may go only when the effect manager is idle, so leaving
            // can take several frames.
            if (effects->IsBusy()) {
                return kModeNone;
            }
            ReleaseStgEffectResource(effects->GetResServer());
        }
        return kModeDebugMenu;
    }
    m_pad = pad;
    // The chord is ignored while a car loads. When it is taken, the rest of this frame still runs.
    if (DeveloperInput::IsExitChord({.held = pad.held, .pressed = pad.pressed}) && !m_viewer->IsLoading()) {
        m_bEndRequested = true;  // Seen from the next frame on.
    }
    // The shot key is combined with the second stick: up saves the screen, down swaps the backdrop
    // between grey and magenta. The light page is left out.
    if (m_niPage != kPageLight && (pad.pressed & kKeyShot) != 0) {
        if (CarViewCamera::IsPushed(pad, CarViewCamera::kStick2Up)) {
            qoCaptureScreenFile(nullptr);
        } else if (CarViewCamera::IsPushed(pad, CarViewCamera::kStick2Down)) {
            m_bMagenta = !m_bMagenta;
            // The flag flips even without a scene; the clear colour is passed on only when there
            // is a renderer to take it.
            if (Sys::Render* render = m_bSceneUp ? Sys::Render::GetInstance() : nullptr) {
                render->SetSceneClear(Game::kSceneRace, qoClearAll, m_bMagenta ? &kMagenta : &kGrey, 1.0f);
            }
        }
    }
    if (qoInputGetDeviceIndex(QO::Input::kKeyboard, 0) >= 0) {
        qoInputKeyboardState keyboard;
        if (qoInputGetState(qoInputGetDeviceIndex(QO::Input::kKeyboard, 0), &keyboard)) {
            for (const std::uint16_t key : keyboard.usages) {
                // Other keys leave the flag alone. With both overlay keys down, the one later in
                // the list decides.
                m_bOverlay = key == kOverlayOnKey ? true : (key == kOverlayOffKey ? false : m_bOverlay);
            }
        }
    }

    using Handler = void (DebugCarDisp::*)(std::uint32_t, std::uint32_t);
    // Indexed by m_niPage, so the order must match the page enumeration. A page without an entry
    // would leave a null member pointer here, and the call below would fail.
    static constexpr std::array<Handler, kPageCount> kHandlers = {
        &DebugCarDisp::ctrlLightEdit,        &DebugCarDisp::ctrlPartsView,        &DebugCarDisp::ctrlPlateSticker,
        &DebugCarDisp::ctrlEffect,           &DebugCarDisp::ctrlShaderEdit,       &DebugCarDisp::ctrlDressUp,
        &DebugCarDisp::ctrlCapture,          &DebugCarDisp::ctrlDefaultColorEdit, &DebugCarDisp::ctrlCustomColorEdit,
        &DebugCarDisp::ctrlLibraryColorEdit,
    };
    (this->*kHandlers[m_niPage])(pad.held, pad.pressed);
    if (m_niPage == kPageLight || m_niPage == kPageParts || m_niPage == kPagePlateSticker || m_niPage == kPageDressUp) {
        TurnLight(pad);
    }
    Sys::Performance::Start(kCameraSection);
    // May change the page, so PlaceCar below already works with the new one.
    MoveCam(pad);
    Sys::Performance::End(kCameraSection);
    PlaceCar(pad);
    if (effects != nullptr) {
        // Comes after PlaceCar, which has by then passed on this frame's pose and effect inputs.
        effects->Update();
        effects->GetCarEffectWork().SetHeadLampFlash(0, m_effects[kEffectHighBeam]);
    }
    // Counts completed frames; DescribeCarTool reports nothing for the viewer while this is 0.
    ++m_nuFrames;
    return kModeNone;
}

void DebugCarDisp::TurnLight(const qoInputPadState& pad) {
    // Shares the camera's step, so the light turns faster as the camera speed goes up. Yaw and
    // pitch are tested apart and can both move in one frame.
    const int step = m_camera.GetTurnStep();
    if (CarViewCamera::IsPushed(pad, CarViewCamera::kStick2Left)) {
        m_niLightYaw = WrapAngle(m_niLightYaw + step);
    } else if (CarViewCamera::IsPushed(pad, CarViewCamera::kStick2Right)) {
        m_niLightYaw = WrapAngle(m_niLightYaw - step);
    }
    if (CarViewCamera::IsPushed(pad, CarViewCamera::kStick2Down)) {
        m_niLightPitch = WrapAngle(m_niLightPitch - step);
    } else if (CarViewCamera::IsPushed(pad, CarViewCamera::kStick2Up)) {
        m_niLightPitch = WrapAngle(m_niLightPitch + step);
    }
}

void DebugCarDisp::MoveCam(const qoInputPadState& pad) {
    if (m_niPage != kPageCapture) {
        // On the effect page the first stick steers and moves the car, so the camera takes the
        // cursor keys there. On the parts page it is the other way round: left and right slide the
        // car.
        const CameraKeys keys = m_niPage == kPageEffect ? CameraKeys::kCursor : CameraKeys::kStick;
        // On the parts page the reset chord restores the view but does not switch between orbit
        // and free. The speed keys act on the light and shader pages alone.
        m_camera.Step(pad, keys, m_niPage != kPageParts, m_niPage == kPageLight || m_niPage == kPageShader);
    }
    // The forward step wins when both are pressed; a capture keeps its page.
    if (m_bCapturing) {
        // Nothing.
    } else if ((pad.pressed & kKeyPageForward) != 0) {
        EnterPage((m_niPage + 1) % kPageCount);
    } else if ((pad.pressed & kKeyPageBack) != 0) {
        // Adding kPageCount first keeps the dividend from going negative: page 0 gives kPageCount
        // - 1, the last page.
        EnterPage((m_niPage + kPageCount - 1) % kPageCount);
    }
    // Runs on the capture page too, where Step is skipped but the camera may have been placed by
    // other means.
    UpdateSceneCameras();
}

void DebugCarDisp::UpdateSceneCameras() {
    if (!m_bSceneUp) {
        return;
    }
    // Takes the present view, changes what the viewer owns and writes it back, so the other
    // settings survive.
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.LookAt(m_camera.GetEye(), m_camera.GetTarget(), m_camera.GetUp());
    view.fov = kFieldOfView;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
    // The cars mirror what they would see looking back at the camera.
    Game::SceneView back = Game::SceneManager::GetCamera(Game::kSceneReflection);
    back.LookAt(m_camera.GetTarget(), m_camera.GetEye(), m_camera.GetUp());
    Game::SceneManager::SetCamera(Game::kSceneReflection, back);
}

// Starts a page from clean cursors and choices. The three colour pages also select their colour
// set and load its first record as the body material; other pages keep the set chosen before.
void DebugCarDisp::EnterPage(int page) {
    m_niPage = page;
    m_niCursor = 0;
    m_niCapturePreset = 0;
    m_niCaptureKind = kCaptureAeroN;
    m_niCaptureVariant = 0;
    m_niCaptureSecond = 0;
    // A hidden aero has the variant -1, which counts as choice 0.
    m_partState.aero = std::max(0, m_parts.GetVariant(CarPartTable::kAero));
    m_niColorIndex = 0;
    m_niBlendPreview = -1;
    switch (page) {
    case kPageLibraryColor:
        m_niColorSet = kLibraryColors;
        m_colors.GetColor(&m_bodyMaterial, kLibraryColors, 0);
        SetupCar();
        break;
    case kPageCustomColor:
        // A library that did not load, or lacks a number, leaves the custom file as it is.
        if (m_colors.LoadCustomFromLibrary(m_niCarId)) {
            m_colors.Write(kCustomColors);
        }
        m_niColorSet = kCustomColors;
        m_colors.GetColor(&m_bodyMaterial, kCustomColors, 0);
        SetupCar();
        break;
    case kPageDefaultColor:
        m_niColorSet = kDefaultColors;
        m_colors.GetColor(&m_bodyMaterial, kDefaultColors, 0);
        SetupCar();
        break;
    case kPageDressUp:
        // The colour index was set to 0 above, so this is the feel of the set's first colour.
        m_niFeelType = m_colors.GetFeelType(m_niColorSet, m_niColorIndex);
        ApplyFeelType();
        break;
    default:
        break;
    }
    // Must follow the switch, which may have chosen another colour set.
    ShowColor();
}

void DebugCarDisp::PlaceCar(const qoInputPadState& pad) {
    const float speed = m_camera.GetSpeed();
    // Both keys together put the car back at the origin, and the wheels do not roll in that frame.
    if ((pad.held & (kKeyShot | kKeyWheels)) == (kKeyShot | kKeyWheels)) {
        m_carOffset = {0.0f, 0.0f, 0.0f};
    } else if ((pad.held & kKeyWheels) != 0) {
        // At speed 360 this is (180 + 1) x 32 = 5792 units a frame. Even the top speed gives 8032,
        // less than a turn, so adding one turn below is enough.
        m_niWheelRoll -= static_cast<int>((speed * 0.5f + 1.0f) * 32.0f);
        if (m_niWheelRoll < 0) {
            m_niWheelRoll += kTurnUnits;
        }
    }
    if (m_niPage == kPageEffect) {
        if (CarViewCamera::IsPushed(pad, CarViewCamera::kStickLeft)) {
            if (m_niSteering <= kSteeringLimit) {
                m_niSteering += kSteeringStep;
            }
        } else if (CarViewCamera::IsPushed(pad, CarViewCamera::kStickRight) && m_niSteering >= -kSteeringLimit) {
            m_niSteering -= kSteeringStep;
        }
        if (CarViewCamera::IsPushed(pad, CarViewCamera::kStickDown)) {
            // A hundredth of the speed: 3.6 units a frame at 360.
            m_carOffset.z -= speed * 0.01f;
        } else if (CarViewCamera::IsPushed(pad, CarViewCamera::kStickUp)) {
            m_carOffset.z += speed * 0.01f;
        }
    } else if (m_niPage == kPageParts) {
        if ((pad.held & kKeyRight) != 0) {
            m_carOffset.z -= speed * 0.01f;
        } else if ((pad.held & kKeyLeft) != 0) {
            m_carOffset.z += speed * 0.01f;
        }
    }
    UpdateCarPose();
}

void DebugCarDisp::UpdateCarPose() {
    // The wheel presets of the capture page: the front wheels turned out, or the body lifted off its wheels.
    const bool isWheelShot = m_niPage == kPageCapture && m_niCapturePreset == kCapturePresetWheel;
    const bool isWheelOnly = m_niPage == kPageCapture && m_niCapturePreset == kCapturePresetWheelOnly;
    const qoVector3 offset = isWheelOnly ? kWheelOnlyBody : m_carOffset;
    const int steer = isWheelShot ? kCaptureSteering : m_niSteering;
    rk::SInfoCarDisp pose;
    pose.eCarType = m_niCarId;
    pose.bDraw = true;
    pose.body.t = {offset.x, offset.y, offset.z};
    // The running light alone is enough to light the head lamps in the pose.
    pose.bHeadLamp =
        m_partState.lights[PartSwitchState::kHeadLight] || m_partState.lights[PartSwitchState::kRunningLight];
    pose.bBrakeLamp = m_partState.lights[PartSwitchState::kBrakeLight];
    // Units to radians: the capture's -2240 becomes about -0.215, or 12.3 degrees.
    const float steering = static_cast<float>(steer) * QO::kTwoPi / kTurnUnits;
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        const qoVector3& tire = m_tires[wheel];
        rk::Mtx& matrix = pose.wheel[wheel];
        // The tyre positions are relative to the car, so the wheels follow when it is slid along.
        matrix.t = {offset.x + tire.x, offset.y + tire.y, offset.z + tire.z};
        if (isWheelOnly) {
            // Every wheel gets the same place, 20 units below the lifted body.
            matrix.t = {kWheelOnlyWheel.x, kWheelOnlyWheel.y, kWheelOnlyWheel.z};
        }
        // Indices 0 and 1 are the front wheels. They turn about the vertical axis, so the y row is
        // left alone, and a steering of 0 needs no change.
        if (wheel < 2 && steer != 0) {
            matrix.x = {std::cos(steering), 0.0f, -std::sin(steering)};
            matrix.z = {std::sin(steering), 0.0f, std::cos(steering)};
        }
        pose.anWheelAngle[wheel] = -m_niWheelRoll;
        // The rate is non-zero only while the wheel key is held: 360 / 5 = 72.
        pose.afWheelRate[wheel] = (m_pad.held & kKeyWheels) != 0 ? m_camera.GetSpeed() / 5.0f : 0.0f;
    }
    // Built before the scene test, so m_effectInputs matches the pose even when no scene is up.
    m_effectInputs = BuildEffectInputs(pose);
    if (!m_bSceneUp) {
        return;
    }
    ApplyEffectInputs();
    CarDispManager* cars = CarDispManager::GetInstance();
    // While a car loads, the effects have already had their inputs but the car display gets no
    // update.
    if (cars == nullptr || cars->IsLoading()) {
        return;
    }
    CarDispManager::ViewerPaint paint;
    paint.body = &m_bodyMaterial;
    paint.defColor = m_niColorSet == kCustomColors ? m_niDefColorIndex : m_niColorIndex;
    // Custom colours count from 1, with 0 for none: index 0 of the custom set becomes 1, and the
    // default colour then comes from its own index.
    paint.cusColor = m_niColorSet == kCustomColors ? m_niColorIndex + 1 : 0;
    // The car's own second and third materials suit the scene's light; the page's records replace them once edited.
    paint.phong = m_bOwnMaterials ? &m_phongMaterial : nullptr;
    paint.vtxPhong = m_bOwnMaterials ? &m_vtxPhongMaterial : nullptr;
    cars->UpdateViewer(m_effectInputs.pose, m_effectInputs.effect, m_niCarId, pose.bHeadLamp, paint);
}

void DebugCarDisp::draw() {
    Sys::Performance::Start(kDrawSection);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    DrawScene();
    qoDrawEnd();
    // Which car and page, over the car, so that a key that changes either is seen.
    static constexpr const char* kPageNames[kPageCount] = {
        "the scene light", "the part categories", "wheels, plate and sticker", "the effects",    "the materials",
        "aero and paint",  "the part pictures",   "default colours",           "custom colours", "the colour library"};
    // A car without a name gives null, which must not reach the string; the panel then shows the
    // number alone.
    const char* name = getCarIdName(m_niCarId);
    ToolPage::QueuePanel("CAR " + std::to_string(m_niCarId) + "  " + (name != nullptr ? name : "") + "\nPAGE " +
                         std::to_string(m_niPage) + ": " + kPageNames[m_niPage] + "  (Q, E: another page)\n");
    Sys::Performance::End(kDrawSection);
}

void DebugCarDisp::DrawScene() {
    if (!m_bSceneUp) {
        return;
    }
    // The light is set before the scene update, so this frame is drawn with the present values.
    SetupLight();
    Game::SceneManager::Update();
    Game::SceneManager::SetupRaceScenes();
    EffectManager* const effects = EffectManager::GetInstance();
    if (effects != nullptr) {
        effects->DrawRegisterSkidMarks();
    }
    CarDispManager* cars = CarDispManager::GetInstance();
    if (cars != nullptr && !cars->IsLoading()) {
        // Picks one texture of the reflection bank by its offset; Reset chooses the third, offset
        // 2.
        const std::uint32_t envMap = kReflectionTexture + static_cast<std::uint32_t>(m_niReflection);
        // The callback runs later, so it carries the texture number by value and asks for the
        // manager again, which may be gone by then. It holds no pointer to this mode.
        Sys::Render::PushDrawCallback(Game::kSceneRace, [envMap] {
            if (CarDispManager* shown = CarDispManager::GetInstance()) {
                shown->DrawViewer(envMap);
            }
        });
    }
    if (effects != nullptr) {
        effects->DrawRegister();
        effects->DrawRegisterSparks();
    }
    DrawSprites();
}

void DebugCarDisp::DrawSprites() {
    const Game::SceneCamera& camera = Game::SceneManager::GetCamera(Game::kSceneRace);
    if (m_bOverlay) {
        // A white one-by-one sprite, tinted and scaled to the size of the race camera, makes the
        // plain backdrop. The scene's picture is submitted after it.
        Sys::Util::SpriteParam backdrop;
        backdrop.position = {0.0f, 0.0f, 11.0f};
        backdrop.width = 1.0f;
        backdrop.height = 1.0f;
        backdrop.scaleX = static_cast<float>(camera.width);
        backdrop.scaleY = static_cast<float>(camera.height);
        backdrop.color = kMagenta;
        backdrop.texture = Sys::Util::kWhiteTexture;
        Sys::Util::SysSpriteDraw(backdrop, Game::kSceneScreen);
    }
    // Nothing to show until the race scene has a texture and a size.
    if (camera.texture != Game::kNoSceneTexture && camera.height > 0) {
        Sys::Util::SysTextureDrawScreen(camera.texture, Game::kSceneScreen, true, false);
    }
    if (m_niBlendPreview >= 0) {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->PrintCar(0, m_niBlendPreview, 0.0f, 256.0f, Game::kSceneScreen);
        }
    }
    // Logo sizes other than 0 and 1 switch the logo off.
    if ((m_niPage == kPagePlateSticker || m_niPage == kPageDefaultColor) && (m_niLogoSize == 0 || m_niLogoSize == 1)) {
        const CarDispManager* cars = CarDispManager::GetInstance();
        // The default colour page shows the logo for the colour under the cursor, the plate page
        // the one that race car 0 wears. A missing car manager counts as no logo.
        const int logo = cars == nullptr ? -1
                         : m_niPage == kPageDefaultColor
                             ? cars->GetCarLogoTex(m_niCarId, m_niColorIndex, m_niLogoSize, 2)
                             : cars->GetRaceCarLogoTex(0, m_niLogoSize, 2);
        // Must be tested before the cast below, which would turn -1 into a huge texture number.
        if (logo != -1) {
            Sys::Util::SpriteParam sprite;
            sprite.position = {0.0f, 256.0f, 200.0f};
            sprite.width = 256.0f;
            sprite.height = 128.0f;
            sprite.texture = static_cast<std::uint32_t>(logo);
            Sys::Util::SysSpriteDraw(sprite, Game::kSceneScreen);
        }
    }
}

}  // namespace Mode
