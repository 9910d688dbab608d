/*
 * Simulates a drivetrain step by step: pick a gear, update the clutch state, work out the engine's
 * torque, then move engine and axle. The clutch state decides how the two are coupled: not at all,
 * by a constant slipping torque, or rigidly as one mass. Init must come first, since the other
 * steps read the tables it stores; InitGearAtSpeed then starts the car rolling with matched
 * speeds.
 */
#include "Vorna/Car/Model/rkTransmission.h"

#include <cmath>

#include "Vorna/Base/rkCurves.h"

namespace rk {
namespace {

constexpr float kRpmPerRadian = 60.0f / 6.2831855f;
// Two thresholds keep the limiter from flickering: at a rev limit of 8000 it cuts in above 7920
// rpm and lets go below 7720.
constexpr float kLimiterEngages = 0.99f;
constexpr float kLimiterReleases = 0.965f;
constexpr float kNeverSpeed = 277777760.0f;

// The gap between an upshift and the shift back down, which keeps the gearbox from hunting.
constexpr float kSecondGearMargin = 3055.5554f;
constexpr float kShiftMargin = 2222.2222f;

}  // namespace

void SAxle::AxleStep(float dt, float inertia, float driveTorque, float resistingForce, float loadForce) {
    const float drive = driveTorque - fRadius * loadForce;
    const float resistance = std::abs(fRadius * resistingForce);
    // A standing axle stays put while the brakes can hold the drive. Without this the resistance,
    // which needs a direction, would itself set the axle moving.
    if (fSpeed == 0.0f && resistance >= std::abs(drive)) {
        return;
    }
    const float direction = Sign(fSpeed != 0.0f ? fSpeed : drive);
    fSpeed += dt * (drive - direction * resistance) / inertia;
    // Brakes can stop the axle but not turn it backwards, so a step that overshoots zero ends at
    // zero. If the drive is the stronger, the reversal is real and stands.
    if (fSpeed * direction < 0.0f && std::abs(drive) < resistance) {
        fSpeed = 0.0f;
    }
    nAngle += ToAngle(dt * fSpeed);
}

void CTransmission::Init(const SEngineTable& engine, const SGearboxTable& gearbox, const SAxle& axle,
                         bool isAutomatic) {
    *this = {};
    m_pEngine = &engine;
    m_pGearbox = &gearbox;
    m_axle = axle;
    m_bAutomatic = isAutomatic;
    m_nGearNum = std::clamp(gearbox.nGearNum, 1, kMaxGears);
    // Comes last because it needs the gearbox, the axle's radius and the clamped number of gears.
    ComputeShiftSpeeds();
}

float CTransmission::GetSpeedInGear(int gear, float rpm) const {
    // Engine rpm to rad/s, through both ratios to the wheel, then to mm/s at the rim: 6000 rpm
    // with ratio 2, final 4 and radius 300 gives about 23560. The gear must be 1 or higher.
    return rpm / kRpmPerRadian * m_axle.fRadius / (m_pGearbox->fFinal * m_pGearbox->aRatio[gear - 1]);
}

void CTransmission::ComputeShiftSpeeds() {
    for (int gear = 1; gear < m_nGearNum; ++gear) {
        m_aUpshiftSpeed[gear] = GetSpeedInGear(gear, m_pGearbox->fUpshiftRpm);
        const float margin = gear == 1 ? kSecondGearMargin : kShiftMargin;
        // The shift down lies at least the margin below the shift up into the same gear. If second
        // changes up at 20000 mm/s, third changes down at 17778 or lower, whatever the table's rpm
        // says.
        m_aDownshiftSpeed[gear + 1] =
            std::min(GetSpeedInGear(gear + 1, m_pGearbox->fDownshiftRpm), m_aUpshiftSpeed[gear] - margin);
    }
    m_aUpshiftSpeed[m_nGearNum] = kNeverSpeed;
    // First gear is the manual driver's alone.
    m_aUpshiftSpeed[1] = -kNeverSpeed;
}

float CTransmission::TopSpeed() const {
    return GetSpeedInGear(m_nGearNum, m_pGearbox->fUpshiftRpm);
}

int CTransmission::GearForSpeed(float speed) const {
    int gear = 1;
    while (gear < m_nGearNum && m_aUpshiftSpeed[gear] <= speed) {
        ++gear;
    }
    return gear;
}

void CTransmission::InitGearAtSpeed(float speed) {
    m_axle.fSpeed = speed / m_axle.fRadius;
    m_axle.nAngle = 0;
    m_nGear = GearForSpeed(speed);
    m_nPreviousGear = m_nGear;
    m_eClutch = EClutch::Engaged;
    m_bLimiter = false;
    // The gear must be chosen first, as GearRatio reads it. Matching the engine to the axle lets
    // the clutch start engaged without a jerk.
    m_fEngineSpeed = m_axle.fSpeed * GearRatio();
}

void CTransmission::Engage() {
    if (m_eClutch == EClutch::Idle) {
        m_eClutch = m_nGear <= kGearNeutral ? EClutch::IntoNeutral : EClutch::IntoGear;
    }
}

float CTransmission::EngineRevRatio() const {
    return Clamp01(m_fEngineSpeed * kRpmPerRadian / m_pEngine->fRevLimit);
}

float CTransmission::GetShownRevRatio() const {
    constexpr float kIdleRatio = 0.05f;
    constexpr float kTrueFromRatio = 0.1f;
    constexpr float kIdleBend = 5.0f;
    const float ratio = EngineRevRatio();
    // The curve joins the true ratio smoothly: at 0.1 it gives 0.1 with a slope of 1, and at
    // standstill 0.05.
    return ratio > kTrueFromRatio ? ratio : kIdleBend * ratio * ratio + kIdleRatio;
}

float CTransmission::GearRatio() const {
    if (m_nGear == kGearNeutral) {
        return 0.0f;
    }
    return m_pGearbox->fFinal * (m_nGear == kGearReverse ? -m_pGearbox->aRatio[0] : m_pGearbox->aRatio[m_nGear - 1]);
}

void CTransmission::SelectGearManual(int gear) {
    m_nGear = std::clamp(gear, kGearReverse, m_nGearNum);
}

void CTransmission::SelectGearAuto(float speed, bool isReverse) {
    if (isReverse) {
        m_nGear = kGearReverse;
        return;
    }
    // Coming from reverse or neutral, the gearbox passes through first and, with more gears, is in
    // second by the end of this same call.
    m_nGear = std::max(m_nGear, 1);
    if (m_nGear < m_nGearNum && speed > m_aUpshiftSpeed[m_nGear]) {
        ++m_nGear;
    }
    // Never back into first gear, which the next step would leave again.
    if (m_nGear > 2 && speed < m_aDownshiftSpeed[m_nGear]) {
        --m_nGear;
    }
}

float CTransmission::EngineTorque(float throttle) {
    const SEngineTable& engine = *m_pEngine;
    const float ratio = m_fEngineSpeed * kRpmPerRadian / engine.fRevLimit;
    // While the limiter is on it takes a lower ratio to switch it off than it took to switch it
    // on, so the flag has to persist between steps.
    m_bLimiter = m_bLimiter ? ratio >= kLimiterReleases : ratio > kLimiterEngages;

    const float drag = std::abs(m_fEngineSpeed) * engine.fFrictionPerSpeed + engine.fFriction;
    const float friction = m_fEngineSpeed > 0.0f ? drag : -drag;
    if (m_bLimiter) {
        return -friction;
    }
    const float torque = UnitTableExtrapolated(engine.aTorque, Clamp01(ratio)) * engine.fTorqueScale;
    // Blends from pure engine drag at closed throttle to the table's torque at full throttle, so
    // the table already has friction taken off. With torque 200 and friction 40: closed -40, half
    // 80, open 200.
    return throttle * (friction + torque) - friction;
}

void CTransmission::SlipClutch(float dt, float torque, const STransmissionInput& input) {
    const float ratio = GearRatio();
    const float slip = m_fEngineSpeed - ratio * m_axle.fSpeed;
    // A constant torque that draws the two speeds together: an engine that is too fast is slowed
    // while the axle receives the opposite torque, multiplied by the gear ratio.
    const float clutchTorque = slip < 0.0f ? m_pGearbox->fClutchTorque : -m_pGearbox->fClutchTorque;
    m_fEngineSpeed += dt * (torque + clutchTorque) / m_pEngine->fInertia;
    m_axle.AxleStep(dt, m_axle.fInertia, -clutchTorque * ratio, input.fBrakeForce, input.fLoadForce);
    // A product of zero or less means that the speeds have met or crossed in this step, for
    // instance a slip going from 12 to -3. The remaining difference vanishes in the next engaged
    // step, which derives the engine speed from the axle.
    if (slip * (m_fEngineSpeed - ratio * m_axle.fSpeed) <= 0.0f) {
        m_eClutch = EClutch::Engaged;
    }
}

void CTransmission::DrivetrainStep(float dt, const STransmissionInput& input) {
    m_nPreviousGear = m_nGear;
    if (m_bAutomatic || m_bForceAutomatic) {
        SelectGearAuto(input.fRoadSpeed, input.bReverse);
    } else {
        SelectGearManual(input.nGear);
    }
    m_bForceAutomatic = false;
    // A change of gear opens an engaged clutch, which then has to slip into the new gear. An idle
    // clutch stays idle until Engage.
    if (m_eClutch != EClutch::Idle && m_nGear != m_nPreviousGear) {
        m_eClutch = m_nGear == kGearNeutral ? EClutch::IntoNeutral : EClutch::IntoGear;
    }

    // The throttle is cut while the clutch slips, so the engine does not race against it.
    const float torque = EngineTorque(m_eClutch == EClutch::IntoGear ? 0.0f : input.fThrottle);
    const float ratio = GearRatio();
    switch (m_eClutch) {
    case EClutch::IntoGear:
        SlipClutch(dt, torque, input);
        break;
    case EClutch::Idle:
    case EClutch::IntoNeutral:
        m_fEngineSpeed += dt * torque / m_pEngine->fInertia;
        m_axle.AxleStep(dt, m_axle.fInertia, 0.0f, input.fBrakeForce, input.fLoadForce);
        break;
    case EClutch::Engaged:
        // Rigidly coupled, the engine's inertia counts at the axle by the square of the ratio: at
        // a ratio of 8 it weighs 64 times as much. The axle is integrated alone and the engine
        // speed follows from it.
        m_axle.AxleStep(dt, m_axle.fInertia + m_pEngine->fInertia * ratio * ratio, ratio * torque, input.fBrakeForce,
                        input.fLoadForce);
        m_fEngineSpeed = ratio * m_axle.fSpeed;
        break;
    }
}

}  // namespace rk
