/*
 * Keeps fifty texture renders and, once a frame, turns the car poses recorded for them into queued
 * drawing. The setters store values and raise flags; Update then places the posed cars, pushes
 * their draw calls into the render's packet and pushes DrawRender into the renderer's menu packet,
 * where a changed camera or field of view is applied just before the draw. A pose lasts for one
 * queueing, so a car that should stay visible is posed again each frame. Removal is a mark as
 * well, which Update honours once the render's countdown has run out. Nothing is drawn until
 * IsLoading has answered 0 once.
 */
#include "APP/Game/Menu/MenuManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <new>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Loading/CarDataRequest.h"
#include "APP/Game/Car/Tables/CarFiles.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Math/Matrix.h"

namespace Game::MenuManager {
namespace {

constexpr int kDrawCountdown = 2;  ///< Frames that a queued render may still be drawn into.
constexpr int kRenderMemoryCounter = 2;
constexpr int kShaderGroupDay = 1;
constexpr int kCubeBank = 16;
constexpr std::uint32_t kNumberFromFirst = 0x01;
constexpr float kDefaultFov = 48.0f;
// Marks an empty slot in slotCars. The car list has a constant of the same name with the value 16,
// so the two must not be mixed.
constexpr int kNoMenuCar = -1;

struct Preset {
    qoVector4 direction;
    qoVector4 ambient;
};
constexpr Preset kPresets[kPresetCount] = {
    {{-0.4f, 1.7f, 0.1f, 0.0f}, {0.45f, 0.45f, 0.45f, 0.2f}},
    {{0.4f, 1.6f, -0.4f, 0.0f}, {0.55f, 0.55f, 0.55f, 0.2f}},
    {{0.4f, 1.6f, -0.4f, 0.0f}, {0.55f, 0.55f, 0.55f, 0.2f}},
    {{0.4f, 1.6f, -0.4f, 0.0f}, {0.55f, 0.55f, 0.55f, 0.2f}},
};

// Guards the per-render arrays. It also turns away kNoRender (-1), so the result of a failed
// CreateTextureRender can be passed to the setters, which then do nothing.
bool IsRender(int index) {
    return index >= 0 && index < kRenderCount;
}

}  // namespace

Light DefaultLight() {
    return {.direction = {0.4f, 1.6f, -0.4f, 0.0f},
            .color = {0.9f, 0.9f, 0.9f, 1.0f},
            .ambient = {0.55f, 0.55f, 0.55f, 0.2f},
            .extra = {}};
}

class MenuManager {
public:
    MenuManager() {
        fov.fill(kDefaultFov);
        camera.fill(qoMatrix::Identity());
        lightPresets.fill(DefaultLight());
        for (auto& cars : slotCars) {
            cars.fill(kNoMenuCar);
        }
    }
    // Finalize() relies on this: it merely marks the renders for removal, and no Update follows to
    // release them, so their resources go here.
    virtual ~MenuManager() {
        for (TextureRender& render : renders) {
            render.Finalize();
        }
    }

