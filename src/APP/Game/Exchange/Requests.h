// Between the play state and the game server's messages. What a save writes, ApplyLoadedCar reads back.
#pragma once

#include "APP/Game/Exchange/CardIdentity.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Mode {

k529::protobuf::LoadUserRequest MakeLoadUserRequest(const CardIdentity& card, uint32_t maxCars, bool createUser);

/// Makes the loaded car the play's: race slot 0, its settings and titles, and its records of all modes.
/// The caller hands the music volume to the sound manager, and the response to the competition manager.
void ApplyLoadedCar(GameInfo& game, const k529::protobuf::LoadCarResponse& response);

/// The player's car, its settings, and the rights and colours won.
k529::protobuf::UpdateCarRequest MakeUpdateCarRequest(const GameInfo& game);

/// The last race as one of `mode`, which is not PlayMode::None.
k529::protobuf::SaveGameResultRequest MakeSaveRequest(const GameInfo& game, PlayMode mode);

/// The run of the last target race, for the session that its save was given.
k529::protobuf::RegisterGhostTrailRequest MakeTrailRequest(const GameInfo& game, uint64_t sessionId);

/// Neither retired nor out of time.
bool ReachedGoal(const RaceRecord& race);

}  // namespace Mode
