// One race: everything that exists between its set-up and its end. rkRaceSetup.cpp builds it and takes it down,
// rkRaceFrame.cpp steps it. All of it is made at set-up, so that a frame allocates nothing.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "Vorna/Camera/rkRaceCamera.h"
#include "Vorna/Car/Player/rkMyCar.h"
#include "Vorna/Car/Player/rkMyCarAutoDrive.h"
#include "Vorna/Car/rkFfbFader.h"
#include "Vorna/Hit/rkDrivingGrade.h"
#include "Vorna/Link/rkJunctionAgreement.h"
#include "Vorna/Link/rkLxOthers.h"
#include "Vorna/Race/Rules/rkReferee.h"
#include "Vorna/Race/rkInputFilter.h"
#include "Vorna/Race/rkPlayLog.h"
#include "Vorna/Race/rkRivals.h"
#include "Vorna/Scenery/rkBackgroundTraffic.h"
#include "Vorna/Scenery/rkCourseEdgeMesh.h"
#include "Vorna/Scenery/rkMapRunner.h"
#include "Vorna/Story/rkCarryover.h"
#include "Vorna/Traffic/rkSelfOtherPool.h"

namespace rk {

/// What a race shows of itself. A member that the mode does not need is absent.
struct SRaceField {
    /// The player's odometer for the checkpoints: at the car's nose, but at its middle in time attack.
    float GetTimedOdo() const {
        return config.GameMode == EGameMode::TimeAttack ? player.GetOdo() : player.GetRunOdo();
    }

    SConfig config;  ///< Within its limits, and with the resolved race field.
    float startOdo = 0.0f;
    int frameCount = 0;
    EView view = EView::First;

    std::unique_ptr<CAreaProcessorBase> route;
    std::optional<CJunctionAgreement> junctions;
    Checkpoints checkpoints;
    std::optional<CReferee> referee;  ///< Always there once the race is built.

    CSoundListener listener;
    CVoicePools voices;

    CVehicleParamBuilder playerParam;
    CMyCar player;
    SMyCarInput input;  ///< What drives the player's car, the auto-pilot included.
    int leverGear = 0;
    CRivals rivals;
    std::optional<CSelfOtherPool> traffic;
    std::optional<CLxOthers> linkedTraffic;
    CBandGroup band;

    CRoughOrSmooth roughOrSmooth;
    CWildOrCool wildOrCool;
    PlayLog playLog;
    CFfbFader feedback;
    CGoalSweep goalSweep;
    std::optional<Traffic> background;
    std::optional<MapRunner> mapRunner;
    CCourseEdgeMesh edgeMesh;
};

class CRace {
public:
    /// Null when the set-up names no course that can be driven. The link must outlive the race.
    static std::unique_ptr<CRace> Create(const SConfig& config, CLinx& link);

    CRace(const CRace&) = delete;
    CRace& operator=(const CRace&) = delete;
    ~CRace();

    void Step(const SSeqInput& input, const SPadInput& pad);

    /// Keeps a suspended story race for the next one to resume.
    void SaveCarryover() const;
    /// Saves the recorded run and copies its file into `buffer`; returns the size, 0 when there is none.
    std::size_t SaveGhost(std::span<char> buffer);

    const SRaceField& GetField() const { return m_field; }

private:
    CRace(const SConfig& config, CLinx& link);

    // Set-up.
    void Build(const SStorySeries& series);
    void BuildLink();
    void BuildRoute(const SArea& start);
    void BuildCpuTarget(float goalOdo);
    void BuildPlayer(const SStorySeries& series, const std::optional<SCarryover>& carryover);
    SBandParam ChoosePlayerBand() const;
    void BuildStoryRivals(const SStorySeries& series, const std::optional<SCarryover>& carryover, float goalOdo);
    void BuildLinkedRivals();
    void BuildTraffic();
    void BuildRecorder();
    void BuildReferee(const SStorySeries& series, const std::optional<SCarryover>& carryover);
    void BuildScenery();
    std::optional<SCarryover> LoadCarryover(const SStorySeries& series) const;
    void PlaceCpuRival(SCpuRival& rival, int car, const SRivalParam& param, const SCoursePos& place, float speed);
    SCoursePos LocateStart(float odo, float px) const;

    // A frame.
    void WaitForLink();
    void ReadInput(const SSeqInput& input);
    void ChooseRoute();
    void Decide();
    void TakeOverControls();
    void ManageTraffic();
    void MoveCars();
    void ResolveHits();
    void SendPacket();
    void FinishCars();
    void Record();
    void Present(const SPadInput& pad);
    void StepFeedback();
    void PrintDebugPage() const;

    EGameMode Mode() const { return m_field.config.GameMode; }
    ERaceState State() const { return m_field.referee->GetState(); }
    ERegion Region() const { return GetAreaById(m_field.config.raceField.eStartAreaId)->region; }
    OdoList RankedOdos() const { return m_field.rivals.GetRankedOdos(m_field.player.GetRunOdo()); }
    std::span<const SCarPosition> TrafficPositions() const;

    SRaceField m_field;
    CLinx& m_link;
    std::uint32_t m_lineSeed = 0;  ///< Decides the forks that nobody chooses.
    SStartRecord m_playerStart;
    CInputFilter m_inputFilter;
    CMyCarAutoDrive m_autoDrive;
    bool m_isWaitingForNovice = false;  ///< In the first episode the rivals wait a while for the first throttle.
    CHitDriver m_hitDriver;
    std::optional<CSampler> m_recorder;
};

}  // namespace rk
