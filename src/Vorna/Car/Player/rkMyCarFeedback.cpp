/*
 * Works out what the driver feels through the steering wheel and the shaking body. FeelRoad
 * samples the road under the car and its wheels, and its result is handed to ComputeFeedback,
 * which builds the wheel's forces from it and the car's state. Jolts and hits add to those forces
 * and start the shaker along the way, so the shaker is stepped once, after both.
 */
#include "Vorna/Car/Player/rkMyCar.h"
#include "Vorna/Course/rkAreaLookup.h"

namespace rk {
namespace {

constexpr float kShakeRatio = 0.5f;
constexpr float kShakeDecay = 0.9f;

/// Something in the road that jerks the wheel and shakes the body. Speeds are shares of 330 km/h.
struct SJolt {
    SLineTable kickBySpeed;
    float fShakeBase = 0.0f;
    float fShakePerSpeed = 0.0f;
};
constexpr SJolt kGrooveJolt{{0.19f, 0.1f, 0.29f, 0.35f}};
constexpr SJolt kMarkerJolt{{0.42f, 0.3f, 0.49f, 0.8f}, 0.18f, 0.34f};
constexpr SJolt kRumbleJolt{{0.4f, 0.3f, 0.51f, 0.7f}, 0.15f, 0.15f};

float GetRoadTexture(const CMyCar& car) {
    constexpr SVibrationParam kTexture{{{{88888.89f, 0.037f}, {81666.67f, 0.03f}}}, 0.0015384615f};
    return Vibration(kTexture, car.GetOdo() * kToMetres, car.GetState().fSpeed)[0];
}

// Compares the groove number before and after the step: going from 7400 to 7600 changes it from 2
// to 3. It works in reverse too, and several grooves in one step count once.
bool HasCrossedGroove(const CCourseTracker& tracker) {
    constexpr float kGrooveSpacing = 2500.0f;
    return std::floor(tracker.GetOdo() / kGrooveSpacing) != std::floor(tracker.GetPreviousOdo() / kGrooveSpacing);
}

float FeelJolts(const CMyCar& car, const SRoadFeel& road, CShaker& shaker) {
    float kick = 0.0f;
    const auto feel = [&](const SJolt& jolt) {
        kick += LinearByMagnitude(jolt.kickBySpeed, road.fSpeed330);
        shaker.ShakeStart(jolt.fShakeBase + jolt.fShakePerSpeed * road.fSpeed330, kShakeRatio, kShakeDecay);
    };
    if (road.nSurface != 0 && HasCrossedGroove(car.GetTracker())) {
        feel(kGrooveJolt);
    }
    if (road.nMarkerPass != 0) {
        feel(kMarkerJolt);
    }
    // A zone tick and a lifted wheel in the same frame give one jolt, not two.
    if (road.nZoneTick != 0 || road.bWheelInAir) {
        feel(kRumbleJolt);
    }
    return car.GetState().input.fSteering < 0.0f ? -kick : kick;
}

void FeelHits(const CMyCar& car, SFfbInfo& feedback, CShaker& shaker) {
    constexpr float kWallKick = 0.5f;
    constexpr float kShovedWallKick = 0.4f;
    constexpr float kFirstCarKick = 0.47f;
    constexpr float kLeaningCarKick = 0.4f;
    constexpr float kLeaningCentre = 0.02f;
    constexpr float kShakeSpeed = 20000.0f;
    constexpr float kShakeBase = 0.7f;
    constexpr float kShakePerImpact = 0.0001f;

    const SMyCarState& state = car.GetState();
    const SHitBody& body = car.GetHitBody();
    // Hits at 72 km/h or less do not shake the body. Above that an impact of 3000 gives 0.7 + 0.3
    // = 1.
    const auto shake = [&](float impact) {
        if (state.fSpeed > kShakeSpeed) {
            shaker.ShakeStart(kShakeBase + kShakePerImpact * impact, kShakeRatio, kShakeDecay);
        }
    };
    if (body.wall.bWall) {
        const float side = Sign(Dot(body.wall.vNormal, state.rotation.x));
        feedback.fKick -= side * state.fSpeed65 * (body.car.bHit ? kShovedWallKick : kWallKick);
        shake(body.wall.fWallImpact);
    }
    if (body.car.bHit) {
        const float side = Sign(Dot(body.car.vPush, state.rotation.x));
        // The first frame of a contact gives the stronger kick alone; while the cars stay together
        // the kick is weaker and the wheel's centre is pushed aside as well.
        feedback.fCentre += body.car.bHitPrev ? side * kLeaningCentre : 0.0f;
        feedback.fKick += side * (body.car.bHitPrev ? kLeaningCarKick : kFirstCarKick);
        shake(body.car.fImpact);
    }
}

}  // namespace

SRoadFeel FeelRoad(const CMyCar& car) {
    constexpr float kInverse330Kmh = 0.0000109090915f;
    const CCourseTracker& tracker = car.GetTracker();
    const SArea& area = tracker.GetArea();
    // Taken from the current base, so that both ends of the step are on one scale: with a base of
    // 500000 a previous odometer of 499000 gives -1000.
    const float previousAz = tracker.GetPreviousOdo() - tracker.GetOdoBase();
    const auto getSurface = [&](float px) { return FindEdgeZoneKind(area, tracker.GetAz(), px); };

    SRoadFeel road{
        .nSurface = getSurface(tracker.GetPx()),
        .nZoneTick = GetZoneTick(area, tracker.GetAz(), previousAz, tracker.GetPx()),
        .nMarkerPass = GetMarkerPass(area, tracker.GetAz(), previousAz),
        .fSpeed330 = car.GetState().fSpeed * kInverse330Kmh,
    };
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        const SWheelPose& pose = car.GetBody().GetWheel(wheel);
        // The wheel's sideways distance from the tracker's road point, added below to the car's
        // own px. All wheels are looked up at the car's az, whatever their place along the body.
        const float offset = Dot(ToPlane(pose.vContact) - tracker.GetWorldPoint(), tracker.GetLateral());
        road.anWheelSurface[wheel] = getSurface(tracker.GetPx() + offset);
        road.bWheelInAir = road.bWheelInAir || !pose.bContact;
    }
    return road;
}

SFfbInfo ComputeFeedback(const CMyCar& car, const SRoadFeel& road, CShaker& shaker) {
    constexpr float kCentringGain = 0.75f;
    // A load ratio of 1 gives 1.6 * 0.625 = 1, so a stiffness of 0.53; a body slip of 0.5 then
    // takes 16 % off.
    constexpr SLineTable kStiffnessByLoad{0.0f, 0.375f, 1.6f, 1.375f};
    constexpr float kStiffnessScale = 0.53f;
    constexpr float kLightnessPerDegree = 0.32f;
    constexpr float kViscosity = 0.4962222f;

    const SMyCarState& state = car.GetState();
    SFfbInfo feedback{
        .fCentre = state.fBodySlip * car.GetParam().factors.fSteering * kCentringGain + GetRoadTexture(car),
        .fStiffness = LinearByMagnitude(kStiffnessByLoad, state.fLoadRatio) * kStiffnessScale *
                      (1.0f - std::abs(state.fBodySlip) * kLightnessPerDegree),
        .fViscosity = kViscosity,
        .fKick = FeelJolts(car, road, shaker),
    };
    FeelHits(car, feedback, shaker);
    shaker.ShakeStep();
    return feedback;
}

}  // namespace rk
