// The terminal's request holders: one for each kind of request that its pages send, in one fixed order. A holder is
// the latest call of its kind (Sys::Net::CallSlot): sending again, or preparing it, lets go of a call that is still
// out, whose late answer then lands in that call alone. The communication page polls the holder that the pending
// request number names.
//
//     holders.m_loadCar.send(&pb::Rpc::load_car, [&](pb::LoadCarRequest& request) { makeLoadCarRequest(request, id);
//     });
//     ...once a frame: if (holder.isDone()) { const ResResult result = holder.getResResult(); ... }
//
// send is the one way a request leaves the terminal: it logs the request where operators read it, before its builder
// logs what it fills, and takes the stub of the method's service.
//
// Main thread only; the calls end on the network thread, recording a failure in the error log and the play state's
// network error while they are still the latest.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>

#include "APP/Network/Core/PendingCall.h"
#include "APP/Network/Core/ServerCall.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"

namespace tlayout {

namespace pb = k529::protobuf;

/// A finished request as pages read it.
struct ResResult {
    bool m_bOk = false;            ///< No network failure, and every required field is there.
    std::uint16_t m_usResult = 0;  ///< The response's `error`; kNoResult when it has none.
    std::uint16_t m_usNetErr = 0;  ///< The network error's value; 0 when the call did not fail.
};

/// The result code of a response that carries none: one past the last of the protocol's codes.
inline constexpr std::uint16_t kNoResult = 12;

/// No answer, or a garbled one: a failed call, an answer without its result code, or a success without what a success
/// carries. It says nothing of what the server did with the request. A refusal is an answer, whatever else it lacks.
inline bool isAnswerLost(const ResResult& result) {
    return !result.m_bOk && (result.m_usNetErr != 0 || result.m_usResult == kNoResult || result.m_usResult == 0);
}

/// What every holder offers, whatever its response.
class RPCCtrlResBase {
public:
    virtual ~RPCCtrlResBase() = default;
    /// Lets go of the call that is out, if any: idle, as before the first call.
    virtual void prepare() = 0;
    virtual bool isDone() const = 0;
    /// Read once isDone.
    virtual ResResult getResResult() const = 0;
};

/// The line that every send is logged with: "requestRES" for the resource service, "requestREC" for the RPC service,
/// at the printed level.
void logSend(bool resource);

/// The end of every terminal call that is still the latest: the failure in the error log, and the outcome as the play
/// state's network error. Network thread.
void onDone(const Sys::Network::Controller& controller);

template <typename Response>
class RPCCtrlRes final : public RPCCtrlResBase {
public:
    void prepare() override {
        m_slot.Forget();
        m_pSent.reset();
    }
    /// Logs the request, lets go of the call before, fills a fresh request with `fill` (called with it once) and sends
    /// it on `method` of the game server's RPC or resource service, such as &pb::Rpc::load_car.
    template <typename Service, typename Request, typename Fill>
    requires std::invocable<Fill&, Request&>
    void send(void (Service::*method)(google::protobuf::RpcController*, const Request*, Response*,
                                      google::protobuf::Closure*),
              Fill&& fill) {
        logSend(Sys::Net::kIsResourceService<Service>);
        Sys::Net::PendingCall<Response>& call = begin();
        auto request = std::make_shared<Request>();
        fill(*request);
        Sys::Net::SendToServer(call, method, *request);
        m_pSent = std::move(request);
    }

    /// The request of the latest send, or null: idle, or never sent as a `Request`. A lookup after a lost answer
    /// compares what the server holds with it.
    template <typename Request>
    const Request* sentRequest() const {
        return dynamic_cast<const Request*>(m_pSent.get());
    }

    /// The call that send sends; it supersedes the one before. For the tests, which answer a call themselves; the
    /// request of the send before stays the sent one.
    Sys::Net::PendingCall<Response>& begin() { return m_slot.Begin(&onDone); }
    bool isDone() const override { return m_slot.IsDone(); }
    bool isOut() const { return m_slot.IsOut(); }
    bool isIdle() const { return m_slot.IsIdle(); }
    ResResult getResResult() const override;

