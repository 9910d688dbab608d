/*
 * Runs the cabinet's sequence of server requests, one current step at a time. Step() copies the
 * network service's states into m_aiStates and then lets UpdateSequence() act on the current step;
 * a step sends its request, and a later frame sees the state that an answer hook or the service
 * left and moves on through next_sequence(). Idle is the hub: registration, pings, log uploads and
 * plays start from it, and the sequence comes back to it. The trail file is read by a worker job,
 * which shares m_bLoadingTrail with the main thread under m_mutex.
 */
#include "APP/Mode/Dummy/DummyImpl.h"

#include <fstream>
#include <map>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Network/Core/Network.h"
#include "APP/Network/Core/Parts.h"
#include "APP/Network/Http/Client.h"
#include "APP/Network/MakerService/Manager/Worker.h"
#include "APP/Network/Store/Log.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

constexpr char kLogName[] = "dummy";
constexpr std::size_t kChunkBytes = 4096;
constexpr int kHttpTimeoutSeconds = 60;

}  // namespace

Dummy::Impl::Impl(DummySettings settings)
    : Sys::Service(kLogName),
      getIdent(Sys::Vantu::Manager::GetIdent),
      m_settings(std::move(settings)),
      m_pNetService(NetService::GetInstance()),
      m_pWorker(std::make_unique<Sys::Vantu::Worker>()),
      m_pLog(std::make_shared<Sys::Net::Log>()) {
    m_pWorker->Start();
    Sys::Printf(Sys::kLogInfo, " %s: construct\n", kLogName);
}

Dummy::Impl::~Impl() {
    Sys::Printf(Sys::kLogInfo, " %s: destruct\n", kLogName);
}

// Needs the object to be held by a shared_ptr already, since shared_from_this() fails otherwise;
// the trail job can therefore not be queued from the constructor.
void Dummy::Impl::init() {
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    place.kind = CabinetKind::Drive;
    info.SetPlaceInfo(place);
    m_boardSerial = place.serial.c_str();

    {
        // Set before the job is queued: a quick job could otherwise clear the flag first, and
        // setting it afterwards would leave the mode waiting for ever.
        const std::scoped_lock lock(m_mutex);
        m_bLoadingTrail = true;
    }
    m_pWorker->Queue([self = shared_from_this()] { self->do_load_trail_data(); });

    if (m_settings.readsCardFile) {
        load_config();
    }
    ChooseCard();

    try {
        SetUpHttp(Sys::Network::GetIoService(), Sys::Network::GetProxy());
    } catch (const std::logic_error& error) {
        Sys::Printf(Sys::kLogError, " %s: %s(): %s\n", kLogName, "init", error.what());
    }

    // Puts the last upload a full period back, so the first idle pass with authentication up
    // starts one. The subtraction may wrap: 0 - 1728000 is 4293239296, and 0 minus that gives
    // 1728000 again.
    m_uiUploadStart = m_uiFrames - m_settings.uploadFrames;
}

void Dummy::Impl::SetUpHttp(boost::asio::io_context& ioService, const std::string& proxy) {
    m_pClient =
        std::make_shared<Sys::Http::Client>(ioService, proxy, m_settings.caFile, kHttpTimeoutSeconds, 0, 0, false);
    m_requestHeaders.clear();
    Sys::Http::Headers::Set(m_requestHeaders, "User-Agent", std::string(Sys::Net::kUserAgentPrefix) + m_boardSerial);
    Sys::Http::Headers::Set(m_requestHeaders, "Cache-Control", "no-cache");
    Sys::Http::Headers::Set(m_requestHeaders, "Accept", "*/*");
    Sys::Http::Headers::Set(m_requestHeaders, "Content-Type", "text/csv");
    Sys::Http::Headers::Set(m_requestHeaders, "Authorization", "Basic " + m_settings.logCredential);
    Sys::Http::Headers::Set(m_requestHeaders, "Keep-Alive", "0");
    Sys::Http::Headers::Set(m_requestHeaders, "Content-Encoding", "gzip");
}

