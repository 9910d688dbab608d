// Teams: founding, the search, applications, members and the news that a team's top page shows.
#include <algorithm>
#include <ctime>

#include "rig/Server/World/World.h"

namespace rig {
namespace {

// A team with this many members counts as full: JoinTeam refuses at 50, and ApproveTeamApplicants
// lets a team reach 50 but not pass it.
constexpr std::int64_t kMostMembers = 50;
constexpr std::size_t kLongestName = 8;                ///< Characters, not bytes.
constexpr std::uint32_t kFoundingPause = 30 * 86400;   ///< Seconds between two foundings of one player.
constexpr std::uint32_t kApplicationLife = 7 * 86400;  ///< Seconds an unanswered application lasts.
constexpr std::int64_t kNewsShown = 10;                ///< The latest entries that a team's information carries.
// The highest font number that UpdateTeam accepts.
constexpr std::int64_t kLastStickerFont = 4;
constexpr std::int64_t kEntriesToAMedal = 100;  ///< A team's sticker entries that become one medal.
constexpr std::uint32_t kDay = 86400;           ///< Seconds; the server's days are UTC days.

// Counts the bytes that do not continue a UTF-8 sequence; those that do have the form 10xxxxxx. An
// é is the bytes C3 A9: C3 counts, A9 masks to 80 and does not, which makes one character. A
// combining mark counts as a character of its own.
std::size_t CountCharacters(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Dissolving only sets a flag and leaves the row in place, so a lookup that wants a live team has
// to test the flag as this one does.
std::optional<SqlRow> FindTeam(const Call& call, std::int64_t teamId) {
    return call.db.First("SELECT * FROM teams WHERE team_id = ? AND dissolved = 0", {teamId});
}

// For requests that name a team by its id. An unknown id and a dissolved team get the same
// refusal.
SqlRow RequireLiveTeam(const Call& call, std::int64_t teamId) {
    std::optional<SqlRow> team = FindTeam(call, teamId);
    if (!team) {
        throw Refusal{pb::ERR_TEAM_DISSOLVED};
    }
    return *std::move(team);
}

// Returns the row of the team, not of the membership. The join on live teams matters because
// members' rows outlast a dissolved team: such a player counts as being in no team and may apply
// or found again.
std::optional<SqlRow> FindMembership(const Call& call, std::int64_t userId) {
    return call.db.First(
        "SELECT teams.* FROM team_members JOIN teams USING (team_id) WHERE user_id = ? AND teams.dissolved = 0",
        {userId});
}

// Counts the rows as they stand now, whether or not the team is live; callers check that first.
std::int64_t CountMembers(const Call& call, std::int64_t teamId) {
    return call.Require("SELECT count(*) AS members FROM team_members WHERE team_id = ?", {teamId}).Number("members");
}

/// The car that stands for a player in his team: the one he chose at the terminal while he still has it, else the
/// one he played last. None for a player without cars.
std::optional<pb::Car> ShownCar(const Call& call, std::int64_t userId) {
    // The left join finds a partner only for the chosen car, and IS NULL sorts that car first as 0
    // before 1. With cars 5 (played at 100) and 9 (played at 200), a choice of 5 shows 5; without
    // a choice, or with one that is no longer his, 9 is shown. Cars without a stored state are
    // left out, since there would be nothing to parse.
    const std::optional<SqlRow> row = call.db.First(
        R"(SELECT cars.state FROM cars LEFT JOIN terminal_results
               ON terminal_results.user_id = cars.user_id AND terminal_results.team_car_id = cars.car_id
           WHERE cars.user_id = ? AND cars.state IS NOT NULL
           ORDER BY terminal_results.user_id IS NULL, cars.last_played_at DESC, cars.car_id DESC LIMIT 1)",
        {userId});
    if (!row) {
        return std::nullopt;
    }
    pb::Car car = row->Parse<pb::LoadCarResponse>("state").car();
    // The saved state may still name a team from an earlier time, so the present membership is
    // written over it.
    DressInTeam(call, userId, car);
    return car;
}

pb::Place HomePlace(const SqlRow& team) {
    pb::Place place;
    // A stored place may lack required fields, hence the partial parse. Setting a field to its own
    // value then marks it as present, with its default if it was missing, so the place can go into
    // a full message.
    place.ParsePartialFromString(team.Bytes("home_place"));
    // A team whose shop is gone has an empty home.
    place.set_place_id(place.place_id());
    place.set_shop_name(place.shop_name());
    place.set_region_id(place.region_id());
    return place;
}

// Builds the team as players see it from its row, plus counts and leader data that are queried
// afresh. A row read before a change of members therefore still gives the right numbers, which
// ApproveTeamApplicants relies on. It costs several queries a team, and SearchTeam pays them for
// each hit.
pb::Team MakeTeam(const Call& call, const SqlRow& row) {
    const std::int64_t teamId = row.Number("team_id");
    pb::Team team;
    team.set_team_id(teamId);
    team.set_name(row.Bytes("name"));
    const std::int64_t members = CountMembers(call, teamId);
    team.set_num_of_members(members);
    team.set_num_of_member_cars(
        call.Require("SELECT count(*) AS cars FROM cars JOIN team_members USING (user_id) WHERE team_id = ?", {teamId})
            .Number("cars"));
    team.set_leader_user_id(row.Number("leader_user_id"));
    const std::optional<pb::Car> leaderCar = ShownCar(call, row.Number("leader_user_id"));
    // A leader without a car to show yields an empty name and region 0 rather than leaving the
    // fields unset.
    team.set_leader_car_name(leaderCar ? leaderCar->name() : std::string());
    team.set_leader_region_id(leaderCar ? leaderCar->region_id() : 0);
    team.set_sticker_font(row.Number("sticker_font"));
    team.set_fullfilled(members >= kMostMembers);
    team.set_closed(row.Number("closed") != 0);
    team.set_recruitment_suspended(row.Number("recruitment_suspended") != 0);
    team.set_created_at(row.Number("created_at"));
    *team.mutable_home_place() = HomePlace(row);
    return team;
}

// Shared by applicants and members, whose messages are different types but have the same setters
// for the user id, the car and the number of owned cars.
template <class Person>
void DescribePerson(const Call& call, std::int64_t userId, Person& person) {
    person.set_user_id(userId);
    std::optional<pb::Car> car = ShownCar(call, userId);
    // A player without a car to show still needs one in the message, so he gets an empty one with
    // car id 0.
    if (!car) {
        car.emplace();
        car->set_car_id(0);
    }
    FillRequiredFields(*car);
    *person.mutable_car() = *std::move(car);
    person.set_num_of_owned_cars(
        call.Require("SELECT count(*) AS cars FROM cars WHERE user_id = ?", {userId}).Number("cars"));
}

void AddApplicants(const Call& call, std::int64_t teamId,
                   google::protobuf::RepeatedPtrField<pb::TeamApplicant>& applicants) {
    // Expiry is tested when reading, so a lapsed application may stay in the table without being
    // shown. One whose expires_at equals the present second has already lapsed. The earliest
    // applicant comes first.
    for (const SqlRow& row : call.db.Run("SELECT user_id, expires_at FROM team_applications WHERE team_id = ? AND "
                                         "expires_at > ? ORDER BY applied_at",
                                         {teamId, call.now})) {
        pb::TeamApplicant& applicant = *applicants.Add();
        DescribePerson(call, row.Number("user_id"), applicant);
        applicant.set_expires_at(row.Number("expires_at"));
    }
}

// Gathers what a player is told of his team life. The order counts: the data from the tables comes
// first, then the stored information is merged over it, then the notices are read and marked as
// shown.
void LoadTeamInformation(const Call& call, const pb::LoadTeamInformationRequest& request,
                         pb::LoadTeamInformationResponse& response) {
    const std::int64_t userId =
        call.Require("SELECT user_id FROM users WHERE user_id = ?", {request.user_id()}).Number("user_id");
    const std::optional<SqlRow> founding =
        call.db.First("SELECT founded_at FROM team_foundings WHERE user_id = ?", {userId});
    // Zero stands for a player who has not founded a team.
    response.set_team_created_at(founding ? founding->Number("founded_at") : 0);
    // An application counts while it is neither lapsed nor aimed at a dissolved team. Membership
    // overrules this further down.
    response.set_applying(call.db
                              .First(R"(SELECT 1 FROM team_applications JOIN teams USING (team_id)
                                        WHERE user_id = ? AND expires_at > ? AND teams.dissolved = 0)",
                                     {userId, call.now})
                              .has_value());
    if (const std::optional<SqlRow> team = FindMembership(call, userId)) {
        const std::int64_t teamId = team->Number("team_id");
        *response.mutable_team() = MakeTeam(call, *team);
        response.set_applying(false);
        // The rowid settles the order of entries made in the same second, so the later one still
        // comes first and the limit cuts off the oldest.
        for (const SqlRow& row :
             call.db.Run("SELECT news FROM team_news WHERE team_id = ? ORDER BY datetime DESC, rowid DESC LIMIT ?",
                         {teamId, kNewsShown})) {
            *response.add_news_entries() = row.Parse<pb::LoadTeamInformationResponse::NewsEntry>("news");
        }
        // A member too is told of them: he may make them members while the leader decides the rest.
        AddApplicants(call, teamId, *response.mutable_applicants());
    }
    if (const std::optional<SqlRow> saved = call.db.First(
            "SELECT team_car_id FROM terminal_results WHERE user_id = ? AND team_car_id IS NOT NULL", {userId})) {
        response.set_team_car_id(saved->Number("team_car_id"));
    }
    // What a test gave the player lies over what the teams say.
    if (const std::optional<SqlRow> row =
            call.db.First("SELECT information FROM team_information WHERE user_id = ?", {userId})) {
        // MergeFrom replaces the single fields that are set in the stored message, but appends to
        // repeated ones. Stored news entries therefore follow those of the team instead of
        // replacing them.
        response.MergeFrom(row->Parse<pb::LoadTeamInformationResponse>("information"));
    }
    // The query does not look at the shown mark, so a notice appears again on a repeated load
    // until its row is deleted. Reading has to come before the update, or a notice could be marked
    // without having been sent.
    for (const SqlRow& row :
         call.db.Run("SELECT notice FROM team_notices WHERE user_id = ? ORDER BY rowid", {userId})) {
        *response.add_notice_entries() = row.Parse<pb::LoadTeamInformationResponse::NoticeEntry>("notice");
    }
    // The visit's confirmation clears these, and none that comes while he is at the terminal.
    call.db.Run("UPDATE team_notices SET shown = 1 WHERE user_id = ?", {userId});
}

// The reply carries nothing: returning normally means that the name is free, and both failures
// leave as refusals. The form is checked first, so a name that is too long is not looked up.
void CheckTeamName(const Call& call, const pb::CheckTeamNameRequest& request, pb::CheckTeamNameResponse&) {
    RequireValidTeamName(request.team_name());
    if (IsTeamNameInUse(call, request.team_name())) {
        throw Refusal{pb::ERR_NAME_CONFLICTED};
    }
}

// Founding needs a valid free name, no live team and an expired pause. The team, the founder's
// membership and the time of founding are then written together, and his open application is
// dropped.
void CreateTeam(const Call& call, const pb::CreateTeamRequest& request, pb::CreateTeamResponse& response) {
    const std::int64_t userId =
        call.Require("SELECT user_id FROM users WHERE user_id = ?", {request.user_id()}).Number("user_id");
    // The check is repeated here because an earlier CheckTeamName reserves nothing: another player
    // may have taken the name since.
    pb::CheckTeamNameRequest name;
    name.set_team_name(request.team_name());
    pb::CheckTeamNameResponse unused;
    CheckTeamName(call, name, unused);
    const std::optional<SqlRow> founding =
        call.db.First("SELECT founded_at FROM team_foundings WHERE user_id = ?", {userId});
    // The pause is 2,592,000 seconds. After a founding at 1,000,000, the next one is refused up to
    // 3,591,999 and allowed from 3,592,000. Leaving or dissolving the team does not shorten it,
    // because the founding time has its own table.
    if (FindMembership(call, userId) || (founding && call.now < founding->Number("founded_at") + kFoundingPause)) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    // The place is stored twice over: its id in a column that SearchTeam can compare, and the
    // whole message for HomePlace to show.
    const std::int64_t teamId =
        call.Require(R"(INSERT INTO teams (name, leader_user_id, place_id, home_place, created_at)
                        VALUES (?, ?, ?, ?, ?) RETURNING team_id)",
                     {request.team_name(), userId, call.place.place_id(), call.place.SerializeAsString(), call.now})
            .Number("team_id");
    // FindMembership found no live team, so a row that is still here belongs to a dissolved one.
    // It has to go before the new membership is inserted.
    call.db.Run("DELETE FROM team_members WHERE user_id = ?", {userId});
    call.db.Run("INSERT INTO team_members VALUES (?, ?, ?)", {userId, teamId, call.now});
    call.db.Run("DELETE FROM team_applications WHERE user_id = ?", {userId});
    call.db.Run("REPLACE INTO team_foundings VALUES (?, ?)", {userId, call.now});
    response.set_error(pb::ERR_SUCCESS);
}

