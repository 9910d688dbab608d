// Ghost battles: trails, the search for opponents, revenges and crowns.
#include "rig/Server/World/World.h"

namespace rig {
namespace {

// Caps the lists of ghosts, cars and friends whose queries take it as their LIMIT; ListGhosts and
// ListCrowns have no cap.
constexpr int kListLength = 10;
constexpr std::int64_t kHighestLevel = 3;  ///< Of a revenge, and of a friendship.
constexpr std::int64_t kAllRegions = 99;   ///< A search's region abroad that stands for all of them, as 0 does.

pb::Car CarOf(const SqlRow& row) {
    return row.Parse<pb::LoadCarResponse>("state").car();
}

/// From a row of a trail joined with its car.
pb::GhostCar GhostOf(const SqlRow& row) {
    // The row must carry state, area and ramp, since reading an absent column throws. Every query
    // that feeds this selects all three.
    pb::GhostCar ghost;
    *ghost.mutable_car() = CarOf(row);
    ghost.set_area(row.Number("area"));
    ghost.set_ramp(row.Number("ramp"));
    ghost.set_nonhuman(false);
    // Taken from the car just copied in, so the car has to be set first.
    ghost.set_ghost_level(ghost.car().ghost_level());
    return ghost;
}

/// The cars that have beaten this one's ghost and not been beaten since, the latest first.
std::vector<pb::GhostCar> FindRevenges(const Call& call, std::uint32_t carId, bool isUnansweredOnly) {
    // The joined trail must be the winner's own in the area of that battle, so each revenge
    // offered has a trail to race. Grouping leaves one row per winner, and because of
    // max(session_id) SQLite takes area and ramp from his latest win. With ?2 false the last
    // condition drops out and answered battles count as well.
    constexpr char kWinners[] = R"(
        SELECT state, area, ramp, count(*) AS wins, max(session_id) AS latest
        FROM battles JOIN trails USING (car_id, area) JOIN cars USING (car_id)
        WHERE opponent_id = ?1 AND car_id != ?1 AND result > 0 AND NOT is_avenged AND NOT (?2 AND is_answered)
        GROUP BY car_id ORDER BY latest DESC LIMIT ?3)";
    std::vector<pb::GhostCar> ghosts;
    for (const SqlRow& row : call.db.Run(kWinners, {carId, isUnansweredOnly, kListLength})) {
        // One level for each win not yet avenged, up to the cap: two wins give level 2, five give
        // level 3.
        ghosts.emplace_back(GhostOf(row)).set_revenge_level(std::min(row.Number("wins"), kHighestLevel));
    }
    return ghosts;
}

std::vector<SqlRow> FindPastOpponents(const Call& call, std::uint32_t carId) {
    // Grouped so that an opponent met many times is listed once, at the place of the latest
    // battle.
    return call.db.Run(R"(SELECT state FROM battles JOIN cars ON cars.car_id = opponent_id WHERE battles.car_id = ?
                          GROUP BY opponent_id ORDER BY max(session_id) DESC LIMIT ?)",
                       {carId, kListLength});
}

void RegisterGhostTrail(const Call& call, const pb::RegisterGhostTrailRequest& request,
                        pb::RegisterGhostTrailResponse&) {
    if (!request.has_ghost() || request.trail().empty()) {
        throw Refusal{pb::ERR_REQUEST};
    }
    // The owner and the time come from the recorded battle, not from the upload. The session id
    // becomes the trail id, so a greater id means a later battle, and the update below relies on
    // that.
    const SqlRow battle = call.Require("SELECT * FROM battles WHERE session_id = ?", {request.ghost_session_id()});
    // Uploads can be held up, and an old one must not replace a newer.
    call.db.Run(R"(INSERT INTO trails VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT DO
                   UPDATE SET trail_id = ?1, ramp = ?4, played_at = ?5, trail = ?6 WHERE ?1 > trail_id)",
                {request.ghost_session_id(), battle.Number("car_id"), request.ghost().area(), request.ghost().ramp(),
                 battle.Number("played_at"), request.trail()});
}

