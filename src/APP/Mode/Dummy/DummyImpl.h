// The relay mode's test sequence: its steps, what each request carries and what each answer leaves, the test card
// list and the upload of the network log. Main thread, unless a function says otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "APP/Mode/Dummy/Dummy.h"
#include "APP/Network/Core/Service.h"
#include "APP/Network/Http/Headers.h"
#include "APP/Network/MakerService/Manager/Manager.h"
#include "APP/System/Protobuf/k529.pb.h"
#include "APP/System/Protobuf/service.pb.h"

namespace boost::asio {
class io_context;
}
namespace Sys::Http {
class Client;
}
namespace Sys::Net {
class Log;
}
namespace Sys::Vantu {
class Worker;
}

namespace Mode {

class NetService;

class Dummy::Impl final : public Sys::Service, public std::enable_shared_from_this<Dummy::Impl> {
public:
    /// What a step is doing; the network service's request states have the same numbers.
    enum StepState : int { kIdle = 0, kRunning = 1, kFailed = 2, kSucceeded = 3 };

    /// The sequence numbers. The ones marked "mirror" are never current: their states follow the network service's
    /// requests of the same name.
    enum Sequence : int {
        kSeqIdle = 0,
        kSeqRegister = 1,
        kSeqPlaceList = 2,  ///< Mirror.
        kSeqPing = 3,
        kSeqLoadUser = 4,
        kSeqCarSummaryCount = 5,  ///< Mirror.
        kSeqLoadCar = 6,
        kSeqCreateCar = 7,
        kSeqGameHistory = 8,  ///< Requested by steps 6 and 7.
        kSeqLock = 9,         ///< Mirror.
        kSeqGhostBattleInfo = 10,
        kSeqRevenges = 11,
        kSeqGhostSummary = 12,
        kSeqGhostTrail = 13,
        kSeqRaceTime = 14,
        kSeqSaveResult = 15,
        kSeqRegisterTrail = 16,
        kSeqUnlock = 17,  ///< Mirror.
        kSequenceCount = 18,
    };

    struct DummyCard {
        std::string chipId;
        std::string accessCode;  ///< Empty for a phone.
        std::uint16_t typeCode = 0;
        std::uint8_t regionCode = 0;
    };

    static constexpr std::uint32_t kOnlineWait = 3600;   ///< Frames between plays, or pings without a card.
    static constexpr std::uint32_t kOfflineWait = 1800;  ///< Frames between registrations while offline.
    static constexpr std::uint32_t kRaceFrames = 3600;   ///< As long as a race is run.
    static constexpr std::time_t kUploadSpan = 172800;   ///< Seconds of the log that an upload carries.
    static constexpr std::uint32_t kLockSeconds = 300;
    static constexpr std::uint32_t kFirstOpponent = 1001;
    static constexpr int kSummaryArea = 7;  ///< The area whose ghosts the summary asks for.
    static constexpr std::uint32_t kSummaryLevel = 1;

    explicit Impl(DummySettings settings);
    ~Impl() override;

    void init();
    /// Waits for the job that runs and drops the others; the mode calls it before it lets the object go.
    void StopJobs();
    /// The upload's client and headers, on that I/O service; init uses the network's.
    void SetUpHttp(boost::asio::io_context& ioService, const std::string& proxy);
    bool IsLoadingTrail() const;
    void Step();  ///< Once a frame.

    // ---- The sequence
    void next_sequence(int sequence);
    void UpdateSequence();
    int GetSequence() const { return m_niSequence; }
    int GetStepState(int sequence) const { return m_aiStates.at(sequence); }
    std::uint32_t GetFrameCount() const { return m_uiFrames; }

    // ---- The test card list
    bool load_config();
    const std::map<std::string, DummyCard>& GetCards() const { return m_cards; }
    const DummyCard& GetCurrentCard() const { return m_card; }

    // ---- Preparations of the sequence
    void MakeDefaultCar();
    bool save_ghost_battle_result();
    bool PickOpponentGhost();
    static std::uint32_t RampOfArea(int area);

    // ---- The network log's upload
    void StartUploadLog();
    bool IsUploading() const;
    void update_log_server();
    const std::string& GetBaseUri() const { return m_baseUri; }
    const std::string& GetUploadUrl() const { return m_uploadUrl; }
    static bool encode(std::istream& input, std::ostream& output);
    static std::string UploadFileName(const std::string& boardSerial, std::time_t now);
    void on_upload_response(int status);

    /// The maker service's latest authentication texts, replaceable by tests: answers a Manager::IdentState.
    std::function<int(Sys::Vantu::Manager::Ident& ident)> getIdent;

