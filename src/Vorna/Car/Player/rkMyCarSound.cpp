/*
 * Fills the record the car's sounds are played from. Init clears everything and sets the volumes
 * and pitches that depend on the tune levels alone; Update then runs once a frame, clears the
 * triggers, puts the sounds at the car and lets one method per group of sounds overwrite its own
 * part. Several values are smoothed per call, so their pace follows the number of calls. Wall hits
 * must be handled before car hits, because both can use the scrape channel and the second compares
 * itself with the first.
 */
#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkResponse.h"
#include "Vorna/Car/Player/rkMyCar.h"

namespace rk {
namespace {

using enum SEngineSoundState::ELoop;
using enum SEngineSoundState::EOneShot;

constexpr float kAxleDistance = 1500.0f;
constexpr float kExhaustDistance = 700.0f;

/// A value that holds from a tune level up.
struct SFromLevel {
    // Rows must be in rising order of level, as ForLevel keeps the last one that fits.
    int nLevel;
    float fValue;
};

constexpr SFromLevel kMuffling[] = {{0, 0.99f}, {2, 0.95f}, {8, 0.86f}};
constexpr SFromLevel kTurboGain[] = {{0, 0.0f}, {3, 0.65f}};
// Not a steady rise: level 1 gives 0.75, level 4 falls back to 0.65 and level 7 gives 1. At level
// 0 the engine loop is silent.
constexpr SFromLevel kEngineMix[] = {{0, 0.0f}, {1, 0.75f}, {4, 0.65f}, {7, 1.0f}};
constexpr SFromLevel kBackfireGain[] = {{0, 0.33f}, {2, 0.63f}, {8, 0.96f}};
constexpr SFromLevel kBackfireHz[] = {{0, 14000.0f}, {2, 18000.0f}, {8, 24000.0f}};
constexpr SFromLevel kBlowOffGain[] = {{0, 0.0f}, {3, 0.47f}, {6, 0.92f}};
constexpr SFromLevel kBrakeGain[] = {{0, 0.0f}, {1, 0.59f}, {9, 0.98f}};
constexpr SFromLevel kBrakeType[] = {{0, 0.0f}, {1, 1.0f}, {9, 2.0f}};

// Level 5 in kEngineMix passes the rows for 0, 1 and 4 and stops short of 7, so the answer is
// 0.65. A level below the first row, or an empty table, gives 0.
float ForLevel(std::span<const SFromLevel> rows, int level) {
    float value = 0.0f;
    for (const SFromLevel& row : rows) {
        value = level >= row.nLevel ? row.fValue : value;
    }
    return value;
}

/// A playback frequency that rises with some ratio.
struct SPitchRule {
    int nBaseHz;
    float fRangeHz = 0.0f;

