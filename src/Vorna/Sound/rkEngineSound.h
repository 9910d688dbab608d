// The engines of the other cars as the sound manager hears them. Their distances from the listener are exaggerated
// and their relative speeds damped, so that a pass sweeps across the speakers without a shriek of Doppler shift.
#pragma once

#include <array>

#include "Vorna/Interface/rkCarRecords.h"

namespace rk {

/// The player's ears. A fresh one stands at the origin.
class CSoundListener {
public:
    void Update(Vec3 position, const Mtx& orientation, Vec3 velocity);
    SSoundListener GetRecord() const;

    /// A position at the listener's height, further to the side and further along by the given factors.
    Vec3 Exaggerate(Vec3 position, float lateral, float longitudinal) const;
    Vec3 Damp(Vec3 velocity, float share) const { return Lerp(m_vVelocity, velocity, share); }
    Vec3 GetPosition() const { return m_vPosition; }

private:
    Mtx m_orientation;
    Vec3 m_vPosition;
    Vec3 m_vVelocity;
};

inline constexpr float kRivalEngineGain = 0.73f;

/// A racing car's engine. Five speed bands stand in for its gears.
class CEngineSource {
public:
    void Reset(float gain);
    void Start(float topSpeed, float gain);
    void SetBand(float speed);
    void Update(const CSoundListener& listener, Vec3 position, Vec3 velocity, float speed);
    /// For a car whose engine speed is known.
    void Place(const CSoundListener& listener, Vec3 position, Vec3 velocity, int pitch);

    const SSoundRival& GetRecord() const { return m_record; }
    int GetBand() const { return m_nBand; }

private:
    SSoundRival m_record;
    float m_fInverseTopSpeed = 0.0f;
    int m_nBand = 0;
};

inline constexpr int kNoVoice = 12;

/// The few voices that the traffic competes for: three for cars and two for trucks.
class CVoicePools {
public:
    void Reset() { *this = {}; }
    int Take(int carType);  ///< kNoVoice when none is free.
    void Free(int carType, int voice);
    void Print(int column, int row) const;

private:
    struct SPool {
        int nSize = 0;
        std::array<bool, kNoVoice> abTaken{};
    };

    SPool& GetPool(int carType);

    std::array<SPool, 2> m_aPool{{{3}, {2}}};
};

/// A traffic car's engine, which is heard only within 30 m.
class COtherSource {
public:
    void Start(int carType, float variation);  ///< The variation, 0 to 1, lowers the pitch.
    void SetPitch(int pitch) { m_record.nPitch = pitch; }
    void Update(const CSoundListener& listener, Vec3 position, Vec3 velocity);
    void RequestVoice(CVoicePools& pools);
    /// For a car that vanishes within earshot.
    void ReleaseVoice();

    bool HasVoice() const { return m_nVoice != kNoVoice; }
    const SSoundTraffic& GetRecord() const { return m_record; }

private:
    SSoundTraffic m_record;
    CVoicePools* m_pPools = nullptr;
    int m_nVoice = kNoVoice;
    float m_fSquaredDistance = kFloatMax;
};

}  // namespace rk
