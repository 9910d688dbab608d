// The target data of ghost battles, fetched from the game server for the menus before one target battle: car searches,
// ghost summaries and lists, a ghost's trail, the player's battle info, revenges and battle history, and the crown
// list.
//
//     TargetDataAccessor::Create();
//     accessor->SendGhostSummary(level, area);
//     each frame: if (const auto* list = accessor->GetGhostSummary()) { ... accessor->m_ResultState ... }
//     TargetDataAccessor::Destroy();   // once IsRequesting is false
//
// Game thread only. A call's answer arrives on the network thread, which only marks it as come; the game thread works
// it into the records inside the next getter or IsRequesting, so records, the default ghosts and the play state are
// never touched by the network thread. A getter answers null while its kind's request is out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "APP/Game/Ghost/Target/TargetRecords.h"
#include "APP/Layout/Base/LayoutTimerObject.h"

namespace google::protobuf {
class Closure;
class Message;
class RpcController;
}  // namespace google::protobuf
namespace k529::protobuf {
class CarSummary;
class CarSummaryCount;
class GhostList;
class GhostSummary;
class GhostTrail;
class LoadGhostBattleHistoryResponse;
class LoadGhostBattleInfoResponse;
class LoadRevengesResponse;
}  // namespace k529::protobuf

/// Which list a search fills.
enum class CarSearchKind : int {
    Name = 0,
    NameRegion,
    NameRegionMaker,
    NameRegionMakerModel,
    Region,
    RegionLevel,
    RegionLevelMaker,
    RegionLevelMakerModel,
    Code,
    Count
};

/// Per ghost level, what the last challenge chose.
class ChallengeGhostSelected {
public:
    static constexpr int kLevels = 10;

    struct Level {
        int seen = 0;  ///< Ghosts of the level in the answer.
        std::string name;
        bool nonhuman = false;
        bool forcedDefault = false;  ///< A computer ghost was put here on purpose.
    };

    static ChallengeGhostSelected& GetInstance();
    virtual ~ChallengeGhostSelected() = default;

    std::array<Level, kLevels> levels{};
};

/// What the target menus remember from one run of theirs to the next; it outlives the accessor.
struct TargetMenuMemory {
    static constexpr int kNone = -1;

    int rootId = kNone;    ///< The way the last target was chosen.
    int position = kNone;  ///< Where the last choice was made in its list.

    static TargetMenuMemory& Get();
};

class TargetDataAccessor {
public:
    static constexpr int kSeedCount = 50;
    static constexpr int kRootNone = -1;     ///< No ghost could be had: a default ghost is raced.
    static constexpr int kRootInitial = -2;  ///< Also a default opponent.
    static constexpr int kResultOk = -1;
    static constexpr int kResultFailed = 0;
    static constexpr int kListLength = 10;
    static constexpr int kFreeAreas = 20;      ///< Areas that filler entries may take.
    static constexpr int kMenuCountdown = 99;  ///< Seconds of the target menus' countdown.

    enum class Kind : int {
        CarSummary = 0,
        CarSummaryCount,
        GhostSummary,
        GhostTrail,
        BattleInfo,
        Revenges,
        BattleHistory,
        GhostList,
        Count
    };

    /// Seeds for the draws that the Parts call unseeded. Tests replace it; null restores the clock's.
    using SeedSource = std::function<std::uint32_t()>;
    static void SetSeedSource(SeedSource source);
    /// A value in [lower, upper] from a generator of its own, seeded by the seed source.
    static int DrawUnseeded(int lower, int upper);
    /// A value in [lower, upper] from a generator seeded with `seed`.
    static int DrawSeeded(int lower, int upper, std::uint32_t seed);

    // ---- Life cycle

    static int Create();  ///< 1 when it made the instance, 0 when there was one.
    static TargetDataAccessor* GetInstance();
    static void Destroy();
    /// True while any request is out; also works the answers that have come in, and without an instance.
    static bool IsRequesting();

