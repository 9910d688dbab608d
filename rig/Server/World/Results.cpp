// The results of races, and the records and rankings made of them.
#include "rig/Server/World/World.h"

namespace rig {
namespace {

using Result = pb::SaveGameResultRequest;

// Caps the two lists of LoadTimeAttackRecord separately, so a reply can carry 100 times over all
// models and another 100 for one model.
constexpr int kRecordListLength = 100;
constexpr int kRankingLength = 20;
constexpr int kHistoryLength = 10;
// Must not exceed the section fields that the message declares: FindFieldByName returns null for
// an unknown name, and the loop in LoadTimeAttackRecord hands that result straight to reflection.
constexpr int kSectionCount = 7;

// Keeps a car's best run on a course. The upsert writes over a stored row only when the new time
// is smaller: against a stored 180000, 175000 replaces it, while another 180000 leaves it alone.
// The full result and the tuning change together with the time, so they describe the run that set
// it.
void RecordTime(const Call& call, const Result& request, const pb::Car& car) {
    const Result::TimeAttackResult& run = request.ta_result();
    // A zero time must not get in: it would sort before real times, and no later run could be
    // smaller. This also stops results that carry no time attack part.
    if (request.retired() || request.timeup() || run.time() == 0) {
        return;
    }
    call.db.Run(
        R"(INSERT INTO times VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT DO
                   UPDATE SET time = ?3, result = ?4, tune_power = ?5, tune_handling = ?6 WHERE ?3 < time)",
        {request.car_id(), run.course(), run.time(), run.SerializeAsString(), car.tune_power(), car.tune_handling()});
}

/// The play count tells a result that arrives twice from a second race.
void RecordFriends(const Call& call, const Result& request) {
    // The first meeting stores one race. With play counts 40, 40 and 41 arriving in turn, the
    // number of races goes 1, 1, 2, because the repeated 40 fails the WHERE of the update.
    for (const std::uint32_t friendId : request.vs_result().opponent_car_id()) {
        call.db.Run(R"(INSERT INTO friends VALUES (?1, ?2, 1, ?3) ON CONFLICT DO
                       UPDATE SET races = races + 1, last_play_count = ?3 WHERE last_play_count != ?3)",
                    {request.car_id(), friendId, request.vs_result().vs_play_count()});
    }
}

// Loads the saved state, lays the result over it and stores it, then writes the separate tables
// for times, friends and ghost battles. The car is a reference into the state, so changes to it
// are saved by StoreCar without being copied back.
void SaveGameResult(const Call& call, const Result& request, pb::SaveGameResultResponse& response) {
    pb::LoadCarResponse state = call.LoadCar(request.car_id());
    pb::Car& car = *state.mutable_car();
    UpdateCar(request.car(), car);
    car.set_last_played_at(request.has_played_at() ? request.played_at() : call.now);
    *car.mutable_last_played_place() = call.place;

    // UpdateCar has already merged the request's car. The copy drops it, so that TakeNamesakes is
    // given the counters without a second car to lay over the merged one.
    Result counters = request;
    counters.clear_car();
    TakeNamesakes(counters, state);
    TakeNamesakes(request.st_result(), state);
    TakeNamesakes(request.vs_result(), state);
    TakeNamesakes(request.rg_result(), state);
    call.StoreCar(state);

    // Tutorial progress belongs to the player, not the car, so the owner is looked up through the
    // car's row. A result without the field leaves the saved progress as it is.
    if (request.has_tutorials()) {
        call.db.Run("UPDATE users SET tutorials = ? WHERE user_id = (SELECT user_id FROM cars WHERE car_id = ?)",
                    {request.tutorials(), request.car_id()});
    }
    // Takes the merged car rather than the request's, so the tuning stored with a time is that of
    // the state just saved.
    RecordTime(call, request, car);
    RecordFriends(call, request);
    if (request.has_rg_result()) {
        const std::uint64_t sessionId = RecordGhostBattle(call, request);
        RecordTeamSticker(call, request.car_id(), request.rg_result());
        // A battle that was given up or ran out of time is still recorded, and may still earn a
        // sticker, but it yields no session id and does not count for a competition.
        if (!request.retired() && !request.timeup()) {
            response.set_ghost_session_id(sessionId);
            RecordCompetitionResult(call, request);
        }
    }
}

