/*
 * Keeps the game server's world in one SQLite file and runs each request on it as a transaction.
 * World::Perform finds the operation by the request's protobuf type, hands it a Call with the
 * database, place, serial and time, and turns a thrown Refusal into a rollback and an error
 * answer. The static World functions bypass the operations and open a connection of their own; the
 * schema's WAL mode lets readers on one connection go on while another writes. A car is kept as a
 * serialized LoadCarResponse, and StoreCarState writes it together with the columns copied from
 * it, so a change to a car belongs there.
 */
#include "rig/Server/World/World.h"

#include <google/protobuf/reflection.h>

#include <ctime>

#include "APP/Network/Http/Reply.h"

namespace rig {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// A car's `state` is its LoadCarResponse; the columns beside it repeat what searches and rankings need.
constexpr char kSchema[] = R"(
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = OFF;
    CREATE TABLE IF NOT EXISTS announcements (type PRIMARY KEY, message);
    CREATE TABLE IF NOT EXISTS places (place_id PRIMARY KEY, place);
    CREATE TABLE IF NOT EXISTS cabinets (serial PRIMARY KEY, running_time DEFAULT 0);
    CREATE TABLE IF NOT EXISTS users (
        user_id INTEGER PRIMARY KEY, chip_id, access_code, tutorials DEFAULT 0, unlock_at DEFAULT 0, locked_by,
        has_hp600_car DEFAULT 0, hp600_count DEFAULT 0);
    CREATE TABLE IF NOT EXISTS cars (
        car_id INTEGER PRIMARY KEY, user_id, state, name, search_code, region_id, ghost_level, manufacturer, model,
        last_played_at, stars, coins);
    CREATE TABLE IF NOT EXISTS times (car_id, course, time, result, tune_power, tune_handling,
        PRIMARY KEY (car_id, course));
    CREATE TABLE IF NOT EXISTS friends (car_id, friend_id, races, last_play_count, PRIMARY KEY (car_id, friend_id));
    CREATE TABLE IF NOT EXISTS battles (
        session_id INTEGER PRIMARY KEY, car_id, play_count, played_at, opponent_id, opponent, area, result, shop_name,
        is_answered DEFAULT 0, is_avenged DEFAULT 0, UNIQUE (car_id, play_count, played_at));
    CREATE TABLE IF NOT EXISTS trails (trail_id, car_id, area, ramp, played_at, trail, PRIMARY KEY (car_id, area));
    CREATE TABLE IF NOT EXISTS crowns (area PRIMARY KEY, car_id, unlock_at DEFAULT 0, locked_by);
    CREATE TABLE IF NOT EXISTS entrants (competition_id, car_id, result, braking_point,
        PRIMARY KEY (competition_id, car_id));
    CREATE TABLE IF NOT EXISTS competitions (competition_id PRIMARY KEY, target);
    CREATE TABLE IF NOT EXISTS awarded_competitions (competition_id PRIMARY KEY);
    CREATE TABLE IF NOT EXISTS terminal_results (user_id PRIMARY KEY, car_order, team_car_id, notices_confirmed,
        saved_at);
    CREATE TABLE IF NOT EXISTS player_marks (user_id PRIMARY KEY, refusal DEFAULT 0, no_personal_id DEFAULT 0,
                                             no_access_code DEFAULT 0);
    CREATE TABLE IF NOT EXISTS team_information (user_id PRIMARY KEY, information);
    CREATE TABLE IF NOT EXISTS team_notices (user_id, notice, shown DEFAULT 0);
    CREATE TABLE IF NOT EXISTS successions (succession_id INTEGER PRIMARY KEY, user_id, id1, id2, card, car, played_at,
        car_id);
    CREATE TABLE IF NOT EXISTS teams (team_id INTEGER PRIMARY KEY, name, leader_user_id, place_id, home_place,
        created_at, sticker_font DEFAULT 0, closed DEFAULT 0, recruitment_suspended DEFAULT 0, dissolved DEFAULT 0);
    CREATE TABLE IF NOT EXISTS team_members (user_id PRIMARY KEY, team_id, joined_at);
    CREATE TABLE IF NOT EXISTS team_applications (user_id PRIMARY KEY, team_id, applied_at, expires_at);
    CREATE TABLE IF NOT EXISTS team_foundings (user_id PRIMARY KEY, founded_at);
    CREATE TABLE IF NOT EXISTS team_news (team_id, datetime, news);
    CREATE TABLE IF NOT EXISTS team_stickers_earned (team_id, opponent_team_id, user_id, earned_at);
    CREATE TABLE IF NOT EXISTS team_sticker_entries (team_id, opponent_team_id, opponent_name, count, made_at,
        in_medal DEFAULT 0);
    CREATE TABLE IF NOT EXISTS given_histories (car_id PRIMARY KEY, history);
    CREATE TABLE IF NOT EXISTS team_campaign_applications (user_id PRIMARY KEY, team_name UNIQUE, applied_at);
    CREATE TABLE IF NOT EXISTS team_campaign_refused_words (word PRIMARY KEY);
    CREATE TABLE IF NOT EXISTS car_campaigns (user_id PRIMARY KEY, state, pieces DEFAULT 0, lotteries DEFAULT 0,
        open_bits DEFAULT 0);
)";

