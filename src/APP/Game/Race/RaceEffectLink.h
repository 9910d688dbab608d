// What the race manager needs of the effects: the effect manager with its stage effects and car effects, the rail
// runners, the race effects (guide signs, junction selector, start flag) and the fireworks. The effects install
// themselves while they exist, and withdraw with null. Without them a race shows no effects, which the race manager
// logs once a race. Main thread only.
#pragma once

#include <span>
#include <string_view>

#include "APP/Shader/Params.h"

namespace rk {
struct SRoadPoints;
}

class RaceEffectLink {
public:
    static void Install(RaceEffectLink* link);
    /// Null while none is installed.
    static RaceEffectLink* Get();

    /// Everything that a race's effects need, with all their switches on; and its end.
    virtual void Initialize() = 0;
    virtual void Finalize(std::span<const int> raceSlots) = 0;

    // The partial releases of a story race's special finish, which keeps the rest of the race standing.
    /// The junction selector and guide signs alone.
    virtual void FinalizeRaceEffects() {}
    /// The stage effects, and the car effects of `raceSlots`; the effect manager stays.
    virtual void ReleaseStage(std::span<const int> /*raceSlots*/) {}
    /// Loads the stage effects again after `ReleaseStage`; `IsLoading` tells when, and `SetupCars` sets the cars.
    virtual void LoadStage() {}
    /// One race slot's car effect.
    virtual void SetCarEffect(int /*slot*/, int /*carId*/, bool /*night*/) {}
    virtual void ResetCarEffect(int /*slot*/) {}

    /// True while textures, stage effects, models, rails or fireworks still load.
    virtual bool IsLoading() = 0;
    /// The car effects of the race cars (slot, car id) and of the background cars, and the stage's effect set.
    virtual void SetupCars(std::span<const int> carIds, bool night) = 0;
    /// Switches updating and drawing on, once everything has loaded.
    virtual void Enable() = 0;
    /// Switches them off, while an event scene has the camera.
    virtual void Disable() {}
    /// Whether the fireworks may sound.
    virtual void SetFireworksSound(bool /*enable*/) {}

    /// `timeScale` is the scene manager's.
    virtual void Update(float timeScale) = 0;
    virtual void SetStartFlag(bool start) = 0;
    /// Both names empty for none.
    virtual void SetGuideSigns(std::string_view ahead, std::string_view behind) = 0;
    /// `points` is null with kind 3, which shows none.
    virtual void SetJunctionSelector(int kind, const rk::SRoadPoints* points) = 0;

    /// An environment's effect set, seen from `anchor`.
    virtual void RequestEffectSet(std::string_view name, const qoVector3& anchor) = 0;
    virtual void SetLensFlag(bool lens) = 0;
    virtual void SetSakuraFlag(bool sakura) = 0;

    // The draw passes, in the order in which the race picture queues them.
    virtual void DrawPass1() = 0;
    virtual void DrawCarEffects() = 0;  ///< In the start scene, after the cars.
    virtual void DrawPass2() = 0;
    virtual void DrawPass3() = 0;  ///< Rails, race effects and fireworks first.

protected:
    ~RaceEffectLink() = default;
};