void GetGhostTrail(const Call& call, const pb::GhostTrailQuery& query, pb::GhostTrail& trail) {
    pb::GhostCompetitionTarget target;
    // The target's ghost trail is published, not recorded by a battle, so it is recognised by
    // trail and car together. The presence test keeps a query without a trail id from matching a
    // target whose id is 0.
    const bool isTarget = query.has_trail_id() && call.ReadPublished(target) && query.trail_id() == target.trail_id() &&
                          query.car_id() == target.ghost_car().car().car_id();
    // When no trail is published, the lookup goes on in the table like any other.
    if (isTarget && call.ReadPublished(trail)) {
        return;
    }
    // A NULL parameter switches its filter off, and a trail id of 0 counts as not given. With
    // neither area nor id, the order makes the car's latest trail the answer.
    const SqlRow row = call.Require(R"(SELECT * FROM trails WHERE car_id = ?1 AND (?2 IS NULL OR area = ?2)
                                       AND (?3 IS NULL OR trail_id = ?3) ORDER BY trail_id DESC)",
                                    {query.car_id(), SqlValue::If(query.has_area(), query.area()),
                                     SqlValue::If(query.trail_id() != 0, query.trail_id())});
    trail.set_car_id(query.car_id());
    trail.set_area(row.Number("area"));
    trail.set_ramp(row.Number("ramp"));
    trail.set_played_at(row.Number("played_at"));
    trail.set_trail(row.Bytes("trail"));
}

void ListGhosts(const Call& call, const pb::GhostListQuery& query, pb::GhostList& list) {
    for (const SqlRow& row : call.db.Run(R"(SELECT state, area, ramp FROM trails JOIN cars USING (car_id)
                                            WHERE car_id = ?1 AND (?2 IS NULL OR area = ?2) ORDER BY area)",
                                         {query.car_id(), SqlValue::If(query.has_area(), query.area())})) {
        *list.add_ghosts() = GhostOf(row);
    }
}

void SummarizeGhosts(const Call& call, const pb::GhostSummaryQuery& query, pb::GhostSummary& summary) {
    // One ghost per car: max(trail_id) makes SQLite take area and ramp from the car's latest trail
    // among those that pass the filters.
    constexpr char kGhosts[] = R"(
        SELECT state, area, ramp, max(trail_id) AS latest FROM trails JOIN cars USING (car_id)
        WHERE (?1 IS NULL OR region_id = ?1) AND (?2 IS NULL OR ghost_level = ?2) AND (?3 IS NULL OR area = ?3)
        GROUP BY car_id ORDER BY latest DESC LIMIT ?4)";
    for (const SqlRow& row : call.db.Run(kGhosts, {SqlValue::If(query.has_region_id(), query.region_id()),
                                                   SqlValue::If(query.has_ghost_level(), query.ghost_level()),
                                                   SqlValue::If(query.has_area(), query.area()), kListLength})) {
        *summary.add_ghosts() = GhostOf(row);
    }
}

void SearchCars(const Call& call, const pb::CarSummaryQuery& query, pb::CarSummary& summary) {
    // The window count is taken before LIMIT cuts the rows, so 37 matching cars give a hit count
    // of 37 with 10 cars listed. A region of 0 or 99 passes every car, as does leaving the region
    // out.
    constexpr char kCars[] = R"(
        SELECT state, count(*) OVER () AS hits FROM cars
        WHERE (?1 IS NULL OR ?1 IN (0, ?8) OR region_id = ?1) AND (?2 IS NULL OR ghost_level = ?2)
            AND (?3 IS NULL OR manufacturer = ?3) AND (?4 IS NULL OR model = ?4) AND (?5 IS NULL OR name = ?5)
            AND (?6 IS NULL OR search_code = ?6)
        ORDER BY last_played_at DESC LIMIT ?7)";
    // Without a match there is no row to read the count from, so the zero is set beforehand.
    summary.set_hit_count(0);
    for (const SqlRow& row : call.db.Run(
             kCars, {SqlValue::If(query.has_region_id(), query.region_id()),
                     SqlValue::If(query.has_ghost_level(), query.ghost_level()),
                     SqlValue::If(query.has_manufacturer(), query.manufacturer()),
                     SqlValue::If(query.has_model(), query.model()), SqlValue::If(query.has_name(), query.name()),
                     SqlValue::If(query.has_search_code(), query.search_code()), kListLength, kAllRegions})) {
        summary.set_hit_count(row.Number("hits"));
        *summary.add_cars() = CarOf(row);
    }
}

