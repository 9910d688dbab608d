// The car that the player at this cabinet drives.
//
// A frame is: Drive, RegistHitBody, the hit driver, AfterHit, AfterOtherHit, Finish, and last UpdateBand.
#pragma once

#include "Vorna/Band/rkBandControl.h"
#include "Vorna/Car/Model/rkShaker.h"
#include "Vorna/Car/Param/rkSpeedWeights.h"
#include "Vorna/Car/Param/rkVehicleParam.h"
#include "Vorna/Car/Player/rkMyCarInput.h"
#include "Vorna/Car/Player/rkMyCarOutputs.h"
#include "Vorna/Car/rkCarPosition.h"
#include "Vorna/Course/rkCourseTracker.h"
#include "Vorna/Ghost/rkSampleInfo.h"

namespace rk {

struct SLxCarState;

/// What the last frame left behind, for the sound, the effects, the wheel and the cameras.
struct SMyCarState {
    SMyCarInput input;
    Mtx rotation;  ///< Flat on the road: the body's lean is not in it.
    Vec3 vPosition;
    Vec3 vVelocity;           ///< World axes, local units.
    float fSpeed = 0.0f;      ///< mm/s, without the rubber band.
    float fSpeed65 = 0.0f;    ///< 0..1, full at 65 km/h.
    float fSpeed7 = 0.0f;     ///< 0..1, full at 7 km/h.
    float fHeight = 0.0f;     ///< Of the origin above the road.
    float fLoadRatio = 1.0f;  ///< Tyre load over weight.
    STyreSlip slip;
    float fBodySlip = 0.0f;  ///< The slip angle as the driver is made to feel it, degrees.
    Vec2 vFeltAcceleration;  ///< Smoothed, in car axes, m/s².
    bool bSlowHit = false;   ///< This frame's wall hit was light but cost speed.
    float fSlowHitStrength = 0.0f;
    bool bHeldBack = false;  ///< Driving the wrong way against the reverse limit.
};

struct SMyCarRules {
    bool bTarget = false;   ///< The other racer cannot push the car along or hold it up.
    bool bBattle = false;   ///< Being shoved into a wall by a racer costs no speed.
    bool bReverse = false;  ///< The car may drive back as far as it likes.
};

class CMyCar {
public:
    CMyCar() = default;
    CMyCar(const CMyCar&) = delete;
    CMyCar& operator=(const CMyCar&) = delete;

    /// The record and the processor must outlive the car.
    void Init(const SVehicleParam& param, const CAreaProcessorBase& processor, const SMyCarRules& rules);
    /// Leaves the car complete, ready to be shown.
    void Place(const SCoursePos& start, float speed);

    void Drive(const SMyCarInput& input);
    void RegistHitBody();
    void AfterHit();       ///< Answers the other cars.
    void AfterOtherHit();  ///< Answers the walls.
    void Finish();
    void UpdateBand() { m_band.fProgress = m_tracker.GetOdo(); }

    void WriteLinkState(SLxCarState& state) const;
    SSampleInfo GetSample() const;
    SCarPosition GetPosition() const;
    SInfoCarDisp GetCarDisp() const;
    const SInfoCarEffect& GetEffectInfo() const { return m_effect.GetRecord(); }
    const SEngineSoundState& GetSoundState() const { return m_sound.GetRecord(); }
    const SFfbInfo& GetFeedback() const { return m_feedback; }

    bool ShiftLamp() const;
    int ShiftLampLevel() const;  ///< 0 to 7.
    float GetBoostPressure() const { return m_boost.GetPressure(); }
    int GetFlashCount() const { return m_flash.GetCount(); }
    Vec3 GetVelocity() const { return m_state.vVelocity * GetSpeedScale(); }  ///< mm/s.
    float GetSpeed() const { return m_state.fSpeed * m_band.fBoost; }         ///< Over the ground, mm/s.
    float GetOdo() const { return m_tracker.GetOdo(); }
    float GetRunOdo() const { return GetOdo() - m_pParam->fOdoOffset; }
    float GetFurthestOdo() const { return m_tracker.GetReferenceOdo(); }
    int GetAutomaticGear() const;

    const SMyCarState& GetState() const { return m_state; }
    const SVehicleParam& GetParam() const { return *m_pParam; }
    const SpeedWeights& GetSpeedWeights() const { return m_weights; }
    const CCarBody& GetBody() const { return m_body; }
    const CSuspension& GetSuspension() const { return m_suspension; }
    const CBoostGauge& GetBoostGauge() const { return m_boost; }
    const CBackfire& GetBackfire() const { return m_backfire; }
    const CCourseTracker& GetTracker() const { return m_tracker; }
    CCourseTracker& GetTracker() { return m_tracker; }
    const CTransmission& GetTransmission() const { return m_transmission; }
    CTransmission& GetTransmission() { return m_transmission; }
    const SHitBody& GetHitBody() const { return m_hitBody; }
    SHitBody& GetHitBody() { return m_hitBody; }
    const CBandControl& GetBand() const { return m_band; }
    CBandControl& GetBand() { return m_band; }

private:
    float GetLengthUnit() const { return m_pParam->factors.fSpeed; }
    float GetSpeedScale() const { return GetLengthUnit() * m_band.fBoost; }
    float GetLocalStep() const;
    float GetWeight() const { return m_pParam->fMass * kGravity; }
    void UpdateSpeeds();
    void Turn(float radians);

    // The force stage.
    float WheelLoad();
    void ApplyForces(float tyreLoad);
    float GetCurveRadius() const;
    float GetBodySlip() const;
    float GetYawTorque(float localSpeed) const;
    float MuRate() const;
    float GetScrubForce(float lateralForce, float muRate) const;
    Vec2 GetPlanarForce(const STyreForce& tyreForce, float localSpeed) const;
    void SlowDown();

    // The driving aids.
    void PushFromEdge();
    float GetHeadingAssist() const;
    void LimitReversing();

    float GetSpeedKeptAtWall() const;
    void JudgeSlowHit(float keptSpeed);
    void SettleOnRoad();
    void UpdateOutputs();

    const SVehicleParam* m_pParam = nullptr;
    SMyCarRules m_rules;
    SpeedWeights m_weights;       ///< The pace that the car's tune should keep.
    SpeedWeights m_soundWeights;  ///< The pace above which a brush with a wall is heard as a mistake.

    SMyCarState m_state;
    Vec3 m_vPreviousPosition;
    float m_fHeightChange = 0.0f;
    float m_fCurveRadius = 0.0f;
    CIntegrators m_motion;
    CTransmission m_transmission;
    CSuspension m_suspension;
    CWheelSet m_wheelSet;
    CCarBody m_body;
    CCourseTracker m_tracker;
    SHitBody m_hitBody;
    CBandControl m_band;

    CFlashBlink m_flash{0.66f};
    CShaker m_shaker;
    CBoostGauge m_boost;
    CBackfire m_backfire;
    SFfbInfo m_feedback;
    CMyCarSound m_sound;
    CMyCarEffect m_effect;
};

}  // namespace rk