    // ---- The requests and their answers (public for tests)
    bool FillLoadUser(k529::protobuf::LoadUserRequest& request) override;
    bool OnLoadUser(const k529::protobuf::LoadUserResponse& response) override;
    bool FillLoadCar(k529::protobuf::LoadCarRequest& request) override;
    bool OnLoadCar(const k529::protobuf::LoadCarResponse& response) override;
    bool FillCreateCar(k529::protobuf::CreateCarRequest& request) override;
    bool OnCreateCar(const k529::protobuf::CreateCarResponse& response) override;
    bool FillLoadGameHistory(k529::protobuf::LoadGameHistoryRequest& request) override;
    bool OnLoadGameHistory(const k529::protobuf::LoadGameHistoryResponse& response) override;
    bool FillLoadRevenges(k529::protobuf::LoadRevengesRequest& request) override;
    bool OnLoadRevenges(const k529::protobuf::LoadRevengesResponse& response) override;
    bool FillLoadGhostBattleInfo(k529::protobuf::LoadGhostBattleInfoRequest& request) override;
    bool OnLoadGhostBattleInfo(const k529::protobuf::LoadGhostBattleInfoResponse& response) override;
    bool FillSaveGameResult(k529::protobuf::SaveGameResultRequest& request) override;
    bool OnSaveGameResult(const k529::protobuf::SaveGameResultResponse& response) override;
    bool FillRegisterGhostTrail(k529::protobuf::RegisterGhostTrailRequest& request) override;
    bool OnRegisterGhostTrail(const k529::protobuf::RegisterGhostTrailResponse& response) override;
    bool FillGhostTrail(k529::protobuf::GhostTrailQuery& request) override;
    bool OnGhostTrail(const k529::protobuf::GhostTrail& response) override;
    bool FillGhostSummary(k529::protobuf::GhostSummaryQuery& request) override;
    bool OnGhostSummary(const k529::protobuf::GhostSummary& response) override;

    // ---- What the hooks keep (tests read and set them)
    k529::protobuf::LoadUserResponse m_user;
    k529::protobuf::LoadCarResponse m_car;
    k529::protobuf::LoadGameHistoryResponse m_history;
    k529::protobuf::LoadRevengesResponse m_revenges;
    k529::protobuf::LoadGhostBattleInfoResponse m_battleInfo;
    k529::protobuf::SaveGameResultRequest m_result;
    k529::protobuf::GhostTrail m_trail;
    k529::protobuf::GhostSummaryQuery m_summaryQuery;
    k529::protobuf::GhostSummary m_summary;
    DummyCard m_card;
    int m_niCarIndex = -1;
    std::uint32_t m_uiOpponentCarId = kFirstOpponent;
    int m_niArea = 0;
    std::uint64_t m_ulGhostSessionId = 0;
    std::uint32_t m_uiMaxCars = 5;
    std::string m_trailBuffer;
    std::array<int, kSequenceCount> m_aiStates{};

private:
    void OnDispatched() override;

    /// Sends a request of the sequence; a request that is not sent fails its step, so that the sequence goes on.
    void RequestStep(int sequence, const char* operation);
    void ChooseCard();
    void ClearUserData();
    void ClearGhostBattleData();
    bool IsOffline() const;
    void SetOffline(bool offline);
    bool HasUserId() const;
    void Lock(std::uint32_t unlockAt);

    struct StepRow;
    static const StepRow& GetStepRow(int sequence);
    /// One frame of a step that waits for its request: its row says what to do in the state it is in.
    void RunStep(int sequence);
    void StepIdle();
    void StepRaceTime();

    // The rows' pieces: the starts, and where a step goes once it has failed or succeeded.
    void StartRegister();
    void StartPing();
    void StartLoadUser();
    void PrepareSummary();
    void StartSaveResult();
    void BackOnline();
    void UserLoaded();
    void CarReady();
    void ToRevenges();
    void ToGhostSummary();
    void RaceWithoutGhost();
    void ChooseGhost();
    void RaceWithoutTrail();
    void ToRaceTime();
    void ResultSaved();
    void UnlockToIdle();
    /// Failed: offline and back to 0.
    void FailToIdle();

    void do_load_trail_data();
    void do_upload_log();
    void EndUpload();

    DummySettings m_settings;
    std::shared_ptr<NetService> m_pNetService;
    std::unique_ptr<Sys::Vantu::Worker> m_pWorker;  ///< Loads the trail and uploads the log, one job at a time.
    std::uint32_t m_uiFrames = 0;
    int m_niSequence = kSeqIdle;
    bool m_bOffline = false;  ///< The offline word as this pass read it.
    std::uint32_t m_uiStepStart = 0;
    std::uint32_t m_uiUploadStart = 0;
    std::map<std::string, DummyCard> m_cards;

    // The upload.
    std::shared_ptr<Sys::Net::Log> m_pLog;
    std::shared_ptr<Sys::Http::Client> m_pClient;
    std::string m_boardSerial;
    std::string m_lastLogServer;
    std::string m_baseUri;
    std::string m_uploadUrl;
    Sys::Http::HeaderList m_requestHeaders;
    std::stringstream m_requestBody;
    Sys::Http::HeaderList m_responseHeaders;
    std::stringstream m_responseBody;

    mutable std::mutex m_mutex;  ///< Guards the two flags.
    bool m_bLoadingTrail = false;
    bool m_bUploading = false;
};

}  // namespace Mode