void CountCars(const Call& call, const pb::CarSummaryCountQuery&, pb::CarSummaryCount& counts) {
    // Only combinations that some car has are listed; the terminal gets no entry for a count of
    // zero.
    for (const SqlRow& row : call.db.Run(R"(SELECT region_id, ghost_level, manufacturer, model, count(*) AS hits
                                            FROM cars GROUP BY region_id, ghost_level, manufacturer, model)")) {
        auto& count = *counts.add_summary();
        count.set_region_id(row.Number("region_id"));
        count.set_ghost_level(row.Number("ghost_level"));
        count.set_manufacturer(row.Number("manufacturer"));
        count.set_model(row.Number("model"));
        count.set_hit_count(row.Number("hits"));
    }
}

void LoadRevenges(const Call& call, const pb::LoadRevengesRequest& request, pb::LoadRevengesResponse& response) {
    // Answered battles are included here, so a winner stays on the list after a lost revenge until
    // he is beaten.
    for (const pb::GhostCar& ghost : FindRevenges(call, request.car_id(), false)) {
        *response.add_ghosts() = ghost;
    }
}

void LoadBattleHistory(const Call& call, const pb::LoadGhostBattleHistoryRequest& request,
                       pb::LoadGhostBattleHistoryResponse& response) {
    for (const SqlRow& row : FindPastOpponents(call, request.car_id())) {
        *response.add_cars() = CarOf(row);
    }
}

void LoadBattleInfo(const Call& call, const pb::LoadGhostBattleInfoRequest& request,
                    pb::LoadGhostBattleInfoResponse& response) {
    const std::uint32_t carId = request.car_id();
    // Uses the same lookups as LoadRevenges and LoadBattleHistory, so the flags agree with what
    // those lists would show.
    response.set_has_revenges(!FindRevenges(call, carId, false).empty());
    response.set_has_history(!FindPastOpponents(call, carId).empty());
    for (const SqlRow& row : call.db.Run(R"(SELECT state, races FROM friends JOIN cars ON cars.car_id = friend_id
                                            WHERE friends.car_id = ? ORDER BY races DESC LIMIT ?)",
                                         {carId, kListLength})) {
        pb::FriendCar& friendCar = *response.add_friend_cars();
        *friendCar.mutable_car() = CarOf(row);
        friendCar.set_friendship_level(std::min(row.Number("races"), kHighestLevel));
    }
    // The friend raced most often among those with a trail, with his latest trail. Friends without
    // one drop out in the join, and if none is left the field stays unset.
    if (const auto row = call.db.First(R"(SELECT state, area, ramp FROM trails JOIN cars USING (car_id)
                                          JOIN friends ON friend_id = trails.car_id WHERE friends.car_id = ?
                                          ORDER BY races DESC, trail_id DESC)",
                                       {carId})) {
        *response.mutable_default_opponent() = GhostOf(*row);
    }
}

void ListCrowns(const Call& call, const pb::CrownListQuery&, pb::CrownList& list) {
    for (const SqlRow& row : call.db.Run("SELECT * FROM crowns JOIN cars USING (car_id) ORDER BY area")) {
        pb::Crown& crown = *list.add_crowns();
        crown.set_car_id(row.Number("car_id"));
        crown.set_area(row.Number("area"));
        crown.set_unlock_at(row.Number("unlock_at"));
        *crown.mutable_car() = CarOf(row);
    }
}

