// The car's effects in the viewer: the effect page's switches and the light parts turned into what the car effect of
// slot 0 is given each frame, the spot light, trail and lamps of a slot, and the aura. They run through the race's own
// effect manager.
#include <algorithm>

#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Effect/Stage/StgEffectResource.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"

namespace Mode {
namespace {

/// The camera counts as in front of the car a little beyond its sides, where the head lamps still shine.
constexpr float kFrontMargin = 0.2f;
// The test sparks: how far behind the rear axle they start, how far out and up, and which way they fly.
constexpr float kSparkReach = 5.0f;
constexpr float kSparkSpread = 1.1f;
constexpr float kSparkHeight = 6.0f;
constexpr float kSparkRise = 0.8f;
constexpr rk::Vec3 kSparkDirection = {0.0f, -0.4f, 1.0f};
constexpr rk::Vec3 kSparkPush = {0.0f, 0.0f, 1.0f};
constexpr float kFullAmount = 1.0f;
constexpr int kFirstExtraCarId = 184;

rk::Vec3 ToRace(const qoVector3& v) {
    return {v.x, v.y, v.z};
}

qoMatrix PlaceOf(const qoVector3& position) {
    qoMatrix place = qoMatrix::Identity();
    place.SetRow(3, position);
    return place;
}

/// The unit vector along `v`, zero for none.
rk::Vec3 Unit(const rk::Vec3& v) {
    return ToRace(Game::Normalized(Game::ToEngine(v)));
}

}  // namespace

EffectManager* DebugCarDisp::GetEffects() const {
    return m_bSceneUp ? EffectManager::GetInstance() : nullptr;
}

DebugCarDisp::EffectInputs DebugCarDisp::BuildEffectInputs(const rk::SInfoCarDisp& carPose) const {
    EffectInputs inputs;
    inputs.pose = carPose;
    inputs.pose.bDraw = false;
    rk::SInfoCarEffect& effect = inputs.effect;
    const std::array<rk::Vec3, rk::kWheelNum> wheels = {carPose.wheel[0].t, carPose.wheel[1].t, carPose.wheel[2].t,
                                                        carPose.wheel[3].t};
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        effect.avContact[rk::GetEffectSlot(wheel)] = {wheels[wheel].x, 0.0f, wheels[wheel].z};
    }
    if (!m_bSpecialCar) {
        if (m_effects[kEffectSpark]) {
            // From behind the rear axle, both sides, every so often.
            const rk::Vec3 middle = (wheels[2] + wheels[3]) * 0.5f;
            const rk::Vec3 back = Unit(wheels[2] - wheels[0]);
            const rk::Vec3 start = middle + back * kSparkReach;
            const ProCarParam preset = getProCarParam(m_niCarId);
            const float radius =
                (preset.tireDiameter[ProCarParam::kFront] + preset.tireDiameter[ProCarParam::kRear]) * 0.25f;
            const float strength = m_nuFrames % kSparkFrames == 0 ? kFullAmount : 0.0f;
            effect.wallScrape = {.fStrength = strength,
                                 .vPoint = {start.x + kSparkSpread * wheels[2].x, start.y + kSparkHeight, start.z},
                                 .vVector = kSparkDirection};
            effect.carHit = {.fStrength = strength,
                             .vPoint = {start.x + kSparkSpread * wheels[3].x, start.y + kSparkHeight, start.z},
                             .vVector = kSparkDirection};
            const rk::Vec3 low = middle - back * kSparkReach;
            effect.bodyScrape = {
                .fStrength = strength, .vPoint = {low.x, low.y + kSparkRise * radius, low.z}, .vVector = kSparkPush};
        }
        effect.bAfterFire = m_effects[kEffectAfterFire];
        if (m_effects[kEffectSmoke]) {
            effect.afSmoke.fill(kFullAmount);
        }
        if (m_effects[kEffectTireTrack]) {
            effect.afSlip.fill(kFullAmount);
        }
        inputs.isSpotLight = m_effects[kEffectSpot];
    }
    const bool isHalo = m_effects[kEffectHalo];
    const bool isTrail = m_effects[kEffectTrail];
    const bool isTailLamp = m_effects[kEffectTailLamp];
    if (isHalo || isTrail || isTailLamp) {
        const qoVector3 car = Game::ToEngine(carPose.body.t);
        const qoVector3 toEye = Game::Normalized(m_camera.GetEye() - car);
        const qoVector3 ahead = Game::Normalized(Game::ToEngine(carPose.body.z));
        const bool isInFront = Game::Dot(ahead, toEye) + kFrontMargin > 0.0f;
        if (isInFront) {
            inputs.isHalo = !m_bSpecialCar && isHalo;
            inputs.pose.bDraw = isHalo;
            inputs.isExtraCarEffect = isHalo;
        } else if (m_bSpecialCar) {
            inputs.isExtraCarEffect = isTailLamp;
        } else {
            inputs.isTrail = isTrail;
            inputs.isTailLamp = isTailLamp;
        }
    }
    return inputs;
}

