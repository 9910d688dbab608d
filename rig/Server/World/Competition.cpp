// The ghost competition: everyone races the target that the operator has published, and the best advantage counts.
#include <algorithm>
#include <vector>

#include "rig/Server/World/World.h"

namespace rig {
namespace {

// Caps the bare list of results only. The car's own result and rank are looked up through all the
// entrants, beyond this cap too.
constexpr int kTopResultCount = 100;
constexpr int kRankingCount = 100;  ///< Entrants that a ranking lists.

/// The published competition, or one held before it.
pb::GhostCompetitionTarget RequireTarget(const Call& call, std::uint32_t competitionId) {
    pb::GhostCompetitionTarget target;
    // The published target is tried first because the table may hold an older copy of the same
    // competition. The table answers for ids other than the published one.
    if (call.ReadPublished(target) && target.competition_id() == competitionId) {
        return target;
    }
    return call.Require("SELECT target FROM competitions WHERE competition_id = ?", {competitionId})
        .Parse<pb::GhostCompetitionTarget>("target");
}

/// An entrant as the ranking shows him: his car's name, region, title, level and team, and where he last drove.
void FillEntry(const Call& call, const SqlRow& row, pb::LoadGhostCompetitionRankingResponse::Entry& entry) {
    // This is a copy parsed from the row, so the team that DressInTeam puts on the car appears in
    // the ranking without being stored. It has to run before the team name is read below.
    pb::LoadCarResponse state = row.Parse<pb::LoadCarResponse>("state");
    DressInTeam(call, row.Number("user_id"), *state.mutable_car());
    const pb::Car& car = state.car();
    // The place comes from SQL rank(), so equal results share one and the next place is skipped:
    // results 50, 40, 40, 30 give 1, 2, 2, 4.
    entry.set_rank(static_cast<std::uint32_t>(row.Number("place")));
    entry.set_result(static_cast<std::int32_t>(row.Number("result")));
    entry.set_car_id(car.car_id());
    entry.set_name(car.name());
    entry.set_region_id(car.region_id());
    entry.set_model(car.model());
    entry.set_visual_model(car.visual_model());
    entry.set_default_color(car.default_color());
    entry.set_title(car.title());
    entry.set_level(car.level());
    if (car.has_team_name()) {
        entry.set_team_name(car.team_name());
    }
    entry.set_played_shop_name(car.last_played_place().shop_name());
    entry.set_played_at(car.last_played_at());
}

void LoadCompetitionRanking(const Call& call, const pb::LoadGhostCompetitionRankingRequest& request,
                            pb::LoadGhostCompetitionRankingResponse& response) {
    const pb::GhostCompetitionTarget target = RequireTarget(call, request.competition_id());
    *response.mutable_competition_schedule() = target.competition_schedule();
    std::uint32_t entrants = 0;
    for (const SqlRow& row :
         call.db.Run(R"(SELECT entrants.*, cars.user_id, cars.state, rank() OVER (ORDER BY result DESC) AS place
                        FROM entrants JOIN cars USING (car_id) WHERE competition_id = ? ORDER BY result DESC)",
                     {request.competition_id()})) {
        // The loop goes on past the listed entrants, since it also counts the participants and
        // looks for the asking car.
        ++entrants;
        if (response.top_records_size() < kRankingCount) {
            FillEntry(call, row, *response.add_top_records());
        }
        // A car in place 250 still gets its own record, and a car among the first hundred appears
        // twice. For a car that never entered the field stays unset.
        if (row.Number("car_id") == request.car_id()) {
            FillEntry(call, row, *response.mutable_own_record());
        }
    }
    response.set_num_of_participants(entrants);
}

/// The car's next drive offers the competition's special ghost as its opponent.
void RegisterOpponent(const Call& call, const pb::RegisterOpponentGhostRequest& request,
                      pb::RegisterOpponentGhostResponse&) {
    pb::LoadCarResponse state =
        call.Require("SELECT state FROM cars WHERE car_id = ?", {request.car_id()}).Parse<pb::LoadCarResponse>("state");
    // The published target goes in first, so the search below meets it before a stored copy of the
    // same competition.
    std::vector<pb::GhostCompetitionTarget> targets;
    if (pb::GhostCompetitionTarget published; call.ReadPublished(published)) {
        targets.push_back(published);
    }
    for (const SqlRow& row : call.db.Run("SELECT target FROM competitions")) {
        targets.push_back(row.Parse<pb::GhostCompetitionTarget>("target"));
    }
    const auto found = std::ranges::find_if(targets, [&](const pb::GhostCompetitionTarget& target) {
        // An unset id reads as 0, so without the presence test a request for ghost 0 would match
        // any target that has no special ghost.
        return target.has_special_ghost_id() && target.special_ghost_id() == request.special_ghost_id();
    });
    if (found == targets.end()) {
        throw Refusal{pb::ERR_NOT_FOUND};
    }
    *state.mutable_opponent_ghost() = found->ghost_car();
    // The opponent is kept in the car's stored state, which is how it outlives this request and
    // reaches the next load of the car.
    call.StoreCar(state);
}

/// The qualifying is period 0. The periods of the main draw count from 1, each followed by an interval.
void DescribePeriod(const pb::GhostCompetitionSchedule& schedule, std::uint32_t now,
                    pb::LoadGhostCompetitionInfoResponse& response) {
    // Up to the start of the main draw only the qualifying can be open, and the gap between its
    // close and that start counts as closed.
    if (now < schedule.competition_start_at()) {
        response.set_period_id(0);
        response.set_closed(now < schedule.qualifying_period_start_at() ||
                            now >= schedule.qualifying_period_close_at());
        return;
    }
    // At least 1, because a schedule with neither period nor interval length would otherwise
    // divide by zero below.
    const std::uint32_t cycle = std::max(schedule.length_of_period() + schedule.length_of_interval(), 1u);
    // Cannot wrap below zero, since earlier times have returned above.
    const std::uint32_t elapsed = now - schedule.competition_start_at();
    // With periods of 600 and intervals of 300 a cycle is 900. After 700 seconds this is period 1,
    // closed because 700 is past 600; after 1000 it is period 2, open because the remainder is
    // 100. The id keeps counting after the competition closes, and only the closed flag tells that
    // it is over.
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
    // Stands for a car without an entry, whose result and rank stay unset.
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
            // An entry can hold a result of 0 or less: it is ranked and listed but does not
            // qualify. AwardNamePlates draws the same line.
            response.set_qualified(response.result() > 0);
        }
    }
}