    // Valid from one Update to the next: cleared at the start of Update and set by QueueRender,
    // also for a render that keeps its picture.
    std::array<bool, kRenderCount> queued{};
    // Set to kDrawCountdown at each queueing and lowered by one per Update. A removed render is
    // finalised by the Update that finds it at 0.
    std::array<int, kRenderCount> countdown{};
    // Set from RemoveTextureRender until the render is finalised. Meanwhile the index is neither
    // drawn nor given out again.
    std::array<bool, kRenderCount> removal{};
    std::array<bool, kRenderCount> held{};
    std::array<bool, kRenderCount> kept{};      ///< Held, and left undrawn by this frame's Update.
    std::array<bool, kRenderCount> composed{};  ///< Held, and drawn since in a frame that is surely rasterised.
    // Latched by IsLoading when it first answers 0; from then on Update no longer asks.
    bool loaded = false;
    int paused = 0;
    std::array<TextureRender, kRenderCount> renders;
    CarDataRequest cube;
    std::array<float, kRenderCount> fov{};
    std::array<qoMatrix, kRenderCount> camera{};
    // Raised by SetCamera and lowered by DrawRender, which may run later than the Update that
    // queued the render.
    std::array<bool, kRenderCount> cameraChanged{};
    std::array<bool, kRenderCount> fovChanged{};
    std::array<Light, kRenderCount> lightPresets{};
    std::array<std::array<rk::SInfoCarDisp, kCarSlotCount>, kRenderCount> poses{};
    std::array<std::array<rk::SInfoCarEffect, kCarSlotCount>, kRenderCount> motions{};
    // Menu car per slot, or kNoMenuCar. QueueRender empties the slots it has handled, while the
    // poses stay for a later call with a null pose.
    std::array<std::array<int, kCarSlotCount>, kRenderCount> slotCars{};
    std::array<bool, kRenderCount> hasCars{};
    rk::SInfoCarDisp carTemplate;
    Light sceneLight = DefaultLight();
};

namespace {

std::unique_ptr<MenuManager> g_pManager;

// Takes the whole log line, so that each caller names itself. Exists, IsRenderQueued and
// DrawRender read g_pManager directly, because for them a missing manager is no error.
MenuManager* Find(const char* missing) {
    if (!g_pManager) {
        Sys::Printf(Sys::kLogError, "%s", missing);
    }
    return g_pManager.get();
}

/// Run by the renderer at the end of the frame, before the scenes.
void DrawRender(int index) {
    // The packet holds just an index, and the manager is looked up again when it runs; if the
    // manager has gone by then, the draw is dropped.
    MenuManager* const manager = g_pManager.get();
    if (manager == nullptr) {
        return;
    }
    TextureRender& render = manager->renders[index];
    // The scene light, the fog and the eye position are sent along with a changed camera. A light
    // set without a SetCamera therefore waits for the next render drawn with a new camera.
    if (manager->cameraChanged[index]) {
        const qoMatrix& camera = manager->camera[index];
        qoMatrix view;
        qoMatrixStackReset();
        {
            qoMatrixScope scope;
            qoMatrixSet(&camera);
            // The camera is stored as its placement in the scene; the view matrix is the inverse
            // of that. Row 3 of the placement is the eye position used below.
            qoMatrixInverse();
            qoMatrixGet(&view);
        }
        if (SceneManager::IsInitialized()) {
            const Light& light = manager->sceneLight;
            SceneManager::SetCameraLight(kLightScene, {light.direction, light.color, light.ambient});
        }
        // No fog in the menus: white that can hide nothing.
        Sys::Shader::FogBlock fog;
        fog.nearColor = {1, 1, 1, 0};
        fog.farColor = {1, 1, 1, 0};
        Sys::Shader::SetFog(fog);
        Sys::Shader::SetEyePosition(camera.Row(3));
        manager->cameraChanged[index] = false;
        render.SetViewMatrix(view);
    }
    if (manager->fovChanged[index]) {
        manager->fovChanged[index] = false;
        render.SetFov(manager->fov[index]);
    }
    render.Draw();
}

/// A held render keeps the picture of its last draw while every car of it is ready to be drawn.
bool KeepsPicture(const MenuManager& manager, int index, const CarDispManager* display) {
    if (!manager.held[index] || manager.renders[index].GetState() != TextureRender::State::Drawn ||
        display == nullptr) {
        return false;
    }
    // Empty slots do not count against keeping. One posed car that is not ready is enough to have
    // the whole render drawn again.
    return std::ranges::all_of(manager.slotCars[index],
                               [&](int menuCar) { return menuCar == kNoMenuCar || display->IsMenuCarReady(menuCar); });
}

void QueueRender(MenuManager& manager, int index) {
    TextureRender& render = manager.renders[index];
    CarDispManager* const display = CarDispManager::GetInstance();
    // Being held and drawn is not enough, as the earlier draw may have been in a frame that was
    // not rasterised. After HoldRender on a drawn render, the next Update draws once more and sets
    // composed; the Update after that can keep the picture.
    const bool keep = KeepsPicture(manager, index, display) && manager.composed[index];
    if (!keep && manager.held[index]) {
        // The picture that is kept outlives its frame, which must therefore be rasterised.
        qoDrawRequireRaster();
        manager.composed[index] = true;
    }
    for (int slot = 0; slot < kCarSlotCount; ++slot) {
        const int menuCar = manager.slotCars[index][slot];
        if (menuCar == kNoMenuCar) {
            continue;
        }
        if (display != nullptr) {
            rk::SInfoCarDisp record = manager.carTemplate;
            BuildCarDispInfo(record, menuCar, manager.poses[index][slot]);
            display->UpdateMenu2(menuCar, record, nullptr);
        }
        // KeepsPicture answers false without a display, so the pointer cannot be null when keep is
        // true.
        if (keep) {
            // The picture still shows the car: it counts as drawn, so that it is not removed from under it.
            display->KeepMenuCar(menuCar);
        } else {
            // Captures the car number by value and looks the display up again when the packet
            // runs, since the slot is emptied below and the display may be gone by then.
            render.GetPacket().Push([menuCar] {
                if (CarDispManager* const cars = CarDispManager::GetInstance()) {
                    cars->DrawMenuCar(menuCar, kCubeTexture);
                }
            });
        }
        manager.slotCars[index][slot] = kNoMenuCar;
    }
    manager.kept[index] = keep;
    if (Sys::Render* const renderer = Sys::Render::GetInstance(); renderer != nullptr && !keep) {
        renderer->GetMenuPacket().Push([index] { DrawRender(index); });
    }
    // Set at queueing, before DrawRender has run for this frame. KeepsPicture reads it in later
    // Updates.
    render.SetState(TextureRender::State::Drawn);
    manager.hasCars[index] = false;
    manager.queued[index] = true;
    manager.countdown[index] = kDrawCountdown;
}

}  // namespace

// An existing manager is finalised first. The answer 0 comes solely from a failed allocation,
// before any of the other managers has been started; their loading is followed through IsLoading.
int Initialize() {
    if (g_pManager) {
        Finalize();
    }
    try {
        g_pManager = std::make_unique<MenuManager>();
    } catch (const std::bad_alloc&) {
        Sys::Printf(Sys::kLogError, "Game::MenuManager::Initialize() : failed construct Game::MenuManager\n");
        return 0;
    }
    MenuManager& manager = *g_pManager;
    Sys::Performance::ClearMemory(kRenderMemoryCounter);
    // The menus' scene keeps its own camera: there is no override to clear.
    SceneManager::Initialize(SceneUse::kMenu);
    Sys::Shader::LoadASync(kShaderGroupDay);
    Sys::Shader::LinkAhead(Sys::Shader::Drawn::Menus);
    CarDispManager::Initialize();
    if (CarDispManager* const display = CarDispManager::GetInstance()) {
        display->MenuCar_CommonCreate();
    }
    EffectManager::Initialize(EffectManager::kMenuFlags);
    manager.cube.CallCreateFileName(std::string("sim:") + CarFile::kMenuCubeMap, static_cast<int>(kCubeTexture),
                                    kNumberFromFirst, kCubeBank);
    Sys::Printf(Sys::kLogInfo, "Game::MenuManager::Initialize() : Effect Initialized!!\n");
    manager.carTemplate = {};
    // BuildCarDispInfo clears a record except for eCarType and bDraw, so the value set here
    // reaches each car that QueueRender places.
    manager.carTemplate.bDraw = true;
    Sys::Printf(Sys::kLogInfo, "Game::MenuManager::Initialize() : CarDispInfo Initialized!!\n");
    return 1;
}

void Finalize() {
    MenuManager* const manager = Find("Game::MenuManager::Finalize() : It has not been generated yet\n");
    if (manager == nullptr) {
        return;
    }
    // This just marks and logs; the renders stay alive until g_pManager.reset() runs their
    // Finalize through the destructor.
    for (int index = 0; index < kRenderCount; ++index) {
        RemoveTextureRender(index);
    }
    Sys::Performance::ClearMemory(kRenderMemoryCounter);
    Sys::Util::SysTextureReleaseBank(kCubeBank);
    Sys::Shader::ReleaseLoadBuffer();
    manager->cube.reset();
    CarDispManager::Finalize();
    SceneManager::Finalize();
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        for (int slot = 0; slot < EffectManager::kCarSlotCount; ++slot) {
            effects->ResetCarEffect(slot);
        }
        // The renders are members of the manager, so the effects have to drop these addresses
        // before the reset below destroys them.
        for (const TextureRender& render : manager->renders) {
            effects->GetAuraModel().ForgetRender(&render);
            effects->GetCarEffectWork().ForgetRender(&render);
        }
        effects->Term();
        effects->GetResTexture().Init();
    }
    g_pManager.reset();
}

