/*
 * Passes the race's effect calls on to EffectManager, the rail runners, RaceEffectManager and the
 * fireworks. Install registers one global object with RaceEffectLink. Initialize creates the
 * managers, IsLoading is polled until it answers false, and SetupCars and Enable then make the
 * cars and the stage ready for Update and the draw passes. Most methods look EffectManager up
 * again on each call and leave out its part when there is none.
 */
#include "APP/Game/Effect/Race/RaceEffects.h"

#include <optional>
#include <string>

#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Effect/Race/RaceEffectManager.h"
#include "APP/Game/Effect/Rail/RailEffectManager.h"
#include "APP/Game/Effect/Stage/StgEffectResource.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "Vorna/Interface/rkRecords.h"

namespace {

RaceEffects g_raceEffects;

constexpr int kBackgroundCarId = 184;
constexpr int kNightLight = 4;
constexpr int kDayLight = 3;
constexpr int kSakuraSwitch = 8;

// An empty name becomes nullopt, which SetGuide takes as no sign on that side. The view still
// points at the caller's characters, which is enough because SetGuide looks the name up before it
// returns.
std::optional<std::string_view> NameOrNone(std::string_view name) {
    return name.empty() ? std::nullopt : std::optional<std::string_view>(name);
}

/// The player car's head-light beam, as the course draws it: the stage effect's two lamps, with the beam's texture.
bool ThrowHeadLights(Sys::Shader::Projection& projection) {
    EffectManager* const effects = EffectManager::GetInstance();
    if (effects == nullptr || !effects->IsLightSpotOn()) {
        return false;
    }
    // The beam is checked before projection is written, so a false answer leaves the caller's
    // values as they were.
    const std::int32_t beam = effects->GetResTexture().GetGlobalIndex(EffectManager::kLightSpotSlot);
    if (beam == -1) {
        return false;
    }
    projection.headLightMap = static_cast<std::uint32_t>(beam);
    projection.left = effects->GetLightSpotProjection(0);
    projection.right = effects->GetLightSpotProjection(1);
    return true;
}

}  // namespace

void RaceEffects::Install() {
    RaceEffectLink::Install(&g_raceEffects);
    Game::CourseManager::SetHeadLightSource(&ThrowHeadLights);
}

void RaceEffects::Initialize() {
    EffectManager* const effects = EffectManager::Initialize(EffectManager::kRaceFlags);
    LoadStgEffectResource(effects->GetStgEffectResource(), effects->GetResServer());
    Game::RailRunnerManager::Initialize();
    Game::RaceEffectManager::Initialize();
    Game::FireworksManager::Initialize();
    // Lets FinalizeRaceEffects run ahead of the full Finalize: the flag stops a second
    // RaceEffectManager::Finalize, which would log an error.
    m_bRaceEffectsUp = true;
    m_eLoadStep = LoadStep::Effects;
    m_bCarsSet = false;
    m_bEnabled = false;
}

void RaceEffects::Finalize(std::span<const int> raceSlots) {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        ReleaseStgEffectResource(effects->GetResServer());
        effects->GetResTexture().Init();
        for (const int slot : raceSlots) {
            effects->ResetCarEffect(slot);
        }
        for (int other = 0; other < EffectManager::kOtherCarCount; ++other) {
            effects->ResetOtherCarEffect(other);
        }
        effects->Term();
    }
    Game::RailRunnerManager::Finalize();
    FinalizeRaceEffects();
    Game::FireworksManager::Finalize();
    m_bCarsSet = false;
    m_bEnabled = false;
}

void RaceEffects::FinalizeRaceEffects() {
    if (m_bRaceEffectsUp) {
        Game::RaceEffectManager::Finalize();
        m_bRaceEffectsUp = false;
    }
}

void RaceEffects::ReleaseStage(std::span<const int> raceSlots) {
    EffectManager* const effects = EffectManager::GetInstance();
    if (effects == nullptr) {
        return;
    }
    // Unlike Finalize, this keeps the rail runners, the race models and the fireworks, and
    // m_eLoadStep with them. If the steps had reached Done, IsLoading polls only EffectManager's
    // resources after LoadStage.
    ReleaseStgEffectResource(effects->GetResServer());
    for (const int slot : raceSlots) {
        effects->ResetCarEffect(slot);
    }
    effects->Term();
}

void RaceEffects::LoadStage() {
    // Initialize again brings back the effect sets that the release dropped.
    EffectManager* const effects = EffectManager::Initialize(EffectManager::kRaceFlags);
    LoadStgEffectResource(effects->GetStgEffectResource(), effects->GetResServer());
    // The cars are set again once the stage has loaded.
    m_bCarsSet = false;
}

void RaceEffects::SetCarEffect(int slot, int carId, bool night) {
    // The sign is tested before the cast, which would turn -1 into a huge slot number.
    if (EffectManager* const effects = EffectManager::GetInstance(); effects != nullptr && slot >= 0) {
        effects->SetCarEffect(static_cast<unsigned>(slot), carId, night);
    }
}

void RaceEffects::ResetCarEffect(int slot) {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->ResetCarEffect(slot);
    }
}