// A name takes precedence over a place, and with neither the reply stays empty. Teams that are
// closed or full are listed too; JoinTeam is where they refuse.
void SearchTeam(const Call& call, const pb::SearchTeamRequest& request, pb::SearchTeamResponse& response) {
    std::vector<SqlRow> hits;
    if (!request.name().empty()) {
        // instr, not LIKE: a name's % and _ are characters like any other.
        hits = call.db.Run("SELECT * FROM teams WHERE dissolved = 0 AND instr(name, ?) > 0 ORDER BY team_id",
                           {request.name()});
        // The exact match is reported in its own field and also stays in the general list, since a
        // name contains itself.
        if (const std::optional<SqlRow> exact =
                call.db.First("SELECT * FROM teams WHERE dissolved = 0 AND name = ?", {request.name()})) {
            *response.mutable_name_matched_team() = MakeTeam(call, *exact);
        }
    } else if (!request.place_id().empty()) {
        // The newest teams of a shop come first, and the id settles equal founding times.
        hits = call.db.Run("SELECT * FROM teams WHERE dissolved = 0 AND place_id = ? ORDER BY created_at DESC, team_id",
                           {request.place_id()});
    }
    for (const SqlRow& row : hits) {
        *response.add_teams() = MakeTeam(call, row);
    }
}

