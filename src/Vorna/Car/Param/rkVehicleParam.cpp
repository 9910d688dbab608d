/*
 * Builds the full parameter record of a player's car from its type, tune, region and transmission.
 * Build lays down the region's defaults, then the tune, then the type's small increments, and last
 * the exceptions for a few types. Later stages adjust or replace what earlier ones wrote, so their
 * order matters. The balance of power against handling and the suspension class are kept in
 * members for those stages. Build returns a reference to the builder's own record, which the next
 * Build overwrites.
 */
#include "Vorna/Car/Param/rkVehicleParam.h"

#include <numeric>

#include "Vorna/Base/rkTunePage.h"
#include "Vorna/Car/Param/rkVehicleData.h"

namespace rk {
namespace {

constexpr float kPerLevel = 0.1f;
constexpr float kAutomaticEfficiency = 1.0f - 0.003f;
constexpr int kGuestShownPower = 4;
constexpr int kGuestShownHandling = 3;

// Car types that are not built like the rest.
constexpr int kStiffCoupe = 34;
constexpr int kClassicCoupe = 14;
constexpr int kFamilySaloon = 63;
constexpr int kVan = 65;

const vehicle::SRegionGroup& GetGroup(bool isMountain) {
    return isMountain ? vehicle::kMountain : vehicle::kHighway;
}

/// How far a level is on the way from 0 to 1.
float GetTuneCurve(const vehicle::TuneSteps& steps, int level) {
    // Adds up the steps from 0 to level, so level must lie within the table. Highway power at
    // level 10 has 64 of 102, about 0.63; a step of 0 makes a level that changes nothing.
    const int reached = std::accumulate(steps.begin(), steps.begin() + level + 1, 0);
    return static_cast<float>(reached) / static_cast<float>(std::accumulate(steps.begin(), steps.end(), 0));
}

int GetClass(int level, int firstOfClass1, int firstOfClass2) {
    return level >= firstOfClass2 ? 2 : (level >= firstOfClass1 ? 1 : 0);
}

/// An increment of 3 is one whole step.
float GetIncrement(int stock, int tuned, float fraction) {
    return (stock + fraction * tuned) / 3.0f;
}

}  // namespace

float GetRideHeightOffset(int tyreClass) {
    constexpr float kOffsets[] = {0.0f, 0.0f, -45.0f};
    return kOffsets[std::clamp(tyreClass, 0, 2)];
}

SVehicleParam& CVehicleParamBuilder::Build(ERegion region, int carType, bool isCardPlay, int power, int handling,
                                           ETransmission transmission, const STireDimension& tires, bool isHighLift) {
    m_bMountain = region == ERegion::Hakone;
    m_bCardPlay = isCardPlay;
    // Clears the whole record, so it has to run before the levels are stored, and after
    // m_bMountain is set because that picks the group.
    SetDefaults();
    m_param.nPower = std::clamp(power, 0, kMaxTuneLevel);
    // Power is served first; handling gets at most what kMaxTuneSum leaves.
    m_param.nHandling = std::clamp(handling, 0, std::min(kMaxTuneLevel, kMaxTuneSum - m_param.nPower));
    m_fPowerFraction = Ramp(power, kMaxTuneLevel, 0.0f);
    m_fHandlingFraction = Ramp(handling, kMaxTuneLevel, 0.0f);
    // Positive when power leads. Levels 16 and 12 give 0.4, and a lead of ten levels or more gives
    // the full 1 or -1.
    m_fBalance = ClampSigned((m_param.nPower - m_param.nHandling) * kPerLevel, 1.0f);

    // Sets the dimension afresh, so it must come before ApplyTune lowers the ride height.
    m_param.SetCar(carType, tires);
    ApplyTune();
    if (transmission == ETransmission::AT) {
        m_param.bAutomatic = true;
        // ApplyCarType later replaces the torque curve but not this scale, so the loss of 0.3 %
        // survives.
        m_param.engine.fTorqueScale *= kAutomaticEfficiency;
    }
    ApplyCarType();
    ApplySpecialCars(tires, isHighLift);
    return m_param;
}

void CVehicleParamBuilder::SetDefaults() {
    const vehicle::SRegionGroup& group = GetGroup(m_bMountain);
    m_param = {};
    m_param.engine = vehicle::kEngine;
    m_param.gearbox = vehicle::kGearbox;
    m_param.gearbox.fFinal *= group.fGearing;
    m_param.axle = vehicle::kAxle;
    m_param.brakeCurve = group.brakeCurve;
    m_param.resistance = {vehicle::kRollingResistance, 0.0f, group.fDrag};
    m_param.steering = vehicle::kSteering;
}

void CVehicleParamBuilder::ApplyTune() {
    constexpr int kPowerTopStart = 15;
    constexpr float kPerPowerTopLevel = 0.2f;
    constexpr float kPowerTopDragSaving = 0.06f;
    constexpr float kPerMixLevel = 0.033333335f;
    constexpr float kPowerMixLoss = 0.7f;
    constexpr float kMountainHandlingMix = 0.55f;

    ApplyTuneFactors();
    // No saving up to power 15, 3.6 % at 18 and the full 6 % from 20 on.
    m_param.resistance.c2 *=
        1.0f - kPowerTopDragSaving * Clamp01((m_param.nPower - kPowerTopStart) * kPerPowerTopLevel);
    // Only the shown figures are raised for a player without a card; the factors still come from
    // the real levels.
    m_param.nShownPower = m_bCardPlay ? m_param.nPower : std::max(m_param.nPower, kGuestShownPower);
    m_param.nShownHandling = m_bCardPlay ? m_param.nHandling : std::max(m_param.nHandling, kGuestShownHandling);

    const float mix = Clamp01((m_param.nPower + m_param.nHandling) * kPerMixLevel);
    // In the mountains a lead in handling lowers both grip shares, down to 0.55 of their value at
    // the full lead.
    const float regionShare = m_bMountain ? MapClamped(m_fBalance, -1.0f, 0.0f, kMountainHandlingMix, 1.0f) : 1.0f;
    m_param.fGripPower = mix * regionShare;
    // On the highway, power 16 and handling 8 give mix 0.8 and balance 0.8, so braking keeps 0.8 -
    // 0.56 = 0.24 while fGripPower stays at 0.8.
    m_param.fGripBraking = Clamp01(mix - Clamp01(m_fBalance) * kPowerMixLoss) * regionShare;

    ApplyHandlingClasses();

    m_param.yawLimit = m_bMountain ? vehicle::kMountainYawLimit : vehicle::kHighwayYawLimit;
    if (m_bMountain) {
        const SYawLimit& nimble = vehicle::kMountainHandlingYawLimit;
        m_param.yawLimit.fGain = Lerp(m_param.yawLimit.fGain, nimble.fGain, Clamp01(-m_fBalance));
        m_param.yawLimit.fSpeedOffset = Lerp(m_param.yawLimit.fSpeedOffset, nimble.fSpeedOffset, Clamp01(-m_fBalance));
    }
}

void CVehicleParamBuilder::ApplyTuneFactors() {
    constexpr float kHighwayGripTrade = 0.07f;
    constexpr float kMountainGripLoss = 0.02f;
    constexpr float kMountainGripGain = 0.135f;
    constexpr float kMountainGainLinearity = 0.45f;

    const vehicle::SRegionGroup& group = GetGroup(m_bMountain);
    const float handling = GetTuneCurve(group.anHandling, m_param.nHandling);
    // Because of the half, even a full handling fraction with no lead in power goes only midway,
    // on the highway to 1.10375 of a possible 1.2075.
    const float steering = Clamp01((m_fHandlingFraction - Clamp01(m_fBalance)) * 0.5f);
    STuneFactors& factors = m_param.factors;
    factors.fPower = Lerp(group.base.fPower, group.full.fPower, GetTuneCurve(group.anPower, m_param.nPower));
    factors.fSpeed = Lerp(group.base.fSpeed, group.full.fSpeed, GetTuneCurve(group.anSpeed, m_param.nPower));
    factors.fGrip = Lerp(group.base.fGrip, group.full.fGrip, handling);
    factors.fYaw = Lerp(group.base.fYaw, group.full.fYaw, handling);
    factors.fSteering = Lerp(group.base.fSteering, group.full.fSteering, steering);

    // Power bought ahead of handling costs grip, and the other way round.
    if (!m_bMountain) {
        // A negative balance adds here, up to 0.07. In the mountains the two sides differ, and a
        // full lead in power costs just 0.02.
        factors.fGrip -= kHighwayGripTrade * m_fBalance;
    } else if (m_fBalance < 0.0f) {
        factors.fGrip += kMountainGripGain * BlendSquareClamped(-m_fBalance, kMountainGainLinearity, 1.0f, 0.0f);
    } else {
        factors.fGrip -= kMountainGripLoss * m_fBalance;
    }
}

void CVehicleParamBuilder::ApplyHandlingClasses() {
    constexpr int kSportSuspensionLevel = 1;
    constexpr int kRaceSuspensionLevel = 9;
    constexpr int kSportTyreLevel = 2;
    constexpr int kRaceTyreLevel = 6;
    // Levels 1 to 8 are class 1 and 9 upwards class 2. Kept in a member because ApplyCarType picks
    // the spring firmness by it.
    m_nSuspensionClass = GetClass(m_param.nHandling, kSportSuspensionLevel, kRaceSuspensionLevel);
    // Tyres change at other levels, so handling 6 has the top tyre with the middle suspension.
    const int tyreClass = GetClass(m_param.nHandling, kSportTyreLevel, kRaceTyreLevel);
    m_param.tyre = vehicle::kTyreByClass[tyreClass];
    m_param.chassis.roll = vehicle::kRollByClass[tyreClass];
    m_param.dimension.fRideHeight += GetRideHeightOffset(tyreClass);
}

void CVehicleParamBuilder::ApplyCarType() {
    constexpr float kSpeedStep = 0.0125f;
    constexpr float kPowerStep = 0.0042f;
    constexpr float kGripStep = 0.012f;
    constexpr float kFirmnessStep = 0.04f;
    constexpr float kPowerBalance = 0.75f;
    constexpr SPolynomial kHighwayScrubShare{0.15f, 0.012f};
    constexpr SPolynomial kMountainScrubShare{0.165f, 0.0132f};

    const SCarTypeInfo& type = GetCarTypeInfo(m_param.eCarType);
    // Added to the factors that ApplyTuneFactors assigned, so this must run after it. A kFast car
    // at full power tune gains 2 / 3 * 0.0125, about 0.0083.
    m_param.factors.fSpeed += GetIncrement(type.stock.nTopSpeed, type.tuned.nTopSpeed, m_fPowerFraction) * kSpeedStep;
    m_param.factors.fPower += GetIncrement(type.stock.nPower, type.tuned.nPower, m_fPowerFraction) * kPowerStep;
    m_param.factors.fGrip += GetIncrement(type.stock.nGrip, type.tuned.nGrip, m_fHandlingFraction) * kGripStep;

    // The tuned part grows by a tenth per level of power. A kAgile car at power 10 with no lead in
    // power has (2 + 1) * 0.1 = 0.3, which on the highway makes a share of 0.1536.
    const float balance = (type.stock.nBalance + type.tuned.nBalance * m_param.nPower * kPerLevel) * kPerLevel +
                          kPowerBalance * Clamp01(m_fBalance);
    m_param.scrub.fShare = m_bMountain
                               ? MapClamped(m_fBalance, -1.0f, 0.0f, 0.5f, 1.0f) * kMountainScrubShare.At(balance)
                               : kHighwayScrubShare.At(balance);

    // Suspension classes 0, 1 and 2 count as fractions 0, 0.5 and 1. A kAgile car in class 2 on
    // the highway gets a firmness of 1.3 + 0.04 = 1.34.
    const float firmer = GetIncrement(type.stock.nSuspension, type.tuned.nSuspension, m_nSuspensionClass * 0.5f);
    m_param.suspension = MakeSuspension(GetGroup(m_bMountain).afFirmness[m_nSuspensionClass] + firmer * kFirmnessStep);

    // Indexed by the enum's value, so the curves must stand in the order of EEngineClass.
    m_param.engine.aTorque = vehicle::kTorqueCurves[static_cast<int>(type.eEngine)];
    m_param.eDrive = type.eDrive;
    m_param.camera = type.camera;
}

void CVehicleParamBuilder::ApplySpecialCars(const STireDimension& tires, bool isHighLift) {
    constexpr float kHighLiftChaseHeight = 1370.0f;
    constexpr float kHighLiftEyeHeight = 1050.0f;
    const int type = m_param.eCarType;
    if (type == kFamilySaloon || type == kVan) {
        m_param.tyre = vehicle::kSoftTyre;
        m_param.chassis.roll = vehicle::kSoftRoll;
    }
    if (type == kVan && isHighLift) {
        // Takes the place of the type's own offset rather than adding to it; the chase distance
        // keeps the type's value.
        m_param.camera.fChaseHeight = kHighLiftChaseHeight;
        m_param.camera.fEyeHeight = kHighLiftEyeHeight;
    }
    if (type == kStiffCoupe) {
        m_param.tyre = vehicle::kStiffTyre;
        m_param.chassis.roll = vehicle::kStiffRoll;
    }
    // These two are too low to be lowered.
    if (type == kStiffCoupe || type == kClassicCoupe) {
        // Built again from the tires, which undoes the drop that came with the top tyre class.
        m_param.dimension = MakeCarDimension(tires);
    }
}

void VehicleParamDebugPage(SVehicleParam& param) {
    constexpr float kFastest = 111111.11f;
    // Each item holds the address of a field in the caller's record, not a copy of its value.
    const CTunePage::SItem sliders[] = {
        {&param.fGripBraking, 0.0f, 1.0f, 0.02f, "fR [Drift-Braking] "},
        {&param.fGripPower, 0.0f, 1.0f, 0.02f, "fR [Drift-Power] "},
        {&param.chassis.roll.fStiffness, 1.0f, 40.0f, 0.5f, "fCHi [Moment]"},
        {&param.chassis.roll.fTorqueScale, 1.0f, 40.0f, 0.5f, "fCLo "},
        {&param.fWheelSteerRange, 0.3488889f, 2.7911112f, 0.0174444f, "fT [Steer] "},
        {&param.fBrakeScale, 0.0f, 1.0f, 0.02f, "fBrakingR "},
        {&param.brakeCurve.y0, 0.3f, 2.0f, 0.1f, "fPre"},
        {&param.brakeCurve.y1, 0.3f, 2.0f, 0.1f, "fPost"},
        {&param.brakeCurve.x0, 0.0f, kFastest, 5.0f, "VPre"},
        {&param.brakeCurve.x1, 0.0f, kFastest, 5.0f, "VPost"},
        {&param.tyre.fLateralScale, 0.1f, 10.0f, 0.05f, "Mu-Side [Tire] "},
        {&param.tyre.fLongitudinalScale, 0.1f, 10.0f, 0.05f, "Mu-Trac "},
        {&param.engine.fTorqueScale, 4.0f, 200000.0f, 1000.0f, "Trq [Eng] "},
        {&param.gearbox.fFinal, 0.1f, 20.0f, 0.02f, "FinalGear "},
    };
    for (const CTunePage::SItem& slider : sliders) {
        CTunePage::Get().AddNextRow(slider.value, slider.min, slider.max, slider.step, slider.label);
    }
}

}  // namespace rk