// ListFields reports set fields and non-empty lists only, so a field absent from the message never
// reaches the callers' copying.
std::vector<const FieldDescriptor*> PresentFields(const Message& message) {
    std::vector<const FieldDescriptor*> fields;
    message.GetReflection()->ListFields(message, &fields);
    return fields;
}

}  // namespace

// Works on one level: a nested message is neither created nor entered, which is why the second
// GiveCars calls this for the car and again for its setting.
void FillRequiredFields(Message& response) {
    const auto& access = *response.GetReflection();
    for (int index = 0; index < response.GetDescriptor()->field_count(); ++index) {
        const FieldDescriptor* field = response.GetDescriptor()->field(index);
        // A value that is already set stays, even an explicit zero. is_required() has to be asked
        // first, because HasField accepts only singular fields and a required field is never a
        // list.
        if (!field->is_required() || access.HasField(response, field)) {
            continue;
        }
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_UINT32) {
            access.SetUInt32(&response, field, 0);
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_BOOL) {
            access.SetBool(&response, field, false);
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
            access.SetString(&response, field, "");
        }
    }
}

namespace {

// `from` and `to` must agree in C++ type and in being a list or not. TakeNamesakes checks both
// beforehand, since protobuf reflection ends the process when an accessor does not fit its field.
void TakeField(const Message& source, const FieldDescriptor* from, Message& target, const FieldDescriptor* to) {
    const auto& in = *source.GetReflection();
    const auto& out = *target.GetReflection();
    const FieldDescriptor::CppType type = from->cpp_type();
    // Lists are told apart first, because cpp_type() gives a list's element type: a uint32 list
    // would otherwise enter the scalar branch below, whose accessors take singular fields only.
    if (from->is_repeated()) {
        out.GetMutableRepeatedFieldRef<std::uint32_t>(&target, to)
            .CopyFrom(in.GetRepeatedFieldRef<std::uint32_t>(source, from));
    } else if (type == FieldDescriptor::CPPTYPE_UINT32) {
        out.SetUInt32(&target, to, in.GetUInt32(source, from));
    } else if (type == FieldDescriptor::CPPTYPE_INT32) {
        out.SetInt32(&target, to, in.GetInt32(source, from));
    } else if (type == FieldDescriptor::CPPTYPE_UINT64) {
        out.SetUInt64(&target, to, in.GetUInt64(source, from));
    } else if (type == FieldDescriptor::CPPTYPE_BOOL) {
        out.SetBool(&target, to, in.GetBool(source, from));
    } else if (type == FieldDescriptor::CPPTYPE_STRING) {
        out.SetString(&target, to, in.GetString(source, from));
    } else {
        // Merging keeps the target's nested fields that the source leaves unset. Lists inside the
        // nested message are appended to, unlike a list at the top level, which CopyFrom replaces.
        out.MutableMessage(&target, to)->MergeFrom(in.GetMessage(source, from));
    }
}

/// The serial of a cabinet that is not in the shop.
constexpr char kOutsideCabinet[] = "OUTSIDE";

/// Throws std::runtime_error for a card that is not registered.
std::int64_t RequireUserId(Database& db, const std::string& accessCode) {
    // Callers resolve the user before or within the parameter list of their statement, so for an
    // unknown card the exception comes first and no row is changed.
    const std::optional<SqlRow> user = db.First("SELECT user_id FROM users WHERE access_code = ?", {accessCode});
    if (!user) {
        throw std::runtime_error("no player has the access code " + accessCode);
    }
    return user->Number("user_id");
}

}  // namespace

