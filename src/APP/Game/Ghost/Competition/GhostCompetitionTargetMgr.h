// All that the cabinet knows of the nationwide ghost competition: its timetable, how the current player stands in it,
// and the ghost to beat. Times are seconds since 1970 UTC, by the play state's clock. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace k529::protobuf {
class GhostCar;
class GhostCompetitionTarget;
class LoadCarResponse;
class LoadGhostCompetitionInfoResponse;
class LoadUserResponse;
class RegisterSystemInfoResponse;
}  // namespace k529::protobuf

namespace Mode {
struct ExchangeLinks;
struct PlayLinks;
}  // namespace Mode

class GhostCompetitionTargetResourceInterface;

enum GhostCompetitionPhase : int {
    kCompetitionNone = 0,
    kCompetitionBeforeQualifying = 1,
    kCompetitionQualifying = 2,
    kCompetitionBeforeFinal = 3,
    kCompetitionFinal = 4,
    kCompetitionClosed = 5,  ///< The final is over, and its results are not yet out.
    kCompetitionEnded = 6,
};

struct CompetitionSchedule {
    std::int32_t competition_id = 0;
    std::int32_t qualifying_period_start_at = 0;  ///< 0 without a competition.
    std::int32_t qualifying_period_close_at = 0;
    std::int32_t competition_start_at = 0;
    std::int32_t competition_close_at = 0;
    std::int32_t competition_end_at = 0;
    std::int32_t length_of_period = 0;    ///< The final alternates between so many seconds of play
    std::int32_t length_of_interval = 0;  ///< and so many of rest.
    std::int32_t area = 0;
    std::int32_t minigame_pattern_id = 0;  ///< As the server sent it: check it before indexing with it.
};

class GhostCompetitionTargetMgr {
public:
    static constexpr int kNotParticipated = 1;  ///< A k529::protobuf::GhostCompetitionParticipantState.
    static constexpr size_t kMaxTopResults = 150;
    static constexpr size_t kMaxParameters = 128;

    /// Also creates the resource, which reads its information files. False when the manager exists already.
    static bool Create();
    static void Destroy();
    static GhostCompetitionTargetMgr* GetInstance();  ///< Null outside those two, like the next.
    static GhostCompetitionTargetResourceInterface* GetResource();

    /// For the start-up code: has the server exchange hand over its answers.
    static void Connect(Mode::ExchangeLinks& links);
    /// And has every new play start with a clean state of its player (ResetUserData).
    static void Connect(Mode::PlayLinks& links);

    GhostCompetitionTargetMgr();
    virtual ~GhostCompetitionTargetMgr();

    /// Once a frame. Nothing here needs it: the phases are worked out when they are asked for.
    void Update() {}

    // ---- What the server and the menus report

    void SetRegisterSystemInfoResponse(const k529::protobuf::RegisterSystemInfoResponse& response);
    void SetLoadUserResponseUserState(const k529::protobuf::LoadUserResponse& response);
    void SetLoadUserResponse(const k529::protobuf::LoadUserResponse& response, int carIndex);  ///< The chosen car.
    void SetLoadCarResponse(const k529::protobuf::LoadCarResponse& response);

    /// A response that reports an error changes nothing.
    void SetLoadGhostCompetitionInfoResponse(const k529::protobuf::LoadGhostCompetitionInfoResponse& response);
    void SetGhostCompetitionTarget(const k529::protobuf::GhostCompetitionTarget& target);

    void AddEarnedNamePlate(int plate);  ///< 1 to 32; any other is ignored.
    void SetBrakingPoint(int value) { m_LGCIR_BrakingPoint = value; }

    /// At the start of every play, and of every visit at the terminal. The timetable stays, and with it the word that
    /// the server sent one: only the cabinet's registration brings a timetable, and it comes once at start-up.
    void ResetUserData();

    // ---- The clock

    GhostCompetitionPhase GetCompetitionStates() const;

    /// The qualifying and the final count as over five minutes early, so that no race begins too late.
    GhostCompetitionPhase GetCompetitionStatesWithMargin() const;

    /// The qualifying closes in less than ten minutes.
    bool GetCompetitionStatesTestInterval() const;