void GetCompetitionTarget(const Call& call, const pb::GhostCompetitionTargetQuery& query,
                          pb::GhostCompetitionTarget& target) {
    target = RequireTarget(call, query.competition_id());
}

/// The plates that a competition awards: the first four award six each, 6 (c - 1) + 1 to 6 c, and later ones none.
constexpr std::uint32_t kPlatesPerCompetition = 6;
// Four competitions of six plates use 24 bits of the car's plate mask.
constexpr std::uint32_t kCompetitionsWithPlates = 4;
constexpr std::int64_t kPlacesWithPlates = 5;

}  // namespace

// Nothing runs this at the moment a competition ends. LoadCar calls it before it reads the car, so
// the first car loaded after the end pays out to all entrants, and the loaded car already shows
// its plates.
void AwardNamePlates(const Call& call) {
    std::vector<pb::GhostCompetitionTarget> targets;
    if (pb::GhostCompetitionTarget published; call.ReadPublished(published)) {
        targets.push_back(published);
    }
    for (const SqlRow& row : call.db.Run("SELECT target FROM competitions")) {
        targets.push_back(row.Parse<pb::GhostCompetitionTarget>("target"));
    }
    for (const pb::GhostCompetitionTarget& target : targets) {
        const std::uint32_t id = target.competition_id();
        const pb::GhostCompetitionSchedule& schedule = target.competition_schedule();
        // The lower bound on the id also keeps id - 1 from wrapping in the plate arithmetic below.
        // The table is asked last, once the cheap tests have passed.
        if (id < 1 || id > kCompetitionsWithPlates || !target.has_competition_schedule() ||
            call.now < schedule.competition_end_at() ||
            call.db.First("SELECT 1 FROM awarded_competitions WHERE competition_id = ?", {id})) {
            continue;
        }
        // Marks the competition as paid. The published competition may also be in the table and so
        // come up twice in this loop; the second time this row makes it skip.
        call.db.Run("INSERT INTO awarded_competitions VALUES (?)", {id});
        // Whoever beat the target earns the competition's first plate, and the best five one more each: the winner
        // its last.
        const std::uint32_t first = (id - 1) * kPlatesPerCompetition + 1;
        for (const SqlRow& row : call.db.Run(R"(SELECT car_id, rank() OVER (ORDER BY result DESC) AS place
                                                FROM entrants WHERE competition_id = ? AND result > 0)",
                                             {id})) {
            // Plate n is bit n - 1. For competition 2 the first plate is 7, so everyone with a
            // positive result gets bit 6.
            std::uint32_t plates = 1u << (first - 1);
            if (const std::int64_t place = row.Number("place"); place <= kPlacesWithPlates) {
                // For competition 2, place 1 gives 7 + 6 - 1 = 12 and place 5 gives 8, so the
                // extra plates never collide with the first one. Tied entrants get the same plate:
                // two in second place both get 11, and nobody gets 10.
                const std::uint32_t plate = first + kPlatesPerCompetition - static_cast<std::uint32_t>(place);
                plates |= 1u << (plate - 1);
            }
            pb::LoadCarResponse state = call.LoadCar(static_cast<std::uint32_t>(row.Number("car_id")));
            // Combined with the plates that the car has, so earlier awards stay.
            state.set_owned_nameplates(state.owned_nameplates() | plates);
            call.StoreCar(state);
        }
    }
}

