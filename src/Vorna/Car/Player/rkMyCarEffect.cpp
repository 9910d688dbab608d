/*
 * Turns the car's state at the end of a step into the values its visual effects are drawn from.
 * Update first replaces the whole record, then lets the tyre part and the spark part write into
 * it. Between frames only the place of the last wall contact is carried over. The spark points and
 * vectors are scaled to display units, while GetSmokeEmitter, which the sound code shares, leaves
 * that scaling to its caller.
 */
#include "Vorna/Car/Player/rkMyCar.h"
#include "Vorna/Course/rkAreaLookup.h"

namespace rk {
namespace {

constexpr float kLoadTransferShare = 0.2f;

bool DrivesFrontWheels(const CMyCar& car) {
    return car.GetParam().eDrive == EDriveLayout::All;
}

// Wheelspin is a negative slip ratio, hence the change of sign. The dust grows between ratios of
// -0.17 and -0.63 and is held under a limit set by the shown power: 0.1 at level 0, 1 at level 18.
// Below 10 km/h there is none.
float GetWheelspinDust(const CMyCar& car) {
    constexpr float kFullWheelspin = 0.63f;
    constexpr float kLeastWheelspin = 0.17f;
    constexpr SLineTable kLimitByPower{0.1f, 0.0f, 1.0f, 18.0f};
    constexpr float kLeastSpeed = 2777.8f;
    const SMyCarState& state = car.GetState();
    return state.fSpeed < kLeastSpeed ? 0.0f
                                      : std::min(Ramp(-state.slip.fRatio, kFullWheelspin, kLeastWheelspin),
                                                 LinearByMagnitude(kLimitByPower, car.GetParam().nShownPower));
}

}  // namespace

Vec3 GetSmokeEmitter(const CMyCar& car) {
    constexpr float kSideways = 200.0f;
    constexpr float kLengthways = 2500.0f;
    const SMyCarState& state = car.GetState();
    // The z axis points backwards, so wheelspin moves the source to the rear: a ratio of -0.2
    // gives 500 mm.
    const Vec3 offset{kSideways * car.GetBody().GetLoadTransfer(), 0.0f,
                      DrivesFrontWheels(car) ? -kLengthways * state.slip.fRatio : 0.0f};
    return state.vPosition + MtxRotate(state.rotation, offset);
}

void CMyCarEffect::Update(const CMyCar& car, const SRoadFeel& road) {
    // Has to come first because it overwrites everything. A wheel in the air, or a hit that did
    // not happen, keeps what is set here.
    m_record = car.GetBody().GetEffectPoints();
    m_record.vVelocity = car.GetVelocity();
    m_record.bAfterFire = car.GetBackfire().BlowOffFired();
    UpdateTyres(car, road);
    UpdateSparks(car);
}

void CMyCarEffect::UpdateTyres(const CMyCar& car, const SRoadFeel& road) {
    // Slip angles in quarter turns.
    constexpr float kSmokeFromSlip = 0.05f;
    constexpr float kSmokePerSlip = 9.0f;
    constexpr float kDrivenFrontFromSlip = 0.1f;
    constexpr float kDrivenFrontPerSlip = 2.0f;
    constexpr SLineTable kSmokeByWheelspin{0.0f, 0.15f, 0.2f, 0.2f};

    const SMyCarState& state = car.GetState();
    const float slip = std::abs(FoldAngle(state.slip.nAngle));
    // Below the threshold the first term is negative and eats up the wheelspin share: with no slip
    // angle and a ratio of -0.2 the sum is -0.45 + 0.2, which Clamp01 turns into 0.
    const float rear = (slip - kSmokeFromSlip) * kSmokePerSlip +
                       LinearByMagnitude(kSmokeByWheelspin, std::min(state.slip.fRatio, 0.0f));
    // Driven front wheels start at twice the slip angle and get no wheelspin share.
    const float front = DrivesFrontWheels(car) ? (slip - kDrivenFrontFromSlip) * kDrivenFrontPerSlip : rear;
    const float dust = GetWheelspinDust(car);

    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        if (!car.GetBody().GetWheel(wheel).bContact) {
            continue;
        }
        const int slot = GetEffectSlot(wheel);
        const int surface = road.anWheelSurface[wheel];
        const bool isFront = SCarDimension::IsFront(wheel);
        const float load = 1.0f - SCarDimension::GetSide(wheel) * kLoadTransferShare * car.GetBody().GetLoadTransfer();
        if (surface == 0) {
            m_record.afSlip[slot] = Clamp01((isFront ? front : rear) * load);
            m_record.afSmoke[slot] = isFront ? 0.0f : Clamp01(dust * load);
        } else if (!isFront) {
            auto& spray = surface == 1 ? m_record.afSpraySurface1 : m_record.afSpraySurface2;
            spray[slot] = state.fSpeed65;
        }
    }
}

void CMyCarEffect::UpdateSparks(const CMyCar& car) {
    constexpr float kScrapeHeight = 450.0f;
    constexpr float kLeastAlignmentSquared = 0.64f;
    constexpr float kBodyScrapeStrength = 0.85f;

    const SMyCarState& state = car.GetState();
    const SHitBody& body = car.GetHitBody();
    const CCourseTracker& tracker = car.GetTracker();
    const Vec3 velocity = car.GetVelocity();

    if (body.wall.bWall) {
        m_vScrapePoint = MtxUnrotate(state.rotation, body.wall.vPoint - state.vPosition) + kUp * kScrapeHeight;
        const bool isSolid = IsSideRangeFree(tracker.GetArea(), tracker.GetAz(), tracker.GetPx());
        m_record.wallScrape.fStrength = isSolid ? state.fSpeed65 : 0.0f;
    }
    m_record.wallScrape.vPoint = (state.vPosition + MtxRotate(state.rotation, m_vScrapePoint)) * kToDisplay;
    m_record.wallScrape.vVector = velocity * kToDisplay;

    if (body.car.bHit) {
        // The squared cosine lets through pushes within about 37 degrees of the line of travel,
        // from ahead or behind; a push from the side gets strength 0. The vector is then turned to
        // point against the motion.
        const float alignment = Dot(body.car.vPushDirection, Normalize(velocity));
        m_record.carHit = {alignment * alignment > kLeastAlignmentSquared ? state.fSpeed65 : 0.0f,
                           body.car.vPoint * kToDisplay,
                           alignment > 0.0f ? -body.car.vPushDirection : body.car.vPushDirection};
    }
    if (car.GetBody().IsScraping()) {
        m_record.bodyScrape = {kBodyScrapeStrength, car.GetBody().EmitPoint() * kToDisplay,
                               velocity * (0.5f * kToDisplay)};
    }
}

}  // namespace rk