// Fields are matched by name alone, so the two messages may number them differently. A source
// field without a fitting namesake is passed over silently, and renaming a field in one message
// quietly ends its copying.
void TakeNamesakes(const Message& source, Message& target) {
    for (const FieldDescriptor* from : PresentFields(source)) {
        const FieldDescriptor* to = target.GetDescriptor()->FindFieldByName(from->name());
        if (to && to->cpp_type() == from->cpp_type() && to->is_repeated() == from->is_repeated()) {
            TakeField(source, from, target, to);
        }
    }
}

// Merging skips cleared fields, so the stored id and search code survive: an update that names car
// 9, laid over car 7, leaves it car 7. Other fields missing from the update keep their stored
// values as well.
void UpdateCar(const pb::Car& update, pb::Car& car) {
    pb::Car allowed = update;
    allowed.clear_car_id();
    allowed.clear_search_code();
    car.MergeFrom(allowed);
}

// Within an operation the Refusal travels up to Perform, which undoes everything the request has
// written so far. The statement may also be an INSERT with RETURNING, as in GiveCars, where the
// returned row is the one required.
SqlRow Call::Require(const char* statement, const std::vector<SqlValue>& parameters) const {
    std::optional<SqlRow> row = db.First(statement, parameters);
    if (!row) {
        throw Refusal{pb::ERR_NOT_FOUND};
    }
    return *std::move(row);
}

// The team is put on at each load instead of being trusted from the stored state, so that a change
// of team shows without rewriting the members' cars. A car id without a row ends in ERR_NOT_FOUND.
pb::LoadCarResponse Call::LoadCar(std::uint32_t carId) const {
    const SqlRow row = Require("SELECT user_id, state FROM cars WHERE car_id = ?", {carId});
    pb::LoadCarResponse state = row.Parse<pb::LoadCarResponse>("state");
    DressInTeam(*this, row.Number("user_id"), *state.mutable_car());
    return state;
}

namespace {

// The row is chosen by the car id inside the state, so that id must be set and the row must
// already exist; for an unknown id the UPDATE matches nothing. The owner in `user_id` is not
// touched.
void StoreCarState(Database& db, const pb::LoadCarResponse& state) {
    const pb::Car& car = state.car();
    // One statement writes the state and its copied columns, so the two cannot drift apart.
    // Partial serialization accepts a state that lacks required fields. Note that `stars` comes
    // from vs_star_count and `coins` from zolt_coin, which belong to the response and not to its
    // car.
    db.Run(R"(UPDATE cars SET state = ?, name = ?, search_code = ?, region_id = ?, ghost_level = ?, manufacturer = ?,
              model = ?, last_played_at = ?, stars = ?, coins = ? WHERE car_id = ?)",
           {state.SerializePartialAsString(), car.name(), car.search_code(), car.region_id(), car.ghost_level(),
            car.manufacturer(), car.model(), car.last_played_at(), state.vs_star_count(), state.zolt_coin(),
            car.car_id()});
}

}  // namespace