void RecordCompetitionResult(const Call& call, const pb::SaveGameResultRequest& request) {
    const auto& battle = request.rg_result();
    // Id 0 marks a battle outside any competition, which leaves the entrants alone.
    if (battle.competition_id() != 0) {
        // The best result stays but the braking point is that of the latest drive: after 120, a
        // drive of 90 with braking point 7 leaves 120 and 7.
        call.db.Run(R"(INSERT INTO entrants VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO
                       UPDATE SET result = max(result, ?3), braking_point = ?4)",
                    {battle.competition_id(), request.car_id(), battle.result(), battle.braking_point()});
    }
}

std::uint32_t LatestCompetitionId(const Call& call) {
    std::uint32_t latest = 0;
    // Besides answering, this copies the published target into the table, where RequireTarget and
    // AwardNamePlates find it once another has replaced it.
    if (pb::GhostCompetitionTarget target; call.ReadPublished(target) && target.has_competition_schedule()) {
        latest = target.competition_id();
        // Once published, a competition stays held after the next one is.
        call.db.Run("REPLACE INTO competitions VALUES (?, ?)", {latest, target.SerializePartialAsString()});
    }
    // max() over an empty table is NULL, which coalesce turns into 0, so 0 means that there has
    // been no competition.
    const SqlRow held = call.Require("SELECT coalesce(max(competition_id), 0) AS latest FROM competitions", {});
    return std::max(latest, static_cast<std::uint32_t>(held.Number("latest")));
}

// The handlers are local to this file, so one that is not added here cannot be reached.
void AddCompetitionOperations(Operations& operations) {
    operations.Add(LoadCompetitionInfo);
    operations.Add(GetCompetitionTarget);
    operations.Add(LoadCompetitionRanking);
    operations.Add(RegisterOpponent);
}

}  // namespace rig
