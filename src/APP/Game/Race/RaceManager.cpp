/*
 * Runs one race from loading to teardown, around a single object that g_pInstance points to.
 * Initialize creates the object and starts the loading of cars, course, effects and sound, and
 * IsLoading is polled until it returns false. Once a frame, Update steps the race library and then
 * the scene, cars, course and effects, while Draw queues the passes in a fixed order. InitSequence
 * puts the object back before the countdown and holds the race until the load manager has
 * finished. Finalize releases everything and clears the pointer, after which the functions here
 * log, return a default or do nothing.
 */
#include "APP/Game/Race/RaceManager.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Course/CourseClipManager.h"
#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Race/RaceEffectLink.h"
#include "APP/Game/Scene/EnvmapManager.h"
#include "APP/Game/Scene/ORBIS.h"
#include "APP/Game/Scene/Post/EffectSetInterfacePost.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Game/Scene/Post/PostEffectCE.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Shader/Shader.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Sprite.h"
#include "Vorna/vorna.h"
#include "engine/Camera/Camera.h"

namespace {

using namespace Game;

::RaceManager* g_pInstance = nullptr;
// Not owned. It is separate from the race object, so an installed link stays in place from one
// race to the next until Install replaces it.
RaceEffectLink* g_pEffects = nullptr;

constexpr int kPlayerSlot = 0;
constexpr int kRaceSlots = Mode::kRaceSlotCount;
constexpr int kOtherCarSlots = CarDispManager::kOtherCarCount;
constexpr int kBackgroundCarId = 184;
constexpr int kLastPlayerCarId = 85;  ///< Above it, a car is only its id: rivals, traffic, test cars.
constexpr int kPerformanceMemoryCounter = 3;
constexpr float kMarkerMinDepth = 0.8f;
// GetStoryLeaderDistance returns this when the library has no race status, so that a missing race
// does not look like a distance of 0.
constexpr float kNoStoryLeader = 1e9f;
// IsEffectKind skips this many characters before it compares a name.
constexpr std::size_t kEffectKeyPrefix = 11;  ///< Effect set names carry an 11-character prefix.

// One junction: the left area, the right area, and the kind of selector that the effects show for
// them.
struct JunctionRow {
    int kind;
    int areaA;
    int areaB;
};

// The pair is ordered, left area first: 58 on the left with 57 on the right gives kind 1, but 57
// on the left with 58 on the right is not in the table and gives kJunctionNone.
constexpr JunctionRow kJunctionRows[] = {
    {1, 58, 57}, {0, 62, 61}, {2, 59, 60}, {1, 68, 67}, {2, 65, 66}, {0, 69, 70}, {0, 78, 81}, {2, 41, 42}, {0, 38, 37},
    {0, 40, 39}, {0, 74, 73}, {0, 75, 84}, {0, 16, 20}, {0, 15, 9},  {0, 35, 36}, {0, 33, 34}, {2, 32, 31}, {2, 30, 29},
    {0, 28, 27}, {0, 26, 25}, {1, 46, 52}, {1, 63, 50}, {1, 51, 49}, {0, 53, 64}, {1, 3, 2},   {1, 6, 5},
};

/// Added to the main camera's eye for the stage effects, by map; rows beyond the table take row 0.
constexpr qoVector3 kEffectAnchorOffsets[] = {
    {22800, 2500, 0}, {19500, 5200, 19000}, {29000, 2300, -1000}, {22800, 2500, 0},
    {22800, 2500, 0}, {22800, 2500, 0},     {22800, 2500, 0},
};

/// Logs the caller's whole line when there is none.
bool HasInstance(const char* missingText) {
    if (g_pInstance == nullptr) {
        Sys::Printf(Sys::kLogError, "%s", missingText);
        return false;
    }
    return true;
}

/// The same for the operations whose line is filled in with their name.
bool HasInstanceFor(const char* operation) {
    if (g_pInstance == nullptr) {
        Sys::Printf(Sys::kLogError, "Game::RaceManager::%s() : It has not been generated yet\n", operation);
        return false;
    }
    return true;
}

/// The effects, or null while none are installed (which Initialize logs once a race).
RaceEffectLink* Effects() {
    return g_pEffects;
}

// The slots are read from GameInfo at the moment of the call, so the race's entries must still
// stand there when Finalize hands the list to the effects.
std::vector<int> GetRaceSlotsInUse() {
    std::vector<int> slots;
    for (int slot = 0; slot < kRaceSlots; ++slot) {
        if (Mode::GameInfo::GetInstance().IsRaceCarEntry(slot)) {
            slots.push_back(slot);
        }
    }
    return slots;
}

// Copies the four components of the car lighting for this map and time of day into map parameters
// 0 to 3. Where the colour manager has no values for them, the earlier parameters stay in force.
void ApplyCarLighting() {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    qoVector4 param;
    if (!CarColorManager::GetEnvMapParam(info.GetMapIndex(), info.IsNight(), param)) {
        return;
    }
    EnvmapManager::SetMapParam(0, param.x);
    EnvmapManager::SetMapParam(1, param.y);
    EnvmapManager::SetMapParam(2, param.z);
    EnvmapManager::SetMapParam(3, param.w);
}

// Gathers the cars of the race slots from GameInfo and hands them to the display manager in one
// Setup. It does nothing without a display manager, so CarDispManager::Initialize has to come
// first.
void SetCarDisplays() {
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        return;
    }
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    CarDispManager::SetupParam param;
    for (int slot = 0; slot < kRaceSlots; ++slot) {
        const int carId = info.GetCarID(slot);
        // An empty slot is passed over, except the player's, which is set up whatever its car id
        // is.
        if (slot != kPlayerSlot && carId == Mode::kNoCar) {
            continue;
        }
        // A copy, so the reset and the model below do not change the record in GameInfo.
        Mode::RaceCarInfo car = info.GetRaceCarInfo(slot);
        if (carId > kLastPlayerCarId) {
            Mode::ResetCar(car.car);
        }
        // Set after the reset, so that a car above id 85 still gets its model: id 120 is reset and
        // then shown as model 120, while id 40 keeps the rest of its record.
        car.car.set_visual_model(static_cast<std::uint32_t>(carId));
        param.setParamProCarIfAny(slot, &car.car);
    }
    cars->Setup(param);
    // The array may go only after Setup has been given it.
    param.DestroyArray();
    ApplyCarLighting();
}