void Call::StoreCar(const pb::LoadCarResponse& state) const {
    StoreCarState(db, state);
}

// The caller passes an empty message of the type it wants, and the full type name is the key under
// which Publish and Announce store it. Bytes that do not parse also answer false.
bool Call::ReadPublished(Message& announcement) const {
    const auto row = db.First("SELECT message FROM announcements WHERE type = ?", {announcement.GetTypeName()});
    return row && announcement.ParsePartialFromString(row->Bytes("message"));
}

// Generated message types have one descriptor each, so comparing addresses compares types. The
// pointer leads into the map, whose nodes do not move when others are added; null means that no
// operation takes this request.
const Operations::Operation* Operations::Find(const Message& request) const {
    const auto found = m_byRequest.find(request.GetDescriptor());
    return found != m_byRequest.end() ? &found->second : nullptr;
}

World::World(const std::filesystem::path& databaseFile, const Sys::Arcauth::Shop& shop) : m_db(databaseFile, kSchema) {
    m_place.set_place_id(shop.placeId);
    m_place.set_shop_name(shop.name);
    m_place.set_region_id(shop.regionId);
    m_place.set_country(shop.country);
    // Operations::Add assigns by request type, so if two subjects took the same request, the one
    // registered later would replace the earlier.
    AddCabinetOperations(m_operations);
    AddPlayerOperations(m_operations);
    AddResultOperations(m_operations);
    AddGhostOperations(m_operations);
    AddCompetitionOperations(m_operations);
    AddTerminalOperations(m_operations);
    AddTeamOperations(m_operations);
}

int World::Perform(const std::string& serial, const Message& request, Message& response) {
    // The lookup precedes BEGIN, so an unknown request leaves without any transaction to close.
    const Operations::Operation* operation = m_operations.Find(request);
    if (!operation) {
        return Sys::Http::kNotImplemented;
    }
    pb::ErrorCode outcome = pb::ERR_SUCCESS;
    // SQLite does not nest BEGIN, and all requests share this connection, which is why calls must
    // not overlap. It stands outside the try block because there is nothing to roll back until it
    // has succeeded.
    m_db.Run("BEGIN");
    // The clock is read once as the Call is built, so an operation that uses call.now sees the
    // same second throughout. COMMIT is inside the block too: if it throws, the handlers below
    // roll back.
    try {
        (*operation)({m_db, m_place, serial, static_cast<std::uint32_t>(std::time(nullptr))}, request, response);
        m_db.Run("COMMIT");
    } catch (const Refusal& refusal) {
        m_db.Run("ROLLBACK");
        // The response is not cleared, so whatever the operation filled in before it refused goes
        // out with the error code.
        outcome = refusal.code;
    } catch (...) {
        // Without this rollback the transaction would stay open and the next request's BEGIN would
        // fail. The exception then goes on to the caller, with no status and an unfinished
        // response.
        m_db.Run("ROLLBACK");
        throw;
    }
    // Having an `error` field is what marks a method's response. For a refusal with ERR_NOT_FOUND,
    // a response with the field carries that code under an OK status, while one without it yields
    // only the not-found status, whatever the code was.
    const FieldDescriptor* error = response.GetDescriptor()->FindFieldByName("error");
    if (!error) {
        return outcome == pb::ERR_SUCCESS ? Sys::Http::kOk : Sys::Http::kNotFound;
    }
    response.GetReflection()->SetEnumValue(&response, error, outcome);
    // An operation that refused early may have left required fields unset, and protobuf counts a
    // message as incomplete until they are set.
    FillRequiredFields(response);
    return Sys::Http::kOk;
}

