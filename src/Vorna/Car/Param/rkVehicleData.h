// The untuned car that every player's car is scaled from, and the tables of its tuning. The values were set by driving;
// docs/own-data.md says what they add up to. For the builder alone.
#pragma once

#include "Vorna/Car/Param/rkVehicleParam.h"

namespace rk::vehicle {

// clang-format off

/// Torque in tenths of a newton metre, by EEngineClass. Its collapse past the shift point sets the top speed.
inline constexpr std::array<float, SEngineTable::kIntervals + 1> kTorqueCurves[] = {
    {3300, 3460, 3610, 3770, 3920, 4080, 4240, 4360, 4450, 4540, 4640, 4730, 4820, 4920, 5010, 5060, 5090,
     5110, 5130, 5160, 5180, 5190, 5160, 5130, 5100, 5070, 4980, 4790, 4600, 3550, 2500, 2100, 1700},
    {3000, 3140, 3280, 3420, 3560, 3700, 3840, 3960, 4070, 4180, 4280, 4390, 4500, 4600, 4710, 4790, 4850,
     4910, 4980, 5040, 5100, 5160, 5220, 5250, 5250, 5250, 5170, 4960, 4750, 3620, 2500, 2150, 1800},
    {3700, 3870, 4040, 4220, 4390, 4560, 4730, 4850, 4940, 5020, 5110, 5200, 5280, 5350, 5330, 5320, 5300,
     5280, 5270, 5250, 5210, 5150, 5100, 5040, 4990, 4930, 4820, 4640, 4450, 3480, 2500, 2050, 1600},
};

inline constexpr SEngineTable kEngine = {
    .fTorqueScale = 100000.0f, .fRevLimit = 8000.0f, .fFriction = 2.0e7f, .fFrictionPerSpeed = 6.0e4f,
    .fInertia = 1.5e5f};

inline constexpr SGearboxTable kGearbox = {
    .aRatio = {3.12f, 1.95f, 1.394f, 1.074f, 0.88f, 0.765f}, .nGearNum = 6, .fFinal = 3.4f, .fClutchTorque = 3.0e8f,
    .fUpshiftRpm = 7040.0f, .fDownshiftRpm = 5400.0f};

inline constexpr float kRollingResistance = 0.015f * kCarMass * kGravity;

/// The same for every car, so that the size of the wheels on show does not change the gearing.
inline constexpr SAxle kAxle = {.fRadius = 300.0f, .fInertia = 2.3e7f};

/// Grips more with the slip angle up to the peak, and keeps nearly all of that in a slide.
constexpr STyreTable MakeTyre(float peakDegrees, float slideGrip) {
    const float peak = peakDegrees / 90.0f;
    return {
        .fLowSpeed = 8000.0f,
        .lateralByAngle = {6, {0.0f, 0.5f * peak, peak, 1.5f * peak, 0.4f, 1.0f},
                              {0.0f, 0.62f, 0.96f, 1.0f, slideGrip, 0.75f}},
        .lateralByRatio = {6, {-1.0f, -0.3f, -0.1f, 0.15f, 0.4f, 1.0f}, {0.55f, 0.85f, 1.0f, 1.0f, 0.85f, 0.6f}},
        .longitudinalByAngle = {3, {0.0f, 0.2f, 1.0f}, {1.0f, 1.0f, 0.6f}},
        .longitudinalByRatio = {8, {-1.0f, -0.5f, -0.3f, -0.17f, 0.17f, 0.3f, 0.5f, 1.0f},
                                   {-0.75f, -0.95f, -1.0f, -0.7f, 0.7f, 1.0f, 0.95f, 0.8f}},
        .fLateralScale = 1.68f,
        .fLongitudinalScale = 1.9f,
    };
}

inline constexpr STyreTable kTyreByClass[] = {MakeTyre(7.0f, 0.93f), MakeTyre(6.5f, 0.95f), MakeTyre(6.0f, 0.97f)};
inline constexpr STyreTable kSoftTyre = MakeTyre(8.0f, 0.95f);
inline constexpr STyreTable kStiffTyre = MakeTyre(5.5f, 0.95f);

/// At any speed about two thirds of the lock use up the grip, and the rest makes the car slide.
/// The angle tables have a point every three degrees.
inline constexpr SSteeringTable kSteering = {
    .lockBySpeed = {0.55f, 0.0f, 1.0f, 45.0f * kKmh},
    .lockByHighSpeed = {1.1f, 60.0f * kKmh, 0.5f, 300.0f * kKmh},
    .aAlign = {0.0f, 0.0f, 0.16f, 0.24f, 0.32f, 0.39f, 0.47f, 0.55f, 0.63f, 0.70f, 0.78f, 0.80f, 0.82f, 0.84f, 0.86f,
               0.88f, 0.91f, 0.93f, 0.95f, 0.97f, 0.99f, 1.01f, 1.03f, 1.05f, 1.07f, 1.10f, 1.12f, 1.14f, 1.16f,
               1.18f, 1.2f},
    .aCatch = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.11f, 0.23f, 0.34f, 0.46f, 0.57f, 0.69f, 0.80f, 0.84f, 0.88f,
               0.92f, 0.96f, 0.99f, 1.03f, 1.07f, 1.11f, 1.15f, 1.19f, 1.23f, 1.27f, 1.31f, 1.34f, 1.38f, 1.42f,
               1.46f, 1.5f},
    .aResponse = {25, 25, 25, 24, 23, 22, 21, 19, 18, 17, 16, 16, 16, 15, 15, 15,
                  15, 15, 14, 14, 14, 14, 14, 13, 13, 13, 13, 13, 12, 12, 12},
    .yawRateBySpeed = {1.0f, 100.0f * kKmh, 0.9f, 320.0f * kKmh},
    .fBodySlipGain = 0.01f,
    .fWheelspinGain = 0.25f,
};