// With several bits in the flag, one of them is enough.
bool IsSceneFlagSet(unsigned flag) {
    return (Mode::GameInfo::GetInstance().GetSceneFlags() & flag) != 0;
}

// Initialize and Finalize switch the wait on, and Update switches it off once the display is no
// longer pending. Without a renderer nothing happens.
void SetFrameWait(bool wait) {
    if (Sys::Render* const render = Sys::Render::GetInstance()) {
        render->SetVSync(wait);
    }
}

/// The VIEW lamp, and the VS lamp unless an event runs in the shop that this cabinet takes no part in.
void StartLamps() {
    LedManager::SetViewLampBlink(true);
    bool outsideEvent = false;
    // The link's latest messages are those that the net manager has read in this frame: a copy of its own would be
    // allocated as the race starts.
    const std::shared_ptr<Mode::NetManager> net = Mode::NetManager::GetInstance();
    // Without messages the event states are not consulted, and both lamps blink.
    if (net->HasReadMessages()) {
        const int own = net->GetCabinetEventState(Mode::GameInfo::GetInstance().GetPlaceInfo().pcbId);
        for (int cabinet = 0; cabinet < Mode::kDriveCabinetCount; ++cabinet) {
            // With this cabinet at state 0 and another at 1, the VS lamp is left as it is. If this
            // cabinet's own state is not 0, the others make no difference.
            outsideEvent = outsideEvent || (net->GetCabinetEventState(cabinet) > 0 && own == 0);
        }
    }
    if (!outsideEvent) {
        LedManager::SetVsLampBlink(true);
    }
}

// Follows the library's race state with the object's own phase, which here moves only forward:
// before the countdown, countdown, running, ended. The comparisons go by the numeric order of
// ERaceState, so a state inserted into that enum can change what happens here. One call makes at
// most one move.
void StepRacePhase(::RaceManager& race, rk::ERaceState state) {
    const int s = static_cast<int>(state);
    constexpr int kCountDown = static_cast<int>(rk::ERaceState::CountDown);
    constexpr int kRun = static_cast<int>(rk::ERaceState::Run);
    switch (race.m_niRacePhase) {
    case ::RaceManager::kBeforeCountDown:
        // Repeated in each stepped frame until the phase leaves kBeforeCountDown.
        if (RaceEffectLink* const effects = Effects()) {
            effects->SetStartFlag(true);
        }
        // Covers a library state that is already past the run while the race sound has not been
        // started: the wheel's torque is taken off.
        if (!race.m_bRaceSoundStarted && s > kRun && race.m_pFFBEffect) {
            race.m_pFFBEffect->TorqueOff(true);
        }
        if (s == kCountDown) {
            // The lamps wait for the run itself, so nothing else happens on entering the
            // countdown.
            race.m_niRacePhase = ::RaceManager::kCountDown;
        } else if (s >= kRun) {
            // The countdown can be missed altogether, for example when the library goes straight
            // to the run between two frames. The lamps are then started from here. If the state is
            // already past the run, this frame moves to kRunning and the next one to kEnded.
            StartLamps();
            race.m_niRacePhase = ::RaceManager::kRunning;
        }
        break;
    case ::RaceManager::kCountDown:
        if (s >= kRun) {
            StartLamps();
            race.m_niRacePhase = ::RaceManager::kRunning;
        }
        break;
    case ::RaceManager::kRunning:
        // The end of the run undoes what its start switched on. It happens once, because kEnded
        // has no case of its own in this switch.
        if (s > kRun) {
            LedManager::SetViewLampBlink(false);
            LedManager::SetVsLampBlink(false);
            if (race.m_bRaceSoundStarted) {
                RaceManager::RaceSoundStop();
            }
            race.m_niRacePhase = ::RaceManager::kEnded;
        }
        break;
    default:
        break;
    }
}

// One frame of the race: controls in, one library step, then the library's answers out to the
// wheel, the camera and the race phase. The answers are read after the step, so they belong to
// this frame.
void StepRace(::RaceManager& race) {
    rk::SSeqInput input{};
    const Sys::Device::GameInput* const pad = race.m_pGameInput.get();
    if (pad != nullptr) {
        // The view buttons reach the library only while the race runs and no car event controls
        // the player's car. At other times they stay unpressed, but steering, gears and pedals are
        // passed on all the same.
        if (!SceneManager::IsCarEventControlled(kPlayerSlot) && race.m_niRacePhase == ::RaceManager::kRunning) {
            input.bViewButton = pad->IsCursorSwitch1Trigger();
            input.bSecondButton = pad->IsCursorSwitch0Trigger();
        }
        // The wheel and the lever go to the library as the cabinet reads them; its input filter makes the car's
        // steering and gears of them. The lever's neutral is its "between the gates", not a gate of its own.
        input.fSteer = pad->GetHandle();
        const int shift = pad->GetShiftPosition();
        // A position outside 0 to kGateCount - 1 is sent as kBetweenGates, so the library is never
        // given a gate number that it does not have.
        input.nShiftPos = shift >= 0 && shift < rk::SSeqInput::kGateCount ? shift : rk::SSeqInput::kBetweenGates;
        input.fAccel = pad->GetAccel();
        input.fBrake = pad->GetBrake();
    }
    // After StopSeqExec the library is no longer stepped here, but its feedback, meter and state
    // are still read below, so the wheel and the phase go on following them.
    if (!race.m_bSequenceStopped) {
        rkSeqExec(&input, nullptr);
    }
    if (rk::SFfbInfo feedback; rkGetFFBInfo(&feedback) && race.m_pFFBEffect) {
        race.m_pFFBEffect->SetDirect(feedback.fCentre, feedback.fStiffness, feedback.fViscosity, feedback.fKick);
    }
    // Without meter information the view flag keeps its last value.
    if (rk::SMeterInfo meter; rkGetMeterInfo(&meter)) {
        SceneManager::SetViewFlag(meter.eView == rk::EView::First);
    }
    rk::SSeqState state;
    rkGetState(&state);
    StepRacePhase(race, state.eState);
}