    /// The latest call's response, or an empty one while idle. Read once isDone.
    const Response& response() const {
        return m_slot.IsIdle() ? Response::default_instance() : m_slot.GetCall()->GetResponse();
    }
    /// A reader that must outlive the next call keeps this.
    const std::shared_ptr<Sys::Net::PendingCall<Response>>& call() const { return m_slot.GetCall(); }

private:
    Sys::Net::CallSlot<Response> m_slot;
    std::shared_ptr<const google::protobuf::Message> m_pSent;  ///< The latest send's request.
};

/// The holders, in their fixed order.
enum class HolderId : int {
    LoadUser,
    LoadUserSecondCard,
    CreateUser,
    CreateUserSecondCard,
    LoadCar,
    LoadGameHistory,
    SaveTerminalResult,
    UpdateCar,
    PrepareCarSuccession,
    SucceedCar,
    AskAccessCode,
    GrantCarRight,
    UpdateUserLock,
    LoadTeamInformation,
    CheckTeamName,
    CreateTeam,
    SearchTeam,
    JoinTeam,
    ApproveTeamApplicants,
    LeaveTeam,
    DissolveTeam,
    LoadTeamMembers,
    UpdateTeamStickers,
    UpdateTeam,
    LoadTeamApplicants,
    GetTeamCampaignStatus,
    PreApplyTeamCampaign,
    ApplyTeamCampaign,
    LoadCarCampaignInfo,
    SaveCarCampaignInfo,
    AcceptCarCampaign,
    CreateCar,
    LoadGhostCompetitionRanking,
    GhostCompetitionTarget,
    RegisterOpponentGhost,
    Count
};

class CRPCCtrlResSet {
public:
    CRPCCtrlResSet();

    RPCCtrlResBase& get(HolderId id) { return *m_table[static_cast<std::size_t>(id)]; }
    /// The holder that the communication page polls for a request number (T051 is 51), or null for one it has none of.
    RPCCtrlResBase* forRequest(std::uint16_t request);
    /// The end of the terminal UI: every holder forgets its call but those of the car right and the user lock, which
    /// the next visit still reads; the lookups too.
    void reset();

    RPCCtrlRes<pb::LoadUserResponse> m_loadUser;                ///< T051, the player's card.
    RPCCtrlRes<pb::LoadUserResponse> m_loadUserSecondCard;      ///< T141.
    RPCCtrlRes<pb::CreateUserResponse> m_createUser;            ///< T053.
    RPCCtrlRes<pb::CreateUserResponse> m_createUserSecondCard;  ///< T532.
    RPCCtrlRes<pb::LoadCarResponse> m_loadCar;                  ///< T054.
    RPCCtrlRes<pb::LoadGameHistoryResponse> m_loadGameHistory;
    RPCCtrlRes<pb::SaveTerminalResultResponse> m_saveTerminalResult;                    ///< T021.
    RPCCtrlRes<pb::UpdateCarResponse> m_updateCar;                                      ///< T056, T562.
    RPCCtrlRes<pb::PrepareCarSuccessionResponse> m_prepareCarSuccession;                ///< T071.
    RPCCtrlRes<pb::SucceedCarResponse> m_succeedCar;                                    ///< T072.
    RPCCtrlRes<pb::AskAccessCodeResponse> m_askAccessCode;                              ///< T058.
    RPCCtrlRes<pb::GrantCarRightResponse> m_grantCarRight;                              ///< T142.
    RPCCtrlRes<pb::UpdateUserLockResponse> m_updateUserLock;                            ///< T052.
    RPCCtrlRes<pb::LoadTeamInformationResponse> m_loadTeamInformation;                  ///< T127.
    RPCCtrlRes<pb::CheckTeamNameResponse> m_checkTeamName;                              ///< T120.
    RPCCtrlRes<pb::CreateTeamResponse> m_createTeam;                                    ///< T121.
    RPCCtrlRes<pb::SearchTeamResponse> m_searchTeam;                                    ///< T122.
    RPCCtrlRes<pb::JoinTeamResponse> m_joinTeam;                                        ///< T123.
    RPCCtrlRes<pb::ApproveTeamApplicantsResponse> m_approveTeamApplicants;              ///< T124.
    RPCCtrlRes<pb::LeaveTeamResponse> m_leaveTeam;                                      ///< T125.
    RPCCtrlRes<pb::DissolveTeamResponse> m_dissolveTeam;                                ///< T126.
    RPCCtrlRes<pb::LoadTeamMembersResponse> m_loadTeamMembers;                          ///< T128.
    RPCCtrlRes<pb::UpdateTeamStickersResponse> m_updateTeamStickers;                    ///< T129.
    RPCCtrlRes<pb::UpdateTeamResponse> m_updateTeam;                                    ///< T130.
    RPCCtrlRes<pb::LoadTeamApplicantsResponse> m_loadTeamApplicants;                    ///< T131.
    RPCCtrlRes<pb::GetTeamCampaignStatusResponse> m_getTeamCampaignStatus;              ///< T171.
    RPCCtrlRes<pb::PreApplyTeamCampaignResponse> m_preApplyTeamCampaign;                ///< T172.
    RPCCtrlRes<pb::ApplyTeamCampaignResponse> m_applyTeamCampaign;                      ///< T173.
    RPCCtrlRes<pb::LoadCarCampaignInfoResponse> m_loadCarCampaignInfo;                  ///< T181.
    RPCCtrlRes<pb::SaveCarCampaignInfoResponse> m_saveCarCampaignInfo;                  ///< T183, T185.
    RPCCtrlRes<pb::AcceptCarCampaignResponse> m_acceptCarCampaign;                      ///< T182.
    RPCCtrlRes<pb::CreateCarResponse> m_createCar;                                      ///< T184.
    RPCCtrlRes<pb::LoadGhostCompetitionRankingResponse> m_loadGhostCompetitionRanking;  ///< T110, T1102.
    RPCCtrlRes<pb::GhostCompetitionTarget> m_ghostCompetitionTarget;        ///< T111, from the resource service.
    RPCCtrlRes<pb::RegisterOpponentGhostResponse> m_registerOpponentGhost;  ///< T112.

