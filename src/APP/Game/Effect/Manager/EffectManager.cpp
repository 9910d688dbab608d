/*
 * Steps and draws the visual effects through one shared instance, with a flag word choosing which
 * parts take part. The car display pushes its records into the car effects through an installed
 * link; Update then advances those effects and hands them to the car effect work, so a record that
 * arrives later counts only from the next Update. Drawing is deferred: the register methods queue
 * callbacks, and these read the flags and switches when they run.
 */
#include "APP/Game/Effect/Manager/EffectManager.h"

#include <algorithm>
#include <memory>

#include "APP/Game/Car/Display/CarEffectLink.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/Texture/TextureRender.h"
#include "APP/System/Render/OrderPacket.h"
#include "APP/System/Render/Render.h"

namespace {

std::unique_ptr<EffectManager> g_pInstance;

constexpr int kMainScene = Game::kSceneRace;
constexpr int kRoadLightScene = Game::kSceneRoadLights;  ///< Also the far glare's.
constexpr int kAuraMaskScene = Game::kSceneAuraMask;
constexpr int kAuraTexture0 = 0;  ///< Effect texture slots of the aura's two passes.
constexpr int kAuraTexture1 = 1;
constexpr std::int32_t kAnyRender = -1;

bool IsSwitch(int index) {
    return index >= 0 && index < EffectManager::kSwitchCount;
}

/// Hands the car display's records to the car effects of the race slots.
class CarEffectFeed final : public CarEffectLink {
public:
    bool IsLightFlagSet(int car) const override {
        EffectManager* const manager = EffectManager::GetInstance();
        return manager != nullptr && manager->GetCarEffectWork().IsHeadLampFlash(car);
    }

    // Drops the record when no manager exists yet or the car is not one of slots 0 to 3, because
    // GetCarEffect indexes its array unchecked. The road light follows isEnabled and the trail's
    // emission follows isFacing, independently of each other.
    void UpdateCar(int car, bool isEnabled, bool isFacing, const rk::SInfoCarDisp& pose,
                   const rk::SInfoCarEffect& effect) override {
        EffectManager* const manager = EffectManager::GetInstance();
        if (manager == nullptr || car < 0 || car >= EffectManager::kCarSlotCount) {
            return;
        }
        CarEffect& carEffect = manager->GetCarEffect(car);
        carEffect.GetRoadLight().SetLightsOn(isEnabled);
        carEffect.GetTrailSlot().SetEmit(isFacing);
        carEffect.SetCarState(&pose, &effect);
    }
};

CarEffectFeed g_carEffectFeed;

}  // namespace

EffectManager* EffectManager::GetInstance() {
    return g_pInstance.get();
}

// The instance, texture table and link are set up on the first call; a later call keeps them and
// renews flags, switches, effect sets and aura models.
EffectManager* EffectManager::Initialize(int flags) {
    if (!g_pInstance) {
        g_pInstance.reset(new EffectManager());
        EffectTextures::Install(&g_pInstance->m_resTexture.GetTable());
        CarEffectLink::Install(&g_carEffectFeed);
    }
    EffectManager& manager = *g_pInstance;
    manager.m_niFlags = flags;
    // One bit sets both rows: race flags 63 & 4 give 4, so all switches start on; menu flags 24 &
    // 4 give 0, so all start off, and RegisterTextureRenderDraws queues nothing until kCarAura is
    // turned on.
    const bool on = (flags & kCarEffects) != 0;
    manager.m_drawSwitches.fill(on);
    manager.m_updateSwitches.fill(on);
    manager.m_setPlayer.Reset();
    // The versus race shows no stage effects, and reads none of their files.
    if (!Mode::GameInfo::GetInstance().IsPerformanceMode()) {
        manager.m_setPlayer.LoadSets(GetEffectStageName());
    }
    // Models that an earlier Initialize loaded are released before they are loaded again.
    manager.m_auraModel.ResetAll();
    manager.m_auraModel.LoadModels((flags & kRaceAuraFiles) != 0);
    return &manager;
}