// Passes the frame's time scale, guide signs and junction arrow to the effects. Update skips it
// during a pause, so the effects stand still with the race.
void UpdateEffects() {
    RaceEffectLink* const effects = Effects();
    if (effects == nullptr) {
        return;
    }
    effects->Update(SceneManager::GetTimeScale());
    if (rk::SJunctionGuide guide; rkGetJunctionGuide(&guide)) {
        effects->SetGuideSigns(rkGetGuideName(guide.eAhead), rkGetGuideName(guide.eBehind));
    } else {
        // The signs have to be cleared explicitly, or the names of the last guide would stay up
        // after its junction.
        effects->SetGuideSigns({}, {});
    }
    const int kind = RaceManager::GetJunctionKind();
    rk::SRoadPoints arrow;
    // The selector needs both a known junction and an arrow from the library. If either is missing
    // it is switched off with null points, so the effects get points only together with a real
    // kind.
    if (kind != RaceManager::kJunctionNone && rkGetJunctionArrow(&arrow)) {
        effects->SetJunctionSelector(kind, &arrow);
    } else {
        effects->SetJunctionSelector(RaceManager::kJunctionNone, nullptr);
    }
}

/// Whether the name, after its prefix, begins with `what`. A name too short for its prefix matches nothing.
bool IsEffectKind(std::string_view name, std::string_view what) {
    // The length test comes first because substr throws when its start lies beyond the end of the
    // name. The prefix itself is not compared: characters 12 onwards decide.
    return name.size() > kEffectKeyPrefix && name.substr(kEffectKeyPrefix).starts_with(what);
}

// Asks for the environment effects at the anchor. The anchor chooses the section and its effect
// names, but the stage effects are placed from the race camera's eye plus the map's offset.
void RequestEffectSets(const qoVector3& anchor) {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const int section = EnvParamManager::GetSectionIndexAt(anchor);
    const std::span<const std::string_view> names = EnvParamManager::GetEffectNames(anchor, section);
    const int map = info.GetMapIndex();
    // Map 1 takes {19500, 5200, 19000}, while map -1 or 7 falls back to row 0, which keeps the
    // index inside the table.
    const qoVector3 offset = kEffectAnchorOffsets[map >= 0 && map < std::ssize(kEffectAnchorOffsets) ? map : 0];
    const qoVector3 stageAnchor = SceneManager::GetCamera(kSceneRace).GetEye() + offset;
    RaceEffectLink* const effects = Effects();
    bool lens = false;
    bool sakura = false;
    for (const std::string_view name : names) {
        // The filter comes before both requests and both flags, so a name refused for this course
        // or time of day cannot switch on the lens or sakura flag either.
        if (!ORBIS::IsEffectAllowed(name, info.GetCourseID(), info.IsNight())) {
            continue;
        }
        if (effects != nullptr) {
            effects->RequestEffectSet(name, stageAnchor);
        }
        // Requested even when no race effects are installed, since the post effects do not depend
        // on them.
        EffectSetInterfacePost::Request(name);
        lens = lens || IsEffectKind(name, "SET_EF_Lens");
        sakura = sakura || IsEffectKind(name, "SET_EF_SakuraCar");
    }
    if (effects != nullptr) {
        // Both flags are worked out afresh at each call, so they drop back to false as soon as no
        // name at the anchor asks for them.
        effects->SetLensFlag(lens);
        effects->SetSakuraFlag(sakura);
    }
}

/// Runs when scene 6 is drawn, with its camera applied; the HUD reads the result in the next frame.
void ProjectMarkers(float lift) {
    ::RaceManager* const race = g_pInstance;
    // The callback is queued by Draw and runs later, so the object and the renderer are looked up
    // here again and may be gone by then.
    Sys::Render* const render = Sys::Render::GetInstance();
    if (race == nullptr || render == nullptr) {
        return;
    }
    for (int car = 0; car < kRaceSlots; ++car) {
        rk::SInfoCarDisp disp;
        rk::SInfoCarEffect effect;
        if (!SceneManager::GetCarDisp(car, &disp, &effect)) {
            // A car without display data loses its marker, so that GetRivalMarkerPos does not hand
            // out an old position.
            race->m_bMarkerValid[car] = false;
            continue;
        }
        qoVector3 point = ToEngine(disp.body.t);
        // Raised in world space before the projection: the common lift plus the height for this
        // car's size class.
        point.y += lift + RaceManager::GetMarkerHeight(car);
        qoVector3 screen;
        qoCameraProjectPoint(&screen, &point);
        // PlaceMarker may move the point, so the position is stored after this call and not before
        // it.
        race->m_bMarkerValid[car] = RaceManager::PlaceMarker(screen, static_cast<float>(render->GetWidth()),
                                                             static_cast<float>(render->GetHeight()));
        race->m_markerPos[car] = screen;
    }
}