void LockCrown(const Call& call, const pb::LockCrownRequest& request, pb::LockCrownResponse&) {
    // Creates the crown's row if there is none to lock yet; an existing row, with its lock, is
    // left as it is.
    call.db.Run("INSERT OR IGNORE INTO crowns (area, car_id) VALUES (?, ?)", {request.area(), request.car_id()});
    // Selected by area and car, so the row is found only while this car holds the crown.
    const SqlRow crown =
        call.Require("SELECT * FROM crowns WHERE area = ? AND car_id = ?", {request.area(), request.car_id()});
    // The terminal that set the lock may renew or release it early. For others it ends by itself
    // once its time has passed.
    if (crown.Number("unlock_at") > call.now && crown.Bytes("locked_by") != call.serial) {
        throw Refusal{pb::ERR_USER_LOCKED};
    }
    // A lock time of 0 releases the crown at once; 30 at time 1000 locks it until 1030.
    const std::uint32_t unlockAt = request.lock_time() == 0 ? 0 : call.now + request.lock_time();
    call.db.Run("UPDATE crowns SET unlock_at = ?, locked_by = ? WHERE area = ?",
                {unlockAt, call.serial, request.area()});
}

}  // namespace

std::uint64_t RecordGhostBattle(const Call& call, const pb::SaveGameResultRequest& request) {
    const auto& battle = request.rg_result();
    const std::uint32_t carId = request.car_id();
    // The same car, play count and time mean a result sent again. It gets the earlier session id,
    // and neither the revenges nor the crown are touched a second time.
    if (const auto earlier =
            call.db.First("SELECT session_id FROM battles WHERE car_id = ? AND play_count = ? AND played_at = ?",
                          {carId, battle.rg_play_count(), request.played_at()})) {
        return earlier->Number("session_id");
    }
    // The roles are swapped here: these are the battles in which today's opponent raced this car.
    // Any result answers them, but only a win avenges them, and a later loss does not undo that.
    // If B beat A twice and A then loses to B, both rows are answered and still open; once A wins,
    // both are avenged.
    call.db.Run(R"(UPDATE battles SET is_answered = 1, is_avenged = is_avenged OR ?
                   WHERE car_id = ? AND opponent_id = ?)",
                {battle.result() > 0, battle.opponent_car_id(), carId});
    // REPLACE puts in a new row, so the columns not named here, the lock among them, fall back to
    // their defaults and the old holder's lock does not bind the new one.
    if (battle.grabbed_crown()) {
        call.db.Run("REPLACE INTO crowns (area, car_id) VALUES (?, ?)", {battle.area(), carId});
    }
    // The new session id goes back to the caller; RegisterGhostTrail later finds the battle by it.
    return call
        .Require(
            R"(INSERT INTO battles (car_id, play_count, played_at, opponent_id, opponent, area, result, shop_name)
                    VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING session_id)",
            {carId, battle.rg_play_count(), request.played_at(), battle.opponent_car_id(),
             battle.opponent_car().SerializePartialAsString(), battle.area(), battle.result(), call.place.shop_name()})
        .Number("session_id");
}

void AddChallenger(const Call& call, pb::LoadCarResponse& response) {
    // The response must already hold the car, whose id is read here. Only unanswered battles
    // count, so a challenger stops appearing once raced, even if he won again by his old ghost.
    const std::vector<pb::GhostCar> ghosts = FindRevenges(call, response.car().car_id(), true);
    if (!ghosts.empty()) {
        *response.mutable_challenger() = ghosts.front();
    }
}

// The handlers above are local to this file and become reachable only by being added here.
void AddGhostOperations(Operations& operations) {
    operations.Add(RegisterGhostTrail);
    operations.Add(GetGhostTrail);
    operations.Add(ListGhosts);
    operations.Add(SummarizeGhosts);
    operations.Add(SearchCars);
    operations.Add(CountCars);
    operations.Add(LoadRevenges);
    operations.Add(LoadBattleHistory);
    operations.Add(LoadBattleInfo);
    operations.Add(ListCrowns);
    operations.Add(LockCrown);
}

}  // namespace rig
