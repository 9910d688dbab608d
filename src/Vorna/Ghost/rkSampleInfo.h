// One moment of a recorded run. The struct is the sample's 48 little-endian bytes in a ghost file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Vorna/Base/rkMath.h"

namespace rk {

struct SSampleInfo {
    float fOdo = 0.0f;     ///< mm from the beginning of the first sample's area.
    float fPX = 0.0f;      ///< mm.
    float fHeight = 0.0f;  ///< Above the road, mm.
    float fSpeed = 0.0f;   ///< mm/s.
    SEuler rot;
    std::int32_t eAreaId = 0;
    float fBoost = 0.0f;  ///< The rubber band's boost at the time, which a replay takes out again.
    // The strongest contacts since the sample before.
    float fWall = 0.0f;
    float fHit = 0.0f;
    std::int16_t nHitId = 0;
    std::int16_t nHitType = 0;
};
static_assert(sizeof(SSampleInfo) == 48 && offsetof(SSampleInfo, rot) == 16 && offsetof(SSampleInfo, eAreaId) == 28);

SSampleInfo SampleLerp(const SSampleInfo& a, const SSampleInfo& b, float t);

// An accumulator gathers the contacts of the frames between two stored samples.
void SampleAccumulatorReset(SSampleInfo& accumulator);
void SampleAccumulate(SSampleInfo& accumulator, const SSampleInfo& frame);
void SampleAccumulatorStore(SSampleInfo& sample, const SSampleInfo& accumulator);

void PrintSample(const SSampleInfo& sample);

}  // namespace rk
