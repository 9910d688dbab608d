/*
 * Decides by chance, once per arming, whether the engine runs rough, and then plays that out frame
 * by frame. Arm fills two Sections, one for cuts and one for jitter. Step advances both, leaves
 * the depth of the cut in m_fCut for GetCut, and shifts the revolutions on frames where the jitter
 * fires.
 */
#include "APP/Sound/Engine/Misfire.h"

#include "APP/Sound/Engine/Ramps.h"

namespace Engine {
namespace {

constexpr float kFullCut = 10000;

}  // namespace

Misfire::Section::Tick Misfire::Section::Step() {
    // A positive delay counts down to 0, where the section runs; a negative one stays as it is, so
    // -1 means switched off.
    if (delay != 0) {
        delay -= delay > 0;
        return Tick::Idle;
    }
    if (length <= 0) {
        delay = -1;
        return Tick::Ends;
    }
    --length;
    // At a rate of 0.5, the starting values 1.25, 0.25 and -0.75 from MakeSection first fire on
    // frames 1, 2 and 4.
    accumulator += rate;
    if (accumulator < 1) {
        return Tick::Quiet;
    }
    accumulator -= 1;
    return Tick::Fires;
}

void Misfire::Disarm() {
    m_cuts = {};
    m_jitter = {};
    m_fCut = 0;
    m_niHoldFrames = -1;
}

Misfire::Section Misfire::MakeSection(int delay, const CurvePair& curves, float lengthScale, float ratePercent,
                                      int speedKmh) {
    return {.delay = delay,
            .length = Truncate(curves.first.At(speedKmh) * lengthScale),
            .rate = curves.second.At(speedKmh) * ratePercent / 100,
            .accumulator = 1.25f - Draw(2)};
}

void Misfire::Arm(const MisfireRecord& record, int speedKmh) {
    Disarm();
    // Draw(1) is 0 or 1, so a chance of 0 never arms, 1 arms half the time and anything above 1
    // always does.
    if (record.armChance <= Draw(1)) {
        return;
    }
    m_record = record;
    if (record.cutChance > Draw(1)) {
        m_cuts =
            MakeSection(record.cutDelay, m_tables.curves.cuts, record.cutLengthScale, record.cutRatePercent, speedKmh);
    }
    m_jitter = MakeSection(record.jitterDelay, m_tables.curves.jitter, record.jitterLengthScale,
                           record.jitterRatePercent, speedKmh);
}

int Misfire::Step(int revolutions, std::span<const std::unique_ptr<CSound>> bangs) {
    StepCuts(revolutions, bangs);
    if (m_jitter.Step() != Section::Tick::Fires) {
        return revolutions;
    }
    // Centred on zero: a span of 100 draws 0 to 100 and shifts by -50 to 50.
    return revolutions + Truncate(Draw(Truncate(m_record.jitterSpan)) - m_record.jitterSpan / 2);
}

void Misfire::StepCuts(int revolutions, std::span<const std::unique_ptr<CSound>> bangs) {
    switch (m_cuts.Step()) {
    case Section::Tick::Fires:
        // With 3 hold frames this is 2: the cut lasts this frame and two quiet ones, and the third
        // clears it. With 0 it is -1, and the cut stays until the next firing or the section's
        // end.
        m_niHoldFrames = std::max(m_tables.constants.cutHoldFrames, 0) - 1;
        if (revolutions > m_record.bangRevolutions && Draw(1) < m_record.bangChance) {
            Bang(bangs);
            m_fCut = kFullCut;
        } else {
            m_fCut = Draw(Truncate(m_record.cutSpan));
        }
        break;
    case Section::Tick::Quiet:
        m_fCut = m_niHoldFrames == 0 ? 0 : m_fCut;
        m_niHoldFrames -= m_niHoldFrames >= 0;
        break;
    case Section::Tick::Ends:
        m_fCut = 0;
        break;
    case Section::Tick::Idle:
        break;
    }
}

/// One draw more than there are tones: that one is a cut without a bang.
void Misfire::Bang(std::span<const std::unique_ptr<CSound>> bangs) {
    const size_t index = Draw(m_tables.constants.misfireToneCount);
    if (m_pLastBang) {
        m_pLastBang->KeyOff();
    }
    m_pLastBang = index < bangs.size() ? bangs[index].get() : nullptr;
    const int level = Draw(Truncate(m_record.bangLevelSpan));
    if (m_pLastBang) {
        m_pLastBang->KeyOnVolume(
            Truncate(level - m_tables.constants.bangLevelSpan + m_tables.constants.bangLevelOffset));
    }
}

}  // namespace Engine