    /// The final is resting. Unless `ignoreClosed`, also whenever the server last said that it is closed.
    bool IsIntervalTime(bool ignoreClosed) const;
    bool IsIntervalTimeAfter(int seconds) const;  ///< Now, or within so many seconds.
    bool IsIntervalTimeSoon() const;              ///< Within five minutes.

    /// When it begins, or how long the running stage lasts. Valid until the next call.
    const char* GetRemainTimeText();

    static bool IsCompetitionIconForced() { return false; }

    // ---- The stored values

    std::uint32_t GetLatestCompetitionId() const { return m_LatestCompetitionId; }
    const CompetitionSchedule& GetCompetitionSchedule() const { return m_CompetitionSchedule; }
    bool HasCompetitionSchedule() const { return m_HasCompetitionSchedule; }
    int GetCompetitionCarId() const { return m_CompetitionCarId; }
    int GetCompetitionUserState() const { return m_CompetitionUserState; }
    int GetCompetitionCarStates() const { return m_CompetitionCarStates; }
    std::uint32_t GetEarnedNamePlateBits() const { return m_EarnedNamePlateBits; }  ///< Bit n - 1 for plate n.

    // Of the last LoadGhostCompetitionInfoResponse. The lists hold what was kept of them.
    int GetPeriodId() const { return m_LGCIR_PeriodId; }
    int GetLGCIR_Error() const { return m_LGCIR_Error; }
    bool GetLGCIR_Closed() const { return m_LGCIR_Closed; }
    int GetLGCIR_BrakingPoint() const { return m_LGCIR_BrakingPoint; }  ///< -1 when it had none.
    bool GetLGCIR_Qualified() const { return m_LGCIR_Qualified; }
    std::span<const std::int32_t> GetLGCIR_TopResult() const {
        return {m_LGCIR_TopResult.data(), m_LGCIR_TopResultNum};
    }
    int GetLGCIR_Rank() const { return m_LGCIR_Rank; }
    int GetLGCIR_Result() const { return m_LGCIR_Result; }
    std::span<const float> GetLGCIR_Parameters1() const { return {m_LGCIR_Parameters1.data(), m_LGCIR_Parameters1Num}; }
    bool GetLGCIR_Parameters2() const { return m_LGCIR_Parameters2; }

    // Of the last GhostCompetitionTarget.
    int GetGCT_CompetitionId() const { return m_GCT_CompetitionId; }
    int GetGCT_Special_ghostId() const { return m_GCT_Special_ghostId; }
    const k529::protobuf::GhostCar& GetGCT_GhostCar() const { return *m_GCT_GhostCar; }
    std::uint64_t GetGCT_TrailId() const { return m_GCT_TrailId; }
    std::uint32_t GetGCT_UpdatedAt() const { return m_GCT_UpdatedAt; }

private:
    void LogCompetitionInfo() const;

    std::uint32_t m_LatestCompetitionId = 0;
    CompetitionSchedule m_CompetitionSchedule;
    int m_CompetitionCarId = 0;
    bool m_HasCompetitionSchedule = false;
    int m_CompetitionUserState = kNotParticipated;
    int m_CompetitionCarStates = kNotParticipated;

    int m_LGCIR_Error = 0;
    bool m_LGCIR_Closed = false;
    int m_LGCIR_PeriodId = 0;
    int m_LGCIR_BrakingPoint = 0;
    bool m_LGCIR_Qualified = false;
    std::array<std::int32_t, kMaxTopResults> m_LGCIR_TopResult{};
    size_t m_LGCIR_TopResultNum = 0;
    int m_LGCIR_Rank = 0;
    int m_LGCIR_Result = 0;
    size_t m_LGCIR_Parameters1Num = 0;
    std::array<float, kMaxParameters> m_LGCIR_Parameters1{};
    bool m_LGCIR_Parameters2 = false;

    int m_GCT_CompetitionId = 1;
    int m_GCT_Special_ghostId = 0;
    std::unique_ptr<k529::protobuf::GhostCar> m_GCT_GhostCar;
    std::uint64_t m_GCT_TrailId = 0;
    std::uint32_t m_GCT_UpdatedAt = 0;

    std::uint32_t m_EarnedNamePlateBits = 0;
    std::string m_RemainTimeText;
};