// Built at the first call and kept until the program ends, so a reference to it can be held
// without a race object.
const SceneCamera& GetDefaultCamera() {
    static const SceneCamera camera;
    return camera;
}

}  // namespace

// ---- The object ----------------------------------------------------------------------------------------------------

::RaceManager::RaceManager()
    : m_pGameInput(Mode::GameInfo::GetInstance().GetGameInput()),
      m_pFFBEffect(Mode::GameInfo::GetInstance().GetFFBEffect()) {
    // The wheel may be missing, which is why the pointer is tested here and wherever the effect is
    // used.
    if (m_pFFBEffect) {
        m_pFFBEffect->TorqueOn(true);
    }
}

::RaceManager::~RaceManager() {
    m_pFFBEffect.reset();
    m_pGameInput.reset();
}

// Switches the wheel's torque during a race. Without a wheel effect it logs the failure and
// changes nothing.
void ::RaceManager::SetFFB(bool on) {
    if (!m_pFFBEffect) {
        Sys::Printf(Sys::kLogError, "Game::RaceManager::%s() : failed None FFBEffect Instance\n", "SetFFB");
        return;
    }
    if (on) {
        m_pFFBEffect->TorqueOn(false);
    } else {
        m_pFFBEffect->TorqueOff(false);
    }
}

// Stores the bare pointer without taking ownership. The installer must withdraw it with null
// before it is destroyed, or the next frame would call into a dead object.
void RaceEffectLink::Install(RaceEffectLink* link) {
    g_pEffects = link;
}

RaceEffectLink* RaceEffectLink::Get() {
    return g_pEffects;
}

