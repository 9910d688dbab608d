// Every method and resource of the game server, for code that must say something about each of them.
#pragma once

/// Applies X(name, request type, response type) to each operation.
#define SYS_SERVER_OPERATIONS(X)                                                                            \
    X(RegisterSystemInfo, RegisterSystemInfoRequest, RegisterSystemInfoResponse)                            \
    X(RegisterSystemStats, RegisterSystemStatsRequest, RegisterSystemStatsResponse)                         \
    X(Ping, PingRequest, PingResponse)                                                                      \
    X(LoadUser, LoadUserRequest, LoadUserResponse)                                                          \
    X(CreateUser, CreateUserRequest, CreateUserResponse)                                                    \
    X(UpdateUserLock, UpdateUserLockRequest, UpdateUserLockResponse)                                        \
    X(AskAccessCode, AskAccessCodeRequest, AskAccessCodeResponse)                                           \
    X(GrantCarRight, GrantCarRightRequest, GrantCarRightResponse)                                           \
    X(SaveTerminalResult, SaveTerminalResultRequest, SaveTerminalResultResponse)                            \
    X(LoadCar, LoadCarRequest, LoadCarResponse)                                                             \
    X(CreateCar, CreateCarRequest, CreateCarResponse)                                                       \
    X(UpdateCar, UpdateCarRequest, UpdateCarResponse)                                                       \
    X(PrepareCarSuccession, PrepareCarSuccessionRequest, PrepareCarSuccessionResponse)                      \
    X(SucceedCar, SucceedCarRequest, SucceedCarResponse)                                                    \
    X(LoadGameHistory, LoadGameHistoryRequest, LoadGameHistoryResponse)                                     \
    X(LoadTimeAttackRecord, LoadTimeAttackRecordRequest, LoadTimeAttackRecordResponse)                      \
    X(SaveGameResult, SaveGameResultRequest, SaveGameResultResponse)                                        \
    X(SaveMultiGameResult, SaveMultiGameResultRequest, SaveMultiGameResultResponse)                         \
    X(RegisterGhostTrail, RegisterGhostTrailRequest, RegisterGhostTrailResponse)                            \
    X(LoadRevenges, LoadRevengesRequest, LoadRevengesResponse)                                              \
    X(LoadGhostBattleHistory, LoadGhostBattleHistoryRequest, LoadGhostBattleHistoryResponse)                \
    X(LoadGhostBattleInfo, LoadGhostBattleInfoRequest, LoadGhostBattleInfoResponse)                         \
    X(LockCrown, LockCrownRequest, LockCrownResponse)                                                       \
    X(LoadGhostCompetitionInfo, LoadGhostCompetitionInfoRequest, LoadGhostCompetitionInfoResponse)          \
    X(LoadGhostCompetitionRanking, LoadGhostCompetitionRankingRequest, LoadGhostCompetitionRankingResponse) \
    X(RegisterOpponentGhost, RegisterOpponentGhostRequest, RegisterOpponentGhostResponse)                   \
    X(LoadTeamInformation, LoadTeamInformationRequest, LoadTeamInformationResponse)                         \
    X(CheckTeamName, CheckTeamNameRequest, CheckTeamNameResponse)                                           \
    X(CreateTeam, CreateTeamRequest, CreateTeamResponse)                                                    \
    X(SearchTeam, SearchTeamRequest, SearchTeamResponse)                                                    \
    X(JoinTeam, JoinTeamRequest, JoinTeamResponse)                                                          \
    X(LeaveTeam, LeaveTeamRequest, LeaveTeamResponse)                                                       \
    X(DissolveTeam, DissolveTeamRequest, DissolveTeamResponse)                                              \
    X(UpdateTeam, UpdateTeamRequest, UpdateTeamResponse)                                                    \
    X(UpdateTeamStickers, UpdateTeamStickersRequest, UpdateTeamStickersResponse)                            \
    X(LoadTeamMembers, LoadTeamMembersRequest, LoadTeamMembersResponse)                                     \
    X(LoadTeamApplicants, LoadTeamApplicantsRequest, LoadTeamApplicantsResponse)                            \
    X(ApproveTeamApplicants, ApproveTeamApplicantsRequest, ApproveTeamApplicantsResponse)                   \
    X(GetTeamCampaignStatus, GetTeamCampaignStatusRequest, GetTeamCampaignStatusResponse)                   \
    X(PreApplyTeamCampaign, PreApplyTeamCampaignRequest, PreApplyTeamCampaignResponse)                      \
    X(ApplyTeamCampaign, ApplyTeamCampaignRequest, ApplyTeamCampaignResponse)                               \
    X(LoadCarCampaignInfo, LoadCarCampaignInfoRequest, LoadCarCampaignInfoResponse)                         \
    X(AcceptCarCampaign, AcceptCarCampaignRequest, AcceptCarCampaignResponse)                               \
    X(SaveCarCampaignInfo, SaveCarCampaignInfoRequest, SaveCarCampaignInfoResponse)                         \
    X(PlaceList, PlaceListQuery, PlaceList)                                                                 \
    X(GhostList, GhostListQuery, GhostList)                                                                 \
    X(GhostTrail, GhostTrailQuery, GhostTrail)                                                              \
    X(GhostSummary, GhostSummaryQuery, GhostSummary)                                                        \
    X(CarSummary, CarSummaryQuery, CarSummary)                                                              \
    X(CarSummaryCount, CarSummaryCountQuery, CarSummaryCount)                                               \
    X(CrownList, CrownListQuery, CrownList)                                                                 \
    X(Ranking, RankingQuery, Ranking)                                                                       \
    X(ActiveTeamList, ActiveTeamListQuery, ActiveTeamList)                                                  \
    X(GhostCompetitionTarget, GhostCompetitionTargetQuery, GhostCompetitionTarget)                          \
    X(FileList, FileListQuery, FileList)

namespace k529::protobuf {

#define SYS_DECLARE_MESSAGES(name, RequestType, ResponseType) \
    class RequestType;                                        \
    class ResponseType;
SYS_SERVER_OPERATIONS(SYS_DECLARE_MESSAGES)
#undef SYS_DECLARE_MESSAGES

}  // namespace k529::protobuf