// Files an application and does not make the player a member; ApproveTeamApplicants does that. The
// team's state is checked before the player's, so a member who asks for a full team hears that the
// team is locked.
void JoinTeam(const Call& call, const pb::JoinTeamRequest& request, pb::JoinTeamResponse&) {
    const std::int64_t userId =
        call.Require("SELECT user_id FROM users WHERE user_id = ?", {request.user_id()}).Number("user_id");
    const SqlRow team = RequireLiveTeam(call, request.team_id());
    if (team.Number("closed") != 0 || team.Number("recruitment_suspended") != 0 ||
        CountMembers(call, request.team_id()) >= kMostMembers) {
        throw Refusal{pb::ERR_TEAM_LOCKED};
    }
    if (FindMembership(call, userId)) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    // One application a player: a new one replaces the one before.
    call.db.Run("REPLACE INTO team_applications VALUES (?, ?, ?, ?)",
                {userId, request.team_id(), call.now, call.now + kApplicationLife});
}

void LoadTeamMembers(const Call& call, const pb::LoadTeamMembersRequest& request,
                     pb::LoadTeamMembersResponse& response) {
    const SqlRow team = RequireLiveTeam(call, request.team_id());
    *response.mutable_team() = MakeTeam(call, team);
    // The comparison gives 0 for the leader and 1 for the others, which puts him first; the rest
    // follow in order of joining. With leader 7 and members 3 and 9, where 9 joined before 3, the
    // order is 7, 9, 3.
    for (const SqlRow& row : call.db.Run(R"(SELECT user_id FROM team_members WHERE team_id = ?
                                            ORDER BY user_id != ?, joined_at, user_id)",
                                         {request.team_id(), team.Number("leader_user_id")})) {
        DescribePerson(call, row.Number("user_id"), *response.add_members());
    }
}

void LoadTeamApplicants(const Call& call, const pb::LoadTeamApplicantsRequest& request,
                        pb::LoadTeamApplicantsResponse& response) {
    // Called for its refusal alone: a dissolved team gets an error, not an empty list.
    RequireLiveTeam(call, request.team_id());
    AddApplicants(call, request.team_id(), *response.mutable_applicants());
}

/// The live team whose leader asks, or the refusal: ERR_TEAM_DISSOLVED for a team that is gone, else ERR_FORBIDDEN.
SqlRow RequireOwnTeam(const Call& call, std::int64_t userId, bool asLeader) {
    std::optional<SqlRow> team = FindMembership(call, userId);
    if (!team) {
        // This works because DissolveTeam leaves the members' rows behind. They tell a player
        // whose team is gone from one who was in none.
        const bool wasInOne = call.db
                                  .First(
                                      "SELECT 1 FROM team_members JOIN teams USING (team_id) "
                                      "WHERE user_id = ? AND teams.dissolved != 0",
                                      {userId})
                                  .has_value();
        throw Refusal{wasInOne ? pb::ERR_TEAM_DISSOLVED : pb::ERR_FORBIDDEN};
    }
    // With asLeader false, ordinary members get the row as well.
    if (asLeader && team->Number("leader_user_id") != userId) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    return *std::move(team);
}

/// A notice that the player reads at his next login: the team's name, the time and its sticker font.
void AddNotice(const Call& call, std::int64_t userId, pb::TeamNoticeEntry type, const SqlRow& team) {
    pb::LoadTeamInformationResponse::NoticeEntry notice;
    notice.set_notice_type(type);
    notice.set_field_1(team.Bytes("name"));
    notice.set_field_2(call.now);
    notice.set_field_3(team.Number("sticker_font"));
    call.db.Run("INSERT INTO team_notices (user_id, notice) VALUES (?, ?)",
                {userId, notice.SerializePartialAsString()});
}

/// The notice for every member of the team, but the one who caused it.
void NotifyMembers(const Call& call, const SqlRow& team, pb::TeamNoticeEntry type, std::int64_t exceptUserId = 0) {
    for (const SqlRow& row : call.db.Run("SELECT user_id FROM team_members WHERE team_id = ? AND user_id != ?",
                                         {team.Number("team_id"), exceptUserId})) {
        AddNotice(call, row.Number("user_id"), type, team);
    }
}

