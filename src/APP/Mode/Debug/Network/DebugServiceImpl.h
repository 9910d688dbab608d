// The service test's identities, cursor, card reader poll and test runner, and the test table: what each test
// prepares, what its request carries and what its answer leaves. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "APP/Mode/Debug/Network/DebugService.h"
#include "APP/Network/Core/Service.h"
#include "APP/Network/Core/SystemInfoRequestData.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Mode {

/// The identities that a developer tests with; none are built in. Site settings `service_test.cards`, a list of
/// "CHIP_ID:ACCESS_CODE", and `service_test.accounts`, a list of "NUMBER:ACCESS_CODE", both separated by blanks.
struct DebugServiceSettings {
    std::map<std::string, std::string> cards;       ///< Access code by chip id; an empty code is a phone.
    std::map<std::uint32_t, std::string> accounts;  ///< Access code by player-card service account number.

    static DebugServiceSettings FromSite();
};

class DebugService::Impl final : public Sys::Service, public std::enable_shared_from_this<DebugService::Impl> {
public:
    enum TestState : int { kIdle = 0, kRunning = 1, kFailed = 2, kSucceeded = 3 };
    enum Level : int { kLevelCard = 0, kLevelAccount = 1, kLevelTest = 2, kLevelCar = 3 };
    enum ReaderStep : int { kReaderWaitIdle = 0, kReaderStartTouch = 1, kReaderWaitTouch = 2 };

    enum Test : int {
        kTestRegisterSystemInfo = 1,
        kTestRegisterGhostTrail = 2,
        kTestLoadUser = 3,
        kTestUpdateUserLock = 4,
        kTestLoadCar = 5,
        kTestCreateCar = 6,
        kTestLoadGameHistory = 7,
        kTestUpdateCar = 8,
        kTestSaveStory = 9,
        kTestSaveTimeAttack = 10,
        kTestSaveVersus = 11,
        kTestSaveGhostBattle = 12,
        kTestLoadRevenges = 13,
        kTestLoadGhostBattleHistory = 14,
        kTestLoadGhostBattleInfo = 15,
        kTestLoadTimeAttackRecord = 16,
        kTestSaveTerminalResult = 17,
        kTestPing = 18,
        kTestCreateUser = 20,
        kTestRegisterOpponentGhost = 24,
        kTestPlaceList = 36,
        kTestGhostList = 37,
        kTestGhostTrail = 38,
        kTestGhostSummary = 40,
        kTestCount = 40,
    };

    enum Key : std::uint32_t {
        kKeyDecide = 0x0002,
        kKeyBack = 0x0004,  ///< From the test choice to the card choice.
    };

    static constexpr int kReaderChannel = 0;
    static constexpr int kTouchSeconds = 5;
    static constexpr int kTestStep = 10;  ///< Of the left and right keys.
    static constexpr std::uint32_t kOpponentCarId = 1001;
    static constexpr std::uint32_t kUnlockDelay = 10;  ///< Seconds from now.

    explicit Impl(const DebugServiceSettings& settings);
    ~Impl() override;

    void init();
    ModeId Step(const PadWords& words);
    void RunTest(int test);

    // ---- What tests read and set
    const std::map<std::string, std::string>& GetCards() const { return m_cards; }
    const std::string& GetChipId() const { return m_chipId; }
    const std::string& GetAccessCode() const { return m_accessCode; }
    const std::string& GetCurrentCard() const { return m_currentCard->first; }
    bool HasAccount() const { return m_currentAccount != m_accounts.end(); }
    std::uint32_t GetAccount() const { return m_currentAccount->first; }
    int GetLevel() const { return m_niLevel; }
    int GetTest() const { return m_niTest; }
    int GetCarIndex() const { return m_niCarIndex; }
    int GetTestState(int test) const { return m_aiStates.at(test); }
    const std::string& GetLastResult() const { return m_lastResult; }
    int GetAreaCounter() const { return m_niArea; }
    std::uint64_t GetGhostSessionId() const { return m_ulGhostSessionId; }