namespace Game::RaceManager {

::RaceManager* GetInstance() {
    return g_pInstance;
}

// ---- The life of a race --------------------------------------------------------------------------------------------

bool Initialize(int sceneType, bool initScene) {
    ::RaceManager* const race = new (std::nothrow)::RaceManager;
    // The allocation does not throw, so a failure arrives as null and is reported by the return
    // value, with g_pInstance left as it was.
    if (race == nullptr) {
        Sys::Printf(Sys::kLogError, "Game::RaceManager::Initialize() : failed construct Game::RaceManager\n");
        return false;
    }
    // Set before the rest of the setup, because SetSceneType below refuses to work without an
    // instance.
    g_pInstance = race;
    Sys::Printf(Sys::kLogInfo, "Game::RaceManager::Initialize() : finish\n");
    race->m_niSceneType = sceneType;
    if (initScene) {
        ::RaceManager::InitScene(true);
    }

    CarDispManager::Initialize();
    // Has to follow CarDispManager::Initialize, since it returns silently when there is no manager
    // to set up.
    SetCarDisplays();
    CourseManager::Initialize();

    if (RaceEffectLink* const effects = Effects()) {
        effects->Initialize();
    } else {
        Sys::Printf(Sys::kLogWarning, "Game::RaceManager::Initialize() : no race effects in this build\n");
    }
    PostEffect::Initialize();
    EffectSetInterfacePost::Initialize();

    // Only starts the banks loading. IsLoading asks for the race bank and for engine bank 0 before
    // it lets the race go on.
    if (SoundManager* const sound = SoundManager::GetInstance()) {
        sound->loadRaceBank();
        sound->loadEngineBank(0);
        sound->setReverb(false);
    }

    if (sceneType == ::RaceManager::kSceneEventEditor) {
        SceneManager::SetCameraMode(SceneManager::kEventCamera);
    } else {
        // Outside the event editor the type that was passed in is normally replaced by event or
        // race, as GameInfo says. A type above kSceneWaiting stays, because SetSceneType refuses
        // to leave it.
        SetSceneType(Mode::GameInfo::GetInstance().IsEventStart() ? ::RaceManager::kSceneEvent
                                                                  : ::RaceManager::kSceneRace);
    }
    // The frame wait stays on while the race loads. Update releases it when the display is ready.
    SetFrameWait(true);
    return true;
}

// Polled until it returns false. The first part that still loads ends the call, so the later steps
// can rely on the earlier ones: the effects get their cars only after course and effects have
// loaded. The poll that finds everything ready does the one-time setup and still returns true, so
// false comes at the next call. Without an instance it returns false at once.
bool IsLoading() {
    if (!HasInstance("Game::RaceManager::IsLoading() : It has not been generated yet\n")) {
        return false;
    }
    ::RaceManager& race = *g_pInstance;
    if (CourseManager::IsSetupLoading()) {
        return true;
    }
    RaceEffectLink* const effects = Effects();
    if (effects != nullptr && effects->IsLoading()) {
        return true;
    }
    // Repeated at each poll that gets this far, also after the setup is done, so SetupCars has to
    // bear being called again with the same cars.
    if (effects != nullptr) {
        std::array<int, kRaceSlots> carIds{};
        for (int slot = 0; slot < kRaceSlots; ++slot) {
            // The index in this array is the race slot, with the player's car at 0.
            carIds[slot] = Mode::GameInfo::GetInstance().GetCarID(slot);
        }
        effects->SetupCars(carIds, Mode::GameInfo::GetInstance().IsNight());
    }
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (EffectSetInterfacePost::IsLoading() || Sys::Shader::IsLoading() || (cars != nullptr && cars->IsLoading())) {
        return true;
    }
    if (SoundManager* const sound = SoundManager::GetInstance();
        sound != nullptr && (!sound->isRaceBankReady() || !sound->isEngineBankReady(0))) {
        return true;
    }
    // The one-time part below has already run, or Update has marked the race as initialized.
    if (race.m_bInitialized) {
        return false;
    }
    // The body textures wait until the car display has finished loading, which was checked above.
    if (cars != nullptr) {
        cars->SetCarBodyTex();
    }
    // A reduced scene does without the map's car lighting here, just as Update leaves out its post
    // effect sets.
    if (!IsSceneFlagSet(Mode::kSceneReduced)) {
        ApplyCarLighting();
    }
    race.m_bInitialized = true;
    // Updating and drawing of the effects is switched on last, when nothing is left to load.
    if (effects != nullptr) {
        effects->Enable();
    }
    return true;
}

// One frame. The race is stepped first, the scene after it, then cars, course and effects, and at
// the end a pending display is checked against the load manager.
void Update() {
    if (!HasInstance("Game::RaceManager::Update() : It has not been generated yet\n")) {
        return;
    }
    ::RaceManager& race = *g_pInstance;
    // The library stands still during a pause, outside the race scene, and while the display is
    // pending, so a race cannot begin behind a loading screen.
    if (!race.m_bPause && race.m_niSceneType == ::RaceManager::kSceneRace && !race.m_bDispPending) {
        StepRace(race);
    }
    // Runs during a pause too, so the camera and the scene stay alive while the race stands still.
    SceneManager::Update();

    // Read after the scene's update, so the tunnel test uses this frame's camera position.
    const qoVector3 eye = SceneManager::GetCamera(kSceneRace).GetEye();
    // The surface above the camera decides: under a tunnel's roof the sound gets reverb, and it
    // loses it again in the first frame outside.
    const bool tunnel = (EnvParamManager::GetSurfaceFlags(eye, EnvParamManager::kLookUp) & kSurfaceTunnel) != 0;
    if (SoundManager* const sound = SoundManager::GetInstance()) {
        sound->setReverb(tunnel);
    }

    if (!race.m_bPause) {
        if (CarDispManager* const cars = CarDispManager::GetInstance()) {
            cars->Update();
        }
        CourseManager::Update();
        UpdateEffects();
    }
    updatePostEffect();
    if (!IsSceneFlagSet(Mode::kSceneReduced)) {
        EffectSetInterfacePost::Update();
    }

    // InitSequence and ResetLoadFlag leave the display pending. It is released here in the first
    // frame in which the load manager reports that it has loaded, and StepRace starts to run in
    // the frame after.
    if (race.m_bDispPending) {
        LoadManager* const loader = LoadManager::GetInstance();
        if (loader != nullptr && loader->IsLoaded()) {
            // With the flag set here, IsLoading skips its one-time setup from now on.
            if (!race.m_bInitialized) {
                race.m_bInitialized = true;
                Sys::Printf(Sys::kLogInfoD, "RaceManager::Update():RaceManager 'Re'Initialized!\n");
            }
            race.m_bDispPending = false;
            loader->SetLoadMode(true);
            // The wait was useful only during loading, so it is taken off as the race is about to
            // be shown.
            SetFrameWait(false);
        }
    }
}

// Queues one picture. The anchor is found first, because the course clipping and the effect sets
// depend on it, and then the passes follow, each subject to its bit in m_nDrawFlags.
void Draw(bool toScreen) {
    if (!HasInstance("Game::RaceManager::Draw() : It has not been generated yet\n")) {
        return;
    }
    ::RaceManager& race = *g_pInstance;
    const bool raceView = race.m_niSceneType == ::RaceManager::kSceneRace;
    const bool frozen = SceneManager::IsRaceCameraFrozen();

    // The camera's eye serves as the anchor unless the player's car can be used: that takes the
    // race scene, a camera that is not frozen, and display data for the car.
    qoVector3 anchor = SceneManager::GetCamera(kSceneRace).eye;
    rk::SInfoCarDisp player;
    rk::SInfoCarEffect playerEffect;
    if (raceView && !frozen && SceneManager::GetPlayerCarDisp(&player, &playerEffect)) {
        anchor = ToEngine(player.body.t);
    }
    // With a debug camera on, the course is clipped around that view, or it would be missing where
    // the camera looks. The effect sets below keep to the anchor.
    CourseClipManager::SetPosition(SceneManager::GetDebugCameraKind() != SceneManager::kDebugCameraOff
                                       ? SceneManager::GetCamera(kSceneRace).eye
                                       : anchor);
    RequestEffectSets(anchor);

    bool firstPerson = false;
    // The driver's view counts only in the race scene with a moving camera. In other cases the
    // mirror scene is switched off.
    if (rk::SMeterInfo meter; raceView && rkGetMeterInfo(&meter) && !frozen) {
        firstPerson = meter.eView == rk::EView::First;
    }
    SceneManager::SetSceneActive(kSceneMirror, firstPerson);
    // Cell by cell the screen spares the raster threads about 3 ms a picture, and costs the thread that sends the
    // frame's end a copy of the race view, 4 MB. While the race runs, that thread has the least time to spare, and the
    // finished picture covers the screen in one pass; the screens after its end, such as the result, take the cells.
    rk::SSeqState state;
    rkGetState(&state);
    SceneManager::SetScreenByCells(rk::IsRaceOver(state.eState));
    SceneManager::SetupRaceScenes();
    // Projected only when the race scene is drawn, because the projection needs that scene's
    // camera to be in force.
    Sys::Render::PushDrawCallback(kSceneRace, [] { ProjectMarkers(kMarkerLift); });

    RaceEffectLink* const effects = Effects();
    CarDispManager* const cars = CarDispManager::GetInstance();
    // The start scene draws its cars forced and without a mirror, leaves out the course, and adds
    // the car effects after the cars.
    const bool startScene = race.m_niSceneType == ::RaceManager::kSceneStart;
    const bool withMirror = startScene ? false : firstPerson;
    const bool forced = startScene;
    if ((race.m_nDrawFlags & ::RaceManager::kDrawEffects) && effects != nullptr) {
        effects->DrawPass1();
    }
    if ((race.m_nDrawFlags & ::RaceManager::kDrawCars) && cars != nullptr) {
        cars->Draw(withMirror, forced);
        if (startScene && effects != nullptr) {
            // The callback keeps a copy of the pointer, so the effects must stay alive until the
            // queued picture has been drawn.
            Sys::Render::PushDrawCallback(kSceneRace, [effects] { effects->DrawCarEffects(); });
        }
    }
    if ((race.m_nDrawFlags & ::RaceManager::kDrawEffects) && effects != nullptr) {
        effects->DrawPass2();
    }
    if ((race.m_nDrawFlags & ::RaceManager::kDrawCourse) && !startScene) {
        CourseManager::Draw();
    }
    // The cars' second pass comes after the course, and the last effect pass after both.
    if ((race.m_nDrawFlags & ::RaceManager::kDrawCars) && cars != nullptr) {
        cars->DrawSecond(withMirror, forced);
    }
    if ((race.m_nDrawFlags & ::RaceManager::kDrawEffects) && effects != nullptr) {
        effects->DrawPass3();
    }
    if (race.m_nDrawFlags & ::RaceManager::kDrawPostEffects) {
        // While the display is pending, the post effects are kept off the screen even when the
        // caller asks for it.
        PostEffect::Draw(toScreen && !race.m_bDispPending);
    }
}

// Takes the race down. Sound and wheel are silenced first, then effects, course, cars and scene
// are released, and the object goes last because the earlier steps still use it.
void Finalize(bool endSequence) {
    if (!HasInstance("Game::RaceManager::Finalize() : It has not been generated yet\n")) {
        return;
    }
    ::RaceManager* const race = g_pInstance;
    // Comes before the banks are unloaded, so that no engine sound still plays from a bank that
    // goes away. It needs g_pInstance, which is cleared at the end.
    RaceSoundStop();
    if (SoundManager* const sound = SoundManager::GetInstance()) {
        sound->stopAllSeLoop();
        sound->unloadEngineBank();
        sound->unloadRaceBank();
    }
    if (race->m_pFFBEffect) {
        race->m_pFFBEffect->TorqueOff(true);
    }
    LedManager::SetViewLampBlink(false);
    LedManager::SetVsLampBlink(false);
    if (RaceEffectLink* const effects = Effects()) {
        // The effects receive the slots in use so that they can release the car effects of exactly
        // those cars.
        effects->Finalize(GetRaceSlotsInUse());
    }
    CourseManager::Finalize();
    CarDispManager::Finalize();
    SceneManager::Finalize();

    race->Finalize(endSequence);

    Sys::Shader::ReleaseLoadBuffer();
    PostEffect::Finalize();
    EffectSetInterfacePost::Finalize();
    Sys::Performance::ClearMemory(kPerformanceMemoryCounter);
    SetFrameWait(true);
    delete race;
    g_pInstance = nullptr;
}

// Ends the race's sequence through the same member function as Finalize, but keeps the object, the
// managers and the sound banks.
bool EndSequence(bool endSequence) {
    if (!HasInstance("Game::RaceManager::EndSequence() : It has not been generated yet\n")) {
        return false;
    }
    g_pInstance->Finalize(endSequence);
    return true;
}

// Prepares another run with the same object. The phase goes back before the countdown so that
// lamps and start flag work again, and the pending display keeps Update from stepping the race
// until loading is done.
bool InitSequence() {
    if (!HasInstanceFor("InitSequence")) {
        return false;
    }
    g_pInstance->m_bInitialized = false;
    g_pInstance->m_niRacePhase = ::RaceManager::kBeforeCountDown;
    g_pInstance->m_bDispPending = true;
    ::RaceManager::InitSequenceAgain();
    return true;
}

void SetupCarDisp() {
    SetCarDisplays();
}

// Sets the same three members as InitSequence, but does not start the sequence again.
void ResetLoadFlag() {
    if (!HasInstanceFor("ResetLoadFlag")) {
        return;
    }
    g_pInstance->m_bInitialized = false;
    g_pInstance->m_niRacePhase = ::RaceManager::kBeforeCountDown;
    g_pInstance->m_bDispPending = true;
}

// ---- Flags and queries ---------------------------------------------------------------------------------------------

bool IsInitalized() {
    // The instance is tested first, and the && keeps the member from being read when there is
    // none.
    return HasInstance("Game::RaceManager::IsInitalized() : It has not been generated yet\n") &&
           g_pInstance->m_bInitialized;
}

bool IsDisp() {
    return HasInstance("Game::RaceManager::IsDisp() : It has not been generated yet\n") && !g_pInstance->m_bDispPending;
}

// Stricter than IsDisp: the load manager must also have loaded and have nothing more in progress.
bool IsDispReady() {
    if (!HasInstance("Game::RaceManager::IsDisp() : It has not been generated yet\n") || g_pInstance->m_bDispPending) {
        return false;
    }
    LoadManager* const loader = LoadManager::GetInstance();
    return loader != nullptr && loader->IsLoaded() && !loader->IsLoading();
}

// A pause stops the race step, cars, course and effects. Scene, reverb and post effects go on
// being updated.
bool SetPause(bool pause) {
    if (g_pInstance == nullptr) {
        return false;
    }
    g_pInstance->m_bPause = pause;
    return true;
}

bool GetPause() {
    return g_pInstance != nullptr && g_pInstance->m_bPause;
}

bool SetSceneType(int type) {
    // A scene type above kSceneWaiting is final: later requests are refused and the camera mode
    // stays as it is.
    if (g_pInstance == nullptr || g_pInstance->m_niSceneType > ::RaceManager::kSceneWaiting) {
        return false;
    }
    const bool raceCamera =
        type == ::RaceManager::kSceneRace || type == ::RaceManager::kSceneStart || type == ::RaceManager::kSceneWaiting;
    SceneManager::SetCameraMode(raceCamera ? SceneManager::kRaceCamera : SceneManager::kEventCamera);
    g_pInstance->m_niSceneType = type;
    return true;
}

int GetSceneType() {
    return g_pInstance != nullptr ? g_pInstance->m_niSceneType : ::RaceManager::kSceneRace;
}

// Stores the passes for Draw and adapts the clearing of the race view to them, which is skipped if
// there is no renderer.
bool SetDrawFlags(std::uint32_t flags) {
    if (g_pInstance == nullptr) {
        return false;
    }
    g_pInstance->m_nDrawFlags = flags;
    if (Sys::Render* const render = Sys::Render::GetInstance()) {
        // With the course drawn only depth and stencil are cleared. Without it the colour is
        // cleared as well, or the last picture would show through around the cars.
        const std::uint32_t clear = (flags & ::RaceManager::kDrawCourse) ? qoClearDepth | qoClearStencil : qoClearAll;
        const qoVector4& c = g_pInstance->m_sceneColor;
        const qoColor color = {c.x, c.y, c.z, c.w};
        render->SetSceneClear(kSceneRace, clear, &color, 1.0f);
        // Without the post effects nothing reads the race view's glow, and its picture is shown as it is, through the
        // colour's alpha where only the cars are drawn over the screen.
        if (Sys::RenderScene* const scene = render->GetScene(kSceneRace)) {
            scene->colourAlpha = (flags & ::RaceManager::kDrawPostEffects) == 0;
        }
    }
    return true;
}

// Only stores the colour. It reaches the renderer at the next SetDrawFlags, so it has to be set
// before that call.
void SetSceneColor(float r, float g, float b, float a) {
    if (g_pInstance != nullptr) {
        g_pInstance->m_sceneColor = {r, g, b, a};
    }
}

// Gives the camera whose picture holds the finished race view: the post effects' output scene when
// they are drawn, otherwise the race scene. The default camera stands in when there is no race, or
// when the post effects are already on the screen.
const SceneCamera& GetMainCamera() {
    if (g_pInstance == nullptr) {
        return GetDefaultCamera();
    }
    if (g_pInstance->m_nDrawFlags & ::RaceManager::kDrawPostEffects) {
        if (PostEffect::IsOnScreen()) {
            return GetDefaultCamera();
        }
        return SceneManager::GetCamera(createPostEffectCE().GetOutputScene());
    }
    return SceneManager::GetCamera(kSceneRace);
}

const SceneCamera& GetSubCamera() {
    return SceneManager::GetCamera(kSceneMirrorPicture);
}

void DrawSubView() {
    constexpr float kSubViewTop = 24.0f;  ///< Pixels between the sub camera's picture and the top of the screen.
    constexpr float kSubViewDepth = 10.0f;
    const SceneCamera& sub = GetSubCamera();
    // Without a texture there is no picture to show, so no sprite is queued.
    if (sub.texture == kNoSceneTexture) {
        return;
    }
    Sys::Util::SpriteParam sprite;
    sprite.texture = sub.texture;
    sprite.width = static_cast<float>(sub.width);
    sprite.height = static_cast<float>(sub.height);
    const Sys::Render* const render = Sys::Render::GetInstance();
    const float half = render != nullptr ? static_cast<float>(render->GetWidth()) / 2 : 0.0f;
    // On a screen 1280 wide, a picture 200 high is placed at x 640 and y 224. Without a renderer x
    // is 0.
    sprite.position = {half, static_cast<float>(sub.height) + kSubViewTop, kSubViewDepth};
    // A render texture is upside down, and the mirror shows the scene turned about.
    sprite.scaleX = -1.0f;
    sprite.scaleY = -1.0f;
    Sys::Util::SysSpriteDraw(sprite, kSceneScreen);
}

bool GetRivalMarkerPos(int rival, float* x, float* y, float* depth) {
    // Rival 0 is race slot 1, hence the + 1 and the limit of kRaceSlots - 1. When the result is
    // false, the outputs are left untouched.
    if (g_pInstance == nullptr || rival < 0 || rival >= kRaceSlots - 1 || !g_pInstance->m_bMarkerValid[rival + 1]) {
        return false;
    }
    const qoVector3& position = g_pInstance->m_markerPos[rival + 1];
    *x = position.x;
    *y = position.y;
    *depth = position.z;
    return true;
}

int GetJunctionKind() {
    rk::SJunctionInfo junction;
    return rkGetJunctionInfo(&junction) ? FindJunctionKind(junction.eLeftAreaId, junction.eRightAreaId) : kJunctionNone;
}

// Looks for the exact left and right pair and returns kJunctionNone when no row has it.
int FindJunctionKind(int leftArea, int rightArea) {
    for (const JunctionRow& row : kJunctionRows) {
        if (row.areaA == leftArea && row.areaB == rightArea) {
            return row.kind;
        }
    }
    return kJunctionNone;
}

float GetMarkerHeight(int car) {
    if (car < 0 || car >= kRaceSlots) {
        return 0.0f;
    }
    const int heightClass = getCarSizeClass(Mode::GameInfo::GetInstance().GetCarID(car));
    // Size classes count from 1: class 2 reads kMarkerHeights[1]. Class 0, or one beyond the
    // table, adds no height.
    return heightClass >= 1 && heightClass <= std::ssize(kMarkerHeights) ? kMarkerHeights[heightClass - 1] : 0.0f;
}

bool PlaceMarker(qoVector3& screen, float width, float height) {
    // A depth above 1 moves the marker to y = height and mirrors its x: at a width of 1280, x 300
    // becomes 980.
    if (screen.z > 1.0f) {
        screen.x = width - screen.x;
        screen.y = height;
    }
    // Judged by depth alone: 0.5 is refused, while 0.8 and the moved points above 1 are accepted,
    // even if x lies outside the screen.
    return screen.z >= kMarkerMinDepth;
}

// The player's odometer value less the value at the start. It is 0 without story information too,
// so the result alone does not show whether a story race runs.
float GetStoryDistance() {
    rk::SStoryInfo story;
    if (!rkGetStoryInfo(&story)) {
        return 0.0f;
    }
    return story.fPlayerOdoMax - story.fStart;
}

// The distance covered by the car with the least left to drive, counted from the story's start.
float GetStoryLeaderDistance() {
    rk::SRaceStatus status;
    if (!rkGetRaceStatus(&status)) {
        return kNoStoryLeader;
    }
    rk::SStoryInfo story;
    rkGetStoryInfo(&story);
    rk::SStoryRivalGap gaps;
    const bool haveGaps = rkGetStoryRivalGap(&gaps);
    int leader = 0;
    float best = status.fRestDist[0];
    for (int car = 1; car < kRaceSlots; ++car) {
        // A rival whose gap has ended can no longer lead. Without gap information no rival is left
        // out.
        if (haveGaps && gaps.bEnd[car - 1]) {
            continue;
        }
        // A tie keeps the car found earlier, so the player leads at equal distance. With 500 left
        // for the player, 300 for car 1 and 400 for car 2, car 1 leads.
        if (status.fRestDist[car] < best) {
            leader = car;
            best = std::max(status.fRestDist[car], 0.0f);
        }
    }
    // The rivals' array has no entry for the player, so car 1 reads index 0.
    const float value = leader == 0 ? story.fPlayerOdoMax : story.fRivalOdoMax[leader - 1];
    return value - story.fStart;
}

int GetStoryIndex() {
    rk::SStoryInfo story;
    return rkGetStoryInfo(&story) ? story.nHitCar : -1;
}

// ---- Sound, wheel and link -----------------------------------------------------------------------------------------

int RaceSoundStart(bool force) {
    Sys::Printf(Sys::kLogInfo, "Game::RaceManager::RaceSoundStart() Start!!\n");
    SoundManager* const sound = SoundManager::GetInstance();
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    if (sound != nullptr) {
        // The player's engine gets tuning, valve and rev data, while the rivals below are started
        // by engine type alone.
        const Mode::EngineSoundInfo engine = info.GetEngineSoundInfo(kPlayerSlot);
        sound->startPlayerEngineCtrl(kPlayerSlot, engine.engineType, engine.tuneLevel, engine.valveType,
                                     engine.useRev ? 1 : 0, force);
        Sys::Printf(Sys::kLogInfo, "Game::RaceManager::RaceSoundStart() PlayerCar Sound\n");
        for (int slot = 1; slot < kRaceSlots; ++slot) {
            if (info.GetCarID(slot) != Mode::kNoCar) {
                // The sound manager counts rivals from 0, so race slot 1 is its rival 0.
                sound->startRivalEngineCtrl(slot - 1, info.GetEngineSoundInfo(slot).engineType);
            }
        }
        sound->startOtherEngineCtrl();
        sound->setReverb(false);
    }
    if (g_pInstance != nullptr) {
        // Set even when there is no sound manager. StepRacePhase reads it to stop the sound at the
        // race's end, and to leave the wheel's torque alone before the countdown.
        g_pInstance->m_bRaceSoundStarted = true;
    }
    Sys::Printf(Sys::kLogInfo, "Game::RaceManager::RaceSoundStart() Success!!\n");
    return 1;
}

bool RaceSoundStop() {
    // A second call returns false and does nothing, so Stop and Finalize can call this without
    // asking whether the sound runs.
    if (g_pInstance == nullptr || !g_pInstance->m_bRaceSoundStarted) {
        return false;
    }
    Sys::Printf(Sys::kLogInfo, "Game::RaceManager::RaceSoundStop() Start!!\n");
    if (SoundManager* const sound = SoundManager::GetInstance()) {
        sound->stopPlayerEngineCtrl(kPlayerSlot);
        // Goes through the rival slots without looking at their cars, so it does not depend on
        // GameInfo still holding the same entries as at the start.
        for (int rival = 0; rival < kRaceSlots - 1; ++rival) {
            sound->stopRivalEngineCtrl(rival);
        }
        sound->stopOtherEngineCtrl();
        sound->setReverb(false);
    }
    g_pInstance->m_bRaceSoundStarted = false;
    Sys::Printf(Sys::kLogInfo, "Game::RaceManager::RaceSoundStop() Success!!\n");
    return true;
}

// Silences the engines and the wheel but leaves the race and its object standing. It returns true
// even if no sound was running.
bool Stop() {
    if (!HasInstance("Game::RaceManager::Stop() : It has not been generated yet\n")) {
        return false;
    }
    RaceSoundStop();
    if (g_pInstance->m_pFFBEffect) {
        g_pInstance->m_pFFBEffect->TorqueOff(true);
    }
    return true;
}

void StopSeqExec() {
    if (g_pInstance != nullptr) {
        g_pInstance->m_bSequenceStopped = true;
    }
}

// This and the query below go through the net manager alone, so they work without a race object.
void SetNewChallengerEnd() {
    Mode::NetManager::GetInstance()->SetModeState(k529::protobuf::ModeState_Vs_NewChallengerEnd, -1);
}

bool IsNewChallengerEnd() {
    return Mode::NetManager::GetInstance()->GetModeState() == k529::protobuf::ModeState_Vs_NewChallengerEnd;
}

}  // namespace Game::RaceManager
