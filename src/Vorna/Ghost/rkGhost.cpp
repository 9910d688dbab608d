/*
 * Plays a recorded run back as a car without physics. Load reads the run and sets up body and
 * sound, then SetFirst lays the route and puts the tracker on the run. Step moves the tracker to
 * the sample for a time and derives drift, wheels and sound from the way covered since the
 * position before. The getters show what the last Step left.
 */
#include "Vorna/Ghost/rkGhost.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Camera/rkRaceCamera.h"

namespace rk {

bool CGhost::Load(int slot, const SGhostCar& car, const char* path) {
    m_nSlot = slot;
    m_car = car;
    SetPath(path);
    if (!CSampler::Load()) {
        return false;
    }
    // An empty run is only logged here; IsPlayable turns it down at the end.
    if (GetCount() <= 0) {
        Print(" ########## ERROR ! sample num is less than 0 in CGhost \n");
        Print(" ## file : %s \n", path);
    }
    m_body.ChassisInit(MakeCarDimension(car.tires, car.fHeight));
    m_sound.Start(GetMaxSpeed(), kRivalEngineGain);
    return IsPlayable();
}

void CGhost::SetFirst(float time, const CSoundListener& listener) {
    const SSampleInfo& first = GetSamples().front();
    Print(" ### CGhost::SetFirst Sampler info: area: %d,  az: %f, px : %f \n", first.eAreaId, first.fOdo, first.fPX);
    PlaceAtStart(m_route, m_tracker);
    m_body.ChassisPoseInit();
    // Step measures travel from m_vPosition, so without this the first one would see a jump from
    // the old position.
    MoveTo(GetSampleAt(time));
    Step(time, listener);
}

void CGhost::MoveTo(const SSampleInfo& sample) {
    WalkTracker(m_tracker, sample.fOdo, sample.fPX);
    m_rotation = EulerToMtx(sample.rot);
    // The recorded height goes straight up, the car's own fHeight along its tilted up axis.
    m_vPosition = m_tracker.GetRoadPoint() + kUp * sample.fHeight + m_rotation.y * m_car.fHeight;
}

void CGhost::Step(float time, const CSoundListener& listener) {
    constexpr float kFullDriftSpeed = 3.0f * kKmh;
    constexpr Angle kSteeringLock = 4369;  // 24 degrees.

    const Vec3 before = m_vPosition;
    const SSampleInfo sample = GetSampleAt(time);
    MoveTo(sample);
    const Vec3 travel = m_vPosition - before;
    const float distance = Length(travel);
    const float fade = Ramp(distance, FrameClock().fStep * kFullDriftSpeed, 0.0f);
    // The sideways share of the travel as an angle: at full fade, 0.2 gives asin(0.2), about 11.5
    // degrees. The clamp keeps a rounding error beyond 1 from turning into NaN.
    m_nDrift = ToAngle(std::asin(ClampSigned(fade * Dot(Normalize(travel), m_rotation.x), 1.0f)));

    // The front wheels point the way the car slides.
    const Angle steer = WrapAngle(-std::clamp<int>(m_nDrift, -kSteeringLock, kSteeringLock));
    m_wheelSet.WheelContact(m_rotation, m_vPosition, m_body.GetDimension(), m_tracker);
    m_body.WheelSpinDisplay(steer, distance / m_body.GetDimension().fFrontRadius);
    m_body.WheelPoses(m_rotation, m_vPosition, m_wheelSet.GetGround());
    m_sound.Update(listener, m_vPosition, travel * FrameClock().fInverse, sample.fSpeed);
}

SInfoCarDisp CGhost::GetCarDisp() const {
    return m_body.GetDisplay(m_car.eCarType, 0.0f);
}

SInfoCarEffect CGhost::GetEffect() const {
    constexpr SLineTable kSmokeByDegrees{0.0f, 8.0f, 0.75f, 22.0f};
    SInfoCarEffect effect = m_body.GetEffectPoints();
    effect.SetRearSlip(LinearByMagnitude(kSmokeByDegrees, ToDegrees(m_nDrift)));
    return effect;
}

SRenderCamera CGhost::GetCamera(bool isFirstPerson) const {
    struct SView {
        Vec3 vEye;
        float fFovDegrees;
    };
    constexpr SView kFirstPerson{{0.0f, 800.0f, 0.0f}, 66.0f};
    constexpr SView kChase{{0.0f, 1800.3f, 5000.0f}, 73.0f};
    const SView& view = isFirstPerson ? kFirstPerson : kChase;
    // The eye is given in the car's axes, where -z is ahead, so the chase view stays 5 m behind.
    return MakeRenderCamera(m_rotation, m_vPosition + MtxRotate(m_rotation, view.vEye), view.fFovDegrees * kDegree);
}

}  // namespace rk
