// Joins the effects to the race: the effect manager with its stage and car effects, the rail runners and fireworks,
// and the race effect manager's junction selector and guide signs, in the order that the race manager calls them.
// Main thread only.
#pragma once

#include "APP/Game/Race/RaceEffectLink.h"

class RaceEffects final : public RaceEffectLink {
public:
    /// Makes the race manager call the effects; start-up does this once.
    static void Install();

    void Initialize() override;
    void Finalize(std::span<const int> raceSlots) override;
    void FinalizeRaceEffects() override;
    void ReleaseStage(std::span<const int> raceSlots) override;
    void LoadStage() override;
    void SetCarEffect(int slot, int carId, bool night) override;
    void ResetCarEffect(int slot) override;
    bool IsLoading() override;
    void SetupCars(std::span<const int> carIds, bool night) override;
    void Enable() override;
    void Disable() override;
    void SetFireworksSound(bool enable) override;
    void Update(float timeScale) override;
    void SetStartFlag(bool start) override;
    void SetGuideSigns(std::string_view ahead, std::string_view behind) override;
    void SetJunctionSelector(int kind, const rk::SRoadPoints* points) override;
    void RequestEffectSet(std::string_view name, const qoVector3& anchor) override;
    void SetLensFlag(bool lens) override;
    void SetSakuraFlag(bool sakura) override;
    void DrawPass1() override;
    void DrawCarEffects() override;
    void DrawPass2() override;
    void DrawPass3() override;

private:
    /// The loads that follow each other: each is asked only once the one before it has finished.
    enum class LoadStep { Effects, RailRunners, RaceEffects, Fireworks, Done };

    LoadStep m_eLoadStep = LoadStep::Effects;
    bool m_bCarsSet = false;
    bool m_bEnabled = false;
    bool m_bRaceEffectsUp = false;  ///< The race effect manager, which a special finish may end early.
};
