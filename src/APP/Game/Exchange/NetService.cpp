/*
 * Sends the cabinet's own calls to the game server and holds what they last brought. A request
 * function builds a message and passes it to Send, which lends it through m_pOutgoing to the fill
 * hook and sets the state that callers poll. The answer comes to the matching On hook, where
 * Finish turns the result into OK or NG and updates the network error in GameInfo. Lists are then
 * kept here, while registration and competition answers go to the listeners in m_links. Game
 * histories and crown locks wait their turn, so that each has one call under way. Update drives
 * the service and the retry of the file list.
 */
#include "APP/Game/Exchange/NetService.h"

#include <algorithm>

#include "APP/Game/Exchange/Requests.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Network/Core/Network.h"
#include "APP/Network/Store/Contents.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
using google::protobuf::Message;

constexpr const char* kLogName = "NetService";
constexpr uint32_t kCrownLockSeconds = 600;
constexpr std::time_t kFileListRetrySeconds = 600;

std::shared_ptr<NetService> g_pInstance;

// An empty std::function throws when called, so a listener that was not set is skipped and the
// answer is dropped for it.
template <typename Response>
void Tell(const ExchangeLinks::Listener<Response>& listener, const Response& response) {
    if (listener) {
        listener(response);
    }
}

// Designated initializers must follow the declaration order of ServerCalendar, so a new date needs
// the same position in both.
ServerCalendar ReadCalendar(const pb::RegisterSystemInfoResponse& response) {
    return {
        .teamCampaignStart = response.team_campaign_start_at(),
        .teamCampaignEnd = response.team_campaign_end_at(),
        .carCampaignStart = response.car_campaign_start_at(),
        .carCampaignEnd = response.car_campaign_end_at(),
        .teamSuspensionAnnouncement = response.team_suspension_announcement_start_at(),
        .teamSuspension = response.team_suspension_start_at(),
        .successionCloseAnnouncement = response.succession_close_announcement_start_at(),
        .successionClose = response.succession_close_at(),
        .release = response.release_at(),
    };
}

// Turns the server's verdict on a lock into the state that callers poll. Any code other than these
// two ends as None, which means that the crown is not ours, and not that the call failed.
ESystemState GetLockOutcome(pb::ErrorCode error) {
    switch (error) {
    case pb::ERR_SUCCESS:
        return ESystemState_OK;
    case pb::ERR_REQUEST:
        return ESystemState_NG;
    default:
        return ESystemState_None;
    }
}

}  // namespace

std::shared_ptr<NetService> NetService::GetInstance() {
    if (!g_pInstance) {
        g_pInstance = std::make_shared<NetService>();
    }
    return g_pInstance;
}

// Drops only this reference: whoever still holds the shared_ptr keeps the old object alive, while
// the next GetInstance builds a new one with fresh states.
void NetService::Finalize() {
    g_pInstance.reset();
}

NetService::NetService() : Sys::Service(kLogName) {
    Sys::Contents::create();
}

void NetService::Update() {
    // The retry is due from the stored second on. updateFileList clears that time, so one failure
    // leads to one retry and not to one per frame.
    if (m_fileListRetryAt && GameInfo::GetInstance().GetTime() >= *m_fileListRetryAt) {
        updateFileList();
    }
    Sys::Service::Update();
}

SystemInfoRequestData NetService::GetNetworkStatus() const {
    SystemInfoRequestData data;
    Sys::Network::GetSystemInfo(data);
    return data;
}

// ---- What all requests share ----------------------------------------------------------------------------------------

void NetService::Send(ESystemState& state, const char* operation, const Message* request) {
    // Callers get no sign that their request was ignored. One that must not be lost has to wait in
    // a member until the answer is in, as the history and crown lock calls do.
    if (state == ESystemState_Checking) {
        return;
    }
    // The message often lives on the caller's stack, so the pointer is good only until Request
    // returns and is cleared right after. A call that cannot be started ends as NG at once.
    m_pOutgoing = request;
    state = Request(operation) ? ESystemState_Checking : ESystemState_NG;
    m_pOutgoing = nullptr;
}

bool NetService::TakeOutgoing(Message& request) {
    // Without a message the request stays as it was handed in, which suits the list queries.
    // CopyFrom needs both messages to be of one type, so the operation named in Send must fit the
    // message built for it.
    if (m_pOutgoing != nullptr) {
        request.CopyFrom(*m_pOutgoing);
    }
    return true;
}

/// A refusal is an answer too. Only the responses of methods can refuse, and a failed call leaves those incomplete.
bool NetService::WasAnswered(const Message& response) const {
    // An empty message without required fields counts as initialized, so there the size is what
    // tells a failed call from a refusal.
    return !GetError() || (response.IsInitialized() && response.ByteSizeLong() > 0);
}

