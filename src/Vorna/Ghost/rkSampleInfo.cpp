/*
 * Blends two samples for playback, and while recording condenses the contacts of several frames
 * into one sample. The accumulator is itself a sample: reset it, feed it each frame, store its
 * contact fields over those of the sample being kept, then reset it again.
 */
#include "Vorna/Ghost/rkSampleInfo.h"

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {

SSampleInfo SampleLerp(const SSampleInfo& a, const SSampleInfo& b, float t) {
    // An id and a type cannot be blended, so both come from the same sample: the one with the
    // higher type, or a when they are equal.
    const SSampleInfo& hit = b.nHitType > a.nHitType ? b : a;
    return {
        .fOdo = Lerp(a.fOdo, b.fOdo, t),
        .fPX = Lerp(a.fPX, b.fPX, t),
        .fHeight = Lerp(a.fHeight, b.fHeight, t),
        .fSpeed = Lerp(a.fSpeed, b.fSpeed, t),
        .rot = {LerpAngle(a.rot.x, b.rot.x, t), LerpAngle(a.rot.y, b.rot.y, t), LerpAngle(a.rot.z, b.rot.z, t), 0,
                a.rot.order},
        .eAreaId = b.eAreaId,
        .fBoost = Lerp(a.fBoost, b.fBoost, t),
        .fWall = Lerp(a.fWall, b.fWall, t),
        .fHit = Lerp(a.fHit, b.fHit, t),
        .nHitId = hit.nHitId,
        .nHitType = hit.nHitType,
    };
}

void SampleAccumulatorReset(SSampleInfo& accumulator) {
    accumulator = {.fBoost = 1.0f};
}

void SampleAccumulate(SSampleInfo& accumulator, const SSampleInfo& frame) {
    accumulator.fWall = std::max(accumulator.fWall, frame.fWall);
    accumulator.fHit = std::max(accumulator.fHit, frame.fHit);
    // The id changes only together with its type. On equal types the earlier contact stays, and a
    // type of 0 never replaces the reset state.
    if (frame.nHitType > accumulator.nHitType) {
        accumulator.nHitType = frame.nHitType;
        accumulator.nHitId = frame.nHitId;
    }
}

void SampleAccumulatorStore(SSampleInfo& sample, const SSampleInfo& accumulator) {
    sample.fWall = accumulator.fWall;
    sample.fHit = accumulator.fHit;
    sample.nHitId = accumulator.nHitId;
    sample.nHitType = accumulator.nHitType;
}

void PrintSample(const SSampleInfo& sample) {
    Print("Odo: %f [ %s ] / fPX= %f, H= %f, Speed= %f, Boost=%f, (rot)(%x, %x, %x) Wall=%f Hit=%f(Id:%d Type:%d) \n",
          sample.fOdo, NameOrNone(rkGetAreaName(sample.eAreaId)), sample.fPX, sample.fHeight, sample.fSpeed,
          sample.fBoost, sample.rot.x, sample.rot.y, sample.rot.z, sample.fWall, sample.fHit, sample.nHitId,
          sample.nHitType);
}

}  // namespace rk
