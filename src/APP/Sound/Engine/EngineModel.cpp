/*
 * Events retarget a set of ramps, the ramps move a little each frame, and the voices are set from
 * where the ramps stand. Step runs that path in order: throttle and gear handlers, StepGains, the
 * revolution offset, misfires, then Output, which uses Evaluate and Shape. A gear change lasts
 * many frames: ChangeGear prepares its surge, offset and misfires, and Step sets them off when the
 * load gain reaches the bottom of its dip. Reset has to come before the first Step, since it
 * starts the loops. The tables are held by reference and must outlive the model.
 */
#include "APP/Sound/Engine/EngineModel.h"

#include "APP/Sound/Engine/EngineSound.h"

namespace Engine {
namespace {

constexpr int kSilentLevel = -10000;

}  // namespace

EngineModel::EngineModel(const SoundTables& tables, EngineChoice choice, EngineVoices voices)
    : m_constants(tables.constants),
      m_curves(tables.curves),
      m_engine(tables.engines[choice.engine]),
      m_tune(tables.tunes[choice.tune]),
      m_voices(std::move(voices)),
      m_misfire(tables) {}

EngineModel::~EngineModel() {
    // subspan(0) drops the fixed size from the array's span, so that both list elements have the
    // same type.
    for (const auto voices : {std::span(m_voices.bangs), std::span(m_voices.loops).subspan(0)}) {
        for (const std::unique_ptr<CSound>& voice : voices) {
            if (voice) {
                voice->KeyOff();
            }
        }
    }
}

void EngineModel::Reset() {
    for (const std::unique_ptr<CSound>& voice : m_voices.loops) {
        if (voice) {
            voice->KeyOn();
            // KeyOn does nothing to a loop that is already keyed on, so the level is set as well.
            voice->SetVolume(kSilentLevel);
        }
    }
    m_load = ThreePhaseRamp::RestingAt(m_engine.load.off);
    m_boost = ThreePhaseRamp::RestingAt(m_engine.boost.off);
    m_loadChaser = m_boostChaser = m_surge = m_surgeChaser = m_offset = {};
    m_niOffsetDelay = -1;
    m_misfire.Disarm();
    m_bMisfiring = m_bAccelerating = m_bChangingGear = false;
}

bool EngineModel::Step(int revolutions, int speedKmh, int events) {
    m_niSpeedKmh = speedKmh;
    // A press wins over a release in the same frame. The throttle goes before the gearbox because
    // ChangeGear reads m_bAccelerating and sets m_bChangingGear, which ThrottleOn clears.
    if (events & kThrottlePressed) {
        ThrottleOn();
    } else if (events & kThrottleReleased) {
        ThrottleOff();
    }
    if (events & (kGearChangeA | kGearChangeB)) {
        ChangeGear(events & kGearChangeA ? kVariantA : kVariantB);
    }

    const ThreePhaseRamp::Reached reached = StepGains();
    revolutions += StepRevolutionOffset();
    const int jittered = m_bMisfiring ? m_misfire.Step(revolutions, m_voices.bangs) : revolutions;

    // The rest of a gear change happens at the bottom of its dip.
    if (m_bChangingGear && reached == ThreePhaseRamp::Reached::FirstTarget) {
        // The gains and the offset have already been stepped in this frame, so all three take
        // effect from the next one.
        m_surge.active = m_offset.active = m_bMisfiring = true;
    }
    Output(revolutions, jittered);

    const bool settled = m_bChangingGear && reached == ThreePhaseRamp::Reached::FinalTarget;
    m_bChangingGear = m_bChangingGear && !settled;
    return settled;
}

// A gear change passes false, which also holds back misfires still running, until Step enables
// them at the bottom of the dip.
void EngineModel::Arm(MisfireCause cause, bool enable) {
    m_misfire.Arm(m_tune.misfires[cause], m_niSpeedKmh);
    m_bMisfiring = enable;
}

/// From `floor` at a standstill to 1 at the top speed.
float EngineModel::SpeedShare(float topSpeed, float floor) const {
    return m_niSpeedKmh < topSpeed ? floor + (1 - floor) * m_niSpeedKmh / topSpeed : 1;
}

// The current ramps are left alone here: each chaser goes from the off level to the peak and on to
// the settled level, and StepGains makes it the ramp once it catches up. With m_bChangingGear
// cleared, a gear change under way no longer triggers its surge or reports that it settled.
void EngineModel::ThrottleOn() {
    if (m_bAccelerating) {
        return;
    }
    const auto rise = [this](const ThrottleGains& gains, const CurvePair& curves, float riseScale, float settleScale) {
        return TwoPhaseRamp{true,
                            gains.off,
                            {gains.peak, curves.first.At(m_niSpeedKmh) * riseScale},
                            {gains.On(), curves.second.At(m_niSpeedKmh) * settleScale}};
    };
    m_loadChaser = rise(m_engine.load, m_curves.loadOn, m_constants.loadRiseScale, m_constants.loadSettleScale);
    m_boostChaser = rise(m_engine.boost, m_curves.boostOn, m_constants.boostRiseScale, 1);
    Arm(kAtThrottleOn, true);
    m_bAccelerating = true;
    m_bChangingGear = false;
}

void EngineModel::ThrottleOff() {
    if (!m_bAccelerating) {
        return;
    }
    m_bAccelerating = m_loadChaser.active = m_boostChaser.active = false;

    const CurvePair& surge = m_curves.offSurge;
    const float height = SpeedShare(surge.TopSpeed(), m_constants.surgeSpeedFloor) * m_engine.throttleOffSurge;
    m_surgeChaser = {true,
                     m_surgeChaser.value,
                     {height, surge.first.At(m_niSpeedKmh) * m_constants.surgeRiseScale},
                     {0, surge.second.At(m_niSpeedKmh) * m_constants.surgeReturnScale}};

    // Only the final targets move, so the dip and rebound still play out and Step can still report
    // the end of the change.
    if (m_bChangingGear) {
        m_load.final.target = m_engine.load.off;
        m_boost.final.target = m_engine.boost.off;
        return;
    }
    m_load = {.value = m_load.value,
              .final = {m_engine.load.off, m_curves.off.first.At(m_niSpeedKmh) * m_constants.loadOffScale}};
    m_boost = {.value = m_boost.value,
               .final = {m_engine.boost.off, m_curves.off.second.At(m_niSpeedKmh) * m_constants.boostOffScale}};
    Arm(kAtThrottleOff, true);
}

/// Both gains dip, rebound and return; the surge and the revolution offset wait for the bottom of the dip.
void EngineModel::ChangeGear(Variant variant) {
    const GearChangeRecord& record = m_tune.gearChanges[variant];
    const GearChangeCurves& curves = m_curves.gearChanges[variant];
    const ThrottleGains& load = m_engine.load;
    const ThrottleGains& boost = m_engine.boost;
    const int speed = m_niSpeedKmh;
    // An active chaser would take over its ramp on catching up and wipe out the dip prepared
    // below.
    m_loadChaser.active = m_boostChaser.active = m_surgeChaser.active = false;

    m_load.first = {load.off, record.loadDipStep};
    m_load.second = {variant == kVariantA ? load.peak : load.off + m_engine.loadReboundB,
                     curves.load.first.At(speed) * record.loadReboundScale};
    m_load.final = {m_bAccelerating ? load.On() : load.off, curves.load.second.At(speed) * record.loadReturnScale};

    // The dip is measured from the level the boost was heading for and stops at the off level: a
    // target of 3000 with a dip of -1200 and an off level of 2000 gives 2000, not 1800.
    m_boost.first = {std::max(m_boost.final.target + m_engine.boostDip[variant], boost.off), record.boostDipStep};
    m_boost.second = {boost.off + m_engine.boostRebound[variant],
                      curves.boost.first.At(speed) * record.boostReboundScale};
    m_boost.final = {m_bAccelerating ? boost.On() : boost.off, curves.boost.second.At(speed) * record.boostReturnScale};

    m_niOffsetDelay = record.offsetDelay;
    m_offset = {false, m_offset.value, {record.offsetTarget, record.offsetStep}, {0, record.offsetReturnStep}};

    const float height = SpeedShare(curves.surge.TopSpeed(), m_constants.surgeSpeedFloor) * m_engine.gearSurge[variant];
    m_surge = {false,
               0,
               {height, curves.surge.first.At(speed) * record.surgeRiseScale},
               {0, curves.surge.second.At(speed) * record.surgeReturnScale}};

    Arm(variant == kVariantA ? kAtVariantA : kAtVariantB, false);
    m_bChangingGear = true;
}

ThreePhaseRamp::Reached EngineModel::StepGains() {
    if (m_surge.active) {
        m_surge.Step();
    }
    // The load ramp alone times a gear change; what the boost ramp answers is dropped. The chasers
    // come after both, so they are compared with this frame's values.
    const ThreePhaseRamp::Reached reached = m_load.Step();
    m_boost.Step();

    if (m_loadChaser.Chase(m_load.value)) {
        m_load = ThreePhaseRamp::Following(m_loadChaser);
    }
    if (m_boostChaser.Chase(m_boost.value)) {
        m_boost = ThreePhaseRamp::Following(m_boostChaser);
    }
    if (m_surgeChaser.Chase(m_surge.value)) {
        m_surge = m_surgeChaser;
        m_surge.active = true;
    }
    return reached;
}

// The delay counts down only once the offset is active: with a delay of 2, two frames give 0 and
// the third takes the first step. Coming back to exactly 0 sets the delay to -1, and the offset
// then stays out until the next gear change.
int EngineModel::StepRevolutionOffset() {
    if (!m_offset.active || m_niOffsetDelay < 0) {
        return 0;
    }
    if (m_niOffsetDelay > 0) {
        --m_niOffsetDelay;
        return 0;
    }
    m_offset.Step();
    m_niOffsetDelay = m_offset.value == 0 ? -1 : 0;
    return Truncate(m_offset.value);
}

EngineModel::VoiceOutput EngineModel::Evaluate(const Envelope& envelope, Group group, int revolutions) const {
    if (revolutions < envelope.fadeInStart || revolutions > envelope.fadeOutEnd) {
        return {};
    }
    float share = 1;
    // A fade-in of no width can't divide by zero, as the test above has already turned away the
    // revolutions below it. Halfway through a fade, an exponent of 2 and a full scale of 8000 give
    // level 2000.
    if (revolutions < envelope.fullFrom) {
        share = static_cast<float>(revolutions - envelope.fadeInStart) / (envelope.fullFrom - envelope.fadeInStart);
    } else if (revolutions > envelope.fullUntil) {
        share = static_cast<float>(envelope.fadeOutEnd - revolutions) / (envelope.fadeOutEnd - envelope.fullUntil);
    }
    return {Truncate(m_constants.fullScale[group] * std::pow(share, m_constants.envelopeExponent)),
            (revolutions - envelope.pitchReference) * m_constants.pitchSlope[group] / m_constants.revolutionsPerOctave};
}

// A gain scales its group's level as a share of full scale: level 4000 with a gain of 6000 out of
// 8000 gives 3000. The surge and the misfire cut are added and subtracted instead, so even a base
// voice outside its envelope takes on the surge.
int EngineModel::Shape(int level, Group group, int revolutions) const {
    const LowRevolutions& low = m_engine.low[group];
    const float lowShare = revolutions < low.limit ? low.floor + (1 - low.floor) * revolutions / low.limit : 1;
    const float fullScale = m_constants.fullScale[group];
    switch (group) {
    case kBaseGroup:
        return Truncate((level + Truncate(m_surge.value)) * lowShare);
    case kLoadGroup:
        return Truncate(Truncate(level * m_load.value / fullScale) * lowShare) - Truncate(m_misfire.GetCut());
    case kRoadGroup:
        return Truncate(level * lowShare * SpeedShare(m_constants.roadTopSpeed, m_constants.roadSpeedFloor));
    default:
        return Truncate(Truncate(level * m_boost.value / fullScale) * lowShare *
                        SpeedShare(m_curves.boostOn.TopSpeed(), m_constants.boostSpeedFloor));
    }
}

void EngineModel::Output(int revolutions, int jitteredRevolutions) {
    int number = 0;
    for (const Group group : {kBaseGroup, kLoadGroup, kRoadGroup, kBoostGroup}) {
        const int heard = group <= kLoadGroup ? jitteredRevolutions : revolutions;
        // Levels here count up from silence, while a voice wants them down from 0. With a full
        // scale of 8000 and both offsets at 0, level 6000 becomes -2000. The sum is made in 64
        // bits so that it can't overflow before it is clamped.
        const int64_t offset =
            int64_t{m_engine.levelOffset} + Truncate(m_engine.groupOffsets[group] - m_constants.fullScale[group]);
        for (const int end = number + kVoicesInGroup[group]; number < end; ++number) {
            if (CSound* voice = m_voices.loops[number].get()) {
                const VoiceOutput output = Evaluate(m_engine.voices[number].envelope, group, heard);
                const int level = Shape(output.level, group, heard);
                voice->SetVolume(level <= 0 ? kSilentLevel : std::clamp<int64_t>(offset + level, INT32_MIN, 0));
                voice->SetFrequency(Truncate(voice->GetBaseFrequency() * std::exp2(output.octaves)));
            }
        }
    }
}

}  // namespace Engine