MenuManager* GetInstance() {
    return Find("Game::MenuManager::GetInstance() : It has not been generated yet\n");
}

bool Exists() {
    return g_pManager != nullptr;
}

// The loads are checked in turn, and the first unfinished one ends the call: the cube map request
// is not updated until the shaders are loaded. A car display or effect manager that does not exist
// counts as loaded.
int IsLoading() {
    MenuManager* const manager = Find("Game::MenuManager::IsLoading() : It has not been generated yet\n");
    if (manager == nullptr) {
        return 0;
    }
    if (Sys::Shader::IsLoading()) {
        return 1;
    }
    manager->cube.Update();
    if (!manager->cube.isDone()) {
        return 1;
    }
    if (CarDispManager* const display = CarDispManager::GetInstance(); display != nullptr && display->IsLoading()) {
        return 1;
    }
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        if (effects->GetResTexture().Load() || effects->IsLoading()) {
            return 1;
        }
    }
    manager->loaded = true;
    return 0;
}

void Update() {
    MenuManager* const manager = Find("Game::MenuManager::Update() : It has not been generated yet\n");
    if (manager == nullptr) {
        return;
    }
    // Until loading is done the whole Update is skipped, countdowns and releases included. The
    // call itself carries the loading on, so a caller that does not poll IsLoading still gets
    // there.
    if (!manager->loaded && IsLoading() == 1) {
        return;
    }
    for (int index = 0; index < kRenderCount; ++index) {
        manager->queued[index] = false;
        manager->kept[index] = false;
        if (manager->removal[index]) {
            // Example: a render queued in Update 10 has countdown 2. Removed right after, it goes
            // to 1 in Update 11 and to 0 in Update 12, and is finalised in Update 13. One whose
            // countdown is already 0 goes in the next Update.
            if (manager->countdown[index] == 0) {
                if (EffectManager* const effects = EffectManager::GetInstance()) {
                    effects->GetAuraModel().ForgetRender(&manager->renders[index]);
                    effects->GetCarEffectWork().ForgetRender(&manager->renders[index]);
                }
                manager->renders[index].Finalize();
                manager->removal[index] = false;
            } else {
                --manager->countdown[index];
            }
        } else if (manager->countdown[index] > 0) {
            --manager->countdown[index];
        }
    }
    // Placed after the countdown loop so that releases go on during a pause. Poses set meanwhile
    // are not consumed: the last ones are drawn by the first Update after the pause.
    if (manager->paused != 0) {
        return;
    }
    CarDispManager* const display = CarDispManager::GetInstance();
    if (display != nullptr) {
        display->UpdateMenu();
    }
    bool anyQueued = false;
    for (int index = 0; index < kRenderCount; ++index) {
        if (!manager->removal[index] && manager->renders[index].GetState() != TextureRender::State::Free &&
            manager->hasCars[index]) {
            QueueRender(*manager, index);
            anyQueued = true;
        }
    }
    if (display != nullptr) {
        display->ReleaseMenuCarVinylTex();
    }
    EffectManager* const effects = EffectManager::GetInstance();
    // A render that keeps its picture counts as queued too, so the effects still advance while
    // nothing but kept renders is on show.
    if (effects != nullptr && anyQueued) {
        effects->Update();
        std::array<TextureRender*, kRenderCount> renders{};
        for (int index = 0; index < kRenderCount; ++index) {
            // A kept render's packet is not run this frame.
            renders[index] = manager->kept[index] ? nullptr : &manager->renders[index];
        }
        effects->RegisterTextureRenderDraws(renders);
    }
}