    virtual ~TargetDataAccessor();

    // ---- Requests

    void SendCarSummaryByName(const std::string& name);
    void SendCarSummaryByNameRegion(const std::string& name, int region);
    void SendCarSummaryByNameRegionMaker(const std::string& name, int region, int maker);
    void SendCarSummaryByNameRegionMakerModel(const std::string& name, int region, int maker, int model);
    void SendCarSummaryByRegion(int region);
    void SendCarSummaryByRegionLevel(int region, int level);
    void SendCarSummaryByRegionLevelMaker(int region, int level, int maker);
    void SendCarSummaryByRegionLevelMakerModel(int region, int level, int maker, int model);
    void SendCarSummaryByCode(const std::string& code);
    void SendCarSummaryCount();
    void SendGhostSummary(int ghostLevel, int area);
    void SendGhostSummaryForChallenge(int regionId, int prefecture);
    void SendGhostTrail(std::uint32_t carId, int area, bool foreign);
    void SendGhostTrailById(std::uint32_t carId, std::uint32_t trailIdLow, std::uint32_t trailIdHigh);
    void SendGhostBattleInfo(std::uint32_t carId, int mode);  ///< Mode 1 also finds the default opponent.
    void SendRevenges(std::uint32_t carId);
    void SendBattleHistory(std::uint32_t carId);
    void SendGhostList(std::uint32_t carId);

    // ---- Records; null while their request is out

    TargetCarSummary* GetCarSummary(CarSearchKind kind);
    TargetCarSummary* GetCarSummaryByName() { return GetCarSummary(CarSearchKind::Name); }
    TargetCarSummary* GetCarSummaryByNameRegion() { return GetCarSummary(CarSearchKind::NameRegion); }
    TargetCarSummary* GetCarSummaryByNameRegionMaker() { return GetCarSummary(CarSearchKind::NameRegionMaker); }
    TargetCarSummary* GetCarSummaryByNameRegionMakerModel() {
        return GetCarSummary(CarSearchKind::NameRegionMakerModel);
    }
    TargetCarSummary* GetCarSummaryByRegion() { return GetCarSummary(CarSearchKind::Region); }
    TargetCarSummary* GetCarSummaryByRegionLevel() { return GetCarSummary(CarSearchKind::RegionLevel); }
    TargetCarSummary* GetCarSummaryByRegionLevelMaker() { return GetCarSummary(CarSearchKind::RegionLevelMaker); }
    TargetCarSummary* GetCarSummaryByRegionLevelMakerModel() {
        return GetCarSummary(CarSearchKind::RegionLevelMakerModel);
    }
    TargetCarSummary* GetCarSummaryByCode() { return GetCarSummary(CarSearchKind::Code); }
    TargetCarSummaryCount* GetCarSummaryCount();
    TargetGhostSummary* GetGhostSummary();
    TargetGhostTrail* GetTargetGhostTrail();  ///< Non-null once the trail has come or failed.
    GhostBattleInfo* GetGhostBattleInfo();
    GhostRevengesInfo* GetRevenges();
    BattleHistoryInfo* GetBattleHistory();
    TargetGhostList* GetGhostList();

    TargetGhostCarData& GetCrownList() { return m_CrownList; }
    /// The last battle info whatever runs; for the hand-over's team stickers.
    const GhostBattleInfo& GetBattleInfoRecord() const { return m_GhostBattleInfo; }
    TargetSearchCountTable& GetCarSummaryCountTable() { return m_CountTable; }

    void MarkCarSummaryDummy() { m_niCarSummaryDummy = 1; }  ///< The next search's first hit also leads the list.
    void SetCrownListSelected(std::uint8_t selected) { m_niCrownListSelected = selected; }
    void SetAppointment(std::uint32_t trailIdLow, std::uint32_t trailIdHigh, int competitionId);
    void ResetChallenge();

    /// Hands the default opponent to the play state once per request, after the answer that found it.
    void ApplyPendingGhost();

