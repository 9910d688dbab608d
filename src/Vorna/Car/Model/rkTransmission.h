// The player car's drivetrain: engine, clutch, gearbox and driven axle.
//
// Masses are kilograms and lengths millimetres throughout, so a force of 1000 is a newton, a torque of 10⁶ a newton
// metre and a moment of inertia is in kg·mm².
#pragma once

#include <array>

#include "Vorna/Base/rkMath.h"

namespace rk {

constexpr int kGearReverse = -1;
constexpr int kGearNeutral = 0;
constexpr int kMaxGears = 7;

struct SEngineTable {
    static constexpr int kIntervals = 32;
    /// The full-throttle torque at even steps from standstill to the rev limit, in units of fTorqueScale.
    std::array<float, kIntervals + 1> aTorque{};
    float fTorqueScale = 1.0f;       ///< kg·mm²/s² per unit of aTorque.
    float fRevLimit = 8000.0f;       ///< rpm.
    float fFriction = 0.0f;          ///< The engine's own drag, kg·mm²/s²...
    float fFrictionPerSpeed = 0.0f;  ///< ...and what it gains per rad/s of engine speed.
    float fInertia = 1.0f;           ///< Of the engine and flywheel, kg·mm².
};

struct SGearboxTable {
    std::array<float, kMaxGears> aRatio{};  ///< Engine turns per turn of the gearbox's output, from first gear up.
    int nGearNum = 1;                       ///< Forward gears, 1 to kMaxGears.
    float fFinal = 1.0f;                    ///< Output turns per turn of the driven wheels.
    float fClutchTorque = 0.0f;             ///< What a slipping clutch passes on, kg·mm²/s².
    float fUpshiftRpm = 0.0f;               ///< An automatic gearbox changes up at this engine speed...
    float fDownshiftRpm = 0.0f;             ///< ...and down at this one, rpm.
};

/// The driven wheels as one rotating mass.
struct SAxle {
    float fRadius = 300.0f;  ///< mm.
    float fInertia = 1.0f;   ///< Of the wheels alone, kg·mm².
    float fSpeed = 0.0f;     ///< rad/s.
    Angle nAngle = 0;        ///< How far the wheels have turned.

    /// Forces are kg·mm/s², torques kg·mm²/s². The resisting force (the brakes) only ever slows the axle; the load is
    /// what the road takes from the tyres.
    void AxleStep(float dt, float inertia, float driveTorque, float resistingForce, float loadForce);
};

struct STransmissionInput {
    float fThrottle = 0.0f;    ///< 0 closed to 1 open.
    int nGear = kGearNeutral;  ///< The lever; a manual gearbox follows it.
    bool bReverse = false;     ///< Makes an automatic gearbox select reverse.
    float fBrakeForce = 0.0f;  ///< At the tyres' rim, kg·mm/s².
    float fLoadForce = 0.0f;   ///< What the road takes from the tyres, kg·mm/s².
    float fRoadSpeed = 0.0f;   ///< mm/s.
};

class CTransmission {
public:
    enum class EClutch { Idle = 0, IntoNeutral = 1, IntoGear = 2, Engaged = 4 };

    /// The tables must outlive the transmission.
    void Init(const SEngineTable& engine, const SGearboxTable& gearbox, const SAxle& axle, bool isAutomatic);
    void InitGearAtSpeed(float speed);
    void DrivetrainStep(float dt, const STransmissionInput& input);

    void Disengage() { m_eClutch = EClutch::Idle; }      ///< Lets the engine rev freely, whatever the gear.
    void Engage();                                       ///< Ends Disengage; does nothing otherwise.
    void ForceAutomatic() { m_bForceAutomatic = true; }  ///< For the next step only.

    bool IsEngaged() const { return m_eClutch != EClutch::Idle; }
    EClutch GetClutch() const { return m_eClutch; }
    int GetGear() const { return m_nGear; }
    bool IsUpshift() const { return m_nPreviousGear < m_nGear; }
    bool IsDownshift() const { return m_nGear < m_nPreviousGear && m_nGear != kGearNeutral; }
    const SAxle& GetAxle() const { return m_axle; }
    float GetWheelSpeed() const { return m_axle.fSpeed * m_axle.fRadius; }  ///< mm/s.

    float EngineRevRatio() const;    ///< Engine speed over the rev limit, 0..1.
    float GetShownRevRatio() const;  ///< The same, but never below an idle: the engine does not stall.
    float GearRatio() const;         ///< Engine turns per wheel turn; negative in reverse.
    float TopSpeed() const;          ///< At the upshift rpm in the highest gear.
    int GearForSpeed(float speed) const;

private:
    void ComputeShiftSpeeds();
    float GetSpeedInGear(int gear, float rpm) const;
    void SelectGearAuto(float speed, bool isReverse);
    void SelectGearManual(int gear);
    float EngineTorque(float throttle);
    void SlipClutch(float dt, float torque, const STransmissionInput& input);

    const SEngineTable* m_pEngine = nullptr;
    const SGearboxTable* m_pGearbox = nullptr;
    SAxle m_axle;
    std::array<float, kMaxGears + 1> m_aUpshiftSpeed{};  ///< By gear.
    std::array<float, kMaxGears + 1> m_aDownshiftSpeed{};
    float m_fEngineSpeed = 0.0f;  ///< rad/s.
    EClutch m_eClutch = EClutch::Idle;
    int m_nGearNum = 1;
    int m_nGear = kGearNeutral;
    int m_nPreviousGear = kGearNeutral;
    bool m_bAutomatic = false;
    bool m_bForceAutomatic = false;
    bool m_bLimiter = false;
};

}  // namespace rk