void Dummy::Impl::StopJobs() {
    // Stop comes before the lock, since a running trail job needs the mutex to finish and holding
    // it here would block both. The flag is cleared by hand because a dropped job never does it.
    m_pWorker->Stop();
    const std::scoped_lock lock(m_mutex);
    m_bLoadingTrail = false;
}

bool Dummy::Impl::IsLoadingTrail() const {
    const std::scoped_lock lock(m_mutex);
    return m_bLoadingTrail;
}

// Runs on the worker. m_trailBuffer is filled without the lock, so the main thread may read it
// only once IsLoadingTrail() is false. A missing file just leaves it empty, which
// save_ghost_battle_result() reports as a retired race.
void Dummy::Impl::do_load_trail_data() {
    try {
        m_trailBuffer.clear();
        if (std::ifstream file(m_settings.trailFile, std::ios::binary); file) {
            char chunk[kChunkBytes];
            // The last read comes up short and fails, yet its bytes count: a file of 10000 bytes
            // arrives as 4096, 4096 and 1808, and the next read, with nothing, ends the loop.
            while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
                m_trailBuffer.append(chunk, static_cast<std::size_t>(file.gcount()));
            }
        }
        Sys::Printf(Sys::kLogInfo, " %s: trail_stream_size=%d\n", kLogName, static_cast<int>(m_trailBuffer.size()));
    } catch (const std::exception& error) {
        Sys::Printf(Sys::kLogError, " %s: %s(): %s\n", kLogName, "do_load_trail_data", error.what());
    }
    const std::scoped_lock lock(m_mutex);
    m_bLoadingTrail = false;
}

void Dummy::Impl::Step() {
    Update();
    m_aiStates[kSeqRegister] = m_pNetService->IsSystemInfoRequested();
    m_aiStates[kSeqPlaceList] = m_pNetService->GetPlaceListState();
    m_aiStates[kSeqPing] = m_pNetService->GetPingState();
    m_aiStates[kSeqCarSummaryCount] = m_pNetService->GetCarSummaryCountState();
    m_aiStates[kSeqLock] = m_pNetService->GetUserLockState();
    m_aiStates[kSeqUnlock] = m_pNetService->GetUserLockState();
    // While the manager is busy the sequence stands still, but the frame count goes on, so the
    // waits measured with it run out meanwhile.
    if (!Sys::Vantu::Manager::IsBusy()) {
        UpdateSequence();
    }
    ++m_uiFrames;
}

void Dummy::Impl::OnDispatched() {
    if (GetError()) {
        Sys::ErrorLog::Put(GetError());
    }
    // Passed on without an error too, so that a good answer clears what an earlier failure left.
    GameInfo::GetInstance().SetNetworkError(GetError());
}

// ---- The sequence

void Dummy::Impl::next_sequence(int sequence) {
    // A step whose request is still out can't be entered again: the current step stays. at()
    // throws on a number outside the sequence, so the plain indexing below is in range.
    if (m_aiStates.at(sequence) == kRunning) {
        Sys::Printf(Sys::kLogWarning, " %s: %s(%d): is busy\n", kLogName, "next_sequence", sequence);
        return;
    }
    m_niSequence = sequence;
    m_aiStates[sequence] = kIdle;
    Sys::Printf(Sys::kLogInfo, " %s: %s(%d)\n", kLogName, "next_sequence", sequence);
}

bool Dummy::Impl::IsOffline() const {
    return GameInfo::GetInstance().GetNetworkStatus().GetOfflineMode();
}

void Dummy::Impl::SetOffline(bool offline) {
    GameInfo::GetInstance().GetNetworkStatus().SetOfflineMode(offline);
}

bool Dummy::Impl::HasUserId() const {
    return m_user.has_user_id();
}

void Dummy::Impl::Lock(std::uint32_t unlockAt) {
    m_pNetService->UpdateUserLock(m_user.user_id(), unlockAt);
}