int SetPause(int pause) {
    MenuManager* const manager = Find("Game::MenuManager::SetPause() : It has not been generated yet\n");
    if (manager == nullptr) {
        return 0;
    }
    manager->paused = pause;
    return 1;
}

void DispInfo() {
    Find("Game::MenuManager::SetPause() : It has not been generated yet\n");
}

int CreateTextureRender(const TextureRender::Param& param) {
    MenuManager* const manager = Find("Game::MenuManager::CreateTextureRender() : It has not been generated yet\n");
    if (manager == nullptr) {
        return kNoRender;
    }
    for (int index = 0; index < kRenderCount; ++index) {
        // A render waiting for its release is passed over whatever its state, so that a new owner
        // does not lose it to the pending Finalize.
        if (!manager->removal[index] && manager->renders[index].GetState() == TextureRender::State::Free) {
            manager->renders[index].Initialize(param);
            manager->removal[index] = false;
            manager->held[index] = false;
            manager->composed[index] = false;
            manager->countdown[index] = 0;
            Sys::Printf(Sys::kLogInfo, "Game::MenuManager::CreateTextureRender() : create texture[%d] \n", index);
            return index;
        }
    }
    constexpr const char* kStars = "**************************************************************\n";
    Sys::Printf(Sys::kLogError, "%s", kStars);
    Sys::Printf(Sys::kLogError, "Game::MenuManager::CreateTextureRender() : No TextureRender...\n");
    Sys::Printf(Sys::kLogError, "%s", kStars);
    return kNoRender;
}