void EffectManager::Update() {
    const bool hasScene = Game::SceneManager::IsInitialized();
    const bool viewFlag = hasScene && Game::SceneManager::GetViewFlag();
    if ((m_niFlags & kEffectSets) != 0) {
        m_setPlayer.Update();
    }
    if ((m_niFlags & kStage) != 0) {
        m_stgEffect.Update(m_updateSwitches.data());
    }
    // A trail drawn from the other view would streak across the screen.
    if ((m_niFlags & kStage) != 0 && viewFlag != m_bLastFirstPerson) {
        for (CarEffect& car : m_carEffects) {
            car.GetTrailSlot().Reset();
        }
    }
    // Stored after the comparison above, which needs the previous value, and before the car
    // updates, which need the new one. The event camera counts as outside the car even when the
    // view flag is set.
    m_bLastFirstPerson =
        viewFlag && (!hasScene || Game::SceneManager::GetCameraMode() != Game::SceneManager::kEventCamera);
    if ((m_niFlags & kCarEffects) != 0) {
        for (CarEffect& car : m_carEffects) {
            car.Update(m_bLastFirstPerson);
        }
    }
    // Runs after the car updates so that particles come from this frame's car state. Clearing the
    // bursts right after makes a request last for one update; with kCarEffectWork off it stays
    // pending.
    if ((m_niFlags & kCarEffectWork) != 0) {
        m_carEffectWork.Update(m_updateSwitches.data(), m_bLastFirstPerson, m_carEffects);
        m_carEffectWork.ClearSmokeBursts();
    }
    if ((m_niFlags & kAuraModel) != 0) {
        m_auraModel.Tick();
    }
}

void EffectManager::Term() {
    m_setPlayer.Term();
    m_stgEffect.Release();
}

bool EffectManager::IsLoading() {
    return m_auraModel.IsLoading() == 1;
}

int EffectManager::SetupStage(int lightKind) {
    m_setPlayer.ResolveParams();
    m_stgEffect.SetupStage(lightKind);
    m_carEffectWork.SetStageKind(lightKind);
    m_niStageLightKind = lightKind;
    return 0;
}

int EffectManager::SetCarEffect(unsigned slot, int carId, bool night) {
    // The unsigned slot needs one test: -1 arrives as a huge value and is ignored just as 4 is.
    // The result is 0 either way, so it does not tell the caller whether the slot was taken.
    if (slot < kCarSlotCount) {
        m_carEffects[slot].Start(static_cast<int>(slot), carId, night);
        m_carEffectWork.SetCar(static_cast<int>(slot), carId);
    }
    return 0;
}

// The range test protects only the array here, as ResetCar checks the slot itself. The aura reset
// runs whatever the slot, so taking one car away affects the auras of all cars.
void EffectManager::ResetCarEffect(int slot) {
    if (slot >= 0 && slot < kCarSlotCount) {
        m_carEffects[static_cast<std::size_t>(slot)].Stop();
    }
    m_carEffectWork.ResetCar(slot);
    m_auraModel.ResetAll();
}

void EffectManager::SetOtherCarEffect(int index, int carId) {
    m_carEffectWork.SetOtherCar(index, carId);
    m_carEffectWork.SetOtherCarSwitch(true);
}

void EffectManager::ResetOtherCarEffect(int index) {
    m_carEffectWork.ResetOtherCar(index);
}

bool EffectManager::RequestEffectSet(std::string_view name) {
    return m_setPlayer.Request(name);
}

void EffectManager::SetCarEffectReady(bool ready) {
    for (CarEffect& car : m_carEffects) {
        car.SetReady(ready);
    }
}

void EffectManager::SetStageEffectReady(bool ready) {
    m_stgEffect.SetReady(ready);
}

bool EffectManager::IsLightSpotOn() const {
    return (m_niFlags & kStage) != 0 && m_drawSwitches[kHeadLampRoad] && m_stgEffect.IsHeadlightInUse();
}

// One unfinished part is enough: an effect set stopping, the stage effect loading or a car effect
// loading. The aura model is left out and has its own poll, IsLoading.
bool EffectManager::IsBusy() const {
    return m_setPlayer.IsStopping() || m_stgEffect.IsLoading() ||
           std::ranges::any_of(m_carEffects, [](const CarEffect& car) { return car.IsLoading(); });
}

void EffectManager::SetSmokeBurst(int slot, bool on) {
    m_carEffectWork.SetSmokeBurst(slot, on);
}

void EffectManager::SetAuraMaskValue(int slot, float value) {
    m_carEffectWork.SetAuraMaskValue(slot, value);
}

// The callbacks capture this, which stays valid because the instance is not deleted between
// frames. Callbacks of one scene are appended, so the order of the three register calls decides
// what is painted over what in scene 6.
void EffectManager::DrawRegister() {
    Sys::Render::PushDrawCallback(kMainScene, [this] { DrawMain(); });
    Sys::Render::PushDrawCallback(kRoadLightScene, [this] { DrawScene3(); });
    Sys::Render::PushDrawCallback(kAuraMaskScene, [this] { DrawScene24(); });
}

