// The player's engine: fourteen samples that loop all through a race while a model moves their volumes and pitches.
//
// For each race: bind the banks, EngSndLoadEx, EngSndReset, EngSndFrame every frame, EngSndRelease. Only player 0
// exists. Main thread only.
#pragma once

namespace Engine {

enum BankIndex { kEngineBank = 0, kMisfireBank = 2, kBankIndexCount = 4 };

enum Event { kThrottlePressed = 1, kThrottleReleased = 2, kGearChangeA = 4, kGearChangeB = 8 };

/// Reads the two tables, once for the process.
bool InitializeSound();

/// The highest numbers that the tables know.
int GetCarTypeMax();
int GetTuneLevelMax();
int GetSoundSetMax();     ///< Engine records.
int GetSoundSubSetMax();  ///< Tune records.

/// Says which bank of Sys::Sound holds a kind of sample.
bool EngSndBindBank(int index, int bank);
bool EngSndUnbindBank(int index);

bool EngSndLoadEx(int player, int carType, int tuneLevel);
bool EngSndLoad(int player, int engineRecord, int tuneRecord);

/// Starts all voices, silent, with the throttle closed.
bool EngSndReset(int player);

/// The model runs on every second call, with the events of both. On those calls, true when a gear change has settled.
bool EngSndFrame(int player, int revolutions, int speedKmh, int events);

void EngSndRelease(int player);

}  // namespace Engine
