// What the terminal saves at the end of a visit, and the team campaign: its status, the check of a name and the
// application.
#include "rig/Server/World/World.h"

namespace rig {
namespace {

std::string CarOrderText(const pb::SaveTerminalResultRequest& request) {
    std::string text = "[";
    for (int index = 0; index < request.car_order_size(); ++index) {
        text += (index == 0 ? "" : ",") + std::to_string(request.car_order(index));
    }
    return text + "]";
}

void SaveTerminalResult(const Call& call, const pb::SaveTerminalResultRequest& request,
                        pb::SaveTerminalResultResponse&) {
    call.Require("SELECT user_id FROM users WHERE user_id = ?", {request.user_id()});
    if (request.has_tutorials()) {
        call.db.Run("UPDATE users SET tutorials = ? WHERE user_id = ?", {request.tutorials(), request.user_id()});
    }
    // A visit that moved no car sends no order and keeps the one before.
    const std::optional<SqlRow> before =
        call.db.First("SELECT car_order, team_car_id FROM terminal_results WHERE user_id = ?", {request.user_id()});
    const std::string order =
        request.car_order_size() > 0 ? CarOrderText(request) : (before ? before->Bytes("car_order") : "[]");
    // The car shown for the player in his team must be one of his; any other id keeps the choice before.
    const bool isOwnCar =
        request.has_team_car_id() && call.db.First("SELECT 1 FROM cars WHERE car_id = ? AND user_id = ?",
                                                   {request.team_car_id(), request.user_id()});
    const SqlValue teamCar = isOwnCar ? SqlValue(request.team_car_id())
                             : before ? before->Value("team_car_id")
                                      : SqlValue();
    call.db.Run("REPLACE INTO terminal_results VALUES (?, ?, ?, ?, ?)",
                {request.user_id(), order, teamCar, request.team_notices_confirmed() ? 1 : 0, call.now});
    // The notices that his login showed him are done with; a later one waits for his next visit.
    if (request.team_notices_confirmed()) {
        call.db.Run("DELETE FROM team_notices WHERE user_id = ? AND shown != 0", {request.user_id()});
    }
}

std::uint32_t CountCampaignApplicants(const Call& call) {
    return static_cast<std::uint32_t>(
        call.Require("SELECT count(*) AS applicants FROM team_campaign_applications", {}).Number("applicants"));
}

/// A name that a live team or another applicant holds, or that contains a refused word, cannot be applied for.
bool IsCampaignNameAllowed(const Call& call, const std::string& name, std::int64_t userId) {
    RequireValidTeamName(name);
    if (IsTeamNameInUse(call, name) ||
        call.db.First("SELECT 1 FROM team_campaign_applications WHERE team_name = ? AND user_id != ?",
                      {name, userId})) {
        return false;
    }
    // instr, not LIKE: a word's % and _ are characters like any other.
    return !call.db.First("SELECT 1 FROM team_campaign_refused_words WHERE instr(?, word) > 0", {name});
}

std::int64_t RequireUser(const Call& call, std::uint32_t userId) {
    return call.Require("SELECT user_id FROM users WHERE user_id = ?", {userId}).Number("user_id");
}

void GetTeamCampaignStatus(const Call& call, const pb::GetTeamCampaignStatusRequest& request,
                           pb::GetTeamCampaignStatusResponse& response) {
    const std::int64_t userId = RequireUser(call, request.user_id());
    const std::optional<SqlRow> application =
        call.db.First("SELECT team_name FROM team_campaign_applications WHERE user_id = ?", {userId});
    response.set_applied(application.has_value());
    if (application) {
        response.set_team_name(application->Bytes("team_name"));
    }
    response.set_num_of_applicants(CountCampaignApplicants(call));
}

void PreApplyTeamCampaign(const Call& call, const pb::PreApplyTeamCampaignRequest& request,
                          pb::PreApplyTeamCampaignResponse& response) {
    const std::int64_t userId = RequireUser(call, request.user_id());
    response.set_allowed(IsCampaignNameAllowed(call, request.team_name(), userId));
    response.set_num_of_applicants(CountCampaignApplicants(call));
}

/// Once per player: a second application, or a name that was taken since its pre-application, changes nothing.
void ApplyTeamCampaign(const Call& call, const pb::ApplyTeamCampaignRequest& request,
                       pb::ApplyTeamCampaignResponse& response) {
    const std::int64_t userId = RequireUser(call, request.user_id());
    if (call.db.First("SELECT 1 FROM team_campaign_applications WHERE user_id = ?", {userId})) {
        throw Refusal{pb::ERR_FORBIDDEN};
    }
    if (!IsCampaignNameAllowed(call, request.team_name(), userId)) {
        throw Refusal{pb::ERR_NAME_CONFLICTED};
    }
    call.db.Run("INSERT INTO team_campaign_applications VALUES (?, ?, ?)", {userId, request.team_name(), call.now});
    response.set_num_of_applicants(CountCampaignApplicants(call));
}

}  // namespace

void AddTerminalOperations(Operations& operations) {
    operations.Add(SaveTerminalResult);
    operations.Add(GetTeamCampaignStatus);
    operations.Add(PreApplyTeamCampaign);
    operations.Add(ApplyTeamCampaign);
}

}  // namespace rig
