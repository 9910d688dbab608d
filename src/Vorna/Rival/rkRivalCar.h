// A CPU rival's car. It moves along and across the course as its controller commands, and so cannot spin off.
//
// A frame is: Step, RegistHitBody, the hit driver, AfterHit, AfterWallHit, Finish, SyncBand. A held car skips them all.
#pragma once

#include "Vorna/Band/rkBandControl.h"
#include "Vorna/Car/rkCarPosition.h"
#include "Vorna/Course/rkCourseTracker.h"
#include "Vorna/Rival/rkRivalMotion.h"
#include "Vorna/Rival/rkRivalParam.h"
#include "Vorna/Sound/rkEngineSound.h"

namespace rk {

struct SRivalCommand {
    bool bHold = false;
    float fTargetSpeed = 1.0f;  ///< mm/s, before the band.
    float fSteering = 0.0f;     ///< -1..1, positive to the right.
    float fBandFactor = 1.0f;
    Angle nYawOffset = 0;
    bool bBlink = false;  ///< The headlights are in a flash.
    bool bBlown = false;  ///< The engine smokes.
};

class CRivalCar {
public:
    CRivalCar() = default;
    CRivalCar(const CRivalCar&) = delete;
    CRivalCar& operator=(const CRivalCar&) = delete;

    /// The record and the processor must outlive the car.
    void Init(int index, const SRivalParam& param, const CAreaProcessorBase& processor);
    /// Leaves the car complete, ready to be shown.
    void Place(const SCoursePos& start, float speed);
    void Place(const SArea& area, float distance, float px, float speed) {
        Place({0, &area, distance, 0.0f, px}, speed);
    }
    void SetOdoPx(float odo, float px) { m_tracker.SetOdoPx(odo, px); }

    void Step(const SRivalCommand& command);
    void RegistHitBody();
    void AfterHit();
    void AfterWallHit();
    void Finish(const CSoundListener& listener);
    void SyncBand();

    SInfoCarDisp GetCarDisp() const;
    SInfoCarEffect GetEffectInfo() const;
    const SSoundRival& GetSound() const { return m_sound.GetRecord(); }
    SCarPosition GetPosition() const;

    bool IsHeld() const { return m_command.bHold; }
    bool GetEndFlag() const { return m_pParam->bEndFlag; }
    float GetOdo() const { return m_tracker.GetOdo(); }
    float GetRunOdo() const { return GetOdo() - m_pParam->fOdoOffset; }
    float GetFurthestOdo() const { return m_tracker.GetReferenceOdo(); }
    float GetSpeed() const { return Length(m_planar.velocity) * GetSpeedScale(); }  ///< Over the ground, mm/s.
    float GetSpeedFactor() const { return m_fSpeedFactor; }  ///< How well it answers the steering, 0..1.
    const CCourseTracker& GetTracker() const { return m_tracker; }
    SHitBody& GetHitBody() { return m_hitBody; }
    CBandControl& GetBand() { return m_band; }

private:
    float GetSpeedScale() const { return m_pParam->fSpeedScale * m_fScale; }
    float GetLocalStep() const;
    Vec3 GetVelocity() const;
    void ApplyBandFactor(float factor);
    float DriveForce(float speed, float target) const;
    void LateralAndDrive(float targetSpeed, float steering);
    void UpdateHeading();

    const SRivalParam* m_pParam = nullptr;
    int m_nIndex = 0;
    SRivalCommand m_command;
    float m_fScale = 1.0f;
    SIntegrator<Vec2> m_planar;  ///< In the road's axes: -z along it, x to the right.
    float m_fSpeedFactor = 0.0f;
    Angle m_nYaw = 0;  ///< From the road's direction.
    Angle m_nSteer = 0;
    Vec3 m_vPreviousPosition;
    float m_fBendAcceleration = 0.0f;  ///< Across the road, from following its bends.

    CCourseTracker m_tracker;
    CRivalMotion m_motion;
    SHitBody m_hitBody;
    CBandControl m_band;
    CEngineSource m_sound;
};

}  // namespace rk