void DebugCarDisp::ApplyEffectInputs() {
    EffectManager* const effects = GetEffects();
    if (effects == nullptr) {
        return;
    }
    CarEffect& car = effects->GetCarEffect(0);
    CarEffectWork& work = effects->GetCarEffectWork();
    const EffectInputs& inputs = m_effectInputs;
    if (!m_bSpecialCar) {
        // The work sets the flame's reach from the car's mufflers again in its update.
        if (inputs.effect.bAfterFire) {
            work.SetAfterFireFlag(0, m_niAfterFire);
        }
        car.GetRoadLight().SetLightsOn(inputs.isSpotLight);
        car.GetTrailSlot().SetEmit(inputs.isTrail);
        work.SetHeadLampGlareEnable(0, inputs.isHalo);
        work.SetTailLampGlowEnable(0, inputs.isTailLamp);
    }
    if (m_effects[kEffectHalo] || m_effects[kEffectTrail] || m_effects[kEffectTailLamp]) {
        work.SetOtherCarSwitch(inputs.isExtraCarEffect);
    }
    // The aura goes with the car as it rolls.
    const qoMatrix place = PlaceOf(m_carOffset);
    work.SetAuraMatrix(0, place);
    effects->GetAuraModel().SetMatrix(0, place);
    car.SetCarState(&inputs.pose, &inputs.effect);
}

void DebugCarDisp::SetupCarEffect(int slot, bool on) {
    EffectManager* const effects = GetEffects();
    if (slot < 0 || slot >= kEffectSlots || effects == nullptr) {
        return;
    }
    CarEffect& car = effects->GetCarEffect(slot);
    if (!on) {
        // A neutral pose, so that nothing of the last car's stays in the effect.
        static const rk::SInfoCarDisp kNeutralPose;
        static const rk::SInfoCarEffect kNeutralEffect;
        car.SetCarState(&kNeutralPose, &kNeutralEffect);
        car.Update(false);
    }
    car.GetRoadLight().SetLightsOn(on);
    car.GetTrailSlot().SetEmit(on);
    effects->GetCarEffectWork().SetHeadLampGlareEnable(slot, on);
    effects->GetCarEffectWork().SetTailLampGlowEnable(slot, on);
    SetAura(m_niAuraLevel, kAuraColor);
}

void DebugCarDisp::SetAura(int level, const qoColor& color) {
    EffectManager* const effects = GetEffects();
    if (effects == nullptr) {
        return;
    }
    CarEffectWork& billboards = effects->GetCarEffectWork();
    CarAuraModel& model = effects->GetAuraModel();
    if (level <= 0) {
        billboards.SetAuraDisp(0, false);
        model.SetDisp(0, 0);
        return;
    }
    const qoMatrix place = PlaceOf(m_carOffset);
    const int shape = std::min(level, kMostAuraLevel) - 1;
    billboards.SetAuraDisp(0, true);
    billboards.SetAuraMatrix(0, place);
    billboards.SetAuraColor(0, color);
    billboards.SetAuraValue(0, shape);
    model.SetAura(0, m_niCarId, 0, place, color, shape, nullptr, 0);
    model.SetDisp(0, 1);
}

bool DebugCarDisp::SetupEffects() {
    EffectManager* const effects = GetEffects();
    if (effects == nullptr) {
        return true;
    }
    // Each is asked every time, so that all of them go on loading.
    bool isLoading = effects->GetResTexture().Load();
    isLoading = !IsLoadEndStgEffectResource(effects->GetResServer()) || isLoading;
    isLoading = effects->IsLoading() || isLoading;
    if (isLoading) {
        return false;
    }
    if (!m_bEffectsSet) {
        effects->SetCarEffect(0, m_niCarId, false);
        for (int extra = 0; extra < kExtraCars; ++extra) {
            effects->SetOtherCarEffect(extra, kFirstExtraCarId + extra);
        }
        for (int slot = 0; slot < kEffectSlots; ++slot) {
            SetupCarEffect(slot, false);
        }
        effects->GetCarEffectWork().SetOtherCarSwitch(false);
        m_bEffectsSet = true;
    }
    return true;
}

void DebugCarDisp::ResetCarEffects(int carId) {
    EffectManager* const effects = GetEffects();
    if (effects == nullptr) {
        return;
    }
    effects->ResetCarEffect(0);
    effects->SetCarEffect(0, carId, false);
    effects->GetAuraModel().Reset();
    effects->GetAuraModel().LoadModels(false);
}

}  // namespace Mode