// Closes a call. A refusal clears the network error but still gives NG, so a handler that accepts
// refusals has to ask WasAnswered itself, as OnLoadUser does.
bool NetService::Finish(ESystemState& state, const Message& response) {
    if (GetError()) {
        Sys::Printf(Sys::kLogWarning, " %s: %s: failed(%s)\n", kLogName, response.GetTypeName().c_str(),
                    GetError().message().c_str());
    }
    if (WasAnswered(response)) {
        GameInfo::GetInstance().SetNetworkError({});
    } else {
        GameInfo::GetInstance().SetNetworkError(GetError());
        Sys::ErrorLog::Put(GetError());
    }
    state = GetError() ? ESystemState_NG : ESystemState_OK;
    return state == ESystemState_OK;
}

template <typename Response>
bool NetService::Keep(Kept<Response>& kept, const Response& response) {
    // State and response part ways on a failure: the state becomes NG while the response still
    // holds the earlier list, so NG does not mean that there is nothing to show.
    if (Finish(kept.state, response)) {
        kept.response = response;
    }
    return true;
}

// ---- The cabinet ----------------------------------------------------------------------------------------------------

void NetService::RegisterSystemInfo() {
    const SystemInfoRequestData status = GetNetworkStatus();
    Send(m_systemInfo, "register_system_info", &status.request);
}

bool NetService::OnRegisterSystemInfo(const pb::RegisterSystemInfoResponse& response) {
    GameInfo& game = GameInfo::GetInstance();
    if (!Finish(m_systemInfo, response)) {
        game.SetNetworkError(GetError());  // A cabinet that the server refuses is not online either.
        return true;
    }
    // Changes a copy and writes it back, so that the fields not set here, such as the event flags,
    // survive the registration.
    PlaceInfo place = game.GetPlaceInfo();
    // An id above kRegionIdCount becomes 0, a value that GetPlaceRegions leaves out as well.
    place.SetRegionID(response.region_id() <= kRegionIdCount ? static_cast<int>(response.region_id()) : 0);
    place.SetPlaceID(response.place_id());
    place.shopName = GetNetworkStatus().request.shop_name();
    place.calendar = ReadCalendar(response);
    game.SetPlaceInfo(place);
    game.GetNetworkStatus().SetOfflineMode(false);
    Tell(m_links.onSystemInfo, response);
    return true;
}

void NetService::RegisterSystemStats(uint32_t runningSeconds) {
    pb::RegisterSystemStatsRequest request;
    request.set_pcb_serial(GetNetworkStatus().request.pcb_serial());
    request.set_timestamp(GameInfo::GetInstance().GetTime());
    request.set_running_time(runningSeconds);
    Send(m_systemStats, "register_system_stats", &request);
}

bool NetService::OnRegisterSystemStats(const pb::RegisterSystemStatsResponse& response) {
    Finish(m_systemStats, response);
    return true;
}

void NetService::Ping() {
    pb::PingRequest request;
    request.set_ping(GameInfo::GetInstance().GetTime());
    Send(m_ping, "ping", &request);
}

bool NetService::OnPing(const pb::PingResponse& response) {
    if (!Finish(m_ping, response)) {
        m_pingError = GetError();
    }
    return true;
}

void NetService::updateFileList() {
    // Cleared before the offline check, so a retry that falls due in offline mode is dropped and
    // does not come back each frame.
    m_fileListRetryAt.reset();
    if (GameInfo::GetInstance().GetNetworkStatus().GetOfflineMode()) {
        Sys::Printf(Sys::kLogWarning, " %s: %s(): not work(offline mode)\n", kLogName, __func__);
        return;
    }
    Send(m_fileList, "file_list");
}

bool NetService::OnFileList(const pb::FileList& response) {
    if (Finish(m_fileList, response)) {
        // In one go: emptying the files first would lose the list to a power cut before the new one is in.
        Sys::Contents::create();
        Sys::Contents::replace(response);
    } else {
        // A failure at second 1000 makes the first Update from second 1600 on ask again.
        m_fileListRetryAt = GameInfo::GetInstance().GetTime() + kFileListRetrySeconds;
    }
    return true;
}

// ---- Players --------------------------------------------------------------------------------------------------------

void NetService::RequestLoadUser(const CardIdentity& card) {
    const pb::LoadUserRequest request = MakeLoadUserRequest(card, 0, false);
    Send(m_loadUser.state, "load_user", &request);
}

bool NetService::OnLoadUser(const pb::LoadUserResponse& response) {
    // Finish leaves a refusal as NG, so the state is set once more below. No answer at all empties
    // the response, so that the player looked up before cannot be taken for this one.
    const bool answered = WasAnswered(response);
    Finish(m_loadUser.state, response);
    m_loadUser.response = answered ? response : pb::LoadUserResponse();
    m_loadUser.state = answered ? ESystemState_OK : ESystemState_NG;
    return true;
}

