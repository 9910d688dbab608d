/*
 * Turns the motion of the player and the other cars into records of place, velocity, pitch and
 * volume. Sources are placed relative to the listener, so it has to be updated before them. A
 * rival's pitch follows its speed through overlapping bands, while a traffic engine keeps the
 * pitch of its start and competes for a voice from a pool. A traffic source needs its update
 * before it requests a voice, because the distance stored there decides.
 */
#include "Vorna/Sound/rkEngineSound.h"

#include <algorithm>

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Base/rkResponse.h"
#include "Vorna/Interface/rkEnums.h"

namespace rk {
namespace {

/// The share of the top speed over which a band holds; they overlap, so that the engine does not hunt.
struct SSpeedBand {
    float fLower;
    float fUpper;
};
constexpr SSpeedBand kBands[] = {{0.0f, 0.2f}, {0.14f, 0.4f}, {0.28f, 0.6f}, {0.42f, 0.8f}, {0.56f, 1.0f}};
constexpr int kTopBand = std::ssize(kBands) - 1;
constexpr float kIdleHz = 11000.0f;
constexpr float kBandRangeHz = 17000.0f;
constexpr float kHighestHz = 44100.0f;

struct SPlacing {
    float fLateral;
    float fLongitudinal;
    // At 0 a car would seem to move with the listener; at 1 it would keep its own velocity.
    float fVelocityShare;
};
constexpr SPlacing kRivalPlacing{3.0f, 4.0f, 0.04f};
constexpr SPlacing kTrafficPlacing{2.4f, 4.9f, 0.022f};

constexpr float kTrafficGain = 0.91f;
constexpr int kTrafficHz = 36000;
constexpr float kTrafficVariationHz = 7500.0f;
constexpr float kEarshot = 30000.0f;

void PlaceRecord(SSoundRival& record, const SPlacing& placing, const CSoundListener& listener, Vec3 position,
                 Vec3 velocity) {
    record.vPosition = listener.Exaggerate(position, placing.fLateral, placing.fLongitudinal) * kToDisplay;
    record.vVelocity = listener.Damp(velocity, placing.fVelocityShare) * kToDisplay;
}

}  // namespace

void CSoundListener::Update(Vec3 position, const Mtx& orientation, Vec3 velocity) {
    m_vPosition = position;
    m_orientation = orientation;
    m_vVelocity = velocity;
}

SSoundListener CSoundListener::GetRecord() const {
    // The axes are directions and stay unscaled, unlike the position and velocity.
    return {m_vPosition * kToDisplay, m_vVelocity * kToDisplay, -m_orientation.z, m_orientation.y};
}

Vec3 CSoundListener::Exaggerate(Vec3 position, float lateral, float longitudinal) const {
    // The factors apply along the listener's own axes. For a rival, a local offset of (2000, 500,
    // 10000) becomes (6000, 0, 40000).
    const Vec3 local = MtxUnrotate(m_orientation, position - m_vPosition);
    return m_vPosition + MtxRotate(m_orientation, {local.x * lateral, 0.0f, local.z * longitudinal});
}

// Clears the top speed and the band too, which is why Start calls it before setting them.
void CEngineSource::Reset(float gain) {
    *this = {};
    m_record.fVolume = LogCurve(gain);
}

void CEngineSource::Start(float topSpeed, float gain) {
    Reset(gain);
    // Without a top speed the ratio stays 0 and the engine idles, instead of dividing by zero.
    m_fInverseTopSpeed = topSpeed > 0.0f ? 1.0f / topSpeed : 0.0f;
    m_nBand = 1;
}

// Jumps straight to a band, where Update moves by one at most. It needs the top speed from Start:
// half of that speed passes the limits 0.2 and 0.4 and gives band 2.
void CEngineSource::SetBand(float speed) {
    m_nBand = 0;
    while (m_nBand < kTopBand && speed * m_fInverseTopSpeed >= kBands[m_nBand].fUpper) {
        ++m_nBand;
    }
}

void CEngineSource::Update(const CSoundListener& listener, Vec3 position, Vec3 velocity, float speed) {
    const float ratio = speed * m_fInverseTopSpeed;
    // Band 0 gives way to band 1 above 0.2, but band 1 falls back only below 0.14, so a ratio
    // wavering around 0.2 causes no switching.
    if (ratio < kBands[m_nBand].fLower && m_nBand > 0) {
        --m_nBand;
    } else if (ratio > kBands[m_nBand].fUpper && m_nBand < kTopBand) {
        ++m_nBand;
    }
    // The pitch climbs to 28000 Hz at a band's upper limit. At a ratio of 0.2 the change from band
    // 0 to band 1 drops it to 0.2 / 0.4 * 17000 + 11000 = 19500 Hz, like a gear change.
    const float frequency = std::min(kHighestHz, ratio / kBands[m_nBand].fUpper * kBandRangeHz + kIdleHz);
    Place(listener, position, velocity, HzToCentOf(frequency));
}

void CEngineSource::Place(const CSoundListener& listener, Vec3 position, Vec3 velocity, int pitch) {
    m_record.nPitch = pitch;
    PlaceRecord(m_record, kRivalPlacing, listener, position, velocity);
}

CVoicePools::SPool& CVoicePools::GetPool(int carType) {
    return m_aPool[carType == kTruckCarType ? 1 : 0];
}

int CVoicePools::Take(int carType) {
    SPool& pool = GetPool(carType);
    for (int voice = 0; voice < pool.nSize; ++voice) {
        if (!pool.abTaken[voice]) {
            pool.abTaken[voice] = true;
            return voice;
        }
    }
    return kNoVoice;
}

// The voice must come from Take for the same kind of car, since both pools count from 0. kNoVoice
// is the size of the array and no valid index.
void CVoicePools::Free(int carType, int voice) {
    GetPool(carType).abTaken[voice] = false;
}

void CVoicePools::Print(int column, int row) const {
    constexpr int kPoolColumns = 15;
    constexpr int kVoiceColumns = 2;
    for (const SPool& pool : m_aPool) {
        PageAdd(column, row, "[ ");
        for (int voice = 0; voice < pool.nSize; ++voice) {
            PageAdd(column + (voice + 1) * kVoiceColumns, row, pool.abTaken[voice] ? "B" : "-");
        }
        PageAdd(column + (pool.nSize + 1) * kVoiceColumns, row, " ]");
        column += kPoolColumns;
    }
}

void COtherSource::Start(int carType, float variation) {
    // Must precede the reset, which forgets the pool and the voice and would leave the voice taken
    // for good.
    ReleaseVoice();
    *this = {};
    m_record.eCarType = carType;
    m_record.fVolume = LogCurve(kTrafficGain);
    // A variation of 0 gives 36000 Hz, and 1 gives 28500 Hz.
    SetPitch(HzToCent(kTrafficHz - static_cast<int>(variation * kTrafficVariationHz)));
}

void COtherSource::Update(const CSoundListener& listener, Vec3 position, Vec3 velocity) {
    // Earshot goes by the true distance, not the exaggerated one.
    const Vec3 apart = position - listener.GetPosition();
    m_fSquaredDistance = Dot(apart, apart);
    PlaceRecord(m_record, kTrafficPlacing, listener, position, velocity);
}

void COtherSource::RequestVoice(CVoicePools& pools) {
    // A source not yet updated counts as out of earshot. One that holds a voice keeps it until it
    // leaves earshot, and one that found none free tries again at the next request.
    if (m_fSquaredDistance >= kEarshot * kEarshot) {
        ReleaseVoice();
    } else if (!HasVoice()) {
        m_pPools = &pools;
        m_nVoice = pools.Take(m_record.eCarType);
    }
}

void COtherSource::ReleaseVoice() {
    if (HasVoice()) {
        m_pPools->Free(m_record.eCarType, m_nVoice);
        m_nVoice = kNoVoice;
    }
}

}  // namespace rk