void SaveMultiGameResult(const Call& call, const pb::SaveMultiGameResultRequest& request,
                         pb::SaveMultiGameResultResponse&) {
    // The results are applied in order, and each one loads the state anew, so two results of the
    // same car build on one another. The single replies, with their ghost session ids, are
    // dropped.
    for (const Result& result : request.results()) {
        pb::SaveGameResultResponse unused;
        SaveGameResult(call, result, unused);
    }
}

void LoadTimeAttackRecord(const Call& call, const pb::LoadTimeAttackRecordRequest& request,
                          pb::LoadTimeAttackRecordResponse& response) {
    // One query serves both lists: an empty SqlValue makes ?2 NULL and lets every model through,
    // while a model number narrows the list to that model.
    constexpr char kBestTimes[] = R"(SELECT time FROM times JOIN cars USING (car_id)
                                     WHERE course = ?1 AND (?2 IS NULL OR model = ?2) ORDER BY time LIMIT ?3)";
    for (const SqlRow& row : call.db.Run(kBestTimes, {request.course(), SqlValue(), kRecordListLength})) {
        response.add_whole_ranking(row.Number("time"));
    }
    for (const SqlRow& row : call.db.Run(kBestTimes, {request.course(), request.model(), kRecordListLength})) {
        response.add_model_ranking(row.Number("time"));
    }
    const auto own =
        call.db.First("SELECT result FROM times WHERE car_id = ? AND course = ?", {request.car_id(), request.course()});
    if (!own) {
        return;
    }
    const auto run = own->Parse<Result::TimeAttackResult>("result");
    response.set_personal_best_time(run.time());
    // Reads section_1_time to section_7_time by name through reflection. A section that the stored
    // run does not carry is left out instead of being sent as zero.
    for (int section = 1; section <= kSectionCount; ++section) {
        const auto* field = run.GetDescriptor()->FindFieldByName("section_" + std::to_string(section) + "_time");
        if (run.GetReflection()->HasField(run, field)) {
            response.add_personal_best_section_times(run.GetReflection()->GetUInt32(run, field));
        }
    }
}

void AddTimeHistory(const Call& call, std::uint32_t carId, pb::LoadGameHistoryResponse& response) {
    // The ranks are worked out in the inner query over all cars, and the car is picked outside it.
    // Filtering inside would make each time first of one. Equal times share a rank: 100, 100 and
    // 105 rank 1, 1 and 3.
    constexpr char kOwnTimes[] = R"(
        SELECT * FROM (
            SELECT car_id, course, time, tune_power, tune_handling,
                rank() OVER (PARTITION BY course ORDER BY time) AS whole_rank,
                count(*) OVER (PARTITION BY course) AS whole_count,
                rank() OVER (PARTITION BY course, model ORDER BY time) AS model_rank,
                count(*) OVER (PARTITION BY course, model) AS model_count
            FROM times JOIN cars USING (car_id))
        WHERE car_id = ? ORDER BY course)";
    for (const SqlRow& row : call.db.Run(kOwnTimes, {carId})) {
        auto& record = *response.add_ta_records();
        record.set_course(row.Number("course"));
        record.set_time(row.Number("time"));
        record.set_tune_power(row.Number("tune_power"));
        record.set_tune_handling(row.Number("tune_handling"));
        record.set_whole_rank(row.Number("whole_rank"));
        record.set_whole_participants(row.Number("whole_count"));
        record.set_model_rank(row.Number("model_rank"));
        record.set_model_participants(row.Number("model_count"));
    }
}