    // ---- The hooks (public for tests)
    bool FillRegisterSystemInfo(k529::protobuf::RegisterSystemInfoRequest& request) override;
    bool OnRegisterSystemInfo(const k529::protobuf::RegisterSystemInfoResponse& response) override;
    bool FillRegisterGhostTrail(k529::protobuf::RegisterGhostTrailRequest& request) override;
    bool OnRegisterGhostTrail(const k529::protobuf::RegisterGhostTrailResponse& response) override;
    bool FillLoadUser(k529::protobuf::LoadUserRequest& request) override;
    bool OnLoadUser(const k529::protobuf::LoadUserResponse& response) override;
    bool FillUpdateUserLock(k529::protobuf::UpdateUserLockRequest& request) override;
    bool OnUpdateUserLock(const k529::protobuf::UpdateUserLockResponse& response) override;
    bool FillLoadCar(k529::protobuf::LoadCarRequest& request) override;
    bool OnLoadCar(const k529::protobuf::LoadCarResponse& response) override;
    bool FillCreateCar(k529::protobuf::CreateCarRequest& request) override;
    bool OnCreateCar(const k529::protobuf::CreateCarResponse& response) override;
    bool FillLoadGameHistory(k529::protobuf::LoadGameHistoryRequest& request) override;
    bool OnLoadGameHistory(const k529::protobuf::LoadGameHistoryResponse& response) override;
    bool FillUpdateCar(k529::protobuf::UpdateCarRequest& request) override;
    bool OnUpdateCar(const k529::protobuf::UpdateCarResponse& response) override;
    bool FillSaveGameResult(k529::protobuf::SaveGameResultRequest& request) override;
    bool OnSaveGameResult(const k529::protobuf::SaveGameResultResponse& response) override;
    bool FillLoadRevenges(k529::protobuf::LoadRevengesRequest& request) override;
    bool OnLoadRevenges(const k529::protobuf::LoadRevengesResponse& response) override;
    bool FillLoadGhostBattleHistory(k529::protobuf::LoadGhostBattleHistoryRequest& request) override;
    bool OnLoadGhostBattleHistory(const k529::protobuf::LoadGhostBattleHistoryResponse& response) override;
    bool FillLoadGhostBattleInfo(k529::protobuf::LoadGhostBattleInfoRequest& request) override;
    bool OnLoadGhostBattleInfo(const k529::protobuf::LoadGhostBattleInfoResponse& response) override;
    bool FillLoadTimeAttackRecord(k529::protobuf::LoadTimeAttackRecordRequest& request) override;
    bool OnLoadTimeAttackRecord(const k529::protobuf::LoadTimeAttackRecordResponse& response) override;
    bool FillSaveTerminalResult(k529::protobuf::SaveTerminalResultRequest& request) override;
    bool OnSaveTerminalResult(const k529::protobuf::SaveTerminalResultResponse& response) override;
    bool FillPing(k529::protobuf::PingRequest& request) override;
    bool OnPing(const k529::protobuf::PingResponse& response) override;
    bool FillCreateUser(k529::protobuf::CreateUserRequest& request) override;
    bool OnCreateUser(const k529::protobuf::CreateUserResponse& response) override;
    bool FillRegisterOpponentGhost(k529::protobuf::RegisterOpponentGhostRequest& request) override;
    bool OnRegisterOpponentGhost(const k529::protobuf::RegisterOpponentGhostResponse& response) override;
    bool FillPlaceList(k529::protobuf::PlaceListQuery& request) override;
    bool OnPlaceList(const k529::protobuf::PlaceList& response) override;
    bool FillGhostList(k529::protobuf::GhostListQuery& request) override;
    bool OnGhostList(const k529::protobuf::GhostList& response) override;
    bool FillGhostTrail(k529::protobuf::GhostTrailQuery& request) override;
    bool OnGhostTrail(const k529::protobuf::GhostTrail& response) override;
    bool FillGhostSummary(k529::protobuf::GhostSummaryQuery& request) override;
    bool OnGhostSummary(const k529::protobuf::GhostSummary& response) override;

    // ---- The records that the tests build on (tests set them)
    SystemInfoRequestData m_systemInfo;
    k529::protobuf::RegisterSystemInfoResponse m_systemRecord;
    k529::protobuf::LoadUserResponse m_user;
    k529::protobuf::LoadCarResponse m_car;
    k529::protobuf::SaveGameResultRequest m_save;

private:
    /// A preparation answers false when it gives up; nothing is then sent.
    using Preparation = bool (Impl::*)();
    struct TestRow {
        int test;
        const char* operation;
        Preparation prepare;  ///< Null: none.
    };
    static const TestRow kTestRows[];

    void StepReader();
    void StepCursor(const PadWords& words);
    void Decide();

    bool PrepareSystemInfo();
    bool PrepareTrail();
    bool PrepareLoadUser();
    bool PrepareCreateCar();
    bool PrepareUpdateCar();
    bool PrepareSave();
    bool PrepareCourse();
    bool PrepareTerminalResult();
    bool PreparePing();
    bool PrepareGhostSummary();

    /// Status, last result and line of a response; true for a success.
    bool Judge(int test, const google::protobuf::Message& response, bool hasNoError, const char* failureFormat);
    void Succeed(int test);
    template <class CardRequest>
    void FillCard(CardRequest& request) const;
    bool HasCar() const { return m_car.has_car(); }
    const k529::protobuf::Car* ChosenCar() const;
    /// The save test that is waiting for its answer, or 0.
    int RunningSave() const;

    std::map<std::string, std::string> m_cards;
    std::map<std::uint32_t, std::string> m_accounts;
    std::map<std::string, std::string>::const_iterator m_currentCard;
    std::map<std::uint32_t, std::string>::const_iterator m_currentAccount;
    std::string m_chipId;
    std::string m_accessCode;
    int m_niLevel = kLevelCard;
    int m_niTest = 0;
    int m_niCarIndex = -1;
    std::array<int, kTestCount + 1> m_aiStates{};  ///< By test number; 0 is unused.
    int m_niPreparing = 0;                         ///< The test whose preparation runs.
    int m_niReaderStep = kReaderWaitIdle;
    bool m_bExitRequested = false;
    std::string m_lastResult;

    k529::protobuf::LoadGameHistoryResponse m_history;
    k529::protobuf::LoadRevengesResponse m_revenges;
    k529::protobuf::LoadGhostBattleHistoryResponse m_battleHistory;
    k529::protobuf::LoadGhostBattleInfoResponse m_battleInfo;
    k529::protobuf::LoadTimeAttackRecordResponse m_timeAttack;
    std::uint64_t m_ulGhostSessionId = 0;
    int m_niArea = 0;
    std::uint32_t m_uiCourse = 0;
    std::string m_trailText;
    k529::protobuf::GhostTrail m_trail;
    k529::protobuf::GhostSummaryQuery m_ghostQuery;
    std::vector<std::uint32_t> m_carOrder;
    int m_niPing = 0;
    k529::protobuf::PlaceList m_places;
    k529::protobuf::GhostList m_ghosts;
    std::uint32_t m_uiCarLimit = 5;
    int m_niCreateCarRow = 0;
};

}  // namespace Mode
