/*
 * Sends the two competition requests through the caller's holder, with the builders filling in the
 * message, and counts name plates in a bit mask.
 */
#include "APP/Terminal/Framework/CompetitionRequests.h"

#include <bit>

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/RequestBuilders.h"

namespace tlayout {
namespace {

constexpr int kNamePlates = 24;

}  // namespace

void requestLoadGhostCompetitionRanking(RPCCtrlRes<pb::LoadGhostCompetitionRankingResponse>& holder,
                                        const RankingRequestParam& param) {
    // The id becomes unsigned unchecked, so -1 would go out as 4294967295; isCompetitionId() has
    // to be asked beforehand.
    holder.send(&pb::Rpc::load_ghost_competition_ranking, [&](pb::LoadGhostCompetitionRankingRequest& request) {
        makeLoadGhostCompetitionRankingRequest(request, param.carId, static_cast<std::uint32_t>(param.competitionId));
    });
}

void requestGhostCompetitionTarget(RPCCtrlRes<pb::GhostCompetitionTarget>& holder, const TargetRequestParam& param) {
    holder.send(&pb::Resource::ghost_competition_target, [&](pb::GhostCompetitionTargetQuery& request) {
        makeGhostCompetitionTargetQuery(request, static_cast<std::uint32_t>(param.competitionId), param.periodId,
                                        param.withoutPeriod);
    });
}

int GetNamePlateMaxNum() {
    return kNamePlates;
}

int GetOwnNamePlateNum(int plates) {
    // The mask is 0xFFFFFF, so bits 24 and up don't count: 0x01000003 gives 2, and -1 gives 24.
    return std::popcount(static_cast<unsigned>(plates) & ((1u << kNamePlates) - 1));
}

}  // namespace tlayout
