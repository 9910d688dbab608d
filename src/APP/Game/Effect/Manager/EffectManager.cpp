#include "APP/Game/Effect/Manager/EffectManager.h"

#include <memory>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/Texture/TextureRender.h"
#include "APP/System/Render/OrderPacket.h"
#include "APP/System/Render/Render.h"

namespace {

std::unique_ptr<EffectManager> g_pInstance;

constexpr int kMainScene = 6;
constexpr int kAuraTexture0 = 0;  ///< Effect texture slots of the aura's two passes.
constexpr int kAuraTexture1 = 1;
constexpr std::int32_t kAnyRender = -1;

bool IsSwitch(int index) {
    return index >= 0 && index < EffectManager::kSwitchCount;
}

}  // namespace

EffectManager* EffectManager::GetInstance() {
    return g_pInstance.get();
}

EffectManager* EffectManager::Initialize(int flags) {
    if (!g_pInstance) {
        g_pInstance.reset(new EffectManager());
    }
    EffectManager& manager = *g_pInstance;
    manager.m_niFlags = flags;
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
    m_bLastFirstPerson = viewFlag && Game::SceneManager::GetCameraMode() != Game::SceneManager::kEventCamera;
    if ((m_niFlags & kCarEffectWork) != 0) {
        m_smokeBursts.fill(false);
    }
    if ((m_niFlags & kAuraModel) != 0) {
        m_auraModel.Tick();
    }
}

void EffectManager::Term() {
    m_setPlayer.Term();
}

bool EffectManager::IsLoading() {
    return m_auraModel.IsLoading() == 1;
}

int EffectManager::SetupStage(int lightKind) {
    m_setPlayer.ResolveParams();
    m_niStageLightKind = lightKind;
    return 0;
}

int EffectManager::SetCarEffect(unsigned slot, int carId, bool /*night*/) {
    if (slot < kCarSlotCount) {
        m_carEffectWork.SetCar(static_cast<int>(slot), carId);
    }
    return 0;
}

void EffectManager::ResetCarEffect(int slot) {
    m_carEffectWork.ResetCar(slot);
    m_auraModel.ResetAll();
}

void EffectManager::SetOtherCarEffect(int index, int carId) {
    if (index >= 0 && index < kOtherCarCount) {
        m_otherCarIds[index] = carId;
        m_bOtherCarsOn = true;
    }
}

void EffectManager::ResetOtherCarEffect(int index) {
    if (index >= 0 && index < kOtherCarCount) {
        m_otherCarIds[index] = 0;
    }
}

int EffectManager::GetOtherCarId(int index) const {
    return index >= 0 && index < kOtherCarCount ? m_otherCarIds[index] : 0;
}

bool EffectManager::RequestEffectSet(const std::string& name) {
    return m_setPlayer.Request(name);
}

void EffectManager::SetCarEffectReady(bool ready) {
    m_carEffectReady.fill(ready);
}

void EffectManager::SetStageEffectReady(bool ready) {
    m_bStageEffectReady = ready;
}

bool EffectManager::IsBusy() const {
    return m_setPlayer.IsStopping();
}

void EffectManager::SetSmokeBurst(int slot, bool on) {
    if (slot >= 0 && slot < kCarSlotCount) {
        m_smokeBursts[slot] = on;
    }
}

void EffectManager::SetAuraMaskValue(int slot, float value) {
    if (slot >= 0 && slot < kCarSlotCount) {
        m_auraMaskValues[slot] = value;
    }
}

void EffectManager::DrawRegister() {
    // The road lights and the aura mask, which scenes 3 and 24 draw, belong to effects that are not made here.
    Sys::Render::PushDrawCallback(kMainScene, [this] { DrawMain(); });
}

void EffectManager::AddTextureRenderDraw(GFX::OrderPacket& packet, std::int32_t renderTexture) {
    packet.Push([this, renderTexture] { DrawTextureRender(renderTexture); });
}

void EffectManager::RegisterTextureRenderDraws(std::span<TextureRender* const> renders) {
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
    if ((m_niFlags & kAuraModel) != 0) {
        m_auraModel.Draw(m_drawSwitches.data(), m_resTexture.GetGlobalIndex(kAuraTexture0),
                         m_resTexture.GetGlobalIndex(kAuraTexture1), kAnyRender);
    }
}

void EffectManager::DrawTextureRender(std::int32_t renderTexture) const {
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

void EffectManager::SetUpdateSwitch(int index, bool on) {
    if (IsSwitch(index)) {
        m_updateSwitches[index] = on;
    }
}