// kSchema is private to this source file, so operations defined elsewhere open the database
// through here.
Database OpenWorldDatabase(const std::filesystem::path& databaseFile) {
    return Database(databaseFile, kSchema);
}

// The access code identifies the player. If it is known, nothing is written and the stored chip id
// stays, even when another is passed; a new row takes the schema's defaults for all else.
void World::RegisterPlayer(const std::filesystem::path& databaseFile, const std::string& chipId,
                           const std::string& accessCode) {
    Database db(databaseFile, kSchema);
    if (!db.First("SELECT user_id FROM users WHERE access_code = ?", {accessCode})) {
        db.Run("INSERT INTO users (chip_id, access_code) VALUES (?, ?)", {chipId, accessCode});
    }
}

void World::GiveCarRights(const std::filesystem::path& databaseFile, const std::string& chipId,
                          const std::string& accessCode, std::uint32_t rights) {
    RegisterPlayer(databaseFile, chipId, accessCode);
    Database db(databaseFile, kSchema);
    // The number is set, not added: giving 2 and then 3 leaves 3.
    db.Run("UPDATE users SET hp600_count = ? WHERE access_code = ?", {rights, accessCode});
}

// Looks the player up by chip id, whereas most functions here go by access code.
std::optional<CarRights> World::ReadCarRights(const std::filesystem::path& databaseFile, const std::string& chipId) {
    Database db(databaseFile, kSchema);
    const std::optional<SqlRow> row =
        db.First("SELECT hp600_count, has_hp600_car FROM users WHERE chip_id = ?", {chipId});
    if (!row) {
        return std::nullopt;
    }
    return CarRights{static_cast<std::uint32_t>(row->Number("hp600_count")), row->Number("has_hp600_car") != 0};
}

std::vector<std::uint32_t> World::GiveCars(const std::filesystem::path& databaseFile, const std::string& chipId,
                                           const std::string& accessCode,
                                           const std::vector<pb::LoadCarResponse>& cars) {
    Database db(databaseFile, kSchema);
    if (!db.First("SELECT user_id FROM users WHERE access_code = ?", {accessCode})) {
        db.Run("INSERT INTO users (chip_id, access_code) VALUES (?, ?)", {chipId, accessCode});
    }
    // By now the row exists, found or just inserted, so the result can be dereferenced unchecked.
    const std::int64_t userId =
        db.First("SELECT user_id FROM users WHERE access_code = ?", {accessCode})->Number("user_id");
    std::vector<std::uint32_t> ids;
    for (const pb::LoadCarResponse& given : cars) {
        // The row is inserted with its owner only, because the state must contain the id that this
        // insert yields. StoreCarState fills in the rest below.
        const std::uint32_t carId =
            db.First("INSERT INTO cars (user_id) VALUES (?) RETURNING car_id", {userId})->Number("car_id");
        pb::LoadCarResponse state = given;
        // What the test leaves out of the car is stock.
        FillRequiredFields(*state.mutable_car());
        // The new id overrides any that the given car had, in the car and in its setting, so one
        // template may be given several times.
        state.mutable_car()->set_car_id(carId);
        // Car 7 gets the search code 100007.
        state.mutable_car()->set_search_code(std::to_string(kFirstSearchCode + carId));
        state.mutable_setting()->set_car_id(carId);
        StoreCarState(db, state);
        ids.push_back(carId);
    }
    return ids;
}

pb::LoadCarResponse World::ReadCar(const std::filesystem::path& databaseFile, std::uint32_t carId) {
    Database db(databaseFile, kSchema);
    const std::optional<SqlRow> row = db.First("SELECT state FROM cars WHERE car_id = ?", {carId});
    if (!row) {
        throw std::runtime_error("no car " + std::to_string(carId));
    }
    return row->Parse<pb::LoadCarResponse>("state");
}

