// The player car's parameter record, and the builder that works the tune levels into it.
//
// One untuned car is simulated in local units. Tuning mostly rescales that simulation, by five factors, so that every
// tune handles alike, only faster. As in the rest of the car, masses are kg, lengths mm and times s: a force is
// kg·mm/s², a thousandth of a newton.
#pragma once

#include "Vorna/Car/Model/rkCarBody.h"
#include "Vorna/Car/Model/rkSteeringSystem.h"
#include "Vorna/Car/Model/rkSuspension.h"
#include "Vorna/Car/Model/rkTransmission.h"
#include "Vorna/Car/Model/rkTyre.h"
#include "Vorna/Car/Param/rkCarParam.h"

namespace rk {

inline constexpr int kMaxTuneLevel = 22;
inline constexpr int kMaxTuneSum = 32;

/// Ratios to the untuned car, 1 for it.
struct STuneFactors {
    float fPower = 1.0f;     ///< Acceleration and braking grow with its square.
    float fSpeed = 1.0f;     ///< The length unit: every speed grows with it.
    float fGrip = 1.0f;      ///< Cornering grows with its square.
    float fYaw = 1.0f;       ///< How fast the car turns.
    float fSteering = 1.0f;  ///< The steering scale.
};

/// c0 + c1 v + c2 v², a force for a speed v in mm/s: c0 is kg·mm/s², c1 kg/s and c2 kg/mm.
struct SPolynomial {
    float c0 = 0.0f;
    float c1 = 0.0f;
    float c2 = 0.0f;

    constexpr float At(float v) const { return c0 + (c1 + c2 * v) * v; }
};

/// The fastest that the car may turn: gravity x fGain / (max(speed, fLeastSpeed) x fSpeedScale + fSpeedOffset).
/// With gravity in mm/s² and speeds in mm/s, the limit is in rad/s.
struct SYawLimit {
    float fLeastSpeed = 0.0f;   ///< mm/s.
    float fGain = 0.0f;         ///< A ratio.
    float fSpeedScale = 1.0f;   ///< A ratio.
    float fSpeedOffset = 0.0f;  ///< mm/s.
};

/// Gives back some of the speed that cornering scrubs off: all of its share below one speed, none above another.
struct SScrubParam {
    struct SSpeeds {
        float fNone = 0.0f;  ///< mm/s.
        float fFull = 0.0f;
    };
    SSpeeds tuned{330.0f * kKmh, 220.0f * kKmh};
    SSpeeds stock{260.0f * kKmh, 150.0f * kKmh};
    float fShare = 0.0f;     ///< Of the scrubbed force, 0 to 1.
    float fAngleCap = 0.7f;  ///< Radians of slip beyond which no more is given back.
};

/// Extra grip on the outside of a bend, which forgives a wide line.
struct SMuRateParam {
    float fLookOffset = 40000.0f;  ///< mm.
    float fWindow = 30000.0f;      ///< mm.
    float fRadius = 60000.0f;      ///< mm: the extra grip grows with this over the bend's radius.
    float fCap = 1.2f;             ///< The most grip, as a multiple of the plain grip.
};

struct SVehicleParam : SCarParam {
    int nPower = 0;  ///< The tune levels within their limits, 0 to kMaxTuneLevel.
    int nHandling = 0;
    int nShownPower = 0;  ///< What the car sounds like and is expected to do: a guest's car passes for lightly tuned.
    int nShownHandling = 0;
    STuneFactors factors;

    SEngineTable engine;
    SGearboxTable gearbox;
    SAxle axle;
    bool bAutomatic = false;
    EDriveLayout eDrive = EDriveLayout::Rear;
    SLineTable brakeCurve;                       ///< Braking force over the weight, by speed in mm/s.
    float fBrakeScale = 1.0f;                    ///< A ratio on the braking force.
    SPolynomial resistance;                      ///< Rolling and air resistance by local speed.
    SPolynomial downforce{0.0f, 0.0f, 5.3e-4f};  ///< Added to the weight, by speed.

    STyreTable tyre;
    SSteeringTable steering;
    float fSteerGain = 1.1f;         ///< A ratio on the wheel's response, at full throttle.
    float fSteerGainCoast = 0.1f;    ///< Added with the throttle closed.
    float fSteerGainBrake = 0.15f;   ///< Added under full braking.
    float fWheelSteerRange = 0.42f;  ///< How far the front wheels are seen to turn, radians.
    SYawLimit yawLimit;
    SMuRateParam muRate;
    SScrubParam scrub;
    float fGripPower = 0.0f;    ///< Picks between the scrub's stock (0) and tuned (1) speeds at full throttle...
    float fGripBraking = 0.0f;  ///< ...and with the throttle closed.

    SSuspensionParam suspension;
    SChassisParam chassis;
    float fLoadMix = 0.5f;   ///< From a load that is always near the weight (0) to the springs' true load (1).
    float fSlopeMix = 0.6f;  ///< How much hills count, 0 not at all to 1 fully.
    float fSlopeSpeed = 10.0f * kKmh;  ///< Slopes fade out below this local speed, so that a parked car stays put.

    float fEdgeMargin = 600.0f;     ///< Within this of the road's edge the car is eased away, mm...
    float fEdgePushSpeed = 900.0f;  ///< ...at up to this speed, mm/s.
    float fWallTolerance = 300.0f;  ///< Added to the impacts at which a wall begins to cost speed, mm/s.
    SCameraOffsets camera;
};

class CVehicleParamBuilder {
public:
    /// Levels outside their limits are brought within them. The record lives in the builder.
    SVehicleParam& Build(ERegion region, int carType, bool isCardPlay, int power, int handling,
                         ETransmission transmission, const STireDimension& tires, bool isHighLift);

private:
    void SetDefaults();
    void ApplyTune();
    void ApplyTuneFactors();
    void ApplyHandlingClasses();
    void ApplyCarType();
    void ApplySpecialCars(const STireDimension& tires, bool isHighLift);

    SVehicleParam m_param;
    bool m_bMountain = false;  ///< The mountain pass has gearing and tuning of its own.
    bool m_bCardPlay = false;
    float m_fPowerFraction = 0.0f;
    float m_fHandlingFraction = 0.0f;
    float m_fBalance = 0.0f;  ///< -1 when handling leads by ten levels or more, 1 when power does.
    int m_nSuspensionClass = 0;
};

/// How far a car of a tyre class, 0 to 2, is lowered.
float GetRideHeightOffset(int tyreClass);

/// Lists the values that are worth tuning by hand on the developer's parameter page.
void VehicleParamDebugPage(SVehicleParam& param);

}  // namespace rk
