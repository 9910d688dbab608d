// The opponent of a target race: it drives a recorded run again, but it has a rubber band, steers round the traffic
// and can be pushed about.
//
// A frame is: Physics, UpdateHits, the hit driver, Collide, ApplyHits, Advance, KeepBand. At the end of its trail the
// car stays where it is.
#pragma once

#include <span>

#include "Vorna/Band/rkBandControl.h"
#include "Vorna/Car/Model/rkCarBody.h"
#include "Vorna/Car/Model/rkShaker.h"
#include "Vorna/Car/Param/rkCarParam.h"
#include "Vorna/Car/rkCarPosition.h"
#include "Vorna/Ghost/rkSampler.h"
#include "Vorna/Sound/rkEngineSound.h"

namespace rk {

class TrailCar {
public:
    TrailCar() = default;
    TrailCar(const TrailCar&) = delete;
    TrailCar& operator=(const TrailCar&) = delete;

    /// False when the file holds no run that can be driven. The record must outlive the car.
    bool Init(int index, const STrailParam& param, const char* trailPath);
    /// Back to the trail's start. Init ends with it.
    void Reset();

    void Physics(std::span<const SCarPosition> traffic);
    void UpdateHits();
    void Collide();    ///< Answers the other cars.
    void ApplyHits();  ///< Answers the walls.
    void Advance(const CSoundListener& listener);
    void KeepBand() { m_band.fProgress = GetOdo(); }

    SInfoCarDisp GetDisplay() const;
    SInfoCarEffect GetEffectPoints() const;
    const SSoundRival& GetSound() const { return m_sound.GetRecord(); }
    SCarPosition GetLinkInfo() const;

    /// For its ramp, seed and area list; its first sample gives the start's area, az and px.
    const CSampler& GetTrail() const { return m_trail; }
    float GetTrailTime() const { return m_fTime; }  ///< Frames of the recording.
    bool IsAtEnd() const { return m_fTime >= m_trail.GetEndTime(); }
    float GetOdo() const { return m_tracker.GetOdo(); }
    float GetRunOdo() const { return GetOdo() - m_pParam->fOdoOffset; }
    const CCourseTracker& GetTracker() const { return m_tracker; }
    SHitBody& GetHitBody() { return m_hitBody; }
    CBandControl& GetBand() { return m_band; }

private:
    float GetPace() const;
    float GetAvoidance(std::span<const SCarPosition> traffic) const;
    void Steer(float steering);
    void FollowTrail();
    void UpdatePose();
    void PoseWheels();

    const STrailParam* m_pParam = nullptr;
    int m_nIndex = 0;
    CSampler m_trail;
    CAreaProcessorStraight m_route;
    CCourseTracker m_trailTracker;  ///< On the recorded line.
    CCourseTracker m_tracker;       ///< Where the car really is.
    float m_fTime = 0.0f;
    SSampleInfo m_sample;
    Vec2 m_vTrailVelocity;

    SIntegrator<float> m_dodge;  ///< The sidestep round the traffic.
    float m_fDodge = 0.0f;
    SIntegrator<Vec2> m_knock;  ///< The offset that hits leave, in the road's axes.
    Vec2 m_vKnock;
    CRecovery m_recovery;

    Mtx m_rotation;
    Vec3 m_vPosition;
    Vec3 m_vPreviousPosition;
    Vec3 m_vVelocity;
    CWheelSet m_wheelSet;
    CCarBody m_body;
    SHitBody m_hitBody;
    CBandControl m_band;
    CEngineSource m_sound;
};

}  // namespace rk