    // ---- Building the lists

    void SetTargetCarSummaryCount();  ///< From the counts that the network service keeps.
    void SetCrownCarInfo();           ///< From the crown list that the network service keeps.
    void ApplyFriendInfo(TargetGhost_Car_data& entry) const;
    void ApplyFriendInfo(TargetGhostCarData& list) const;
    static void UpdateCrownFlags(TargetGhost_Car_data& entry);
    static void UpdateCrownFlags(TargetGhostCarData& list);
    void PlaceRandomNonhumanGhost(int mark, int area);
    void SetGhostListDummy(const TargetGhost_Car_data& templateEntry);
    int GetRandomSeed(int index) const;  ///< 0 outside the seeds.
    /// A ramp of the area; seed index -1 for an unseeded draw, else the same ramp for the accessor's lifetime.
    int GetRampRandom(int area, int seedIndex) const;
    /// Sets an entry up from a ghost; a computer ghost's ramp is drawn unless `keepRamp`.
    std::unique_ptr<TargetGhost_Car_data> MakeEntry(const k529::protobuf::GhostCar& ghost, bool keepRamp = false) const;

    // ---- The menus' view (game thread)

    TargetGhostCarData* GetRootList();
    TargetGhost_Car_data* GetSelectedGhost();
    int GetSelectedGhostArea();
    const char* GetSelectedGhostName();
    const char* GetSelectedGhostTeamName();
    const char* GetSelectedGhostShopName();
    const char* GetSelectedGhostPlayDate();
    int GetSelectedGhostClassGroup();
    int GetSelectedGhostClassIndex();

    /// A ghost handed in by the host: a challenger, an appointed opponent, a competition ghost.
    void SetGhostCar(const k529::protobuf::GhostCar& ghost);
    static void SetTargetInfoRevenge();
    /// Forgets what the target menus remember.
    static void MenuDataReset();

    bool IsGhostTutorialDone() const;
    bool IsGhostChallengeTutorialDone() const;
    bool IsGhostLevelTutorialDone() const;
    bool IsGhostRevengeTutorialDone() const;
    bool IsGhostSearchTutorialDone() const;
    bool IsGhostCompetitionTutorialDone() const;
    int GetUserGhostLevel() const;
    bool HasBattleRecords() const;
    int GetRegionChallengeClearCount() const;
    int GetCompletedBlockNum() const;
    bool HasRegionChallengeResult() const;

    const char* GetAreaName();
    const char* GetCourseName();
    const char* GetRampName();
    const char* GetAreaNameOfEntry(int n);
    static int GetAreaIndexOfEntry(int n) { return n - 1; }
    const char* GetCourseTitle();
    /// Asked by the tutorial screens before they mark a tutorial as seen: they always mark it.
    static bool IsTutorialMarkSkipped() { return false; }

    // ---- State that the menus read and write directly

    int m_RandomSeed[kSeedCount] = {};
    int m_RootId = kRootInitial;  ///< A GhostSelectionMethod, or kRootNone or kRootInitial.
    int m_CrownArea = 0;          ///< The menus' own.
    int m_CrownPosition = 0;      ///< The menus' own.
    bool m_bCrownBattle = false;  ///< The target was taken from the crown list.
    int m_def_Car_ok = 0;
    TargetGhost_Car_data m_def_Car;  ///< The default opponent, a challenger, an appointment or a competition ghost.
    std::uint32_t m_AppointmentTrailLow = 0;
    std::uint32_t m_AppointmentTrailHigh = 0;
    int m_AppointmentCompetitionId = -1;
    int m_ResultState = kResultOk;     ///< kResultFailed after a failed answer: the menus show the network error.
    bool m_bDefaultChallenge = false;  ///< The challenge takes the first computer ghost of every level.
    int m_ChallengePrefecture = -1;    ///< 0 to 49, or -1.
    /// The one countdown of the target menus, which the start sub-mode starts and every screen reads. It runs from
    /// the accessor's creation, so that no screen sees a time-up before the sub-mode has started it.
    LayoutTimerObject m_Timer;

private:
    struct Exchange;