// What the text holds depends on the type: for a new member it is the name of his car, for a
// changed sticker or leader the name of the team. Without a number, field_2 stays unset instead of
// being 0.
void AddNews(const Call& call, std::int64_t teamId, pb::TeamNewsEntry type, const std::string& text,
             std::optional<std::uint32_t> number = std::nullopt) {
    pb::LoadTeamInformationResponse::NewsEntry news;
    news.set_news_type(type);
    news.set_datetime(call.now);
    news.set_field_1(text);
    if (number) {
        news.set_field_2(*number);
    }
    call.db.Run("INSERT INTO team_news VALUES (?, ?, ?)", {teamId, call.now, news.SerializePartialAsString()});
}

// The team is part of the test, so a member cannot approve someone who applied elsewhere.
bool IsPendingApplicant(const Call& call, std::int64_t userId, std::int64_t teamId) {
    return call.db
        .First("SELECT 1 FROM team_applications WHERE user_id = ? AND team_id = ? AND expires_at > ?",
               {userId, teamId, call.now})
        .has_value();
}

/// Any member may approve; only the leader rejects. Ids that are not the team's pending applicants are passed over,
/// and approvals beyond the places left refuse the whole request, so that nothing changes.
void ApproveTeamApplicants(const Call& call, const pb::ApproveTeamApplicantsRequest& request,
                           pb::ApproveTeamApplicantsResponse& response) {
    const SqlRow team = RequireOwnTeam(call, request.user_id(), false);
    const std::int64_t teamId = team.Number("team_id");
    if (request.rejected_users_size() > 0 && team.Number("leader_user_id") != request.user_id()) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    // The list is completed before anything is written, so the limit can be tested against the
    // real number of newcomers. An id given twice would otherwise take up two places and be
    // announced twice.
    std::vector<std::int64_t> approved;
    for (const std::uint32_t userId : request.approved_users()) {
        const bool isNew = std::find(approved.begin(), approved.end(), userId) == approved.end();
        if (isNew && IsPendingApplicant(call, userId, teamId) && !FindMembership(call, userId)) {
            approved.push_back(userId);
        }
    }
    // With 48 members, two approvals make 50 and pass; three make 51 and refuse them all.
    if (CountMembers(call, teamId) + static_cast<std::int64_t>(approved.size()) > kMostMembers) {
        throw Refusal{pb::ERR_TEAM_LOCKED};
    }
    for (const std::int64_t userId : approved) {
        // REPLACE, because the newcomer may still have a member row from a dissolved team.
        call.db.Run("REPLACE INTO team_members VALUES (?, ?, ?)", {userId, teamId, call.now});
        call.db.Run("DELETE FROM team_applications WHERE user_id = ?", {userId});
        AddNotice(call, userId, pb::NOTICE_JOINED, team);
        const std::optional<pb::Car> car = ShownCar(call, userId);
        AddNews(call, teamId, pb::NEWS_JOINED, car ? car->name() : std::string());
    }
    // Runs after the approvals, so an id in both lists that was approved above stays a member: his
    // application is already gone. The team is part of the condition, which keeps applications to
    // other teams untouched. A rejected player gets no notice.
    for (const std::uint32_t userId : request.rejected_users()) {
        call.db.Run("DELETE FROM team_applications WHERE user_id = ? AND team_id = ?", {userId, teamId});
    }
    // The row was read before the changes, but MakeTeam counts anew, so these are the numbers
    // after the approvals.
    const pb::Team counts = MakeTeam(call, team);
    response.set_num_of_members(counts.num_of_members());
    response.set_num_of_member_cars(counts.num_of_member_cars());
    response.set_num_of_applicants(
        call.Require("SELECT count(*) AS pending FROM team_applications WHERE team_id = ? AND expires_at > ?",
                     {teamId, call.now})
            .Number("pending"));
}

// Only the leader may do this, and a field that the request does not carry keeps its value. The
// font is checked before the first write, so a refused request changes nothing.
void UpdateTeam(const Call& call, const pb::UpdateTeamRequest& request, pb::UpdateTeamResponse&) {
    const SqlRow team = RequireOwnTeam(call, request.user_id(), true);
    const std::int64_t teamId = team.Number("team_id");
    if (request.has_team_sticker_font()) {
        if (request.team_sticker_font() > kLastStickerFont) {
            throw Refusal{pb::ERR_REQUEST};
        }
        // Setting the font that the team already has is not an error, but it must not produce
        // news.
        if (request.team_sticker_font() != team.Number("sticker_font")) {
            call.db.Run("UPDATE teams SET sticker_font = ? WHERE team_id = ?", {request.team_sticker_font(), teamId});
            AddNews(call, teamId, pb::NEWS_STICKER_CHANGED, team.Bytes("name"));
        }
    }
    if (request.has_closed()) {
        call.db.Run("UPDATE teams SET closed = ? WHERE team_id = ?", {request.closed() ? 1 : 0, teamId});
    }
}

// Sets the flag and keeps the row, so that RequireOwnTeam can still explain the refusal and
// MakeSticker can still find the name. The leader gets no notice, since he caused it.
void DissolveTeam(const Call& call, const pb::DissolveTeamRequest& request, pb::DissolveTeamResponse&) {
    const SqlRow team = RequireOwnTeam(call, request.user_id(), true);
    const std::int64_t teamId = team.Number("team_id");
    call.db.Run("UPDATE teams SET dissolved = 1 WHERE team_id = ?", {teamId});
    NotifyMembers(call, team, pb::NOTICE_DISSOLVED, request.user_id());
    // The members' rows stay, so that their next request about the team learns that it is gone.
    call.db.Run("DELETE FROM team_applications WHERE team_id = ?", {teamId});
}

/// A leader does not leave his team: he dissolves it.
void LeaveTeam(const Call& call, const pb::LeaveTeamRequest& request, pb::LeaveTeamResponse&) {
    const SqlRow team = RequireOwnTeam(call, request.user_id(), false);
    if (team.Number("leader_user_id") == request.user_id()) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    call.db.Run("DELETE FROM team_members WHERE user_id = ?", {request.user_id()});
}