inline constexpr std::array<float, 3> kRackDamping = {0.0f, 1.3f, 2.4f};
inline constexpr SRackParam kRollByClass[] = {
    {0.0000408f, 0.07f, 25.0f, 6.0f, 1.57f, kRackDamping},
    {0.0000360f, 0.06f, 30.0f, 7.0f, 1.57f, kRackDamping},
    {0.0000320f, 0.05f, 32.0f, 8.0f, 1.57f, kRackDamping},
};
inline constexpr SRackParam kSoftRoll = {0.0000408f, 0.0785f, 25.0f, 6.0f, 1.57f, kRackDamping};
inline constexpr SRackParam kStiffRoll = {0.0000309f, 0.0523f, 35.0f, 9.0f, 1.57f, kRackDamping};

using TuneSteps = std::array<int, kMaxTuneLevel + 1>;

/// What differs between the highways and the mountain pass.
struct SRegionGroup {
    TuneSteps anPower;  ///< What each level adds to the way from the base factors to the full ones.
    TuneSteps anSpeed;
    TuneSteps anHandling;
    STuneFactors base;
    STuneFactors full;
    std::array<float, 3> afFirmness;  ///< By suspension class.
    float fGearing;                   ///< Shortens every gear.
    float fDrag;                      ///< Air resistance over the speed squared.
    SLineTable brakeCurve;
};

inline constexpr SRegionGroup kMountain = {
    .anPower =    {0, 4, 3, 3, 3, 3, 3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    .anSpeed =    {0, 0, 3, 3, 3, 3, 3, 3, 3, 0, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0},
    .anHandling = {0, 2, 3, 4, 3, 3, 2, 3, 3, 1, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2},
    .base = {0.75f, 0.9f, 1.0f, 1.0f, 1.0f},
    .full = {1.348f, 1.28f, 1.243f, 1.0525f, 1.21f},
    .afFirmness = {1.1f, 1.25f, 1.4f},
    .fGearing = 1.4f,
    .fDrag = 7.6e-4f,
    .brakeCurve = {1.5f, 0.0f, 1.85f, 120.0f * kKmh},
};

inline constexpr SRegionGroup kHighway = {
    .anPower =    {0, 7, 6, 6, 6, 6, 6, 6, 6, 9, 6, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    .anSpeed =    {0, 0, 4, 2, 2, 2, 4, 2, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
    .anHandling = {0, 3, 5, 6, 5, 5, 3, 5, 5, 2, 6, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    .base = {1.0f, 0.95f, 1.0f, 1.0f, 1.0f},
    .full = {1.398f, 1.06f, 1.208f, 1.0519f, 1.2075f},
    .afFirmness = {1.0f, 1.15f, 1.3f},
    .fGearing = 1.0f,
    .fDrag = 2.9e-4f,
    .brakeCurve = {1.0f, 0.0f, 1.2f, 200.0f * kKmh},
};

inline constexpr SYawLimit kHighwayYawLimit = {13888.889f, 3.2746155f, 1.29f, 2777.7778f};
inline constexpr SYawLimit kMountainYawLimit = {20833.332f, 3.2f, 1.29f, 138.88889f};
inline constexpr SYawLimit kMountainHandlingYawLimit = {20833.332f, 3.701739f, 1.29f, 2777.7778f};

// clang-format on

}  // namespace rk::vehicle