TextureRender* GetTextureRender(int index) {
    MenuManager* const manager = Find("Game::MenuManager::GetTextureRender() : It has not been generated yet\n");
    return manager != nullptr && IsRender(index) ? &manager->renders[index] : nullptr;
}

void RemoveTextureRender(int index) {
    MenuManager* const manager = Find("Game::MenuManager::RemoveTextureRender() : It has not been generated yet\n");
    if (manager == nullptr || !IsRender(index)) {
        return;
    }
    Sys::Printf(Sys::kLogInfo, "Game::MenuManager::RemoveTextureRender() : remove texture [%d]\n", index);
    manager->removal[index] = true;
    manager->held[index] = false;
    manager->composed[index] = false;
}

// Letting go also clears composed, so a render that is held again is drawn at least once more
// before its picture is kept. Repeating the call with true changes nothing.
void HoldRender(int index, bool held) {
    MenuManager* const manager = Find("Game::MenuManager::HoldRender() : It has not been generated yet\n");
    if (manager != nullptr && IsRender(index) && !manager->removal[index]) {
        manager->held[index] = held;
        manager->composed[index] = manager->composed[index] && held;
    }
}

int IsRenderQueued(int index) {
    return g_pManager && IsRender(index) && g_pManager->queued[index] ? 1 : 0;
}

void SetCamera(MenuManager& manager, int index, const qoMatrix& camera) {
    if (IsRender(index)) {
        manager.camera[index] = camera;
        manager.cameraChanged[index] = true;
    }
}

void SetFov(MenuManager& manager, int index, float degrees) {
    if (IsRender(index)) {
        manager.fov[index] = degrees;
        manager.fovChanged[index] = true;
    }
}