// Turns a group of earned stickers into one message. Stickers without an opposing team carry a
// count alone, with neither id nor name.
pb::TeamSticker MakeSticker(const Call& call, const SqlValue& opponentTeamId, std::int64_t count) {
    pb::TeamSticker sticker;
    sticker.set_count(static_cast<std::uint32_t>(count));
    if (opponentTeamId.IsNull()) {
        return sticker;
    }
    const auto teamId = static_cast<std::uint32_t>(opponentTeamId.Number());
    sticker.set_team_id(teamId);
    // Dissolved teams are not filtered out, so a sticker won from one still gets its name. If
    // there is no row at all, the id goes out without a name.
    if (const std::optional<SqlRow> other = call.db.First("SELECT name FROM teams WHERE team_id = ?", {teamId})) {
        sticker.set_team_name(other->Bytes("name"));
    }
    return sticker;
}

// Counts entries and not stickers: ten stickers of one team in one entry count once. Entries that
// are already in a medal count too, so the total does not fall when a medal is made. A since of 0
// takes in the whole collection.
std::int64_t CountEntries(const Call& call, std::int64_t teamId, std::uint32_t since) {
    return call
        .Require("SELECT count(*) AS entries FROM team_sticker_entries WHERE team_id = ? AND made_at >= ?",
                 {teamId, since})
        .Number("entries");
}

/// An earned sticker adds to the entry of its team, or makes a new one; a hundred entries become a medal, and the
/// entries start again with what lies beyond it.
void AddStickerEntry(const Call& call, std::int64_t teamId, const pb::TeamSticker& sticker) {
    const SqlValue opponent = SqlValue::If(sticker.has_team_id(), sticker.team_id());
    // IS compares NULL as equal, where = would not, so stickers without a team gather in one
    // entry. Entries inside a medal are passed over, which is why a team that is already in one
    // can get a new entry.
    const std::optional<SqlRow> held = call.db.First(
        "SELECT rowid FROM team_sticker_entries WHERE team_id = ? AND in_medal = 0 AND opponent_team_id IS ?",
        {teamId, opponent});
    if (held) {
        call.db.Run("UPDATE team_sticker_entries SET count = count + ? WHERE rowid = ?",
                    {sticker.count(), held->Number("rowid")});
        // Adding to an entry leaves the number of entries as it was, so no medal can fall due
        // here. The name and made_at also keep their first values.
        return;
    }
    call.db.Run(
        "INSERT INTO team_sticker_entries (team_id, opponent_team_id, opponent_name, count, made_at) "
        "VALUES (?, ?, ?, ?, ?)",
        {teamId, opponent, SqlValue::If(sticker.has_team_name(), sticker.team_name()), sticker.count(), call.now});
    // Puts the oldest hundred loose entries into a medal once there are that many; with 99 the
    // count condition fails and nothing changes. As it runs after each insertion, the hundredth
    // entry triggers it and the next new one starts a fresh row of entries.
    call.db.Run(R"(UPDATE team_sticker_entries SET in_medal = 1 WHERE rowid IN (
                       SELECT rowid FROM team_sticker_entries WHERE team_id = ?1 AND in_medal = 0 ORDER BY rowid
                       LIMIT ?2) AND (SELECT count(*) FROM team_sticker_entries
                                      WHERE team_id = ?1 AND in_medal = 0) >= ?2)",
                {teamId, kEntriesToAMedal});
}

/// Takes the stickers that the team's members earned since the last update into its collection: one entry per
/// other team, to which later stickers of that team add, until a hundred entries make a medal and the entries start
/// again. A prize notice comes with each hundred.
void UpdateTeamStickers(const Call& call, const pb::UpdateTeamStickersRequest& request,
                        pb::UpdateTeamStickersResponse& response) {
    const SqlRow team = RequireOwnTeam(call, request.user_id(), false);
    const std::int64_t teamId = team.Number("team_id");
    // Must be taken before the earned stickers go in: the prize depends on comparing it with the
    // count afterwards.
    const std::int64_t before = CountEntries(call, teamId, 0);
    // Lists the loose entries as they were before this update. The new stickers are reported
    // separately below, so the caller can tell the old from the new.
    for (const SqlRow& row :
         call.db.Run("SELECT opponent_team_id, opponent_name, count FROM team_sticker_entries WHERE team_id = ? AND "
                     "in_medal = 0 ORDER BY rowid",
                     {teamId})) {
        // An entry keeps the name that the other team had when it was made.
        pb::TeamSticker& sticker = *response.add_team_stickers();
        sticker.set_count(row.Number("count"));
        if (!row.Value("opponent_team_id").IsNull()) {
            sticker.set_team_id(row.Number("opponent_team_id"));
        }
        if (!row.Value("opponent_name").IsNull()) {
            sticker.set_team_name(row.Bytes("opponent_name"));
        }
    }
    // Groups the waiting stickers by opponent, with those without a team forming one group.
    // Ordering by the lowest rowid makes new entries appear in the order in which they were first
    // earned, which decides the ones a medal takes in.
    for (const SqlRow& row : call.db.Run(R"(SELECT opponent_team_id, count(*) AS stickers FROM team_stickers_earned
                                            WHERE team_id = ? GROUP BY opponent_team_id ORDER BY min(rowid))",
                                         {teamId})) {
        const pb::TeamSticker sticker = MakeSticker(call, row.Value("opponent_team_id"), row.Number("stickers"));
        *response.add_earned_stickers() = sticker;
        AddStickerEntry(call, teamId, sticker);
    }
    // The stickers now live in the collection; left here, they would be added again by the next
    // update.
    call.db.Run("DELETE FROM team_stickers_earned WHERE team_id = ?", {teamId});
    const std::int64_t after = CountEntries(call, teamId, 0);
    response.set_num_of_earned_stickers_before(before);
    response.set_num_of_earned_stickers_after(after);
    // Subtracting the remainder gives the last midnight in UTC. At 200,000 the remainder is
    // 27,200, so entries from 172,800 on count as today's. A sticker that joined an older entry
    // does not raise this number.
    response.set_num_of_earned_stickers_today(CountEntries(call, teamId, call.now - call.now % kDay));
    // Whole division shows whether a hundred was passed. From 95 to 103 it goes from 0 to 1 and
    // the notice says 100; from 103 to 108 it stays at 1 and there is no notice.
    if (after / kEntriesToAMedal > before / kEntriesToAMedal) {
        auto& notice = *response.mutable_notice();
        notice.set_name(team.Bytes("name"));
        notice.set_number(after / kEntriesToAMedal * kEntriesToAMedal);
        // The one who collected sees the prize now; the others at their next login.
        NotifyMembers(call, team, pb::NOTICE_TEAM_PRIZE, request.user_id());
    }
}

}  // namespace

