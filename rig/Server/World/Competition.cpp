// The ghost competition: everyone races the target that the operator has published, and the best advantage counts.
#include "rig/Server/World/World.h"

namespace rig {
namespace {

constexpr int kTopResultCount = 100;

pb::GhostCompetitionTarget RequireTarget(const Call& call, std::uint32_t competitionId) {
    pb::GhostCompetitionTarget target;
    if (!call.ReadPublished(target) || target.competition_id() != competitionId) {
        throw Refusal{pb::ERR_NOT_FOUND};
    }
    return target;
}

/// The qualifying is period 0. The periods of the main draw count from 1, each followed by an interval.
void DescribePeriod(const pb::GhostCompetitionSchedule& schedule, std::uint32_t now,
                    pb::LoadGhostCompetitionInfoResponse& response) {
    if (now < schedule.competition_start_at()) {
        response.set_period_id(0);
        response.set_closed(now < schedule.qualifying_period_start_at() ||
                            now >= schedule.qualifying_period_close_at());
        return;
    }
    const std::uint32_t cycle = std::max(schedule.length_of_period() + schedule.length_of_interval(), 1u);
    const std::uint32_t elapsed = now - schedule.competition_start_at();
    response.set_period_id(elapsed / cycle + 1);
    response.set_closed(now >= schedule.competition_close_at() || elapsed % cycle >= schedule.length_of_period());
}

void LoadCompetitionInfo(const Call& call, const pb::LoadGhostCompetitionInfoRequest& request,
                         pb::LoadGhostCompetitionInfoResponse& response) {
    DescribePeriod(RequireTarget(call, request.competition_id()).competition_schedule(), call.now, response);
    if (pb::GhostCompetitionParameter parameter; call.ReadPublished(parameter)) {
        *response.mutable_parameters1() = parameter.parameters1();
        response.set_parameters2(parameter.parameters2());
    }
    response.set_qualified(false);
    for (const SqlRow& row : call.db.Run(R"(SELECT *, rank() OVER (ORDER BY result DESC) AS place FROM entrants
                                            WHERE competition_id = ? ORDER BY result DESC)",
                                         {request.competition_id()})) {
        if (response.top_results_size() < kTopResultCount) {
            response.add_top_results(row.Number("result"));
        }
        if (row.Number("car_id") == request.car_id()) {
            response.set_result(row.Number("result"));
            response.set_rank(row.Number("place"));
            response.set_braking_point(row.Number("braking_point"));
            response.set_qualified(response.result() > 0);
        }
    }
}

void GetCompetitionTarget(const Call& call, const pb::GhostCompetitionTargetQuery& query,
                          pb::GhostCompetitionTarget& target) {
    target = RequireTarget(call, query.competition_id());
}

}  // namespace

void RecordCompetitionResult(const Call& call, const pb::SaveGameResultRequest& request) {
    const auto& battle = request.rg_result();
    if (battle.competition_id() != 0) {
        call.db.Run(R"(INSERT INTO entrants VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO
                       UPDATE SET result = max(result, ?3), braking_point = ?4)",
                    {battle.competition_id(), request.car_id(), battle.result(), battle.braking_point()});
    }
}

void AddCompetitionOperations(Operations& operations) {
    operations.Add(LoadCompetitionInfo);
    operations.Add(GetCompetitionTarget);
}

}  // namespace rig