std::string World::ReadSuccessionCard(const std::filesystem::path& databaseFile, std::uint32_t carId) {
    Database db(databaseFile, kSchema);
    const std::optional<SqlRow> row = db.First("SELECT card FROM successions WHERE car_id = ?", {carId});
    return row ? row->Bytes("card") : std::string();
}

void World::HoldCompetition(const std::filesystem::path& databaseFile, const pb::GhostCompetitionTarget& target) {
    Database db(databaseFile, kSchema);
    // Holding a competition again under the same id replaces its target; its entrants are in
    // another table and stay.
    db.Run("REPLACE INTO competitions VALUES (?, ?)", {target.competition_id(), target.SerializePartialAsString()});
}

void World::EnterCompetition(const std::filesystem::path& databaseFile, std::uint32_t competitionId,
                             std::uint32_t carId, std::int32_t result) {
    Database db(databaseFile, kSchema);
    // The closing 0 is the braking point. Entering the same car again replaces its result, even a
    // better one.
    db.Run("REPLACE INTO entrants VALUES (?, ?, ?, 0)", {competitionId, carId, result});
}

void World::GiveGameHistory(const std::filesystem::path& databaseFile, std::uint32_t carId,
                            const pb::LoadGameHistoryResponse& history) {
    Database db(databaseFile, kSchema);
    // A car has one given history: a second call replaces the first and does not extend it.
    db.Run("REPLACE INTO given_histories VALUES (?, ?)", {carId, history.SerializePartialAsString()});
}

std::vector<std::uint32_t> World::ReadCarOrder(const std::filesystem::path& databaseFile,
                                               const std::string& accessCode) {
    Database db(databaseFile, kSchema);
    std::vector<std::uint32_t> order;
    // json_each yields one row for each list element, with its index as key, so sorting by key
    // restores the saved order: [12,5] gives 12, then 5. The join finds no rows for an unknown
    // card or a player without a saved result, and the answer is empty, without an exception.
    for (const SqlRow& row : db.Run(R"(SELECT saved.value AS car_id FROM users JOIN terminal_results USING (user_id),
                   json_each(terminal_results.car_order) AS saved WHERE users.access_code = ? ORDER BY saved.key)",
                                    {accessCode})) {
        order.push_back(static_cast<std::uint32_t>(row.Number("car_id")));
    }
    return order;
}

void World::MarkPlayer(const std::filesystem::path& databaseFile, const std::string& accessCode, PlayerMark mark) {
    Database db(databaseFile, kSchema);
    // The whole row is replaced, so a default PlayerMark lifts all earlier marks, and a single new
    // mark drops the others.
    db.Run("REPLACE INTO player_marks VALUES (?, ?, ?, ?)",
           {RequireUserId(db, accessCode), static_cast<int>(mark.refusal), mark.withoutPersonalId ? 1 : 0,
            mark.withoutAccessCode ? 1 : 0});
}

void World::SetTeamInformation(const std::filesystem::path& databaseFile, const std::string& accessCode,
                               const pb::LoadTeamInformationResponse& information) {
    Database db(databaseFile, kSchema);
    pb::LoadTeamInformationResponse stored = information;
    // Notices have their own table, filled by AddTeamNotice. They are dropped before the check
    // below, so an incomplete notice in the input does not make it throw.
    stored.clear_notice_entries();
    // Partial serialization would store a record with gaps without complaint, so completeness is
    // tested here, where the message can name the missing fields.
    if (!stored.IsInitialized()) {
        throw std::runtime_error("the team information lacks " + stored.InitializationErrorString());
    }
    db.Run("REPLACE INTO team_information VALUES (?, ?)",
           {RequireUserId(db, accessCode), stored.SerializePartialAsString()});
}

void World::AddTeamNotice(const std::filesystem::path& databaseFile, const std::string& accessCode,
                          const pb::LoadTeamInformationResponse::NoticeEntry& notice) {
    Database db(databaseFile, kSchema);
    // `shown` starts at its default 0. The table has no key, so adding the same notice twice makes
    // two notices.
    db.Run("INSERT INTO team_notices (user_id, notice) VALUES (?, ?)",
           {RequireUserId(db, accessCode), notice.SerializePartialAsString()});
}

