// The cabinet's own requests to the game server, and what they last brought: registration, lists and crown locks.
//
// Each request has a state that callers poll. Asking again while it is ESystemState_Checking does nothing.
#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <set>

#include "APP/Game/Exchange/CardIdentity.h"
#include "APP/Game/PlayState/Records/CabinetRecords.h"
#include "APP/Network/Core/Service.h"
#include "APP/Network/Core/SystemInfoRequestData.h"

namespace Mode {

/// The answers that the ghost-competition manager wants. Each is called from Update, and only after a success.
struct ExchangeLinks {
    template <typename Message>
    using Listener = std::function<void(const Message&)>;

    Listener<k529::protobuf::RegisterSystemInfoResponse> onSystemInfo;
    Listener<k529::protobuf::LoadUserResponse> onPlayerLoaded;  ///< From MenuNetUtil::Update.
    Listener<k529::protobuf::LoadGhostCompetitionInfoResponse> onCompetitionInfo;
    Listener<k529::protobuf::GhostCompetitionTarget> onCompetitionTarget;
};

/// Main thread only.
class NetService final : private Sys::Service {
public:
    static std::shared_ptr<NetService> GetInstance();  ///< Creates it if need be.
    static void Finalize();

    NetService();

    ExchangeLinks& GetLinks() { return m_links; }

    /// Once a frame: the states change only here.
    void Update();

    SystemInfoRequestData GetNetworkStatus() const;

    // ---- The cabinet

    /// Success gives the place record its shop and calendar, and ends the offline mode.
    void RegisterSystemInfo();
    ESystemState IsSystemInfoRequested() const { return m_systemInfo; }

    void RegisterSystemStats(uint32_t runningSeconds);

    void Ping();
    ESystemState GetPingState() const { return m_ping; }
    const boost::system::error_code& GetPingError() const { return m_pingError; }  ///< Of the last failure.

    /// For Sys::Contents. Does nothing in offline mode. A failure is tried again ten minutes later.
    void updateFileList();
    ESystemState GetFileListState() const { return m_fileList; }

    // ---- Players

    /// Looks the card's player up without creating one and without cars. A refusal counts as an answer: OK with the
    /// response's error; NG only when no answer came.
    void RequestLoadUser(const CardIdentity& card);
    ESystemState GetLoadUserState() const { return m_loadUser.state; }
    const k529::protobuf::LoadUserResponse& GetLoadUserResponse() const { return m_loadUser.response; }

    void UpdateUserLock(uint32_t userId, std::time_t unlockAt);
    ESystemState GetUserLockState() const { return m_userLock; }

    /// Forgets the history that was kept. This one is not refused while it runs: the last car asked for wins.
    void LoadGameHistory(uint32_t carId);
    void ClearGameHistory();
    ESystemState GetGameHistoryState() const { return m_history.state; }
    const k529::protobuf::LoadGameHistoryResponse& GetLoadGameHistoryResponse() const { return m_history.response; }

    // ---- Lists. A failure keeps the one received before

    void LoadPlaceList();
    ESystemState GetPlaceListState() const { return m_places.state; }
    const k529::protobuf::PlaceList& GetPlaceList() const { return m_places.response; }
    std::set<uint32_t> GetPlaceRegions() const;

    void LoadRanking();
    ESystemState GetRankingState() const { return m_ranking.state; }
    k529::protobuf::Ranking::List GetRankingList(k529::protobuf::RankingType type) const;

    void LoadActiveTeamList();
    ESystemState GetActiveTeamListState() const { return m_teams.state; }
    const k529::protobuf::ActiveTeamList& GetActiveTeamList() const { return m_teams.response; }

    void LoadCarSummaryCount();
    ESystemState GetCarSummaryCountState() const { return m_carCounts.state; }
    const k529::protobuf::CarSummaryCount& GetCarSummaryCount() const { return m_carCounts.response; }

    // ---- Crowns. There are none at content level 0

    void LoadCrownList();
    ESystemState GetCrownListState() const { return m_crowns.state; }
    bool IsCrownCar(uint32_t carId, int area) const;
    bool IsCrownLocked(uint32_t carId, int area) const;
    k529::protobuf::Car GetCrownCar(int area) const;  ///< Empty without a holder.

    /// Reserves the race against a crown's holder for ten minutes.
    void TryLockGhost(uint32_t carId, int area);

    /// OK: it is ours. None: there is no such crown, another cabinet has it, or it was given back. NG: no good answer.
    ESystemState GetGhostLockState() const { return m_ghostLock; }

    /// Gives back the crown that was reserved, if any.
    void FlushGhostLock();