    // The ratio is not clamped, so one above 1 goes past the range. The engine at 0.5 plays at
    // 11000 + 4000 = 15000 Hz, handed on in cents.
    int At(float ratio) const { return HzToCent(static_cast<int>(ratio * fRangeHz) + nBaseHz); }
};

constexpr SPitchRule kEnginePitch{11000, 8000.0f};
constexpr SPitchRule kBrakePitch{23500, 3000.0f};
constexpr SPitchRule kCrashPitch{17000, 9000.0f};
constexpr SPitchRule kSlowHitPitch{31000, 6000.0f};
constexpr SPitchRule kCarHitPitch{16000, 4000.0f};
constexpr SPitchRule kRumblePitch{13000, 8000.0f};
constexpr SPitchRule kMarkerPitch{11000, 15000.0f};
constexpr int kTurboHz = 22000;
constexpr int kLandingHz = 33000;

/// In display units.
Vec3 GetPointAhead(const SMyCarState& state, float distance) {
    // Forward is minus z, so a negative distance gives a point behind the car.
    return (state.vPosition - state.rotation.z * distance) * kToDisplay;
}

// Sets neither place nor pitch; a caller that needs others than those already in the record has to
// write them itself.
void Fire(SSoundOneShot& shot, float volume) {
    shot.bTrigger = 1;
    shot.fVolume = volume;
}

}  // namespace

void CMyCarSound::Init(const SVehicleParam& param) {
    const int power = param.nShownPower;
    *this = {};
    m_fTurboMix = LogCurve(ForLevel(kTurboGain, power));
    m_fEngineMix = ForLevel(kEngineMix, power);
    m_fBrakeMix = LogCurve(ForLevel(kBrakeGain, param.nShownHandling));
    m_record.fMuffling = ForLevel(kMuffling, power);
    m_record.nBrakeType = static_cast<int>(ForLevel(kBrakeType, param.nShownHandling));
    m_record.turbo.nPitch = HzToCent(kTurboHz);
    // The volumes of the blow-off and the backfire are written only here. Their update methods
    // merely set the trigger, so Update must not clear the whole record.
    m_record.aOneShot[kBlowOff].fVolume = LogCurve(ForLevel(kBlowOffGain, power));
    m_record.aOneShot[kBackfire].fVolume = LogCurve(ForLevel(kBackfireGain, power));
    m_record.aOneShot[kBackfire].nPitch = HzToCent(static_cast<int>(ForLevel(kBackfireHz, power)));
    m_record.aOneShot[kLanding].nPitch = HzToCent(kLandingHz);
}

void CMyCarSound::Update(const CMyCar& car, const SRoadFeel& road) {
    const Vec3 position = GetPointAhead(car.GetState(), 0.0f);
    // A trigger lasts a single frame. The place is reset too, and the methods below move those
    // sounds that come from elsewhere.
    for (SSoundOneShot& shot : m_record.aOneShot) {
        shot.vPosition = position;
        shot.bTrigger = 0;
    }
    for (SSoundLoop& loop : m_record.aLoop) {
        loop.vPosition = position;
    }
    m_record.engine.vPosition = position;
    m_record.turbo.vPosition = position;
    m_record.vVelocity = car.GetVelocity() * kToDisplay;
    m_record.fSpeedKmh = car.GetState().fSpeed * kToKmh;
    // The odometer serves as a coin to toss.
    m_record.nBackfireTone = static_cast<std::int64_t>(car.GetOdo()) % 2 == 0;

    UpdateEngine(car);
    UpdateTurbo(car);
    UpdateExhaust(car);
    UpdateBrake(car, road);
    UpdateSqueal(car);
    UpdateRoad(car, road);
    UpdateWallHits(car, road);
    UpdateCarHits(car, road);
}

void CMyCarSound::UpdateEngine(const CMyCar& car) {
    constexpr float kAccelOn = 0.5f;
    constexpr float kAccelOff = 0.3f;
    constexpr float kMostRevs = 8999.0f;
    constexpr float kRiseResponse = 0.07f;
    constexpr float kLoudRatio = 0.9f;
    constexpr float kSilentRatio = 0.1f;
    constexpr float kCoastingVolume = 0.75f;

    const float accel = car.GetState().input.fAccel;
    const bool wasOn = m_bAccelOn;
    // Two thresholds keep a pedal held near the middle from flickering: at 0.4 it stays on if it
    // was on and off if it was off. The pressed and released flags are each set only in the frame
    // of the change.
    m_bAccelOn = accel > (wasOn ? kAccelOff : kAccelOn);
    m_record.bAccelPressed = m_bAccelOn && !wasOn;
    m_record.bAccelReleased = !m_bAccelOn && wasOn;

    const CTransmission& transmission = car.GetTransmission();
    m_record.bUpshift = transmission.IsUpshift();
    m_record.bDownshift = transmission.IsDownshift();

    const float ratio = transmission.EngineRevRatio();
    m_record.fRevs = transmission.GetShownRevRatio() * kMostRevs;
    // Rises slowly and falls at once. From 0.2 towards 0.8 the next value is 0.242, but when the
    // ratio drops to 0.1 the smaller of the two, 0.1, is taken straight away.
    m_fSmoothRevs = std::min(Lerp(m_fSmoothRevs, ratio, kRiseResponse), ratio);
    m_record.engine.nPitch = kEnginePitch.At(m_fSmoothRevs);
    m_record.engine.fVolume =
        SineEaseOut(m_fSmoothRevs, kLoudRatio, kSilentRatio) * m_fEngineMix * Lerp(kCoastingVolume, 1.0f, accel);
}

void CMyCarSound::UpdateTurbo(const CMyCar& car) {
    constexpr float kSpoolDecay = 0.986f;
    constexpr float kLeastStab = 0.05f;
    constexpr float kSpoolPerStab = 1.3f;
    constexpr float kMostSpool = 2.0f;
    constexpr float kIdleWhistle = 0.33f;
    constexpr float kWhistlePerSpool = 0.66f;
    constexpr float kLevelRate = 0.05f;

    const float accel = car.GetState().input.fAccel;
    const float stab = accel - m_fPreviousAccel;
    // Only a quick opening of the throttle, more than 0.05 in a frame, feeds the spool, which
    // otherwise loses 1.4 % a frame. Flooring the pedal from 0 adds 1.3, enough for a full
    // whistle; with the pedal held down it sinks back towards 0.33.
    m_fSpool = std::min(m_fSpool * kSpoolDecay + (stab > kLeastStab ? kSpoolPerStab * stab : 0.0f), kMostSpool);
    const float whistle = accel * Clamp01(kWhistlePerSpool * m_fSpool + kIdleWhistle);
    // Moves by at most 0.05 a call, so silence to full takes 20 calls.
    m_fTurboLevel += ClampSigned(whistle - m_fTurboLevel, kLevelRate);
    m_record.turbo.fVolume = m_fTurboLevel * m_fTurboMix;
    // After an upshift the throttle counts as newly opened.
    m_fPreviousAccel = car.GetTransmission().IsUpshift() ? 0.0f : accel;
    m_record.aOneShot[kBlowOff].bTrigger = car.GetBoostGauge().HasJustReleased();
}

void CMyCarSound::UpdateExhaust(const CMyCar& car) {
    constexpr float kMostSlipDegrees = 5.0f;
    constexpr SLineTable kGainByTime{0.45f, 0.3f, 0.13f, 2.3f};

    const SMyCarState& state = car.GetState();
    const bool isWarning = car.ShiftLamp() && std::abs(ToDegrees(state.slip.nAngle)) < kMostSlipDegrees;
    // The time runs only while the warning lasts and starts from 0 at the next one. The loop gets
    // quieter the longer it sounds: a gain of 0.45 at 0.3 s, 0.29 at 1.3 s and 0.13 at 2.3 s. A
    // slip angle of five degrees or more ends it.
    m_fLimiterTime = isWarning ? m_fLimiterTime + FrameClock().fStep : 0.0f;
    m_record.aLoop[kLimiter].vPosition = GetPointAhead(state, -kExhaustDistance);
    m_record.aLoop[kLimiter].fVolume = LogCurve(isWarning ? LinearByMagnitude(kGainByTime, m_fLimiterTime) : 0.0f);
    m_record.aOneShot[kBackfire].bTrigger = car.GetBackfire().BlowOffFired();
}

void CMyCarSound::UpdateBrake(const CMyCar& car, const SRoadFeel& road) {
    constexpr float kPedalRate = 0.07f;
    constexpr float kSquealDecay = 0.984f;
    constexpr float kLeastStab = 0.05f;
    constexpr float kSquealPerStab = 10.0f;
    constexpr float kSteadyVolume = 0.8f;
    constexpr float kLoudSpeed = 27777.8f;
    constexpr float kSilentSpeed = 2777.8f;

    const SMyCarState& state = car.GetState();
    // Only the rise is limited. A stamped pedal follows in steps of 0.07, while a released one
    // drops at once, since a negative difference passes through the min.
    const float stab = std::min(state.input.fBrake - m_fBrake, kPedalRate);
    m_fBrake += stab;
    // Each full step of 0.07 adds 0.7, so two of them in a row reach the ceiling of 1. A pedal
    // pressed by 0.05 a frame or less adds no squeal and leaves the steady volume.
    m_fBrakeSqueal = Clamp01(m_fBrakeSqueal * kSquealDecay + (stab > kLeastStab ? kSquealPerStab * stab : 0.0f));
    m_record.aLoop[kBrake] = {
        .vPosition = GetPointAhead(state, -kAxleDistance),
        .fVolume = Ramp(state.fSpeed, kLoudSpeed, kSilentSpeed) * m_fBrake * Lerp(kSteadyVolume, 1.0f, m_fBrakeSqueal) *
                   m_fBrakeMix,
        .nPitch = kBrakePitch.At(road.fSpeed330),
    };
}

void CMyCarSound::UpdateSqueal(const CMyCar& car) {
    // Over the slip angle in quarter turns.
    constexpr SLineTable kSlideHz{0.0f, 0.025f, 9000.0f, 0.21f};
    constexpr SLineTable kPowerSlideHz{0.0f, 0.35f, 14000.0f, 0.5f};
    constexpr SLineTable kSlideGain{0.0f, 0.015f, 1.0f, 0.17f};
    constexpr float kHzPerSlip = 1500.0f;
    constexpr int kBaseHz = 22050;
    // Over the wheelspin in first gear.
    constexpr SLineTable kWheelspinHz{1600.0f, 0.0f, 14000.0f, 1.0f};
    constexpr SLineTable kWheelspinVolume{0.0f, 0.15f, 0.75f, 0.4f};
    constexpr int kMostWheelspinHz = 29000;
    constexpr float kPitchResponse = 0.1f;
    constexpr float kMostGain = 0.87f;

    const SMyCarState& state = car.GetState();
    const float slip = std::abs(FoldAngle(state.slip.nAngle));
    // A slip of 0.21 quarter turns, about 19 degrees, without throttle gives 9000 + 315 + 22050,
    // roughly 31365 Hz. The power slide's part is scaled by the pedal and so is 0 here.
    int frequency = static_cast<int>(LinearByMagnitude(kSlideHz, slip)) +
                    static_cast<int>(LinearByMagnitude(kPowerSlideHz, slip) * state.input.fAccel) +
                    static_cast<int>(slip * kHzPerSlip) + kBaseHz;
    float volume = LogCurve(LinearByMagnitude(kSlideGain, slip));
    // Only first gear adds wheelspin, and only there is the pitch capped: half wheelspin without a
    // slide asks for 22050 + 7800 and gets 29000 Hz.
    if (car.GetTransmission().GetGear() == 1) {
        const float wheelspin = std::max(-state.slip.fRatio, 0.0f);
        frequency =
            std::min(frequency + static_cast<int>(LinearByMagnitude(kWheelspinHz, wheelspin)), kMostWheelspinHz);
        // The speed counts here and again in the final volume, so in first gear the squeal grows
        // with its square at low speed.
        volume = (LinearByMagnitude(kWheelspinVolume, wheelspin) + volume) * state.fSpeed7;
    }
    // Goes a tenth of the way each call, in cents, even while the loop is silent, so a new slide
    // starts from a pitch that is already near.
    m_fSquealPitch = Lerp(m_fSquealPitch, HzToCent(frequency), kPitchResponse);
    m_record.aLoop[kSqueal] = {GetSmokeEmitter(car) * kToDisplay, LogCurve(state.fSpeed7 * kMostGain * Clamp01(volume)),
                               static_cast<int>(m_fSquealPitch)};
}

void CMyCarSound::UpdateRoad(const CMyCar& car, const SRoadFeel& road) {
    constexpr SLineTable kVergeHz{10000.0f, 13888.9f, 15000.0f, 44444.4f};
    constexpr float kVergeLeastSpeed = 1388.9f;
    constexpr SLineTable kLandingGain{0.32f, 0.0f, 0.82f, 2000.0f};  // By the speed of the fall.
    constexpr SLineTable kRumbleGain{0.22f, 0.0f, 0.71f, 0.49f / 0.78f};
    constexpr SLineTable kMarkerGain{0.31f, 0.0f, 1.0f, 0.69f / 0.37f};

    const SMyCarState& state = car.GetState();
    // Both loops are written each frame, so the one for the surface just left falls silent. The
    // surface under the car's middle decides, not those under the wheels.
    for (const auto& [channel, surface] : {std::pair{kRoadSurface1, 1}, std::pair{kRoadSurface2, 2}}) {
        const bool isHeard = road.nSurface == surface && state.fSpeed > kVergeLeastSpeed;
        m_record.aLoop[channel].fVolume = isHeard ? state.fSpeed65 : 0.0f;
        m_record.aLoop[channel].nPitch = HzToCent(static_cast<int>(LinearByMagnitude(kVergeHz, state.fSpeed)));
    }

    if (car.GetSuspension().HasLanded()) {
        // The part of the velocity that points against the car's up axis; moving up counts as 0. A
        // fall of 1000 mm/s gives a gain of 0.57.
        const float fall = std::max(-Dot(state.vVelocity, state.rotation.y), 0.0f);
        Fire(m_record.aOneShot[kLanding], LogCurve(LinearByMagnitude(kLandingGain, fall)));
    }

    SSoundOneShot& thump = m_record.aOneShot[kRumble];
    // Ticks and markers share one channel and the tick goes first. A tick with a wheel in the air
    // is silent and still keeps the marker from sounding.
    if (road.nZoneTick != 0 && !road.bWheelInAir) {
        thump.vPosition = GetPointAhead(state, road.nZoneTick == 1 ? kAxleDistance : -kAxleDistance);
        thump.nPitch = kRumblePitch.At(road.fSpeed330);
        Fire(thump, LogCurve(LinearByMagnitude(kRumbleGain, road.fSpeed330)));
    } else if (road.nZoneTick == 0 && road.nMarkerPass != 0) {
        thump.vPosition = GetPointAhead(state, -kAxleDistance);
        thump.nPitch = kMarkerPitch.At(road.fSpeed330);
        Fire(thump, LogCurve(LinearByMagnitude(kMarkerGain, road.fSpeed330)));
    }
}

void CMyCarSound::UpdateWallHits(const CMyCar& car, const SRoadFeel& road) {
    constexpr SLineTable kGrindHz{21000.0f, 0.0f, 30000.0f, 0.35f};
    constexpr float kGrindGain = 0.01f;
    constexpr float kCrashImpact = 20000.0f;
    constexpr SLineTable kSlowHitGain{0.68f, 0.0f, 0.95f, 1.0f};
    constexpr float kLoudScrapeImpact = 15000.0f;
    constexpr float kLeastScrapeGain = 0.3f;

    const SMyCarState& state = car.GetState();
    const SWallHit& wall = car.GetHitBody().wall;
    SSoundLoop& grind = m_record.aLoop[kWallGrind];
    // Needs contact in the previous frame as well, so the first touch is left to the single shots
    // below.
    grind.fVolume = wall.bWall && wall.bWallPrev ? LogCurve(kGrindGain * state.fSpeed65) : 0.0f;
    grind.nPitch = HzToCent(static_cast<int>(LinearByMagnitude(kGrindHz, road.fSpeed330)));
    // The pitches are set even without a wall; only the places and triggers need a contact.
    m_record.aOneShot[kSlowHit].nPitch = kSlowHitPitch.At(road.fSpeed330);
    m_record.aOneShot[kCrash].nPitch = kCrashPitch.At(road.fSpeed330);
    m_record.aOneShot[kScrape].nPitch = kCrashPitch.At(road.fSpeed330);
    if (!wall.bWall) {
        return;
    }

    grind.vPosition = wall.vPoint * kToDisplay;
    for (const int channel : {kSlowHit, kCrash, kScrape}) {
        m_record.aOneShot[channel].vPosition = grind.vPosition;
    }
    // One shot is fired per contact frame: a hard impact gives the crash, else a slow hit has its
    // own sound, else the scrape is played. Only the scrape writes the side.
    if (wall.fWallImpact > kCrashImpact) {
        Fire(m_record.aOneShot[kCrash], 1.0f);
    } else if (state.bSlowHit) {
        Fire(m_record.aOneShot[kSlowHit], LogCurve(LinearByMagnitude(kSlowHitGain, state.fSlowHitStrength)));
    } else {
        const float gain = Lerp(kLeastScrapeGain, 1.0f, SineEaseOut(wall.fWallImpact, kLoudScrapeImpact, 0.0f));
        Fire(m_record.aOneShot[kScrape], LogCurve(state.fSpeed65 * gain));
        // The normal points away from the wall, so one that leans to the car's right means a wall
        // on its left.
        const bool isOnLeft = Dot(wall.vNormal, state.rotation.x) > 0.0f;
        m_record.nScrapeSide = isOnLeft ? SEngineSoundState::kScrapeLeft : SEngineSoundState::kScrapeRight;
    }
}

void CMyCarSound::UpdateCarHits(const CMyCar& car, const SRoadFeel& road) {
    constexpr float kLoudImpact = 13000.0f;
    constexpr float kLeastGain = 0.45f;
    constexpr float kGainRange = 0.65f;
    constexpr int kForgottenFrames = 45;
    constexpr float kRepeatLossPerFrame = 0.0222f;
    constexpr float kLeastRepeat = 0.4f;

    // Stops at 46, which is enough to stay above the 45 frames after which a hit counts as new,
    // and cannot overflow.
    m_nFramesSinceHit = std::min(m_nFramesSinceHit + 1, kForgottenFrames + 1);
    const SCarContact& hit = car.GetHitBody().car;
    if (!hit.bHit) {
        return;
    }
    // A hit by another partner is new at once, however short the gap.
    const bool isNew = hit.nPartner != m_nLastPartner || m_nFramesSinceHit > kForgottenFrames;
    const float repeat = isNew ? 1.0f : std::max(1.0f - kRepeatLossPerFrame * m_nFramesSinceHit, kLeastRepeat);
    m_nLastPartner = hit.nPartner;
    m_nFramesSinceHit = 0;

    // It shares its channel with the scrape along a wall.
    const float volume = LogCurve(SineEaseOut(hit.fImpact, kLoudImpact, 0.0f) * kGainRange + kLeastGain) * repeat;
    SSoundOneShot& shot = m_record.aOneShot[kScrape];
    // The louder sound gets the channel. If the wall's scrape wins, its place, pitch and side are
    // kept; if the car hit wins, all of them are replaced together.
    if (!shot.bTrigger || volume > shot.fVolume) {
        shot = {hit.vPoint * kToDisplay, 1, volume, kCarHitPitch.At(road.fSpeed330)};
        m_record.nScrapeSide = SEngineSoundState::kScrapeBoth;
    }
}

}  // namespace rk