void World::LockPlayer(const std::filesystem::path& databaseFile, const std::string& accessCode,
                       std::uint32_t seconds) {
    Database db(databaseFile, kSchema);
    // With the clock at 1000, 60 seconds give 1060. Zero seconds store 0 and not the present time,
    // since ReadPlayerLock's callers take 0 as never locked.
    const std::int64_t unlockAt = seconds == 0 ? 0 : std::time(nullptr) + seconds;
    // The outside serial is written when unlocking too, so `locked_by` alone does not tell that a
    // lock holds.
    db.Run("UPDATE users SET unlock_at = ?, locked_by = ? WHERE user_id = ?",
           {unlockAt, std::string(kOutsideCabinet), RequireUserId(db, accessCode)});
}

std::pair<std::int64_t, std::string> World::ReadPlayerLock(const std::filesystem::path& databaseFile,
                                                           const std::string& accessCode) {
    Database db(databaseFile, kSchema);
    // Dereferenced unchecked because RequireUserId, evaluated first, has just found this very row
    // or thrown.
    const SqlRow user =
        *db.First("SELECT unlock_at, locked_by FROM users WHERE user_id = ?", {RequireUserId(db, accessCode)});
    return {user.Number("unlock_at"), user.Bytes("locked_by")};
}

void World::RefuseTeamCampaignWord(const std::filesystem::path& databaseFile, const std::string& word) {
    Database db(databaseFile, kSchema);
    // The word is the primary key, so refusing it again is a no-op and not a constraint error.
    db.Run("INSERT OR IGNORE INTO team_campaign_refused_words VALUES (?)", {word});
}

std::optional<std::string> World::ReadTeamCampaignApplication(const std::filesystem::path& databaseFile,
                                                              const std::string& accessCode) {
    Database db(databaseFile, kSchema);
    const std::optional<SqlRow> row =
        db.First("SELECT team_name FROM team_campaign_applications WHERE user_id = ?", {RequireUserId(db, accessCode)});
    return row ? std::optional<std::string>(row->Bytes("team_name")) : std::nullopt;
}

std::optional<CarCampaignRecord> World::ReadCarCampaign(const std::filesystem::path& databaseFile,
                                                        const std::string& accessCode) {
    Database db(databaseFile, kSchema);
    const std::int64_t userId = RequireUserId(db, accessCode);
    const std::optional<SqlRow> row = db.First("SELECT * FROM car_campaigns WHERE user_id = ?", {userId});
    if (!row) {
        return std::nullopt;
    }
    return CarCampaignRecord{static_cast<std::uint32_t>(userId), static_cast<int>(row->Number("state")),
                             static_cast<std::uint32_t>(row->Number("pieces")),
                             static_cast<std::uint32_t>(row->Number("lotteries")),
                             static_cast<std::uint32_t>(row->Number("open_bits"))};
}

void World::SetCarCampaignPieces(const std::filesystem::path& databaseFile, const std::string& accessCode,
                                 std::uint32_t pieces, std::uint32_t openBits) {
    Database db(databaseFile, kSchema);
    // This only updates: a player who has not taken part gets no campaign row, and the state and
    // lotteries of one who has are left alone.
    db.Run("UPDATE car_campaigns SET pieces = ?, open_bits = ? WHERE user_id = ?",
           {pieces, openBits, RequireUserId(db, accessCode)});
}

std::vector<pb::Car> World::ReadCars(const std::filesystem::path& databaseFile, const std::string& accessCode) {
    Database db(databaseFile, kSchema);
    std::vector<pb::Car> cars;
    // Newest means the highest car id, not the latest play. The cars come straight from the stored
    // state, without the team that LoadCar puts on.
    for (const SqlRow& row :
         db.Run("SELECT state FROM cars WHERE user_id = ? ORDER BY car_id DESC", {RequireUserId(db, accessCode)})) {
        cars.push_back(row.Parse<pb::LoadCarResponse>("state").car());
    }
    return cars;
}