    static constexpr size_t kKindCount = static_cast<size_t>(Kind::Count);
    /// A kind's request from its sending to the game thread's working in of the answer. Game thread only.
    static std::array<std::shared_ptr<Exchange>, kKindCount> s_inFlight;

    TargetDataAccessor();

    using Finish = void (TargetDataAccessor::*)(Exchange&);
    /// Sends a request of `kind`, whose answer `finish` works in, on one of the game server's methods.
    template <typename Service, typename Request, typename Response>
    void Send(Kind kind, Finish finish,
              void (Service::*method)(google::protobuf::RpcController*, const Request*, Response*,
                                      google::protobuf::Closure*),
              const Request& request);
    void SendCarSummary(CarSearchKind kind, const google::protobuf::Message& query);
    static void Poll();
    bool IsRunning(Kind kind) const;
    template <typename Record>
    Record* Ready(Kind kind, Record& record);
    int SendRegion(int region) const;
    /// An address as the log lines show it: its low 32 bits.
    static int AddressWord(const void* address) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(address)); }

    // What each answer does; on the game thread.
    void CarSummaryDone(Exchange& exchange);
    void CarSummaryCountDone(Exchange& exchange);
    void GhostSummaryDone(Exchange& exchange);
    void GhostSummaryDoneForChallenge(Exchange& exchange);
    void GhostTrailDone(Exchange& exchange);
    void GhostBattleInfoDone(Exchange& exchange);
    void GhostRevengesInfoDone(Exchange& exchange);
    void BattleHistoryInfoDone(Exchange& exchange);
    void GhostListInfoDone(Exchange& exchange);

    void ProcessCarSummary(const k529::protobuf::CarSummary& response);
    void ProcessCarSummaryCount(const k529::protobuf::CarSummaryCount& response);
    void ProcessGhostSummary(const k529::protobuf::GhostSummary& response);
    void ProcessChallenge(const k529::protobuf::GhostSummary& response);
    void ProcessGhostTrail(const k529::protobuf::GhostTrail& response);
    void ProcessBattleInfo(const k529::protobuf::LoadGhostBattleInfoResponse& response);
    void ProcessGhostList(const k529::protobuf::GhostList& response, TargetGhostCarData& list);
    void ProcessBattleHistory(const k529::protobuf::LoadGhostBattleHistoryResponse& response);
    void FillCountTable(const k529::protobuf::CarSummaryCount& counts, int initial);
    const char* Keep(const char* text);

    std::string m_text;  ///< Texts built on the fly; valid until the next.
    TargetCarSummary* m_pCurrentCarSummary = nullptr;
    std::array<TargetCarSummary, static_cast<int>(CarSearchKind::Count)> m_CarSummaries;
    TargetCarSummaryCount m_CarSummaryCount;
    TargetGhostSummary m_GhostSummary;
    TargetGhostTrail m_GhostTrail;
    GhostBattleInfo m_GhostBattleInfo;
    int m_niBattleInfoMode = 0;
    GhostRevengesInfo m_Revenges;
    BattleHistoryInfo m_BattleHistory;
    TargetGhostList m_GhostList;
    TargetSearchCountTable m_CountTable;
    TargetGhostCarData m_CrownList;
    int m_niCrownListSelected = 0;
    int m_niCarSummaryDummy = 0;
    int m_niRefresh = 0;
    bool m_bDefaultGhostReady = false;
};

/// Areas that the capped content level offers, and the n-th of them (0 beyond them).
int GetAvailableAreaCount();
int GetAvailableAreaID(int n);
int GetDressUpPartStep();  ///< 1 to 15, or 0.
/// A random area for a computer ghost of a challenge, from those that the content level offers.
int GetChallengeGhostArea(int prefecture, int level);