void Dummy::Impl::RequestStep(int sequence, const char* operation) {
    m_aiStates[sequence] = kRunning;
    if (!Request(operation)) {
        m_aiStates[sequence] = kFailed;
    }
}

// Being offline makes StepIdle() wait 1800 frames and then ping, or register again if that was
// what failed; BackOnline(), after a success, lets plays start again.
void Dummy::Impl::FailToIdle() {
    SetOffline(true);
    next_sequence(kSeqIdle);
}

void Dummy::Impl::UpdateSequence() {
    if (Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0) {
        return;
    }
    m_bOffline = IsOffline();
    // Going upwards, a step that hands over to a higher number has its successor run in the same
    // frame; one that returns to idle waits for the next.
    for (int sequence = 0; sequence < kSequenceCount; ++sequence) {
        if (sequence != m_niSequence) {
            if (sequence == kSeqIdle) {
                m_aiStates[kSeqIdle] = kIdle;
            }
            continue;
        }
        if (sequence == kSeqIdle) {
            StepIdle();
        } else if (sequence == kSeqRaceTime) {
            StepRaceTime();
        } else {
            RunStep(sequence);
        }
    }
}

/// What a step of the play does in each state that it waits in; a mirror step has no row of its own. A step that
/// names an operation sends it once its start has run; one without sends nothing itself.
struct Dummy::Impl::StepRow {
    void (Impl::*start)() = nullptr;
    const char* operation = nullptr;
    void (Impl::*failed)() = nullptr;
    void (Impl::*succeeded)() = nullptr;
};

// A row lists start, operation, failed and succeeded, in that order. Failures of the battle info
// or the revenges still lead to the ghost summary, and a missing ghost or trail to the race; the
// others go offline. A number without a row gets the empty one, on which RunStep() does nothing.
const Dummy::Impl::StepRow& Dummy::Impl::GetStepRow(int sequence) {
    static const StepRow kMirror;
    static const std::map<int, StepRow> kRows = {
        {kSeqRegister, {&Impl::StartRegister, nullptr, &Impl::FailToIdle, &Impl::BackOnline}},
        {kSeqPing, {&Impl::StartPing, nullptr, &Impl::FailToIdle, &Impl::BackOnline}},
        {kSeqLoadUser, {&Impl::StartLoadUser, nullptr, &Impl::FailToIdle, &Impl::UserLoaded}},
        {kSeqLoadCar, {nullptr, "load_car", &Impl::FailToIdle, &Impl::CarReady}},
        {kSeqCreateCar, {&Impl::MakeDefaultCar, "create_car", &Impl::FailToIdle, &Impl::CarReady}},
        {kSeqGhostBattleInfo,
         {&Impl::ClearGhostBattleData, "load_ghost_battle_info", &Impl::ToGhostSummary, &Impl::ToRevenges}},
        {kSeqRevenges, {nullptr, "load_revenges", &Impl::ToGhostSummary, &Impl::ToGhostSummary}},
        {kSeqGhostSummary, {&Impl::PrepareSummary, "ghost_summary", &Impl::RaceWithoutGhost, &Impl::ChooseGhost}},
        {kSeqGhostTrail, {nullptr, "ghost_trail", &Impl::RaceWithoutTrail, &Impl::ToRaceTime}},
        {kSeqSaveResult, {&Impl::StartSaveResult, nullptr, &Impl::FailToIdle, &Impl::ResultSaved}},
        {kSeqRegisterTrail, {nullptr, "register_ghost_trail", &Impl::FailToIdle, &Impl::UnlockToIdle}},
    };
    const auto found = kRows.find(sequence);
    return found == kRows.end() ? kMirror : found->second;
}

