// What the terminal saves at the end of a visit, and the team campaign's status.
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

void GetTeamCampaignStatus(const Call& call, const pb::GetTeamCampaignStatusRequest& request,
                           pb::GetTeamCampaignStatusResponse& response) {
    call.Require("SELECT user_id FROM users WHERE user_id = ?", {request.user_id()});
    // Applications are not kept here yet: no player has applied.
    response.set_applied(false);
}

}  // namespace

void AddTerminalOperations(Operations& operations) {
    operations.Add(SaveTerminalResult);
    operations.Add(GetTeamCampaignStatus);
}

}  // namespace rig
