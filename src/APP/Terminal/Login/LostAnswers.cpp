/*
 * Settles whether the server applied a request whose answer was lost, by reading the server's
 * state afresh and comparing it with the request as sent. A table row ties a request number to an
 * ask function, which sends the lookup and returns the holder to wait on, and a judge function,
 * which reads that holder once it is done. The two share no state but the request holders and the
 * LostAnswerLookup, so a judge must follow its own ask with no other lookup on the same holder in
 * between. The judges also rely on the lost request still being kept in its holder, and some
 * compare with what the login loaded. A lookup that fails is judged NotApplied.
 */
#include "APP/Terminal/Login/LostAnswers.h"

#include <algorithm>

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout {
namespace {

using Finding = LostAnswerFinding;

// Both the result code and the flag must agree. The judges test this before they trust a response,
// because a failed lookup proves nothing: an empty applicant list, for one, would read as if every
// decision had been taken.
template <typename Response>
bool answered(const RPCCtrlRes<Response>& holder) {
    return holder.getResResult().m_usResult == pb::ERR_SUCCESS && holder.getResResult().m_bOk;
}

// The player may be known from the login's answer or from a registration's, so both are handed
// over and getCurrentUserId settles which id counts.
std::uint32_t playerId(const CLocalShared& shared) {
    return getCurrentUserId(shared.m_rHolders.m_loadUser.response(), shared.m_rHolders.m_createUser.response());
}

// Reading through an unset team is allowed in protobuf: it yields the default team, so no presence
// test is needed here and the id is then the field's default.
std::uint32_t loginTeamId(const CLocalShared& shared) {
    return shared.m_rHolders.m_loadTeamInformation.response().team().team_id();
}

Finding findingOf(bool applied) {
    return applied ? Finding::Applied : Finding::NotApplied;
}

// ---- The player ----------------------------------------------------------------------------------------------------

RPCCtrlResBase& askPlayer(CLocalShared& shared, LostAnswerLookup&) {
    // The lookup has a holder of its own, apart from the login's m_loadUser. judgeCampaignCar
    // needs both, the cars before and the cars now, so the two must not be merged.
    RPCCtrlRes<pb::LoadUserResponse>& lookup = shared.m_rHolders.m_lookupUser;
    // The login's own request: it registers nobody and lists the cars.
    lookup.send(&pb::Rpc::load_user,
                [&](pb::LoadUserRequest& request) { makeLoadUserRequest(request, shared.m_icCard); });
    return lookup;
}

// Success alone is not enough: an answer that names no user has no team id either, and that
// absence would say nothing about the player.
bool playerFound(const CLocalShared& shared) {
    const RPCCtrlRes<pb::LoadUserResponse>& lookup = shared.m_rHolders.m_lookupUser;
    return answered(lookup) && lookup.response().has_user_id();
}

/// The founding page is shown only to a player in no team: one now under the name sent is the founding's doing. One
/// under another name took him in meanwhile, on an application of his, and the server refused the founding.
Finding judgeFounded(CLocalShared& shared, const LostAnswerLookup&) {
    const pb::CreateTeamRequest* sent = shared.m_rHolders.m_createTeam.sentRequest<pb::CreateTeamRequest>();
    const pb::LoadUserResponse& player = shared.m_rHolders.m_lookupUser.response();
    // The null test must stay in front, as the name is read through the pointer. With "Alpha"
    // sent, a player now in "Alpha" gives Applied; one in "Beta" or in no team gives NotApplied.
    return findingOf(sent != nullptr && playerFound(shared) && player.has_team_id() &&
                     player.team_name() == sent->team_name());
}

/// Leaving and dissolving are offered only to a player in a team.
Finding judgeOutOfTeam(CLocalShared& shared, const LostAnswerLookup&) {
    // The player must be found first. A failed lookup shows no team id as well and would otherwise
    // pass for a leave that went through.
    return findingOf(playerFound(shared) && !shared.m_rHolders.m_lookupUser.response().has_team_id());
}

// ---- Applications -------------------------------------------------------------------------------------------------

RPCCtrlResBase& askApplicants(CLocalShared& shared, std::uint32_t teamId) {
    // Joining and deciding share this holder. judgeDecided reads the list again in its second
    // step, so it must not be sent anew between the two steps.
    RPCCtrlRes<pb::LoadTeamApplicantsResponse>& lookup = shared.m_rHolders.m_lookupTeamApplicants;
    lookup.send(&pb::Rpc::load_team_applicants,
                [&](pb::LoadTeamApplicantsRequest& request) { makeLoadTeamApplicantsRequest(request, teamId); });
    return lookup;
}

bool isApplicant(const pb::LoadTeamApplicantsResponse& answer, std::uint32_t userId) {
    return std::any_of(answer.applicants().begin(), answer.applicants().end(),
                       [&](const pb::TeamApplicant& applicant) { return applicant.user_id() == userId; });
}

RPCCtrlResBase& askJoined(CLocalShared& shared, LostAnswerLookup&) {
    // Without a kept request the lookup still goes out, for team 0, because the caller needs a
    // holder to wait on. judgeJoined then answers NotApplied on the same null test.
    const pb::JoinTeamRequest* sent = shared.m_rHolders.m_joinTeam.sentRequest<pb::JoinTeamRequest>();
    return askApplicants(shared, sent != nullptr ? sent->team_id() : 0);
}

/// An application replaces the player's one before, so only his place among the team's applicants tells.
Finding judgeJoined(CLocalShared& shared, const LostAnswerLookup&) {
    const pb::JoinTeamRequest* sent = shared.m_rHolders.m_joinTeam.sentRequest<pb::JoinTeamRequest>();
    const RPCCtrlRes<pb::LoadTeamApplicantsResponse>& lookup = shared.m_rHolders.m_lookupTeamApplicants;
    return findingOf(sent != nullptr && answered(lookup) && isApplicant(lookup.response(), sent->user_id()));
}

// Step 0 asks for the applicants, any later step for the members. The step is only read here and
// in judgeDecided; whoever receives AskMore has to advance it before asking again.
RPCCtrlResBase& askDecided(CLocalShared& shared, LostAnswerLookup& lookup) {
    if (lookup.step == 0) {
        return askApplicants(shared, loginTeamId(shared));
    }
    RPCCtrlRes<pb::LoadTeamMembersResponse>& members = shared.m_rHolders.m_lookupTeamMembers;
    members.send(&pb::Rpc::load_team_members, [&](pb::LoadTeamMembersRequest& request) {
        makeLoadTeamMembersRequest(request, loginTeamId(shared));
    });
    return members;
}

/// The server takes all the decisions or none: none of the decided is waiting any more once it has taken them. The
/// team's counts then come from its members and its applicants, and stand in for the lost answer's.
Finding judgeDecided(CLocalShared& shared, const LostAnswerLookup& lookup) {
    CRPCCtrlResSet& holders = shared.m_rHolders;
    const pb::ApproveTeamApplicantsRequest* sent =
        holders.m_approveTeamApplicants.sentRequest<pb::ApproveTeamApplicantsRequest>();
    const RPCCtrlRes<pb::LoadTeamApplicantsResponse>& applicants = holders.m_lookupTeamApplicants;
    // Tested in both steps, since the second one still counts the applicants that the first one
    // fetched.
    if (sent == nullptr || !answered(applicants)) {
        return Finding::NotApplied;
    }
    // With user 7 approved and user 9 rejected, a list of 9 and 12 gives NotApplied because 9
    // still waits, while a list of 12 alone gives AskMore. An empty list of decisions passes, as
    // none_of holds for it.
    if (lookup.step == 0) {
        const auto waiting = [&](std::uint32_t userId) { return isApplicant(applicants.response(), userId); };
        const bool decided = std::none_of(sent->approved_users().begin(), sent->approved_users().end(), waiting) &&
                             std::none_of(sent->rejected_users().begin(), sent->rejected_users().end(), waiting);
        return decided ? Finding::AskMore : Finding::NotApplied;
    }
    const RPCCtrlRes<pb::LoadTeamMembersResponse>& members = holders.m_lookupTeamMembers;
    // The counts need a team to come from and a call to be written into. Without either the page
    // would have no figures to show, so the request is told as failed even though step 0 found the
    // decisions taken.
    if (!answered(members) || !members.response().has_team() || holders.m_approveTeamApplicants.call() == nullptr) {
        return Finding::NotApplied;
    }
    // This is the lost call's own response, changed in place, so that readers of
    // m_approveTeamApplicants find the figures where the real answer would have put them.
    pb::ApproveTeamApplicantsResponse& standIn = holders.m_approveTeamApplicants.call()->GetResponse();
    standIn.set_error(pb::ERR_SUCCESS);
    standIn.set_num_of_members(members.response().team().num_of_members());
    standIn.set_num_of_member_cars(members.response().team().num_of_member_cars());
    // The applicants left over from step 0: with only user 12 still waiting, the count is 1.
    standIn.set_num_of_applicants(static_cast<std::uint32_t>(applicants.response().applicants_size()));
    return Finding::Applied;
}

// ---- The team's settings and stickers -----------------------------------------------------------------------------

RPCCtrlResBase& askSettings(CLocalShared& shared, LostAnswerLookup&) {
    RPCCtrlRes<pb::LoadTeamMembersResponse>& lookup = shared.m_rHolders.m_lookupTeamMembers;
    // The members' answer is asked for because it carries the team itself, with the font and the
    // closed flag that judgeSettings compares.
    lookup.send(&pb::Rpc::load_team_members,
                [&](pb::LoadTeamMembersRequest& request) { makeLoadTeamMembersRequest(request, loginTeamId(shared)); });
    return lookup;
}

Finding judgeSettings(CLocalShared& shared, const LostAnswerLookup&) {
    const pb::UpdateTeamRequest* sent = shared.m_rHolders.m_updateTeam.sentRequest<pb::UpdateTeamRequest>();
    const RPCCtrlRes<pb::LoadTeamMembersResponse>& lookup = shared.m_rHolders.m_lookupTeamMembers;
    if (sent == nullptr || !answered(lookup) || !lookup.response().has_team()) {
        return Finding::NotApplied;
    }
    const pb::Team& team = lookup.response().team();
    // A setting that the request left out is not compared. If only closed was sent, as true, a
    // closed team gives Applied whatever its font is.
    const bool font = !sent->has_team_sticker_font() || team.sticker_font() == sent->team_sticker_font();
    const bool closed = !sent->has_closed() || team.closed() == sent->closed();
    return findingOf(font && closed);
}

/// Collecting again takes in what was collected already no more: its answer shows the collection as the server holds
/// it, and stands in for the lost one.
RPCCtrlResBase& askStickers(CLocalShared& shared, LostAnswerLookup&) {
    RPCCtrlRes<pb::UpdateTeamStickersResponse>& holder = shared.m_rHolders.m_updateTeamStickers;
    const pb::UpdateTeamStickersRequest* sent = holder.sentRequest<pb::UpdateTeamStickersRequest>();
    // The id is copied out before the send below, because that send puts a new request into the
    // very holder that `sent` points into.
    const std::uint32_t userId = sent != nullptr ? sent->user_id() : playerId(shared);
    holder.send(&pb::Rpc::update_team_stickers,
                [&](pb::UpdateTeamStickersRequest& request) { makeUpdateTeamStickersRequest(request, userId); });
    return holder;
}

// The repeat's answer already lies in the holder that the page reads, so its success is the whole
// test and nothing has to be copied.
Finding judgeStickers(CLocalShared& shared, const LostAnswerLookup&) {
    return findingOf(answered(shared.m_rHolders.m_updateTeamStickers));
}

// ---- The team campaign --------------------------------------------------------------------------------------------

RPCCtrlResBase& askTeamCampaign(CLocalShared& shared, LostAnswerLookup&) {
    RPCCtrlRes<pb::GetTeamCampaignStatusResponse>& lookup = shared.m_rHolders.m_lookupTeamCampaignStatus;
    const std::uint32_t userId = playerId(shared);
    lookup.send(&pb::Rpc::get_team_campaign_status,
                [&](pb::GetTeamCampaignStatusRequest& request) { makeGetTeamCampaignStatusRequest(request, userId); });
    return lookup;
}

/// The application is offered only to a player who has made none, and the server keeps one a player: one under the
/// name sent is this one.
Finding judgeTeamCampaignApplied(CLocalShared& shared, const LostAnswerLookup&) {
    const pb::ApplyTeamCampaignRequest* sent =
        shared.m_rHolders.m_applyTeamCampaign.sentRequest<pb::ApplyTeamCampaignRequest>();
    const RPCCtrlRes<pb::GetTeamCampaignStatusResponse>& lookup = shared.m_rHolders.m_lookupTeamCampaignStatus;
    // Having applied is not enough: an application under another team name gives NotApplied.
    return findingOf(sent != nullptr && answered(lookup) && lookup.response().applied() &&
                     lookup.response().team_name() == sent->team_name());
}

// ---- Cars ----------------------------------------------------------------------------------------------------------

RPCCtrlResBase& askCar(CLocalShared& shared, LostAnswerLookup&) {
    // Car id 0 stands in when no request is kept; judgeCar then returns NotApplied before it looks
    // at the answer.
    const pb::UpdateCarRequest* sent = shared.m_rHolders.m_updateCar.sentRequest<pb::UpdateCarRequest>();
    RPCCtrlRes<pb::LoadCarResponse>& lookup = shared.m_rHolders.m_lookupCar;
    lookup.send(&pb::Rpc::load_car, [&](pb::LoadCarRequest& request) {
        makeLoadCarRequest(request, sent != nullptr ? sent->car_id() : 0);
    });
    return lookup;
}

/// Every field that `sent` sets has its value in `held`.
template <typename Message>
bool holds(const Message& held, Message sent) {
    // Laying `sent` over a copy of `held` changes nothing exactly when the set fields already
    // agree. With name "A" and colour 3 held, sending colour 3 leaves the bytes equal and sending
    // colour 5 does not. MergeFrom appends to repeated fields, so the test is meant for
    // single-valued ones. The partial form of serializing does not demand that required fields are
    // set.
    Message merged = held;
    merged.MergeFrom(sent);
    return merged.SerializePartialAsString() == held.SerializePartialAsString();
}

/// The car holds what the update set; its ids and its team are the server's own, whatever a request carries.
Finding judgeCar(CLocalShared& shared, const LostAnswerLookup&) {
    const pb::UpdateCarRequest* sent = shared.m_rHolders.m_updateCar.sentRequest<pb::UpdateCarRequest>();
    const RPCCtrlRes<pb::LoadCarResponse>& lookup = shared.m_rHolders.m_lookupCar;
    if (sent == nullptr || !answered(lookup)) {
        return Finding::NotApplied;
    }
    const pb::LoadCarResponse& held = lookup.response();
    // A copy, so that the kept request stays as it was sent. A cleared field drops out of the
    // comparison, since holds() looks only at fields that are set.
    pb::Car car = sent->car();
    car.clear_car_id();
    car.clear_search_code();
    car.clear_team_id();
    car.clear_team_name();
    car.clear_team_sticker_font();
    pb::CarSetting setting = sent->setting();
    setting.clear_car_id();
    // Compared only if the request carried colours, the same rule that holds() applies to the car
    // and its setting.
    const bool colours = !sent->has_owned_custom_colors() || held.owned_custom_colors() == sent->owned_custom_colors();
    return findingOf(holds(held.car(), car) && holds(held.setting(), setting) && colours);
}

// ---- The car campaign ----------------------------------------------------------------------------------------------

RPCCtrlResBase& askCampaign(CLocalShared& shared, LostAnswerLookup& lookup) {
    // Noted while asking, since the judge may not change the lookup. The fresh answer goes to a
    // separate holder, which leaves the earlier count intact. judgeAccepted shares this ask and
    // ignores the count.
    lookup.lotteriesBefore = shared.m_rHolders.m_loadCarCampaignInfo.response().num_of_remaining_lotteries();
    RPCCtrlRes<pb::LoadCarCampaignInfoResponse>& campaign = shared.m_rHolders.m_lookupCarCampaignInfo;
    const std::uint32_t userId = playerId(shared);
    campaign.send(&pb::Rpc::load_car_campaign_info,
                  [&](pb::LoadCarCampaignInfoRequest& request) { makeLoadCarCampaignInfoRequest(request, userId); });
    return campaign;
}

Finding judgeAccepted(CLocalShared& shared, const LostAnswerLookup&) {
    const RPCCtrlRes<pb::LoadCarCampaignInfoResponse>& lookup = shared.m_rHolders.m_lookupCarCampaignInfo;
    return findingOf(answered(lookup) && lookup.response().car_campaign_user_state() == pb::CAR_CAMPAIGN_ACCEPTED);
}

/// A saved lottery is one lottery fewer, its card as the save left it.
Finding judgeLotterySaved(CLocalShared& shared, const LostAnswerLookup& lookup) {
    const pb::SaveCarCampaignInfoRequest* sent =
        shared.m_rHolders.m_saveCarCampaignInfo.sentRequest<pb::SaveCarCampaignInfoRequest>();
    const RPCCtrlRes<pb::LoadCarCampaignInfoResponse>& campaign = shared.m_rHolders.m_lookupCarCampaignInfo;
    // With no lottery known from before, there is none that the save could have used up, so the
    // count can prove nothing.
    if (sent == nullptr || !answered(campaign) || lookup.lotteriesBefore == 0) {
        return Finding::NotApplied;
    }
    const pb::LoadCarCampaignInfoResponse& held = campaign.response();
    // With 3 lotteries before, 2 held now gives 2 + 1 == 3 and fits a save; 3 held now gives 4 and
    // does not. Adding on the held side avoids taking 1 from an unsigned count. The open bits must
    // also match those sent, which ties the drop to this save.
    return findingOf(held.car_campaign_user_state() == pb::CAR_CAMPAIGN_ACCEPTED &&
                     held.num_of_remaining_lotteries() + 1 == lookup.lotteriesBefore &&
                     held.lottery_open_bits() == sent->lottery_open_bits());
}

/// The campaign's car ends the player's campaign. The car that the login did not list, of the campaign's model and
/// name, gives the search code that the lost answer carried.
Finding judgeCampaignCar(CLocalShared& shared, const LostAnswerLookup&) {
    CRPCCtrlResSet& holders = shared.m_rHolders;
    const RPCCtrlRes<pb::LoadUserResponse>& lookup = holders.m_lookupUser;
    if (!playerFound(shared) || lookup.response().car_campaign_user_state() != pb::CAR_CAMPAIGN_FINISHED ||
        holders.m_createCar.call() == nullptr) {
        return Finding::NotApplied;
    }
    const pb::CreateCarRequest* sent = holders.m_createCar.sentRequest<pb::CreateCarRequest>();
    const auto& known = holders.m_loadUser.response().cars();
    const pb::Car* made = nullptr;
    // If the login listed cars 10 and 11 and the lookup lists 10, 11, 14 and 15, the first two are
    // skipped as known. Should 14 and 15 both have the sent model and name, 15 is taken, as the
    // highest id wins. Without a kept request no car matches.
    for (const pb::Car& car : lookup.response().cars()) {
        const bool isKnown = std::any_of(known.begin(), known.end(),
                                         [&](const pb::Car& before) { return before.car_id() == car.car_id(); });
        const bool isCampaigns =
            sent != nullptr && car.visual_model() == sent->car().visual_model() && car.name() == sent->car().name();
        if (!isKnown && isCampaigns && (made == nullptr || car.car_id() > made->car_id())) {
            made = &car;
        }
    }
    pb::CreateCarResponse& standIn = holders.m_createCar.call()->GetResponse();
    standIn.set_error(pb::ERR_SUCCESS);
    if (made != nullptr) {
        standIn.set_car_id(made->car_id());
        standIn.set_search_code(made->search_code());
    } else {
        Sys::Printf(Sys::kLogErrorT, "LostAnswers: the campaign's car is made, but the player's cars do not show it\n");
    }
    return Finding::Applied;
}

// Each judge reads the holder that the ask beside it fills, so the two must be changed together.
// Requests that leave the same trace share a pair, as 125 and 126 do. Only 124 takes a second
// step; another check of that kind has to branch on the step in both of its functions. Keep the
// numbers unique, since the search stops at the first match.
constexpr LostAnswerCheck kChecks[] = {
    {121, &askPlayer, &judgeFounded},
    {123, &askJoined, &judgeJoined},
    {124, &askDecided, &judgeDecided},
    {125, &askPlayer, &judgeOutOfTeam},
    {126, &askPlayer, &judgeOutOfTeam},
    {129, &askStickers, &judgeStickers},
    {130, &askSettings, &judgeSettings},
    {173, &askTeamCampaign, &judgeTeamCampaignApplied},
    {56, &askCar, &judgeCar},
    {562, &askCar, &judgeCar},
    {182, &askCampaign, &judgeAccepted},
    {183, &askCampaign, &judgeLotterySaved},
    {185, &askCampaign, &judgeLotterySaved},
    {184, &askPlayer, &judgeCampaignCar},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// does not own it.
const LostAnswerCheck* findLostAnswerCheck(std::uint16_t request) {
    for (const LostAnswerCheck& check : kChecks) {
        if (check.request == request) {
            return &check;
        }
    }
    return nullptr;
}

}  // namespace tlayout
