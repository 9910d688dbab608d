// The builders of the terminal's requests: each fills one request from a card wrapper, the answers that earlier
// requests left in their holders, a record that the calling page fills, the version and the clock. A field that a
// builder does not name stays absent; a phone sends no access code, type or region code. Builders check nothing: the
// server's answer decides. Main thread only.
//
//     holder.send(&pb::Rpc::load_user, [&](pb::LoadUserRequest& request) { makeLoadUserRequest(request, card); });
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "APP/System/Protobuf/service.pb.h"

namespace tlayout {

namespace pb = k529::protobuf;

class CICCard;
class CRPCCtrlResSet;
struct Q7pCarRecord;
struct Q7p2Q8CarRecord;

/// The player's cars asked for at the login.
inline constexpr std::uint32_t kLoginMaxCars = 100;

/// The user of a card: the login answer's, or, for a card registered in this visit, the registration's.
std::uint32_t getCurrentUserId(const pb::LoadUserResponse& loadUserAnswer, const pb::CreateUserResponse& createUser);

// Cards and users.
void makeLoadUserRequest(pb::LoadUserRequest& request, const CICCard& card);
void makeSecondCardLoadUserRequest(pb::LoadUserRequest& request, const CICCard& card);
void makeCreateUserRequest(pb::CreateUserRequest& request, const CICCard& card);
void makeAskAccessCodeRequest(pb::AskAccessCodeRequest& request, const std::string& chipId);
void makeGrantCarRightRequest(pb::GrantCarRightRequest& request, std::uint32_t userId, std::uint32_t targetUserId);

/// Whom a lock names and until when. A phone has no type or region code.
struct UserLockRecord {
    std::uint32_t userId = 0;
    std::string chipId;
    bool phone = false;
    std::uint16_t typeCode = 0;
    std::uint8_t regionCode = 0;
    std::uint32_t unlockAt = 0;  ///< 0 ends the lock.
};
void makeUpdateUserLockRequest(pb::UpdateUserLockRequest& request, const UserLockRecord& lock);
/// Ends the lock of a second card.
void sendSecondCardUnlock(const pb::LoadUserResponse& loadUserAnswer, const pb::CreateUserResponse& createUser,
                          const CICCard& card, CRPCCtrlResSet& holders);
/// Keeps the player locked for `seconds` from now.
void sendUserLock(const pb::LoadUserResponse& loadUserAnswer, const pb::CreateUserResponse& createUser,
                  const CICCard& card, CRPCCtrlResSet& holders, std::uint32_t seconds);

// Cars.
void makeLoadCarRequest(pb::LoadCarRequest& request, std::uint32_t carId);
void makeLoadGameHistoryRequest(pb::LoadGameHistoryRequest& request, std::uint32_t carId);
void makeUpdateCarRequest(pb::UpdateCarRequest& request, const pb::LoadCarResponse& answer);
void makeUpdateCarRequestFromCar(pb::UpdateCarRequest& request, const pb::Car& car);
void makeUpdateCarRequestFromSetting(pb::UpdateCarRequest& request, const pb::CarSetting& setting);

/// What the take-over of a previous title's car sends.
struct SuccessionRecord {
    std::uint32_t userId = 0;
    const Q7pCarRecord* previous = nullptr;
    const std::uint8_t* image = nullptr;
    std::size_t imageSize = 0;
    const Q7p2Q8CarRecord* converted = nullptr;
};
void makeSuccessionCar(pb::Car& car, const Q7p2Q8CarRecord& converted);
void makePrepareCarSuccessionRequest(pb::PrepareCarSuccessionRequest& request, const SuccessionRecord& record);
void makeSucceedCarRequest(pb::SucceedCarRequest& request, std::uint32_t successionId);

/// The car that the car campaign creates, and for whom.
struct CarCampaignCarRecord {
    std::uint32_t userId = 0;
    std::uint32_t quilcardAmId = 0;
    std::string chipId;
    std::string accessCode;
    std::uint32_t typeCode = 0;
    std::uint32_t regionCode = 0;
    std::uint32_t device = 0;
    pb::Car car;
    std::int32_t transmission = 0;
    pb::CarCreationMethod method = pb::CAR_CAMPAIGN;
};
void makeCreateCarRequestC181(pb::CreateCarRequest& request, const CarCampaignCarRecord& record);

/// What a visit leaves behind.
struct TerminalResultRecord {
    const pb::LoadUserResponse* loadUser = nullptr;        ///< The player's login answer.
    const std::vector<std::uint16_t>* carOrder = nullptr;  ///< Places in its cars, in the order shown.
    bool succeeded = false;                                ///< A car was taken over in this visit.
    std::uint32_t succeededCarId = 0;
    bool teamCampaignFirstTouch = false;
    std::uint32_t tutorials = 0;
    std::uint32_t teamCarId = 0;
    bool teamNoticesConfirmed = false;
};
void makeSaveTerminalResultRequest(pb::SaveTerminalResultRequest& request, const TerminalResultRecord& record);
/// For a player registered in this visit: `userId` is the registration's.
void makeNewUserSaveTerminalResultRequest(pb::SaveTerminalResultRequest& request, std::uint32_t userId,
                                          const TerminalResultRecord& record);

// Teams.
void makeLoadTeamInformationRequest(pb::LoadTeamInformationRequest& request, std::uint32_t userId);
void makeCheckTeamNameRequest(pb::CheckTeamNameRequest& request, const std::string& teamName);
void makeCreateTeamRequest(pb::CreateTeamRequest& request, std::uint32_t userId, const std::string& teamName);
void makeSearchTeamRequest(pb::SearchTeamRequest& request, const std::string& name, const std::string& placeId);
void makeJoinTeamRequest(pb::JoinTeamRequest& request, std::uint32_t userId, std::uint32_t teamId);
void makeLeaveTeamRequest(pb::LeaveTeamRequest& request, std::uint32_t userId);
void makeDissolveTeamRequest(pb::DissolveTeamRequest& request, std::uint32_t userId);
void makeLoadTeamMembersRequest(pb::LoadTeamMembersRequest& request, std::uint32_t teamId);
void makeLoadTeamApplicantsRequest(pb::LoadTeamApplicantsRequest& request, std::uint32_t teamId);
void makeUpdateTeamStickersRequest(pb::UpdateTeamStickersRequest& request, std::uint32_t userId);
void makeUpdateTeamRequest(pb::UpdateTeamRequest& request, std::uint32_t userId, std::uint32_t stickerFont,
                           std::int32_t closed);

/// What the team answers an applicant; hold leaves him waiting, or to the leader.
enum ApplicantDecisionKind : std::int32_t { DECISION_HOLD = 0, DECISION_APPROVE = 1, DECISION_REJECT = 2 };
/// The decisions on the applicants while the team pages run; entry i belongs to applicant i of the list shown.
struct ApplicantDecision {
    std::uint32_t userId = 0;  ///< 0 for an empty entry.
    std::int32_t decision = DECISION_HOLD;
};
inline constexpr std::size_t kApplicantDecisions = 50;
using ApplicantDecisionTable = std::array<ApplicantDecision, kApplicantDecisions>;
ApplicantDecisionTable& applicantDecisions();
/// What the approvals are sent for: the sender, and whether the rejections go too (the leader's; a member approves).
struct ApproveTeamApplicantsParam {
    std::uint32_t userId = 0;
    bool withRejected = false;
};
void makeApproveTeamApplicantsRequest(pb::ApproveTeamApplicantsRequest& request,
                                      const ApproveTeamApplicantsParam& param);

void makeGetTeamCampaignStatusRequest(pb::GetTeamCampaignStatusRequest& request, std::uint32_t userId);
void makePreApplyTeamCampaignRequest(pb::PreApplyTeamCampaignRequest& request, std::uint32_t userId,
                                     const std::string& teamName);
void makeApplyTeamCampaignRequest(pb::ApplyTeamCampaignRequest& request, std::uint32_t userId,
                                  const std::string& teamName);

// The car campaign and the ghost competition.
void makeLoadCarCampaignInfoRequest(pb::LoadCarCampaignInfoRequest& request, std::uint32_t userId);
void makeAcceptCarCampaignRequest(pb::AcceptCarCampaignRequest& request, std::uint32_t userId);
void makeSaveCarCampaignInfoRequest(pb::SaveCarCampaignInfoRequest& request, std::uint32_t userId,
                                    std::uint32_t lotteryOpenBits);
void makeLoadGhostCompetitionRankingRequest(pb::LoadGhostCompetitionRankingRequest& request, std::uint32_t carId,
                                            std::uint32_t competitionId);
void makeRegisterOpponentGhostRequest(pb::RegisterOpponentGhostRequest& request, std::uint32_t carId,
                                      std::uint32_t specialGhostId);
/// `anyPeriod` non-zero: no period is named.
void makeGhostCompetitionTargetQuery(pb::GhostCompetitionTargetQuery& request, std::uint32_t competitionId,
                                     std::uint32_t periodId, std::int32_t anyPeriod);

}  // namespace tlayout
