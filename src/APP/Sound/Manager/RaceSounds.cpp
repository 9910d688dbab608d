/*
 * Asks m_source for the race's state on each Update and passes it on: engine frames to the Engine
 * functions, loops to SoundManager under fixed request ids, and one-shots straight to Sys::Sound.
 * The start calls set flags that Update checks, and the stop calls send a last silent frame,
 * because nothing drives the loop after that. Members hold what must outlast a frame, such as
 * trigger edges, the brake type and a rival's last position.
 */
#include "APP/Sound/Manager/RaceSounds.h"

#include <utility>

#include "APP/Sound/Engine/EngineSound.h"
#include "APP/Sound/Engine/Ramps.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"

using Engine::Truncate;
using State = rk::SEngineSoundState;

namespace {

/// Of kRaceBank.
enum RaceTone {
    kToneFirstBackfire = 0,
    kToneFirstBrake = 2,
    kToneScrapeLeft = 6,
    kToneScrapeRight = 7,
    kToneCrash = 8,
    kToneSlowHit = 9,
    kToneThud = 10,
    kToneRumble = 13,
    kToneSqueal = 16,
    kToneWallGrind = 20,
    kToneLimiter = 24,
};

/// Of kOtherCarBank.
enum TrafficTone { kToneCar = 0, kToneTruck = 3 };

// Rivals take three ids from 23 and traffic five from 26, so 23 to 30 are in use. Another slot
// would run into 31, which SoundManager keeps for the system loop.
enum RequestId {
    kLimiterId = 15,
    kBrakeId = 16,
    kSquealId = 17,
    kWallGrindId = 20,
    kFirstRivalId = 23,
    kFirstTrafficId = 26,
};

constexpr int kLastBrakeType = 2;
constexpr int kFirstTrafficCar = 4;
constexpr int kTrafficCarCount = 12;
constexpr float kOtherCarShare = 0.91f;

/// Whatever sounds at all is lifted to be well heard.
float PlayerVolume(float volume) {
    // 0 stays 0, while 0.5 becomes 0.7 and 1 stays 1.
    return volume == 0 ? 0 : std::min(0.6f * volume + 0.4f, 1.0f);
}

/// The race's 0 to 9000 are 1500 to 8500 revolutions a minute for the model.
int ModelRevolutions(float revolutions) {
    // For example, 4500 is half of the range and gives 3500 + 1500 = 5000. Nothing is clamped
    // here, so input above 9000 goes past 8500.
    return Truncate(Truncate(revolutions) / 9000.0f * 7000) + 1500;
}

qoSound2Vector ToSound(const rk::Vec3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

void RaceSounds::StartPlayer(int carType, int tuneLevel, int valveType, int useRev) {
    // Set before the load, so loops and one-shots are played even when the engine model cannot be
    // loaded.
    m_player.active = true;
    m_player.valveType = valveType;
    m_player.useRev = useRev;
    Sys::Printf(Sys::kLogInfo, "startPlayerEngineCtrl!carType=%d tuneLevel=%d\n", carType, tuneLevel);
    Sys::Printf(Sys::kLogInfo, "useRev    = %d\n", useRev);
    Sys::Printf(Sys::kLogInfo, "valveType = %d\n", valveType);
    if (Engine::EngSndLoadEx(0, carType, tuneLevel)) {
        Engine::EngSndReset(0);
        Sys::Printf(Sys::kLogInfo, "EngSndLoadEx Success!\n");
    } else {
        Sys::Printf(Sys::kLogError, "EngSndLoadEx Error!\n");
    }
}

void RaceSounds::StopPlayer() {
    Engine::EngSndRelease(0);
    if (m_player.active) {
        // Repeats the last brake type so that the call addresses the brake tone that was playing.
        // It must run before m_player is reset, since the loops also depend on useRev.
        ctrlPlayerLoopSe({.nBrakeType = m_player.brakeType});
    }
    m_player = {};
}

void RaceSounds::StartRival(int rival, int carType) {
    m_rivals[rival].active = true;
    m_rivals[rival].carType = carType;
}

void RaceSounds::StopRival(int index) {
    Rival& rival = m_rivals[index];
    // Only volume and pitch are cleared; the last position goes out with the silent frame. The
    // exchange below makes a second stop send nothing.
    rival.engine.fVolume = 0;
    rival.engine.nPitch = 0;
    if (std::exchange(rival.active, false)) {
        PlayCar(kRivalCarBank, rival.carType, kFirstRivalId + index, rival.engine);
    }
}

void RaceSounds::StopTraffic() {
    SilenceTraffic();
    if (std::exchange(m_bTraffic, false)) {
        PlayTraffic();
    }
}

void RaceSounds::Update(bool isPedalDown) {
    // With no listener, or with one whose front vector is empty and gives no direction, the
    // previous listener stays in place.
    if (rk::SSoundListener listener; m_source.listener(&listener) && ToSound(listener.vFront) != qoSound2Vector()) {
        m_sound.GetListener() = {ToSound(listener.vPosition), ToSound(listener.vVelocity), ToSound(listener.vFront),
                                 ToSound(listener.vTop)};
    }
    if (m_player.active) {
        State state;
        const bool isRacing = m_source.player(&state);
        ctrlPlayerEngine(state, isPedalDown);
        ctrlPlayerLoopSe(state);
        // While no race answers, the one-shots are not looked at and their trigger flags keep the
        // last values.
        if (isRacing) {
            ctrlPlayerOneShotSe(state);
        }
    }
    for (int rival = 0; rival < kRivalCount; ++rival) {
        if (m_rivals[rival].active) {
            ctrlRivalEngine(rival);
        }
    }
    if (m_bTraffic) {
        ctrlOtherEngine();
    }
}

void RaceSounds::ctrlPlayerEngine(const State& state, bool isPedalDown) {
    // The events are bits, so a pedal release and a gear change in the same frame both reach the
    // engine.
    int events = (state.bAccelPressed ? Engine::kThrottlePressed : 0) |
                 (state.bAccelReleased ? Engine::kThrottleReleased : 0) | (state.bUpshift ? Engine::kGearChangeA : 0) |
                 (state.bDownshift ? Engine::kGearChangeB : 0);
    // A pedal that was already down when the race began is never reported as pressed.
    if (!m_player.hasAccelerated && !state.bAccelPressed && isPedalDown) {
        Sys::Printf(Sys::kLogInfo, "SoundManager::ctrlPlayerEngine():FirstAccel ON !!\n");
        events |= Engine::kThrottlePressed;
    }
    // Stays true until StopPlayer, so the press that is made up above is added at most once for
    // each start.
    m_player.hasAccelerated = m_player.hasAccelerated || (events & Engine::kThrottlePressed);
    Engine::EngSndFrame(0, ModelRevolutions(state.fRevs), Truncate(state.fSpeedKmh), events);
}

void RaceSounds::ctrlPlayerLoopSe(const State& state) {
    const auto play = [&](int tone, RequestId id, State::ELoop loop) {
        m_manager.ctrlSeLoop(kRaceBank, tone, id, PlayerVolume(state.aLoop[loop].fVolume), state.aLoop[loop].nPitch);
    };
    if (m_player.useRev) {
        play(kToneLimiter, kLimiterId, State::kLimiter);
    }
    // Kept for StopPlayer, which has no state from the race to read it from.
    m_player.brakeType = state.nBrakeType;
    if (state.nBrakeType < 0 || state.nBrakeType > kLastBrakeType) {
        Sys::Printf(Sys::kLogWarning, "SoundManager::ctrlPlayerLoopSe() warning : illegal BrakeType %d\n",
                    state.nBrakeType);
    }
    // The brake tones follow each other: type 1 is tone 2 + 1 = 3.
    play(kToneFirstBrake + state.nBrakeType, kBrakeId, State::kBrake);
    play(kToneSqueal, kSquealId, State::kSqueal);
    play(kToneWallGrind, kWallGrindId, State::kWallGrind);
}

void RaceSounds::ctrlPlayerOneShotSe(const State& state) {
    constexpr int kScrapeTones[] = {kToneScrapeLeft, kToneScrapeRight, kToneThud};
    // One row for each entry of aOneShot, in the same order. A sound that waits for itself is not
    // started again while its last voice is active; the others may overlap.
    const struct {
        int tone;
        bool waitsForItself;
    } rules[State::kOneShotNum] = {
        {m_player.valveType, true},
        {kToneFirstBackfire + std::clamp(state.nBackfireTone, 0, 1), false},
        {kToneRumble, false},
        {kToneThud, false},
        {kToneSlowHit, true},
        {kToneCrash, true},
        {kScrapeTones[std::clamp<int>(state.nScrapeSide, State::kScrapeLeft, State::kScrapeBoth)], true},
    };
    for (int i = 0; i < State::kOneShotNum; ++i) {
        const rk::SSoundOneShot& event = state.aOneShot[i];
        OneShot& shot = m_oneShots[i];
        // True only on the frame where the trigger goes up, so one held for three frames plays
        // once. The flag is stored in any case: a trigger that comes while its sound still plays
        // is dropped, not played later.
        const bool rises = !std::exchange(shot.wasTriggered, event.bTrigger != 0) && event.bTrigger;
        if (rises && !(rules[i].waitsForItself && qoSound2IsHandleActive(shot.voice))) {
            m_sound.playSe(kRaceBank, rules[i].tone, PlayerVolume(event.fVolume), 0, event.nPitch, &shot.voice);
        }
    }
}

void RaceSounds::PlayCar(int bank, int tone, int requestId, const rk::SSoundRival& engine) {
    m_manager.ctrl3DSeLoop(bank, tone, requestId, engine.fVolume * kOtherCarShare, engine.nPitch,
                           ToSound(engine.vPosition), ToSound(engine.vVelocity));
}

void RaceSounds::ctrlRivalEngine(int index) {
    Rival& rival = m_rivals[index];
    // Rival 0 here is car 1 of the race.
    if (rk::SSoundRival engine; m_source.rival(index + 1, &engine)) {
        rival.engine = engine;
    } else {
        // Pitch and position stay as they were, so a rival that drops out goes silent in its last
        // place.
        rival.engine.fVolume = 0;
    }
    PlayCar(kRivalCarBank, rival.carType, kFirstRivalId + index, rival.engine);
}

void RaceSounds::SilenceTraffic() {
    // Positions are left alone, so an unused slot's loop is muted where it last was.
    for (rk::SSoundTraffic& slot : m_traffic) {
        slot.fVolume = 0;
        slot.nPitch = 0;
    }
}

/// A loop keeps the tone that it started with, so the slot decides it and not the vehicle that is in it now.
void RaceSounds::PlayTraffic() {
    for (int slot = 0; slot < kCarSlots + kTruckSlots; ++slot) {
        PlayCar(kOtherCarBank, slot < kCarSlots ? kToneCar : kToneTruck, kFirstTrafficId + slot, m_traffic[slot]);
    }
}

// Fills the slots anew in each frame, in order of car number. Trucks at numbers 1 and 5 go to
// slots 3 and 4; a third truck is logged and not heard, even if a car slot is free.
void RaceSounds::ctrlOtherEngine() {
    SilenceTraffic();
    int cars = 0;
    int trucks = 0;
    for (int number = 0; number < kTrafficCarCount; ++number) {
        rk::SSoundTraffic vehicle;
        if (!m_source.traffic(kFirstTrafficCar + number, &vehicle)) {
            continue;
        }
        if (vehicle.eCarType == rk::kTruckCarType && trucks == kTruckSlots) {
            Sys::Printf(Sys::kLogWarning,
                        "SoundManager::ctrlOtherEngine() warning : MaxSEOtherTrack is over... [OtherCar:%d]\n", number);
        } else if (vehicle.eCarType == rk::kTruckCarType) {
            m_traffic[kCarSlots + trucks++] = vehicle;
        } else if (cars == kCarSlots) {
            Sys::Printf(Sys::kLogWarning,
                        "SoundManager::ctrlOtherEngine() warning : MaxSEOtherAuto is over... [OtherCar:%d]\n", number);
        } else {
            m_traffic[cars++] = vehicle;
        }
    }
    // Sends empty slots too, at volume 0; otherwise the loop of a vehicle that has gone would keep
    // its last volume.
    PlayTraffic();
}