void NetService::UpdateUserLock(uint32_t userId, std::time_t unlockAt) {
    pb::UpdateUserLockRequest request;
    request.set_user_id(userId);
    request.set_unlock_at(unlockAt);
    Send(m_userLock, "update_user_lock", &request);
}

bool NetService::OnUpdateUserLock(const pb::UpdateUserLockResponse& response) {
    Finish(m_userLock, response);
    return true;
}

void NetService::LoadGameHistory(uint32_t carId) {
    // Also marks an answer still under way as unwanted. If car 5 is being loaded and 7 and then 9
    // are asked for, only 9 stays in m_nextHistoryCar: the answer for 5 is dropped and 9 goes out
    // next.
    ClearGameHistory();
    m_nextHistoryCar = carId;
    SendNextHistory();
}

void NetService::ClearGameHistory() {
    m_history.response.Clear();
    m_nextHistoryCar.reset();
    m_bHistoryWanted = false;
}

void NetService::SendNextHistory() {
    if (m_nextHistoryCar && m_history.state != ESystemState_Checking) {
        pb::LoadGameHistoryRequest request;
        // Takes the car out as it is sent, or the answer would ask for the same car again without
        // end.
        request.set_car_id(*std::exchange(m_nextHistoryCar, std::nullopt));
        m_bHistoryWanted = true;
        Send(m_history.state, "load_game_history", &request);
    }
}

bool NetService::OnLoadGameHistory(const pb::LoadGameHistoryResponse& response) {
    if (Finish(m_history.state, response) && m_bHistoryWanted) {
        m_history.response = response;
    }
    // Must come after Finish, which ends the Checking state that holds a waiting car back.
    SendNextHistory();
    return true;
}

// ---- Lists ----------------------------------------------------------------------------------------------------------

void NetService::LoadPlaceList() {
    Send(m_places.state, "place_list");
}

bool NetService::OnPlaceList(const pb::PlaceList& response) {
    return Keep(m_places, response);
}

std::set<uint32_t> NetService::GetPlaceRegions() const {
    std::set<uint32_t> regions;
    for (const pb::Place& place : m_places.response.places()) {
        // Ids outside 1 to kRegionIdCount are left out, and the set merges places that share a
        // region.
        if (place.region_id() > 0 && place.region_id() <= kRegionIdCount) {
            regions.insert(place.region_id());
        }
    }
    return regions;
}

void NetService::LoadRanking() {
    Send(m_ranking.state, "ranking");
}

bool NetService::OnRanking(const pb::Ranking& response) {
    // An answer without a single record keeps the last one that had some, as a failure does.
    const auto countRecords = [](const pb::Ranking& ranking) {
        int count = 0;
        for (const pb::Ranking::List& list : ranking.lists()) {
            count += list.top_records_size();
        }
        return count;
    };
    // Records are counted rather than lists, since an answer may consist of empty lists. Finish
    // still runs, so the state follows this call although the old ranking stays.
    if (countRecords(response) == 0 && countRecords(m_ranking.response) > 0) {
        Finish(m_ranking.state, response);
        return true;
    }
    return Keep(m_ranking, response);
}

pb::Ranking::List NetService::GetRankingList(pb::RankingType type) const {
    const auto& lists = m_ranking.response.lists();
    const auto list = std::ranges::find(lists, type, &pb::Ranking::List::ranking_type);
    return list != lists.end() ? *list : pb::Ranking::List();
}

void NetService::LoadActiveTeamList() {
    Send(m_teams.state, "active_team_list");
}

bool NetService::OnActiveTeamList(const pb::ActiveTeamList& response) {
    return Keep(m_teams, response);
}

void NetService::LoadCarSummaryCount() {
    Send(m_carCounts.state, "car_summary_count");
}

bool NetService::OnCarSummaryCount(const pb::CarSummaryCount& response) {
    return Keep(m_carCounts, response);
}

// ---- Crowns ---------------------------------------------------------------------------------------------------------

void NetService::LoadCrownList() {
    Send(m_crowns.state, "crown_list");
}

bool NetService::OnCrownList(const pb::CrownList& response) {
    return Keep(m_crowns, response);
}

// The result points into m_crowns and goes stale when the next crown list is kept, so callers use
// it at once and GetCrownCar hands out a copy.
const pb::Crown* NetService::FindCrown(int area) const {
    const auto& crowns = m_crowns.response.crowns();
    const auto crown = std::ranges::find(crowns, static_cast<uint32_t>(area), &pb::Crown::area);
    return crown != crowns.end() && Sys::VersionInfo::GetInstance().GetContentLevel() > 0 ? &*crown : nullptr;
}

