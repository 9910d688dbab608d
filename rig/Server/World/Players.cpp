// Players, their cards and their cars.
#include "rig/Server/World/World.h"

namespace rig {
namespace {

constexpr size_t kAccessCodeDigits = 20;
constexpr std::uint32_t kLongestLockDuration = 86400;  ///< A smaller `unlock_at` cannot be a date: it counts from now.
constexpr std::int64_t kNoLimit = -1;
constexpr std::uint32_t kFirstSuccessionCode = 900000;  ///< Taken-over cars' codes; below it, 100000 + the car id.
constexpr std::int64_t kMostCars = 100;                 ///< A player owns at most this many cars.
/// The lotteries that accepting the car campaign gives: enough for a whole set even when every card is scratched to
/// its last field (one for the first piece, two for each of the next three, four for each of the other eleven).
constexpr std::uint32_t kCampaignLotteries = 1 + 3 * 2 + 11 * 4;
/// The terminal keeps the last piece of a set, whose field is fixed, to itself: it makes the campaign car at once
/// instead. So the server has seen a set complete once it has saved the pieces before it.
constexpr std::int64_t kSavedPiecesOfASet = 14;
constexpr std::uint32_t kLotteryFields = 0xF;  ///< The open bits of a card's fields, four at most.

/// A phone, which has no access code of its own, is known by its chip.
template <class Request>
std::optional<SqlRow> FindCard(const Call& call, const Request& request) {
    if (!request.access_code().empty()) {
        return call.db.First("SELECT * FROM users WHERE access_code = ?", {request.access_code()});
    }
    if (request.card_chip_id().empty()) {
        throw Refusal{pb::ERR_REQUEST};
    }
    return call.db.First("SELECT * FROM users WHERE chip_id = ?", {request.card_chip_id()});
}

template <class Request>
SqlRow FindOrRegisterCard(const Call& call, const Request& request) {
    if (std::optional<SqlRow> user = FindCard(call, request)) {
        return *user;
    }
    const std::int64_t userId =
        call.Require("INSERT INTO users (chip_id) VALUES (?) RETURNING user_id", {request.card_chip_id()})
            .Number("user_id");
    std::string accessCode = request.access_code();
    if (accessCode.empty()) {
        accessCode = std::to_string(userId);
        accessCode.insert(0, kAccessCodeDigits - accessCode.size(), '9');
    }
    return call.Require("UPDATE users SET access_code = ? WHERE user_id = ? RETURNING *", {accessCode, userId});
}

/// A player's account id and personal id are the user id.
SqlRow RequireUser(const Call& call, std::uint32_t userId) {
    return call.Require("SELECT * FROM users WHERE user_id = ?", {userId});
}

bool IsLockedByAnother(const Call& call, const SqlRow& user) {
    return user.Number("unlock_at") > call.now && user.Bytes("locked_by") != call.serial;
}

template <class Response>
void Identify(const SqlRow& user, Response& response) {
    response.set_user_id(user.Number("user_id"));
    response.set_quilcard_am_id(response.user_id());
    response.set_personal_id(response.user_id());
    response.set_access_code(user.Bytes("access_code"));
}

std::optional<SqlRow> FindCampaign(const Call& call, std::int64_t userId) {
    return call.db.First("SELECT * FROM car_campaigns WHERE user_id = ?", {userId});
}

pb::CarCampaignUserState CampaignState(const Call& call, std::int64_t userId) {
    const std::optional<SqlRow> campaign = FindCampaign(call, userId);
    return campaign ? static_cast<pb::CarCampaignUserState>(campaign->Number("state")) : pb::CAR_CAMPAIGN_NOT_ACCEPTED;
}

/// The car campaign runs while the published calendar's period lasts; without one there is none.
bool IsCampaignRunning(const Call& call) {
    pb::RegisterSystemInfoResponse calendar;
    if (!call.ReadPublished(calendar) || calendar.car_campaign_start_at() == 0 || calendar.car_campaign_end_at() == 0) {
        return false;
    }
    return calendar.car_campaign_start_at() <= call.now && call.now < calendar.car_campaign_end_at();
}

void LoadUser(const Call& call, const pb::LoadUserRequest& request, pb::LoadUserResponse& response) {
    const std::optional<SqlRow> user =
        request.create_user() ? FindOrRegisterCard(call, request) : FindCard(call, request);
    if (!user) {
        return;
    }
    if (IsLockedByAnother(call, *user)) {
        response.set_unlock_at(user->Number("unlock_at"));
        throw Refusal{pb::ERR_USER_LOCKED};
    }
    const std::optional<SqlRow> mark =
        call.db.First("SELECT * FROM player_marks WHERE user_id = ?", {user->Number("user_id")});
    if (mark && mark->Number("refusal") != pb::ERR_SUCCESS) {
        throw Refusal{static_cast<pb::ErrorCode>(mark->Number("refusal"))};
    }
    Identify(*user, response);
    if (mark && mark->Number("no_personal_id") != 0) {
        response.clear_personal_id();
    }
    if (mark && mark->Number("no_access_code") != 0) {
        response.clear_access_code();
    }
    response.set_tutorials(user->Number("tutorials"));
    response.set_car_campaign_user_state(CampaignState(call, response.user_id()));
    response.set_has_hp600_car(user->Number("has_hp600_car") != 0);
    response.set_hp600_count(user->Number("hp600_count"));
    response.set_num_of_owned_cars(
        call.Require("SELECT count(*) AS cars FROM cars WHERE user_id = ?", {response.user_id()}).Number("cars"));
    AddTeamToUser(call, response);
    // The order that the terminal saved comes first; the cars that it did not name follow, the last played first.
    for (const SqlRow& row :
         call.db.Run(R"(SELECT cars.state FROM cars
              LEFT JOIN terminal_results ON terminal_results.user_id = cars.user_id
              LEFT JOIN json_each(terminal_results.car_order) AS saved ON saved.value = cars.car_id
              WHERE cars.user_id = ?
              ORDER BY saved.key IS NULL, saved.key, cars.last_played_at DESC, cars.car_id DESC LIMIT ?)",
                     {response.user_id(), request.has_max_cars() ? request.max_cars() : kNoLimit})) {
        const auto state = row.Parse<pb::LoadCarResponse>("state");
        pb::Car& car = *response.add_cars();
        car = state.car();
        DressInTeam(call, response.user_id(), car);
        response.add_car_states()->set_has_opponent_ghost(state.has_opponent_ghost());
    }
}

void CreateUser(const Call& call, const pb::CreateUserRequest& request, pb::CreateUserResponse& response) {
    Identify(
        request.has_quilcard_am_id() ? RequireUser(call, request.quilcard_am_id()) : FindOrRegisterCard(call, request),
        response);
}

void UpdateUserLock(const Call& call, const pb::UpdateUserLockRequest& request, pb::UpdateUserLockResponse&) {
    const std::optional<SqlRow> user =
        request.has_user_id() ? RequireUser(call, request.user_id()) : FindCard(call, request);
    if (!user) {
        throw Refusal{pb::ERR_NOT_FOUND};
    }
    if (IsLockedByAnother(call, *user)) {
        throw Refusal{pb::ERR_USER_LOCKED};
    }
    const std::uint32_t unlockAt = request.unlock_at();
    const bool isDuration = 0 < unlockAt && unlockAt <= kLongestLockDuration;
    call.db.Run("UPDATE users SET unlock_at = ?, locked_by = ? WHERE user_id = ?",
                {isDuration ? call.now + unlockAt : unlockAt, call.serial, user->Number("user_id")});
}

void AskAccessCode(const Call& call, const pb::AskAccessCodeRequest& request, pb::AskAccessCodeResponse& response) {
    response.set_access_code(
        call.Require("SELECT access_code FROM users WHERE chip_id = ?", {request.card_chip_id()}).Bytes("access_code"));
}

void GrantCarRight(const Call& call, const pb::GrantCarRightRequest& request, pb::GrantCarRightResponse&) {
    if (RequireUser(call, request.user_id()).Number("hp600_count") == 0 ||
        RequireUser(call, request.target_user_id()).Number("has_hp600_car") != 0) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    call.db.Run("UPDATE users SET hp600_count = hp600_count - 1 WHERE user_id = ?", {request.user_id()});
    call.db.Run("UPDATE users SET has_hp600_car = 1 WHERE user_id = ?", {request.target_user_id()});
}

SqlRow FindOwner(const Call& call, const pb::CreateCarRequest& request) {
    if (request.user_id() != 0 || request.quilcard_am_id() != 0) {
        return RequireUser(call, request.user_id() != 0 ? request.user_id() : request.quilcard_am_id());
    }
    return FindOrRegisterCard(call, request);
}

/// A new car of the player's, made from what the cabinet gives of it, with its search code (its own for none); the
/// caller completes its setting and stores it.
pb::LoadCarResponse AddCar(const Call& call, std::int64_t userId, const pb::Car& given, std::uint32_t playedAt,
                           std::string searchCode = {}) {
    const std::uint32_t carId =
        call.Require("INSERT INTO cars (user_id) VALUES (?) RETURNING car_id", {userId}).Number("car_id");
    pb::LoadCarResponse state;
    pb::Car& car = *state.mutable_car();
    car.set_region_id(call.place.region_id());
    car.set_country(call.place.country());
    car.set_ghost_level(1);
    UpdateCar(given, car);
    car.set_car_id(carId);
    car.set_search_code(searchCode.empty() ? std::to_string(kFirstSearchCode + carId) : std::move(searchCode));
    car.set_last_played_at(playedAt);
    *car.mutable_last_played_place() = call.place;
    state.mutable_setting()->set_car_id(carId);
    return state;
}

void CreateCar(const Call& call, const pb::CreateCarRequest& request, pb::CreateCarResponse& response) {
    if (!request.has_car()) {
        throw Refusal{pb::ERR_REQUEST};
    }
    const SqlRow owner = FindOwner(call, request);
    const std::int64_t userId = owner.Number("user_id");
    if (request.method() == pb::CAR_HP600) {
        if (owner.Number("has_hp600_car") == 0) {
            throw Refusal{pb::ERR_FORBIDDEN};
        }
        call.db.Run("UPDATE users SET has_hp600_car = 0 WHERE user_id = ?", {userId});
    }
    if (request.method() == pb::CAR_CAMPAIGN) {
        const std::optional<SqlRow> campaign = FindCampaign(call, userId);
        if (!campaign || campaign->Number("state") != pb::CAR_CAMPAIGN_ACCEPTED ||
            campaign->Number("pieces") < kSavedPiecesOfASet) {
            throw Refusal{pb::ERR_FORBIDDEN};
        }
        call.db.Run("UPDATE car_campaigns SET state = ?, lotteries = 0, open_bits = 0 WHERE user_id = ?",
                    {int{pb::CAR_CAMPAIGN_FINISHED}, userId});
    }
    pb::LoadCarResponse state =
        AddCar(call, userId, request.car(), request.has_timestamp() ? request.timestamp() : call.now);
    response.set_car_id(state.car().car_id());
    response.set_search_code(state.car().search_code());
    state.mutable_setting()->set_transmission(request.transmission());
    call.StoreCar(state);
}

/// A take-over keeps the card and the converted car until it is completed. Its car's search code is known before
/// the car: it comes from the succession's own numbering.
void PrepareCarSuccession(const Call& call, const pb::PrepareCarSuccessionRequest& request,
                          pb::PrepareCarSuccessionResponse& response) {
    const std::int64_t userId = RequireUser(call, request.user_id()).Number("user_id");
    if (call.db.First("SELECT 1 FROM successions WHERE id1 = ? AND id2 = ? AND car_id IS NOT NULL",
                      {request.q7p_id1(), request.q7p_id2()})) {
        throw Refusal{pb::ERR_FORBIDDEN};  // That card's car has been taken over before.
    }
    if (call.Require("SELECT count(*) AS cars FROM cars WHERE user_id = ?", {userId}).Number("cars") >= kMostCars) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    const std::uint32_t successionId =
        call.Require(
                "INSERT INTO successions (user_id, id1, id2, card, car, played_at) VALUES (?, ?, ?, ?, ?, ?) "
                "RETURNING succession_id",
                {userId, request.q7p_id1(), request.q7p_id2(), request.q7p_binary(),
                 request.car().SerializePartialAsString(), request.timestamp()})
            .Number("succession_id");
    response.set_succession_id(successionId);
    response.set_search_code(std::to_string(kFirstSuccessionCode + successionId));
}

/// Makes the prepared car; asked again, it answers the same car. A card gives one car: a card prepared twice before
/// either was completed (its first terminal cut off before its write, say) gives it to the first completed only.
void SucceedCar(const Call& call, const pb::SucceedCarRequest& request, pb::SucceedCarResponse& response) {
    const SqlRow succession =
        call.Require("SELECT * FROM successions WHERE succession_id = ?", {request.succession_id()});
    if (const std::int64_t made = succession.Number("car_id"); made != 0) {
        response.set_car_id(made);
        return;
    }
    if (call.db.First("SELECT 1 FROM successions WHERE id1 = ? AND id2 = ? AND car_id IS NOT NULL",
                      {succession.Number("id1"), succession.Number("id2")})) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    const std::uint32_t playedAt = succession.Number("played_at");
    pb::LoadCarResponse state =
        AddCar(call, succession.Number("user_id"), succession.Parse<pb::Car>("car"),
               playedAt != 0 ? playedAt : call.now, std::to_string(kFirstSuccessionCode + request.succession_id()));
    call.StoreCar(state);
    call.db.Run("UPDATE successions SET car_id = ? WHERE succession_id = ?",
                {state.car().car_id(), request.succession_id()});
    response.set_car_id(state.car().car_id());
}

void LoadCar(const Call& call, const pb::LoadCarRequest& request, pb::LoadCarResponse& response) {
    AwardNamePlates(call);
    response = call.LoadCar(request.car_id());
    AddChallenger(call, response);
    if (pb::GhostCompetitionParameter parameter; call.ReadPublished(parameter)) {
        *response.mutable_competition_parameter() = parameter;
    }
}

void ChangeCar(const Call& call, const pb::UpdateCarRequest& request, pb::UpdateCarResponse&) {
    pb::LoadCarResponse state = call.LoadCar(request.car_id());
    UpdateCar(request.car(), *state.mutable_car());
    pb::UpdateCarRequest rest = request;
    rest.clear_car();
    TakeNamesakes(rest, state);
    call.StoreCar(state);
    if (request.has_hp600_count()) {
        call.db.Run("UPDATE users SET hp600_count = ? WHERE user_id = (SELECT user_id FROM cars WHERE car_id = ?)",
                    {request.hp600_count(), request.car_id()});
    }
}

void LoadCarCampaignInfo(const Call& call, const pb::LoadCarCampaignInfoRequest& request,
                         pb::LoadCarCampaignInfoResponse& response) {
    const std::optional<SqlRow> campaign = FindCampaign(call, RequireUser(call, request.user_id()).Number("user_id"));
    if (!campaign) {
        // The lotteries that the acceptance will give: the terminal chooses the page after the acceptance by this
        // answer, which it does not ask for again.
        response.set_car_campaign_user_state(pb::CAR_CAMPAIGN_NOT_ACCEPTED);
        response.set_num_of_pieces(0);
        response.set_num_of_remaining_lotteries(IsCampaignRunning(call) ? kCampaignLotteries : 0);
        response.set_lottery_open_bits(0);
        return;
    }
    response.set_car_campaign_user_state(static_cast<pb::CarCampaignUserState>(campaign->Number("state")));
    response.set_num_of_pieces(campaign->Number("pieces"));
    response.set_num_of_remaining_lotteries(campaign->Number("lotteries"));
    response.set_lottery_open_bits(campaign->Number("open_bits"));
}

/// The player takes part, with the lotteries of a whole set; asked again, nothing changes.
void AcceptCarCampaign(const Call& call, const pb::AcceptCarCampaignRequest& request, pb::AcceptCarCampaignResponse&) {
    const std::int64_t userId = RequireUser(call, request.user_id()).Number("user_id");
    if (!IsCampaignRunning(call)) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    call.db.Run("INSERT OR IGNORE INTO car_campaigns (user_id, state, lotteries) VALUES (?, ?, ?)",
                {userId, int{pb::CAR_CAMPAIGN_ACCEPTED}, kCampaignLotteries});
}

/// One lottery drawn: open bits 0 are a won piece (the next card starts unscratched), others the fields scratched in
/// vain so far.
void SaveCarCampaignInfo(const Call& call, const pb::SaveCarCampaignInfoRequest& request,
                         pb::SaveCarCampaignInfoResponse&) {
    const std::int64_t userId = RequireUser(call, request.user_id()).Number("user_id");
    const std::optional<SqlRow> campaign = FindCampaign(call, userId);
    if (!campaign || campaign->Number("state") != pb::CAR_CAMPAIGN_ACCEPTED || campaign->Number("lotteries") == 0) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    if ((request.lottery_open_bits() & ~kLotteryFields) != 0) {
        throw Refusal{pb::ERR_REQUEST};
    }
    const bool isWon = request.lottery_open_bits() == 0;
    call.db.Run(
        "UPDATE car_campaigns SET lotteries = lotteries - 1, pieces = pieces + ?, open_bits = ? WHERE user_id = ?",
        {isWon ? 1 : 0, request.lottery_open_bits(), userId});
}

}  // namespace

void AddPlayerOperations(Operations& operations) {
    operations.Add(LoadUser);
    operations.Add(CreateUser);
    operations.Add(UpdateUserLock);
    operations.Add(AskAccessCode);
    operations.Add(GrantCarRight);
    operations.Add(CreateCar);
    operations.Add(PrepareCarSuccession);
    operations.Add(SucceedCar);
    operations.Add(LoadCar);
    operations.Add(ChangeCar);
    operations.Add(LoadCarCampaignInfo);
    operations.Add(AcceptCarCampaign);
    operations.Add(SaveCarCampaignInfo);
}

}  // namespace rig