    // ---- The ghost competition; the answers go to the links

    void LoadGhostCompetitionInfo(uint32_t carId, uint32_t competitionId);
    ESystemState GetGhostCompetitionInfoState() const { return m_competitionInfo; }

    void LoadGhostCompetitionTarget(uint32_t competitionId, uint32_t periodId);
    ESystemState GetGhostCompetitionTargetState() const { return m_competitionTarget; }

private:
    template <typename Response>
    struct Kept {
        ESystemState state = ESystemState_None;
        Response response;
    };

    void Send(ESystemState& state, const char* operation, const google::protobuf::Message* request = nullptr);
    bool TakeOutgoing(google::protobuf::Message& request);
    bool Finish(ESystemState& state, const google::protobuf::Message& response);
    bool WasAnswered(const google::protobuf::Message& response) const;
    template <typename Response>
    bool Keep(Kept<Response>& kept, const Response& response);

    void SendNextHistory();
    void SendNextLock();
    const k529::protobuf::Crown* FindCrown(int area) const;

// Every request is written by the function that asks for it, so all fill hooks are alike.
#define MODE_HANDLE(name, RequestType, ResponseType)                 \
    bool Fill##name(k529::protobuf::RequestType& request) override { \
        return TakeOutgoing(request);                                \
    }                                                                \
    bool On##name(const k529::protobuf::ResponseType& response) override;
    MODE_HANDLE(RegisterSystemInfo, RegisterSystemInfoRequest, RegisterSystemInfoResponse)
    MODE_HANDLE(RegisterSystemStats, RegisterSystemStatsRequest, RegisterSystemStatsResponse)
    MODE_HANDLE(Ping, PingRequest, PingResponse)
    MODE_HANDLE(FileList, FileListQuery, FileList)
    MODE_HANDLE(LoadUser, LoadUserRequest, LoadUserResponse)
    MODE_HANDLE(UpdateUserLock, UpdateUserLockRequest, UpdateUserLockResponse)
    MODE_HANDLE(LoadGameHistory, LoadGameHistoryRequest, LoadGameHistoryResponse)
    MODE_HANDLE(PlaceList, PlaceListQuery, PlaceList)
    MODE_HANDLE(Ranking, RankingQuery, Ranking)
    MODE_HANDLE(ActiveTeamList, ActiveTeamListQuery, ActiveTeamList)
    MODE_HANDLE(CarSummaryCount, CarSummaryCountQuery, CarSummaryCount)
    MODE_HANDLE(CrownList, CrownListQuery, CrownList)
    MODE_HANDLE(LockCrown, LockCrownRequest, LockCrownResponse)
    MODE_HANDLE(LoadGhostCompetitionInfo, LoadGhostCompetitionInfoRequest, LoadGhostCompetitionInfoResponse)
    MODE_HANDLE(GhostCompetitionTarget, GhostCompetitionTargetQuery, GhostCompetitionTarget)
#undef MODE_HANDLE

    ExchangeLinks m_links;
    const google::protobuf::Message* m_pOutgoing = nullptr;  ///< During Send only; null for an empty query.

    ESystemState m_systemInfo = ESystemState_None;
    ESystemState m_systemStats = ESystemState_None;
    ESystemState m_ping = ESystemState_None;
    ESystemState m_fileList = ESystemState_None;
    ESystemState m_userLock = ESystemState_None;
    ESystemState m_competitionInfo = ESystemState_None;
    ESystemState m_competitionTarget = ESystemState_None;
    boost::system::error_code m_pingError;
    std::optional<std::time_t> m_fileListRetryAt;

    Kept<k529::protobuf::LoadUserResponse> m_loadUser;
    Kept<k529::protobuf::PlaceList> m_places;
    Kept<k529::protobuf::Ranking> m_ranking;
    Kept<k529::protobuf::ActiveTeamList> m_teams;
    Kept<k529::protobuf::CarSummaryCount> m_carCounts;
    Kept<k529::protobuf::CrownList> m_crowns;

    // An answer does not say what it answers, so these two go out one at a time.
    Kept<k529::protobuf::LoadGameHistoryResponse> m_history;
    std::optional<uint32_t> m_nextHistoryCar;
    bool m_bHistoryWanted = false;  ///< The answer under way is still that of the current car.

    ESystemState m_ghostLock = ESystemState_None;
    ESystemState m_lockCall = ESystemState_None;
    std::deque<k529::protobuf::LockCrownRequest> m_lockQueue;  ///< The first is under way.
    std::optional<k529::protobuf::LockCrownRequest> m_reservedCrown;
};

}  // namespace Mode