void EffectManager::DrawRegisterSparks() {
    Sys::Render::PushDrawCallback(kMainScene, [this] { DrawSparks(); });
}

void EffectManager::DrawRegisterSkidMarks() {
    Sys::Render::PushDrawCallback(kMainScene, [this] { DrawSkidMarks(); });
}

void EffectManager::AddTextureRenderDraw(GFX::OrderPacket& packet, std::int32_t renderTexture) {
    packet.Push([this, renderTexture] { DrawTextureRender(renderTexture); });
}

void EffectManager::RegisterTextureRenderDraws(std::span<TextureRender* const> renders) {
    // Tested when registering, unlike the switches that the callbacks read: turning the aura off
    // later in the frame does not take these draws out of the packets.
    if (!m_drawSwitches[kCarAura]) {
        return;
    }
    for (TextureRender* render : renders) {
        if (render != nullptr && render->GetTexture() != TextureRender::kNone) {
            AddTextureRenderDraw(render->GetPacket(), static_cast<std::int32_t>(render->GetTexture()));
        }
    }
}

void EffectManager::DrawMain() {
    if ((m_niFlags & kEffectSets) != 0) {
        m_setPlayer.Draw();
    }
    if ((m_niFlags & kStage) != 0) {
        m_stgEffect.Draw(m_drawSwitches.data());
    }
    if ((m_niFlags & kCarEffects) != 0) {
        for (CarEffect& car : m_carEffects) {
            car.Draw(m_drawSwitches.data());
        }
    }
    if ((m_niFlags & kCarEffectWork) != 0) {
        m_carEffectWork.Draw(m_drawSwitches.data(), CarEffectWork::kSceneMain, kAnyRender);
    }
    if ((m_niFlags & kAuraModel) != 0) {
        m_auraModel.Draw(m_drawSwitches.data(), m_resTexture.GetGlobalIndex(kAuraTexture0),
                         m_resTexture.GetGlobalIndex(kAuraTexture1), kAnyRender);
    }
}

void EffectManager::DrawScene3() {
    if ((m_niFlags & kCarEffects) != 0) {
        for (const CarEffect& car : m_carEffects) {
            car.DrawRoadLight(m_drawSwitches.data());
        }
    }
    if ((m_niFlags & kCarEffectWork) != 0) {
        m_carEffectWork.Draw(m_drawSwitches.data(), CarEffectWork::kSceneFar, kAnyRender);
    }
}

void EffectManager::DrawScene24() {
    if ((m_niFlags & kCarEffectWork) != 0) {
        m_carEffectWork.Draw(m_drawSwitches.data(), CarEffectWork::kSceneAuraMask, kAnyRender);
    }
}

void EffectManager::DrawSparks() {
    if ((m_niFlags & kCarEffectWork) != 0) {
        m_carEffectWork.DrawSparks(m_drawSwitches.data(), CarEffectWork::kSceneMain);
    }
}

void EffectManager::DrawSkidMarks() const {
    if ((m_niFlags & kCarEffects) != 0) {
        for (const CarEffect& car : m_carEffects) {
            car.DrawSkidMarks(m_drawSwitches.data());
        }
    }
}

// Draws only the car effect work and the aura model; effect sets, stage and car effects stay in
// the main scene. The index tells both which render is being drawn, so that they can filter the
// aura by it.
void EffectManager::DrawTextureRender(std::int32_t renderTexture) {
    if ((m_niFlags & kCarEffectWork) != 0) {
        m_carEffectWork.Draw(m_drawSwitches.data(), CarEffectWork::kSceneTextureRender, renderTexture);
    }
    if ((m_niFlags & kAuraModel) != 0) {
        m_auraModel.Draw(m_drawSwitches.data(), m_resTexture.GetGlobalIndex(kAuraTexture0),
                         m_resTexture.GetGlobalIndex(kAuraTexture1), renderTexture);
    }
}

bool EffectManager::GetDrawSwitch(int index) const {
    return IsSwitch(index) && m_drawSwitches[index];
}

void EffectManager::SetDrawSwitch(int index, bool on) {
    if (IsSwitch(index)) {
        m_drawSwitches[index] = on;
    }
}

bool EffectManager::GetUpdateSwitch(int index) const {
    return IsSwitch(index) && m_updateSwitches[index];
}

// Update passes this row to the stage effect and the car effect work; the car effects are given no
// switches there, so this row does not hold them back.
void EffectManager::SetUpdateSwitch(int index, bool on) {
    if (IsSwitch(index)) {
        m_updateSwitches[index] = on;
    }
}