// Puts an earned sticker in the waiting table, from which UpdateTeamStickers later moves it into
// the collection. SaveGameResult calls it for ghost battles.
void RecordTeamSticker(const Call& call, std::uint32_t carId,
                       const pb::SaveGameResultRequest::GhostBattleResult& battle) {
    if (!battle.acquired_team_sticker()) {
        return;
    }
    const std::optional<SqlRow> owner = call.db.First("SELECT user_id FROM cars WHERE car_id = ?", {carId});
    // The sticker goes to the team that the car's owner is in now. Without an owner or a live team
    // it is dropped without an error, so the rest of the result is still saved.
    const std::optional<SqlRow> team = owner ? FindMembership(call, owner->Number("user_id")) : std::nullopt;
    if (!team) {
        return;
    }
    // Team 0 is no team.
    call.db.Run("INSERT INTO team_stickers_earned VALUES (?, NULLIF(?, 0), ?, ?)",
                {team->Number("team_id"), battle.opponent_team_id(), owner->Number("user_id"), call.now});
}

// Makes the team fields of a car follow its owner's present membership, whatever the car's saved
// state says.
void DressInTeam(const Call& call, std::int64_t userId, pb::Car& car) {
    const std::optional<SqlRow> team = FindMembership(call, userId);
    // Clearing is needed because the car may come from a saved state that names a team he has
    // since left or that was dissolved.
    if (!team) {
        car.clear_team_id();
        car.clear_team_name();
        car.clear_team_sticker_font();
        return;
    }
    car.set_team_id(team->Number("team_id"));
    car.set_team_name(team->Bytes("name"));
    car.set_team_sticker_font(team->Number("sticker_font"));
}

// The user id must already be in the response, as the team is looked up by it. For a player
// without a team the fields are left untouched.
void AddTeamToUser(const Call& call, pb::LoadUserResponse& response) {
    if (const std::optional<SqlRow> team = FindMembership(call, response.user_id())) {
        response.set_team_id(team->Number("team_id"));
        response.set_team_name(team->Bytes("name"));
        response.set_team_sticker_font(team->Number("sticker_font"));
    }
}

namespace {

// Fails with a runtime_error and not a Refusal, since its callers are the World functions that
// work on the database file and not the operations that answer a request.
std::int64_t RequireCardUser(Database& db, const std::string& accessCode) {
    const std::optional<SqlRow> user = db.First("SELECT user_id FROM users WHERE access_code = ?", {accessCode});
    if (!user) {
        throw std::runtime_error("no player has the access code " + accessCode);
    }
    return user->Number("user_id");
}

/// A player made for a seeded team, with one plain car of that name.
std::int64_t AddCarPlayer(const Call& call, const std::string& code, const std::string& carName, const pb::Place& home,
                          std::uint32_t playedAt) {
    // The code serves as both chip id and access code, so the player can afterwards be found by it
    // through RequireCardUser.
    const std::int64_t userId =
        call.Require("INSERT INTO users (chip_id, access_code) VALUES (?, ?) RETURNING user_id", {code, code})
            .Number("user_id");
    // The row comes first because the state has to contain the car's id, which the database
    // assigns. Until StoreCar runs, the car has no state from here.
    const auto carId = static_cast<std::uint32_t>(
        call.Require("INSERT INTO cars (user_id) VALUES (?) RETURNING car_id", {userId}).Number("car_id"));
    pb::LoadCarResponse state;
    pb::Car& car = *state.mutable_car();
    FillRequiredFields(car);
    car.set_car_id(carId);
    car.set_name(carName);
    car.set_region_id(home.region_id());
    // Spreads the cars over models 1 to 20: car 19 gets 20, car 20 gets 1.
    car.set_model(1 + (carId % 20));
    // Adding the car's id to a fixed start gives every car made here a search code of its own.
    car.set_search_code(std::to_string(kFirstSearchCode + carId));
    car.set_last_played_at(playedAt);
    FillRequiredFields(*state.mutable_setting());
    state.mutable_setting()->set_car_id(carId);
    call.StoreCar(state);
    return userId;
}

/// A player made for a seeded team, with one plain car named after the team and his place in it.
std::int64_t AddSeedPlayer(const Call& call, const TeamSeed& seed, std::int64_t teamId, int place) {
    // For team 3, place 0 gives the code TEAM3-0 and the car LEAD3, and place 2 gives TEAM3-2 and
    // M3-2.
    const std::string code = "TEAM" + std::to_string(teamId) + "-" + std::to_string(place);
    const std::string carName =
        place == 0 ? "LEAD" + std::to_string(teamId) : "M" + std::to_string(teamId) + "-" + std::to_string(place);
    const std::int64_t userId = AddCarPlayer(call, code, carName, seed.home, seed.createdAt);
    // Joining times one second apart keep the members in the order of their places when
    // LoadTeamMembers sorts them.
    call.db.Run("INSERT INTO team_members VALUES (?, ?, ?)", {userId, teamId, seed.createdAt + place});
    return userId;
}

}  // namespace

// Makes a complete team with its players in one transaction. The team is inserted without a
// leader, because the players' codes and names need its id; the leader is entered at the end,
// before the commit lets other connections see the team.
std::uint32_t World::FoundTeam(const std::filesystem::path& databaseFile, const TeamSeed& seed) {
    Database db = OpenWorldDatabase(databaseFile);
    const pb::Place nowhere;
    const Call call{db, nowhere, {}, seed.createdAt};
    db.Run("BEGIN");
    const std::int64_t teamId =
        call.Require(R"(INSERT INTO teams (name, place_id, home_place, created_at, sticker_font, closed,
                                           recruitment_suspended) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING team_id)",
                     {seed.name, seed.home.place_id(), seed.home.SerializePartialAsString(), seed.createdAt,
                      seed.stickerFont, seed.closed ? 1 : 0, seed.recruitmentSuspended ? 1 : 0})
            .Number("team_id");
    const std::int64_t leader = AddSeedPlayer(call, seed, teamId, 0);
    // Place 0 is the leader, so a seed of 3 members adds two more here. A seed of 0 or 1 still
    // gives a team with its leader.
    for (int place = 1; place < seed.members; ++place) {
        AddSeedPlayer(call, seed, teamId, place);
    }
    db.Run("UPDATE teams SET leader_user_id = ? WHERE team_id = ?", {leader, teamId});
    db.Run("COMMIT");
    return static_cast<std::uint32_t>(teamId);
}