bool NetService::IsCrownCar(uint32_t carId, int area) const {
    const pb::Crown* crown = FindCrown(area);
    // Car id 0 is ruled out, or it would match a crown whose own car id is 0.
    return crown != nullptr && carId != 0 && crown->car_id() == carId;
}

bool NetService::IsCrownLocked(uint32_t carId, int area) const {
    // IsCrownCar goes first because it proves that FindCrown finds something. The lock is over in
    // the very second of unlock_at.
    return IsCrownCar(carId, area) && FindCrown(area)->unlock_at() > GameInfo::GetInstance().GetTime();
}

pb::Car NetService::GetCrownCar(int area) const {
    const pb::Crown* crown = FindCrown(area);
    return crown != nullptr ? crown->car() : pb::Car();
}

void NetService::TryLockGhost(uint32_t carId, int area) {
    if (m_ghostLock == ESystemState_Checking) {
        Sys::Printf(Sys::kLogWarning, " %s: %s(): already locking\n", kLogName, __func__);
        return;
    }
    // Gives back an earlier crown before the new one is asked for. It sets m_ghostLock to None, so
    // Checking can only be set after it.
    FlushGhostLock();
    pb::LockCrownRequest& request = m_reservedCrown.emplace();
    request.set_car_id(carId);
    request.set_area(area);
    request.set_lock_time(kCrownLockSeconds);
    m_ghostLock = ESystemState_Checking;
    m_lockQueue.push_back(request);
    SendNextLock();
}

void NetService::FlushGhostLock() {
    if (m_reservedCrown) {
        // The reservation doubles as its own release: same car and area, but a lock time of 0, by
        // which OnLockCrown tells the two apart. It may be queued while the lock is unanswered and
        // then goes out after it.
        m_reservedCrown->set_lock_time(0);
        m_lockQueue.push_back(*std::exchange(m_reservedCrown, std::nullopt));
        m_ghostLock = ESystemState_None;
        SendNextLock();
    }
}

void NetService::SendNextLock() {
    if (!m_lockQueue.empty()) {
        // Send ignores this while a lock call runs, so it can follow each push. The request stays
        // at the front until its answer comes, because OnLockCrown looks there for what was asked.
        Send(m_lockCall, "lock_crown", &m_lockQueue.front());
    }
}

bool NetService::OnLockCrown(const pb::LockCrownResponse& response) {
    const bool succeeded = Finish(m_lockCall, response);
    const bool wasLock = m_lockQueue.front().lock_time() > 0;
    m_lockQueue.pop_front();

    // An empty queue means that the crown was not given back meanwhile, so this answer decides the
    // state. After a failure the reservation is forgotten, or a later flush would release a crown
    // we do not hold.
    if (wasLock && m_lockQueue.empty()) {
        m_ghostLock = WasAnswered(response) ? GetLockOutcome(response.error()) : ESystemState_NG;
        if (!succeeded) {
            m_reservedCrown.reset();
        }
    } else if (wasLock && !succeeded) {
        // The entry dropped is the release of this very lock, since TryLockGhost refuses until a
        // flush has queued it. With lock A, release A and lock B in the queue, a failed A leaves
        // only lock B.
        m_lockQueue.pop_front();  // Giving back what we never got would unlock another cabinet's race.
    }
    SendNextLock();
    return true;
}

// ---- The ghost competition ------------------------------------------------------------------------------------------

void NetService::LoadGhostCompetitionInfo(uint32_t carId, uint32_t competitionId) {
    pb::LoadGhostCompetitionInfoRequest request;
    request.set_car_id(carId);
    request.set_competition_id(competitionId);
    Send(m_competitionInfo, "load_ghost_competition_info", &request);
}

bool NetService::OnLoadGhostCompetitionInfo(const pb::LoadGhostCompetitionInfoResponse& response) {
    // A refusal or failure does not reach the listener and shows only in the state. The answer
    // itself is not kept here.
    if (Finish(m_competitionInfo, response)) {
        Tell(m_links.onCompetitionInfo, response);
    }
    return true;
}

void NetService::LoadGhostCompetitionTarget(uint32_t competitionId, uint32_t periodId) {
    pb::GhostCompetitionTargetQuery query;
    query.set_competition_id(competitionId);
    query.set_period_id(periodId);
    Send(m_competitionTarget, "ghost_competition_target", &query);
}

bool NetService::OnGhostCompetitionTarget(const pb::GhostCompetitionTarget& response) {
    if (Finish(m_competitionTarget, response)) {
        Tell(m_links.onCompetitionTarget, response);
    }
    return true;
}

}  // namespace Mode