void Dummy::Impl::RunStep(int sequence) {
    const StepRow& row = GetStepRow(sequence);
    switch (m_aiStates[sequence]) {
    case kIdle:
        // The start comes first because the request is filled from what it prepares, such as
        // m_summaryQuery or the default car.
        if (row.start != nullptr) {
            (this->*row.start)();
        }
        if (row.operation != nullptr) {
            RequestStep(sequence, row.operation);
        }
        break;
    case kFailed:
        if (row.failed != nullptr) {
            (this->*row.failed)();
        }
        break;
    case kSucceeded:
        if (row.succeeded != nullptr) {
            (this->*row.succeeded)();
        }
        break;
    default:
        break;
    }
}

void Dummy::Impl::StepIdle() {
    int& state = m_aiStates[kSeqIdle];
    // Only the entry stamps the start time; later frames keep it, so the wait counts from the
    // return to idle.
    if (state == kIdle) {
        Sys::Vantu::Manager::SetDownloadEnable(true);
        state = kRunning;
        m_uiStepStart = m_uiFrames;
        return;
    }
    if (GameInfo::GetInstance().GetNetworkStatus().GetStatus(NetworkStatus::kAuthentication) != ESystemState_OK) {
        if (!m_bOffline) {
            SetOffline(true);
        }
        state = kFailed;
        return;
    }
    // Uploads are started between plays, and the IsUploading() test below holds the next play back
    // until the upload has ended.
    if (m_uiFrames - m_uiUploadStart >= m_settings.uploadFrames) {
        m_uiUploadStart = m_uiFrames;
        StartUploadLog();
        return;
    }
    if (IsUploading()) {
        return;
    }
    state = kSucceeded;
    const int registered = m_aiStates[kSeqRegister];
    // The first registration goes out without a wait; a failed one is repeated after the offline
    // wait of 1800 frames, half a minute at 60 frames a second.
    if (registered == kIdle) {
        next_sequence(kSeqRegister);
        return;
    }
    const std::uint32_t wait = m_bOffline ? kOfflineWait : kOnlineWait;
    if (m_uiFrames - m_uiStepStart < wait) {
        return;
    }
    if (registered == kFailed) {
        next_sequence(kSeqRegister);
    } else if (registered == kSucceeded) {
        if (m_bOffline || m_card.chipId.empty()) {
            m_pNetService->Ping();
            next_sequence(kSeqPing);
        } else {
            next_sequence(kSeqLoadUser);
        }
    }
}

void Dummy::Impl::StartRegister() {
    m_pNetService->RegisterSystemInfo();
    m_aiStates[kSeqRegister] = m_pNetService->IsSystemInfoRequested();
}

void Dummy::Impl::StartPing() {
    m_pNetService->Ping();
    m_aiStates[kSeqPing] = m_pNetService->GetPingState();
}

void Dummy::Impl::BackOnline() {
    SetOffline(false);
    next_sequence(kSeqIdle);
}

void Dummy::Impl::StartLoadUser() {
    Sys::Vantu::Manager::SetDownloadEnable(false);
    // Forgets the last play's states, 4 to 17. A running one is left, since its answer is still to
    // come: the game history is requested without any step waiting for it.
    for (int sequence = kSeqLoadUser; sequence < kSequenceCount; ++sequence) {
        if (m_aiStates[sequence] != kRunning) {
            m_aiStates[sequence] = kIdle;
        }
    }
    m_pNetService->LoadPlaceList();
    ClearUserData();
    ClearGhostBattleData();
    const SystemInfoRequestData system = m_pNetService->GetNetworkStatus();
    if (!system.request.has_terminal_type()) {
        m_uiMaxCars = 1;
    } else {
        m_uiMaxCars = system.request.terminal_type() == k529::protobuf::T_DRIVE ? 5 : 100;
    }
    m_aiStates[kSeqLoadUser] = kRunning;
    if (!Request("load_user")) {
        m_aiStates[kSeqLoadUser] = kIdle;
        Sys::Printf(Sys::kLogWarning, " %s: no card\n", kLogName);
        next_sequence(kSeqIdle);
    }
}