    // The lookups that follow a lost answer, apart from the pages' holders: a page reads what it asked for, and only
    // what a lookup finds of a lost answer stands in for that answer.
    RPCCtrlRes<pb::LoadUserResponse> m_lookupUser;
    RPCCtrlRes<pb::LoadCarResponse> m_lookupCar;
    RPCCtrlRes<pb::LoadTeamMembersResponse> m_lookupTeamMembers;
    RPCCtrlRes<pb::LoadTeamApplicantsResponse> m_lookupTeamApplicants;
    RPCCtrlRes<pb::LoadCarCampaignInfoResponse> m_lookupCarCampaignInfo;
    RPCCtrlRes<pb::GetTeamCampaignStatusResponse> m_lookupTeamCampaignStatus;

private:
    std::array<RPCCtrlResBase*, static_cast<std::size_t>(HolderId::Count)> m_table;
};

template <typename Response>
ResResult RPCCtrlRes<Response>::getResResult() const {
    ResResult result;
    if (m_slot.IsIdle()) {
        return result;
    }
    const Sys::Net::PendingCall<Response>& pending = *m_slot.GetCall();
    const Response& response = pending.GetResponse();
    const bool failed = pending.GetController().Failed();
    result.m_usNetErr = static_cast<std::uint16_t>(Sys::Network::MakeErrorCode(pending.GetController()).value());
    result.m_bOk = !failed && response.IsInitialized();
    if constexpr (requires { response.has_error(); }) {
        Sys::Printf(Sys::kLogInfoT, "getResResult : RPC result \n");
        result.m_usResult = response.has_error() ? static_cast<std::uint16_t>(response.error()) : kNoResult;
    } else {
        // A resource carries no result code.
        Sys::Printf(Sys::kLogInfoT, "getResResult : RES result \n");
        result.m_usResult = failed ? 2 : (result.m_bOk ? 0 : 1);
    }
    if (failed) {
        Sys::Printf(Sys::kLogErrorT, "getResResult()(1) [%d][%d]\n", result.m_usResult, result.m_usNetErr);
    } else if (result.m_bOk) {
        Sys::Printf(Sys::kLogInfoT, "getResResult()(3) [%d][%d]\n", result.m_usResult, result.m_usNetErr);
    } else {
        Sys::Printf(Sys::kLogErrorT, "getResResult()(2) [%d][%d]\n", result.m_usResult, result.m_usNetErr);
    }
    return result;
}

}  // namespace tlayout
