// The ghost competition's two requests: a competition's ranking and a competition's target. Its pages send them and the
// communication page waits for them, and sends the target itself after the qualifying's ranking. Each lets go of the
// call its holder still has out. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout {

struct RankingRequestParam {
    std::uint32_t carId = 0;
    int competitionId = 0;
};

struct TargetRequestParam {
    int competitionId = 0;
    std::uint32_t periodId = 0;
    int withoutPeriod = 0;  ///< 1 sends the competition alone.
};

/// Competitions count from 1: an id below that names none, and nothing is worth asking about it.
inline bool isCompetitionId(int competitionId) {
    return competitionId >= 1;
}

void requestLoadGhostCompetitionRanking(RPCCtrlRes<pb::LoadGhostCompetitionRankingResponse>& holder,
                                        const RankingRequestParam& param);
void requestGhostCompetitionTarget(RPCCtrlRes<pb::GhostCompetitionTarget>& holder, const TargetRequestParam& param);

/// The name plates that competitions award, six each to the first four.
int GetNamePlateMaxNum();
/// The plates among bits 0 to 23 of an owned-plate mask.
int GetOwnNamePlateNum(int plates);

}  // namespace tlayout