// Moves the player straight into the team. The conditions of JoinTeam are not tested, so a closed
// or full team takes him too, and there is no news or notice.
void World::PutInTeam(const std::filesystem::path& databaseFile, const std::string& accessCode, std::uint32_t teamId,
                      bool asLeader) {
    Database db = OpenWorldDatabase(databaseFile);
    const std::int64_t userId = RequireCardUser(db, accessCode);
    db.Run("REPLACE INTO team_members VALUES (?, ?, ?)", {userId, teamId, std::time(nullptr)});
    // A member has no open application, so whatever he had filed is dropped, as in
    // ApproveTeamApplicants.
    db.Run("DELETE FROM team_applications WHERE user_id = ?", {userId});
    if (asLeader) {
        db.Run("UPDATE teams SET leader_user_id = ? WHERE team_id = ?", {userId, teamId});
    }
}

// Differs from the leader's own request in its notice type and in that the leader is told as well,
// since he did not cause it. A team that is unknown or already dissolved is left alone, so a
// second call sends no second notice.
void World::DissolveTeam(const std::filesystem::path& databaseFile, std::uint32_t teamId) {
    Database db = OpenWorldDatabase(databaseFile);
    const pb::Place nowhere;
    const Call call{db, nowhere, {}, static_cast<std::uint32_t>(std::time(nullptr))};
    db.Run("BEGIN");
    if (const std::optional<SqlRow> team = FindTeam(call, teamId)) {
        db.Run("UPDATE teams SET dissolved = 1 WHERE team_id = ?", {teamId});
        NotifyMembers(call, *team, pb::NOTICE_FORCEDLY_DISSOLVED);
        db.Run("DELETE FROM team_applications WHERE team_id = ?", {teamId});
    }
    db.Run("COMMIT");
}

// The access code names the new leader, whose present team is the one that changes. Its other
// members and he himself all get the notice, and the former leader stays as a member.
void World::ChangeLeader(const std::filesystem::path& databaseFile, const std::string& accessCode) {
    Database db = OpenWorldDatabase(databaseFile);
    const pb::Place nowhere;
    const Call call{db, nowhere, {}, static_cast<std::uint32_t>(std::time(nullptr))};
    const std::int64_t userId = RequireCardUser(db, accessCode);
    const std::optional<SqlRow> team = FindMembership(call, userId);
    if (!team) {
        throw std::runtime_error("the player of " + accessCode + " is in no team");
    }
    db.Run("BEGIN");
    db.Run("UPDATE teams SET leader_user_id = ? WHERE team_id = ?", {userId, team->Number("team_id")});
    NotifyMembers(call, *team, pb::NOTICE_LEADER_CHANGED);
    AddNews(call, team->Number("team_id"), pb::NEWS_LEADER_CHANGED, team->Bytes("name"));
    db.Run("COMMIT");
}

// Writes the application without the tests of JoinTeam, so it can be made for a full or closed
// team. It replaces the player's earlier one and runs for the usual seven days from now.
void World::Apply(const std::filesystem::path& databaseFile, const std::string& accessCode, std::uint32_t teamId) {
    Database db = OpenWorldDatabase(databaseFile);
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    db.Run("REPLACE INTO team_applications VALUES (?, ?, ?, ?)",
           {RequireCardUser(db, accessCode), teamId, now, now + kApplicationLife});
}

// Moves the start of the founding pause. A time 2,592,000 seconds or more in the past lets
// CreateTeam accept the player again.
void World::SetLastFounding(const std::filesystem::path& databaseFile, const std::string& accessCode,
                            std::uint32_t foundedAt) {
    Database db = OpenWorldDatabase(databaseFile);
    db.Run("REPLACE INTO team_foundings VALUES (?, ?)", {RequireCardUser(db, accessCode), foundedAt});
}

void World::AddTeamNews(const std::filesystem::path& databaseFile, std::uint32_t teamId,
                        const pb::LoadTeamInformationResponse::NewsEntry& news) {
    Database db = OpenWorldDatabase(databaseFile);
    // The column takes the time from the entry itself, so it sorts among the team's news by the
    // date that it shows.
    db.Run("INSERT INTO team_news VALUES (?, ?, ?)", {teamId, news.datetime(), news.SerializePartialAsString()});
}

// A lapsed application reads as none, just as it does for the operations.
std::optional<std::uint32_t> World::ReadApplication(const std::filesystem::path& databaseFile,
                                                    const std::string& accessCode) {
    Database db = OpenWorldDatabase(databaseFile);
    const std::optional<SqlRow> row =
        db.First("SELECT team_id FROM team_applications WHERE user_id = ? AND expires_at > ?",
                 {RequireCardUser(db, accessCode), std::time(nullptr)});
    return row ? std::optional<std::uint32_t>(row->Number("team_id")) : std::nullopt;
}

// Dissolved teams count here too, unlike in IsTeamNameInUse. A count yields a row even when
// nothing matches, so the result can be used without a test.
std::size_t World::CountTeamsNamed(const std::filesystem::path& databaseFile, const std::string& name) {
    Database db = OpenWorldDatabase(databaseFile);
    return db.First("SELECT count(*) AS teams FROM teams WHERE name = ?", {name})->Number("teams");
}

// Gives nothing for a player whose team was dissolved, although his member row is still there.
std::optional<std::uint32_t> World::ReadTeam(const std::filesystem::path& databaseFile, const std::string& accessCode) {
    Database db = OpenWorldDatabase(databaseFile);
    const std::optional<SqlRow> row =
        db.First("SELECT team_id FROM team_members JOIN teams USING (team_id) WHERE user_id = ? AND dissolved = 0",
                 {RequireCardUser(db, accessCode)});
    return row ? std::optional<std::uint32_t>(row->Number("team_id")) : std::nullopt;
}

