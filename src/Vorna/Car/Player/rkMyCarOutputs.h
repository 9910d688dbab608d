// How the player's car feels, sounds and looks: values worked out from its state at the end of each frame.
#pragma once

#include "Vorna/Car/Model/rkBoostGauge.h"
#include "Vorna/Interface/rkCarRecords.h"

namespace rk {

class CMyCar;
class CShaker;
struct SVehicleParam;

/// What the tyres ran over in this frame.
struct SRoadFeel {
    int nSurface = 0;     ///< Under the car's middle: 0 the road, 1 and 2 the verges.
    int nZoneTick = 0;    ///< See GetZoneTick.
    int nMarkerPass = 0;  ///< See GetMarkerPass.
    std::array<int, kWheelNum> anWheelSurface{};
    bool bWheelInAir = false;
    float fSpeed330 = 0.0f;  ///< The speed, 1 at 330 km/h.
};

SRoadFeel FeelRoad(const CMyCar& car);

/// The steering wheel's forces. Jolts also start the body's shaker.
SFfbInfo ComputeFeedback(const CMyCar& car, const SRoadFeel& road, CShaker& shaker);

class CMyCarSound {
public:
    void Init(const SVehicleParam& param);
    void Update(const CMyCar& car, const SRoadFeel& road);
    const SEngineSoundState& GetRecord() const { return m_record; }

private:
    void UpdateEngine(const CMyCar& car);
    void UpdateTurbo(const CMyCar& car);
    void UpdateExhaust(const CMyCar& car);
    void UpdateBrake(const CMyCar& car, const SRoadFeel& road);
    void UpdateSqueal(const CMyCar& car);
    void UpdateRoad(const CMyCar& car, const SRoadFeel& road);
    void UpdateWallHits(const CMyCar& car, const SRoadFeel& road);
    void UpdateCarHits(const CMyCar& car, const SRoadFeel& road);

    SEngineSoundState m_record;
    float m_fTurboMix = 0.0f;
    float m_fEngineMix = 0.0f;
    float m_fBrakeMix = 0.0f;

    bool m_bAccelOn = false;
    float m_fSmoothRevs = 0.0f;
    float m_fPreviousAccel = 0.0f;
    float m_fSpool = 0.0f;
    float m_fTurboLevel = 0.0f;
    float m_fLimiterTime = 0.0f;
    float m_fBrake = 0.0f;
    float m_fBrakeSqueal = 0.0f;
    float m_fSquealPitch = 0.0f;
    int m_nLastPartner = -1;
    int m_nFramesSinceHit = 0;
};

class CMyCarEffect {
public:
    void Update(const CMyCar& car, const SRoadFeel& road);
    const SInfoCarEffect& GetRecord() const { return m_record; }

private:
    void UpdateTyres(const CMyCar& car, const SRoadFeel& road);
    void UpdateSparks(const CMyCar& car);

    SInfoCarEffect m_record;
    Vec3 m_vScrapePoint;  ///< In body axes, so that the last sparks stay with the car.
};

/// Where the tyre smoke, and so the squeal, comes from.
Vec3 GetSmokeEmitter(const CMyCar& car);

}  // namespace rk