void Dummy::Impl::UserLoaded() {
    m_pNetService->LoadCarSummaryCount();
    if (m_niCarIndex >= 0) {
        next_sequence(kSeqLoadCar);
    } else if (HasUserId()) {
        Sys::Printf(Sys::kLogWarning, " %s: no car\n", kLogName);
        next_sequence(kSeqCreateCar);
    } else {
        Sys::Printf(Sys::kLogError, " %s: no user_id\n", kLogName);
        next_sequence(kSeqIdle);
    }
}

void Dummy::Impl::CarReady() {
    // The history runs beside the sequence and its failure holds nothing up; one still running
    // from an earlier play isn't sent twice.
    if (m_aiStates[kSeqGameHistory] != kRunning) {
        RequestStep(kSeqGameHistory, "load_game_history");
    }
    if (HasUserId()) {
        Lock(kLockSeconds);
        next_sequence(kSeqGhostBattleInfo);
    } else {
        Sys::Printf(Sys::kLogError, " %s: no user_id\n", kLogName);
        next_sequence(kSeqIdle);
    }
}

void Dummy::Impl::ToRevenges() {
    next_sequence(kSeqRevenges);
}

void Dummy::Impl::ToGhostSummary() {
    next_sequence(kSeqGhostSummary);
}

void Dummy::Impl::PrepareSummary() {
    m_summary.Clear();
    m_summaryQuery.Clear();
    m_summaryQuery.set_ghost_level(kSummaryLevel);
    m_summaryQuery.set_area(kSummaryArea);
}

void Dummy::Impl::RaceWithoutGhost() {
    m_uiOpponentCarId = 0;
    next_sequence(kSeqRaceTime);
}

void Dummy::Impl::ChooseGhost() {
    next_sequence(PickOpponentGhost() ? kSeqGhostTrail : kSeqRaceTime);
}

void Dummy::Impl::RaceWithoutTrail() {
    Sys::Printf(Sys::kLogError, " %s: timeout: no ghost trail\n", kLogName);
    next_sequence(kSeqRaceTime);
}

void Dummy::Impl::ToRaceTime() {
    next_sequence(kSeqRaceTime);
}

void Dummy::Impl::StepRaceTime() {
    int& state = m_aiStates[kSeqRaceTime];
    if (state == kIdle) {
        state = kRunning;
        m_uiStepStart = m_uiFrames;
        return;
    }
    if (state == kRunning && m_uiFrames - m_uiStepStart >= kRaceFrames) {
        if (m_bOffline) {
            state = kFailed;
            next_sequence(kSeqIdle);
        } else {
            state = kSucceeded;
            next_sequence(kSeqSaveResult);
        }
    }
}

void Dummy::Impl::StartSaveResult() {
    // Not sent (no complete car record, or the request refused) ends the play rather than waiting for ever.
    if (!save_ghost_battle_result()) {
        m_aiStates[kSeqSaveResult] = kFailed;
    }
}

void Dummy::Impl::ResultSaved() {
    // save_ghost_battle_result() zeroes the id before sending, so it is set only if the server
    // gave one for this race. Without it there is nothing to attach a trail to.
    if (m_ulGhostSessionId != 0) {
        next_sequence(kSeqRegisterTrail);
        return;
    }
    UnlockToIdle();
}

void Dummy::Impl::UnlockToIdle() {
    if (HasUserId()) {
        Lock(0);
    } else {
        Sys::Printf(Sys::kLogError, " %s: no user_id\n", kLogName);
    }
    next_sequence(kSeqIdle);
}

void Dummy::Impl::ClearUserData() {
    // The answer hooks merge, and merging appends to repeated fields: without these clears a
    // second play would see the first one's cars as well.
    m_user.Clear();
    m_car.Clear();
    m_history.Clear();
    m_niCarIndex = -1;
}

void Dummy::Impl::ClearGhostBattleData() {
    m_result.Clear();
    m_battleInfo.Clear();
    m_revenges.Clear();
}

}  // namespace Mode