void World::GiveTutorials(const std::filesystem::path& databaseFile, const std::string& accessCode,
                          std::uint32_t tutorials) {
    Database db(databaseFile, kSchema);
    db.Run("UPDATE users SET tutorials = ? WHERE user_id = ?", {tutorials, RequireUserId(db, accessCode)});
}

// Unlike the other overload, this one throws for an unregistered card instead of registering it,
// and it builds each car from zeros; car 7 is named CAR7.
std::vector<std::uint32_t> World::GiveCars(const std::filesystem::path& databaseFile, const std::string& accessCode,
                                           const std::vector<std::uint32_t>& lastPlayedAt) {
    Database db(databaseFile, kSchema);
    const std::int64_t userId = RequireUserId(db, accessCode);
    const pb::Place nowhere;
    // A Call made by hand lends Require and StoreCar outside Perform. It has an empty serial, time
    // 0 and no surrounding transaction, so each statement commits by itself. It holds references
    // to `db` and `nowhere`, which must therefore outlive it.
    const Call call{db, nowhere, {}, 0};
    std::vector<std::uint32_t> carIds;
    for (const std::uint32_t playedAt : lastPlayedAt) {
        const auto carId = static_cast<std::uint32_t>(
            call.Require("INSERT INTO cars (user_id) VALUES (?) RETURNING car_id", {userId}).Number("car_id"));
        pb::LoadCarResponse state;
        pb::Car& car = *state.mutable_car();
        FillRequiredFields(car);
        car.set_car_id(carId);
        car.set_name("CAR" + std::to_string(carId));
        car.set_search_code(std::to_string(carId));
        car.set_last_played_at(playedAt);
        // mutable_setting() also creates the setting, so the stored state has one, with its
        // required numbers at zero.
        FillRequiredFields(*state.mutable_setting());
        state.mutable_setting()->set_car_id(carId);
        call.StoreCar(state);
        carIds.push_back(carId);
    }
    return carIds;
}

std::optional<SavedTerminalResult> World::ReadTerminalResult(const std::filesystem::path& databaseFile,
                                                             const std::string& accessCode) {
    Database db(databaseFile, kSchema);
    // `tutorials` comes from the user and the rest from the terminal's save. Being an inner join,
    // it finds nothing for a registered player without a save, which is the empty answer below.
    const std::optional<SqlRow> row = db.First(
        "SELECT tutorials, car_order, notices_confirmed, team_car_id FROM users JOIN terminal_results USING (user_id) "
        "WHERE user_id = ?",
        {RequireUserId(db, accessCode)});
    if (!row) {
        return std::nullopt;
    }
    return SavedTerminalResult{static_cast<std::uint32_t>(row->Number("tutorials")), row->Bytes("car_order"),
                               row->Number("notices_confirmed") != 0,
                               static_cast<std::uint32_t>(row->Number("team_car_id"))};
}

void World::Announce(const std::filesystem::path& databaseFile, const Message& announcement) {
    Database db(databaseFile, kSchema);
    // The type name is the primary key, so there is one announcement of each type and a new one
    // replaces the last.
    db.Run("REPLACE INTO announcements VALUES (?, ?)",
           {announcement.GetTypeName(), announcement.SerializePartialAsString()});
}

// Writes through the server's own connection, unlike Announce. It must not run during Perform: the
// write would join the open transaction and vanish if that were rolled back.
void World::Publish(const Message& announcement) {
    m_db.Run("REPLACE INTO announcements VALUES (?, ?)",
             {announcement.GetTypeName(), announcement.SerializePartialAsString()});
}

}  // namespace rig