// Colour and extra are left alone, so the shared light keeps the colour of DefaultLight, 0.9,
// whatever the caller passes.
void SetLight(MenuManager& manager, int /*index*/, const Light& light) {
    manager.sceneLight.direction = light.direction;
    manager.sceneLight.ambient = light.ambient;
}

void GetLight(const MenuManager& manager, Light& light) {
    light = manager.sceneLight;
}

void SetLightPreset(MenuManager& manager, int index, int preset) {
    if (IsRender(index) && preset >= 0 && preset < kPresetCount) {
        manager.lightPresets[index].direction = kPresets[preset].direction;
        manager.lightPresets[index].ambient = kPresets[preset].ambient;
    }
}

void SetCarPose(MenuManager& manager, int index, int slot, int menuCar, const rk::SInfoCarDisp* pose,
                const rk::SInfoCarEffect* motion) {
    // One bad argument drops the whole call, and the slot keeps what it had. Menu car 16, the car
    // list's mark for no car, is turned away here as well.
    if (!IsRender(index) || slot < 0 || slot >= kCarSlotCount || menuCar < 0 || menuCar >= kMenuCarCount) {
        return;
    }
    if (pose != nullptr) {
        manager.poses[index][slot] = *pose;
    }
    if (motion != nullptr) {
        manager.motions[index][slot] = *motion;
    }
    manager.hasCars[index] = true;
    manager.slotCars[index][slot] = menuCar;
}

// The wheels' x and z come from the car display's tyre positions; the pose supplies each wheel's
// turn and height. The caller's record matters just for eCarType and bDraw, which survive the
// clearing.
void BuildCarDispInfo(rk::SInfoCarDisp& record, int menuCar, const rk::SInfoCarDisp& pose) {
    const std::int32_t lead = record.eCarType;
    const bool flag = record.bDraw;
    record = {};
    record.eCarType = lead;
    record.bDraw = flag;
    record.body = pose.body;
    record.wheel = pose.wheel;
    record.anWheelAngle = pose.anWheelAngle;
    record.bHeadLamp = true;

    CarTirePos tires;
    if (CarDispManager* const display = CarDispManager::GetInstance()) {
        display->GetMenuCarPartsPos(tires, menuCar);
    }
    rk::Mtx turn = pose.body;
    // The body's position is taken out so that the products below only turn things; it is added
    // back once, when row 3 is set.
    turn.t = {};
    const qoMatrix body = std::bit_cast<qoMatrix>(turn);
    // Wheel order: front at +x, front at -x, rear at +x, rear at -x. The pose's wheels are read by
    // the same index.
    const std::array<qoVector3, rk::kWheelNum> offsets = {{
        {tires.front.x, 0.0f, tires.front.z},
        {-tires.front.x, 0.0f, tires.front.z},
        {tires.rear.x, 0.0f, tires.rear.z},
        {-tires.rear.x, 0.0f, tires.rear.z},
    }};
    for (int wheel = rk::kWheelNum - 1; wheel >= 0; --wheel) {
        rk::Mtx own = pose.wheel[wheel];
        // Read before the translation is cleared on the next line; it is the one part of the
        // wheel's own position that is used.
        const float height = own.t.y;
        own.t = {};
        // Vectors are rows here, so the wheel's own turn applies first and the body's after it.
        qoMatrix placed = std::bit_cast<qoMatrix>(own) * body;
        const qoVector4 at = qoVector4{offsets[wheel].x, height, offsets[wheel].z, 1.0f} * body;
        // Example: with an unturned body at (10, 0, 5), front tyres at x 0.8 and z 1.3 and a wheel
        // height of 0.35, wheel 0 lands at (10.8, 0.35, 6.3) and wheel 1 at (9.2, 0.35, 6.3).
        placed.SetRow(3, qoVector3{at.x + pose.body.t.x, at.y + pose.body.t.y, at.z + pose.body.t.z});
        record.wheel[wheel] = std::bit_cast<rk::Mtx>(placed);
    }
}

}  // namespace Game::MenuManager