bool RaceEffects::IsLoading() {
    EffectManager* const effects = EffectManager::GetInstance();
    if (effects == nullptr) {
        return false;
    }
    // Each is polled every frame until it is done, whatever the others do.
    bool loading = effects->GetResTexture().Load();
    // The call must stand left of the ||: with loading first, a true value would skip it and this
    // resource would not be polled in that frame.
    loading = !IsLoadEndStgEffectResource(effects->GetResServer()) || loading;
    loading = effects->IsLoading() || loading;
    // The steps do not wait for the three polls above, and one call can pass through several of
    // them. While a manager is still loading the call returns true, and the next one goes on from
    // the same step.
    if (m_eLoadStep == LoadStep::Effects) {
        m_eLoadStep = LoadStep::RailRunners;
    }
    if (m_eLoadStep == LoadStep::RailRunners) {
        if (Game::RailRunnerManager::IsLoading()) {
            return true;
        }
        m_eLoadStep = LoadStep::RaceEffects;
    }
    if (m_eLoadStep == LoadStep::RaceEffects) {
        // The answer can be dropped because it is always false: the loading is started inside this
        // call, and the step moves on at once.
        Game::RaceEffectManager::IsLoading();
        m_eLoadStep = LoadStep::Fireworks;
    }
    if (m_eLoadStep == LoadStep::Fireworks) {
        if (Game::FireworksManager::IsLoading()) {
            return true;
        }
        m_eLoadStep = LoadStep::Done;
    }
    return loading;
}

void RaceEffects::SetupCars(std::span<const int> carIds, bool night) {
    EffectManager* const effects = EffectManager::GetInstance();
    if (effects == nullptr) {
        return;
    }
    // Cars are set once, while SetupStage below runs on every call. Initialize, Finalize and
    // LoadStage clear the flag.
    if (!m_bCarsSet) {
        const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
        // The position in carIds is the car slot, so a slot without a race entry is skipped and
        // the later ones keep their numbers. Ids from kCarSlotCount on are ignored.
        for (std::size_t slot = 0; slot < carIds.size() && slot < EffectManager::kCarSlotCount; ++slot) {
            if (info.IsRaceCarEntry(static_cast<int>(slot))) {
                effects->SetCarEffect(static_cast<unsigned>(slot), carIds[slot], night);
            }
        }
        for (int other = 0; other < EffectManager::kOtherCarCount; ++other) {
            effects->SetOtherCarEffect(other, kBackgroundCarId);
        }
        m_bCarsSet = true;
    }
    effects->SetupStage(night ? kNightLight : kDayLight);
}

void RaceEffects::Enable() {
    // Repeated calls stop here until Disable, Initialize or Finalize clears the flag. Disable has
    // no such test and passes its false on every time.
    if (m_bEnabled) {
        return;
    }
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->SetCarEffectReady(true);
        effects->SetStageEffectReady(true);
    }
    m_bEnabled = true;
}

void RaceEffects::Disable() {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->SetCarEffectReady(false);
        effects->SetStageEffectReady(false);
    }
    m_bEnabled = false;
}

void RaceEffects::SetFireworksSound(bool enable) {
    Game::FireworksManager::SetSoundEnable(enable ? 1 : 0);
}

void RaceEffects::Update(float timeScale) {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->Update();
    }
    Game::RailRunnerManager::Update(timeScale);
    Game::FireworksManager::Update(timeScale);
}

void RaceEffects::SetStartFlag(bool start) {
    // False is ignored: once drawing is on, it stays on until RaceEffectManager is made anew.
    if (start) {
        Game::RaceEffectManager::SetDrawEnable(1);
    }
}

void RaceEffects::SetGuideSigns(std::string_view ahead, std::string_view behind) {
    Game::RaceEffectManager::SetGuide(NameOrNone(ahead), NameOrNone(behind));
}

void RaceEffects::SetJunctionSelector(int kind, const rk::SRoadPoints* points) {
    if (points == nullptr) {
        // Nulls are passed on instead of just returning, so that the selector of the last junction
        // is taken away.
        Game::RaceEffectManager::SetJunctionSelector(kind, nullptr, nullptr, nullptr);
        return;
    }
    const qoVector3 anchor = Game::ToEngine(points->left);
    const qoVector3 aim = Game::ToEngine(points->right);
    const qoVector3 third = Game::ToEngine(points->point);
    Game::RaceEffectManager::SetJunctionSelector(kind, &anchor, &aim, &third);
}

void RaceEffects::RequestEffectSet(std::string_view name, const qoVector3& anchor) {
    EffectManager* const effects = EffectManager::GetInstance();
    // Without EffectManager the sun position is left out, but the rail runners and the fireworks
    // still get the name.
    if (effects != nullptr) {
        effects->RequestEffectSet(name);
        effects->GetStgEffect().SetSunPosition(anchor);
    }
    Game::RailRunnerManager::RequestEffectSet(name);
    Game::FireworksManager::RequestEffectSet(name);
}

void RaceEffects::SetLensFlag(bool lens) {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->GetStgEffect().SetLensFlareOn(lens);
    }
}

void RaceEffects::SetSakuraFlag(bool sakura) {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->SetUpdateSwitch(kSakuraSwitch, sakura);
    }
}

void RaceEffects::DrawPass1() {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->DrawRegisterSkidMarks();
    }
}

void RaceEffects::DrawCarEffects() {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->DrawTextureRender(-1);
    }
}

void RaceEffects::DrawPass2() {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->DrawRegister();
    }
}

void RaceEffects::DrawPass3() {
    Game::RailRunnerManager::Draw();
    // This only queues a callback for the race scene; the models are drawn when that callback
    // runs, not at this point of the pass.
    Game::RaceEffectManager::Draw();
    Game::FireworksManager::Draw();
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->DrawRegisterSparks();
    }
}