void AddBattleHistory(const Call& call, std::uint32_t carId, pb::LoadGameHistoryResponse& response) {
    for (const SqlRow& row : call.db.Run("SELECT * FROM battles WHERE car_id = ? ORDER BY session_id DESC LIMIT ?",
                                         {carId, kHistoryLength})) {
        // The opponent is described by the car saved with the battle, so later changes to that car
        // do not alter the history.
        const auto opponent = row.Parse<pb::Car>("opponent");
        auto& record = *response.add_ghost_history();
        record.set_opponent_name(opponent.name());
        record.set_opponent_model(opponent.model());
        record.set_opponent_visual_model(opponent.visual_model());
        record.set_opponent_default_color(opponent.default_color());
        record.set_opponent_region_id(opponent.region_id());
        record.set_opponent_tune_power(opponent.tune_power());
        record.set_opponent_tune_handling(opponent.tune_handling());
        record.set_area(row.Number("area"));
        record.set_result(row.Number("result"));
        record.set_played_at(row.Number("played_at"));
        record.set_played_shop_name(row.Bytes("shop_name"));
    }
}

void LoadGameHistory(const Call& call, const pb::LoadGameHistoryRequest& request,
                     pb::LoadGameHistoryResponse& response) {
    const pb::LoadCarResponse state = call.LoadCar(request.car_id());
    response.set_ghost_battle_count(state.rg_play_count());
    response.set_ghost_battle_win_count(state.rg_win_count());
    AddTimeHistory(call, request.car_id(), response);
    AddBattleHistory(call, request.car_id(), response);
    // Given records are appended after the computed ones, not merged with them, so the reply can
    // exceed kHistoryLength battles and name a course twice.
    if (const auto given = call.db.First("SELECT history FROM given_histories WHERE car_id = ?", {request.car_id()})) {
        const auto history = given->Parse<pb::LoadGameHistoryResponse>("history");
        for (const auto& record : history.ta_records()) {
            *response.add_ta_records() = record;
        }
        for (const auto& battle : history.ghost_history()) {
            *response.add_ghost_history() = battle;
        }
    }
}

std::vector<SqlRow> RankedCars(const Call& call, pb::RankingType type) {
    if (type == pb::RANKING_VS_STAR) {
        return call.db.Run("SELECT state, stars AS score FROM cars WHERE stars > 0 ORDER BY stars DESC LIMIT ?",
                           {kRankingLength});
    }
    if (type == pb::RANKING_ZOLT_COIN) {
        return call.db.Run("SELECT state, coins AS score FROM cars WHERE coins > 0 ORDER BY coins DESC LIMIT ?",
                           {kRankingLength});
    }
    // For the remaining types the enum's number is itself the course number. Times sort upwards,
    // since the smallest is best, whereas stars and coins sort downwards.
    return call.db.Run(
        "SELECT state, time AS score FROM times JOIN cars USING (car_id) WHERE course = ? ORDER BY time LIMIT ?",
        {static_cast<int>(type), kRankingLength});
}

void ListRankings(const Call& call, const pb::RankingQuery& query, pb::Ranking& ranking) {
    // Walks the enum by index because its numbers need not be consecutive. Without a type in the
    // query, every ranking is listed; a ranking with no cars still gets its empty list.
    for (int index = 0; index < pb::RankingType_descriptor()->value_count(); ++index) {
        const auto type = static_cast<pb::RankingType>(pb::RankingType_descriptor()->value(index)->number());
        if (query.has_ranking_type() && query.ranking_type() != type) {
            continue;
        }
        pb::Ranking::List& list = *ranking.add_lists();
        list.set_ranking_type(type);
        for (const SqlRow& row : RankedCars(call, type)) {
            pb::Ranking::Entry& entry = *list.add_top_records();
            TakeNamesakes(row.Parse<pb::LoadCarResponse>("state").car(), entry);
            // The entry is already in the list, so the size is its place: the first gets 1. Equal
            // scores therefore get different ranks.
            entry.set_rank(list.top_records_size());
            entry.set_result(row.Number("score"));
        }
    }
}

}  // namespace

void AddResultOperations(Operations& operations) {
    operations.Add(SaveGameResult);
    operations.Add(SaveMultiGameResult);
    operations.Add(LoadTimeAttackRecord);
    operations.Add(LoadGameHistory);
    operations.Add(ListRankings);
}

}  // namespace rig