// Goes through AddStickerEntry one by one, so entries of the same opponent are joined and a full
// hundred becomes a medal, as in play. The given time becomes the call's time and thus made_at,
// which decides whether the entries count as today's.
void World::AddTeamStickerEntries(const std::filesystem::path& databaseFile, std::uint32_t teamId,
                                  const std::vector<pb::TeamSticker>& entries, std::uint32_t madeAt) {
    Database db = OpenWorldDatabase(databaseFile);
    const pb::Place nowhere;
    const Call call{db, nowhere, {}, madeAt};
    db.Run("BEGIN");
    for (const pb::TeamSticker& entry : entries) {
        AddStickerEntry(call, teamId, entry);
    }
    db.Run("COMMIT");
}

void World::EarnTeamSticker(const std::filesystem::path& databaseFile, const std::string& accessCode,
                            std::optional<std::uint32_t> opponentTeamId) {
    Database db = OpenWorldDatabase(databaseFile);
    const std::int64_t userId = RequireCardUser(db, accessCode);
    const std::optional<SqlRow> team = db.First(
        "SELECT team_id FROM team_members JOIN teams USING (team_id) WHERE user_id = ? AND dissolved = 0", {userId});
    if (!team) {
        throw std::runtime_error("the player of " + accessCode + " is in no team");
    }
    // A missing opponent becomes 0 and NULLIF turns that into NULL, the same form that
    // RecordTeamSticker writes. The sticker then waits for the next UpdateTeamStickers.
    db.Run("INSERT INTO team_stickers_earned VALUES (?, NULLIF(?, 0), ?, ?)",
           {team->Number("team_id"), opponentTeamId.value_or(0), userId, std::time(nullptr)});
}

// The number of entries and not of stickers, including those already in a medal, which matches
// CountEntries with a since of 0.
std::uint32_t World::ReadTeamStickerTotal(const std::filesystem::path& databaseFile, std::uint32_t teamId) {
    Database db = OpenWorldDatabase(databaseFile);
    const std::optional<SqlRow> row =
        db.First("SELECT count(*) AS entries FROM team_sticker_entries WHERE team_id = ?", {teamId});
    return row ? static_cast<std::uint32_t>(row->Number("entries")) : 0;
}

// Makes new players with a car each and returns their ids in the order of applying. The limit on
// members is not tested, so there can be more applicants than free places.
std::vector<std::uint32_t> World::AddTeamApplicants(const std::filesystem::path& databaseFile, std::uint32_t teamId,
                                                    int count, std::uint32_t appliedAt) {
    Database db = OpenWorldDatabase(databaseFile);
    const pb::Place nowhere;
    const Call call{db, nowhere, {}, appliedAt};
    // The applicants play in the team's own shop, so that their cars name its region.
    const pb::Place home = HomePlace(call.Require("SELECT home_place FROM teams WHERE team_id = ?", {teamId}));
    std::vector<std::uint32_t> users;
    db.Run("BEGIN");
    for (int place = 0; place < count; ++place) {
        const std::string code = "APPLY" + std::to_string(teamId) + "-" + std::to_string(place);
        const std::int64_t userId = AddCarPlayer(call, code, "A" + std::to_string(place + 1), home, appliedAt);
        // One second between applications gives them a fixed order, because AddApplicants sorts by
        // this time. Each one's expiry shifts along with it.
        const std::uint32_t applied = appliedAt + static_cast<std::uint32_t>(place);
        db.Run("INSERT INTO team_applications VALUES (?, ?, ?, ?)",
               {userId, teamId, applied, applied + kApplicationLife});
        users.push_back(static_cast<std::uint32_t>(userId));
    }
    db.Run("COMMIT");
    return users;
}

// An unknown team leaves the font and the flags at their initial values. Members of a dissolved
// team are still listed, since their rows stay, while lapsed applications are left out.
SavedTeam World::ReadTeamState(const std::filesystem::path& databaseFile, std::uint32_t teamId) {
    Database db = OpenWorldDatabase(databaseFile);
    SavedTeam saved;
    if (const std::optional<SqlRow> team =
            db.First("SELECT sticker_font, closed, dissolved FROM teams WHERE team_id = ?", {teamId})) {
        saved.stickerFont = static_cast<std::uint32_t>(team->Number("sticker_font"));
        saved.closed = team->Number("closed") != 0;
        saved.dissolved = team->Number("dissolved") != 0;
    }
    for (const SqlRow& row : db.Run("SELECT user_id FROM team_members WHERE team_id = ? ORDER BY user_id", {teamId})) {
        saved.members.push_back(static_cast<std::uint32_t>(row.Number("user_id")));
    }
    for (const SqlRow& row : db.Run("SELECT user_id FROM team_applications WHERE team_id = ? AND expires_at > ? "
                                    "ORDER BY applied_at",
                                    {teamId, std::time(nullptr)})) {
        saved.applicants.push_back(static_cast<std::uint32_t>(row.Number("user_id")));
    }
    return saved;
}

// Accepts one to eight characters. Eight times é is 16 bytes and passes; nine plain letters do
// not.
void RequireValidTeamName(const std::string& name) {
    if (name.empty() || CountCharacters(name) > kLongestName) {
        throw Refusal{pb::ERR_REQUEST};
    }
}

// A dissolved team no longer holds its name, so a new team may take it.
bool IsTeamNameInUse(const Call& call, const std::string& name) {
    return call.db.First("SELECT 1 FROM teams WHERE name = ? AND dissolved = 0", {name}).has_value();
}

// The operations above have internal linkage, so this list is how they are reached from outside.
// DissolveTeam is the leader's request here, not the World member of the same name.
void AddTeamOperations(Operations& operations) {
    operations.Add(LoadTeamInformation);
    operations.Add(CheckTeamName);
    operations.Add(CreateTeam);
    operations.Add(SearchTeam);
    operations.Add(JoinTeam);
    operations.Add(LoadTeamMembers);
    operations.Add(LoadTeamApplicants);
    operations.Add(ApproveTeamApplicants);
    operations.Add(UpdateTeam);
    operations.Add(DissolveTeam);
    operations.Add(LeaveTeam);
    operations.Add(UpdateTeamStickers);
}

}  // namespace rig
