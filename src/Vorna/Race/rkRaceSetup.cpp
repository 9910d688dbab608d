/*
 * Builds a race from a configuration, saves what is left of it afterwards and takes it down.
 * Create limits the configuration, loads the story series, resolves the race field and turns down
 * a course that cannot be driven before any race object exists. Build then makes the parts in
 * order of dependence, from the link and the route through the cars to the referee, the scenery
 * and the bands. All builders read the one configuration in m_field, and a carryover that can be
 * resumed overrides its start, goal, view and clocks.
 */
#include "Vorna/Base/rkFile.h"
#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkTunePage.h"
#include "Vorna/Race/rkRace.h"
#include "Vorna/Race/rkSetupPrint.h"
#include "Vorna/Race/rkTarget.h"

namespace rk {
namespace {

constexpr const char* kRecordingPath = "data/Vorna/rkSamplingTempFile.trail";
constexpr float kRecordingSeconds = 180.0f;
constexpr float kRecordingReserve = 6.0f;  ///< Beyond a target race's time limit, for its count-down and run-out.

// Distances are in millimetres, so this is 100,000 km: the show modes get a goal like any other
// race but do not come near it.
constexpr float kUnreachableGoal = 1e11f;
constexpr int kFirstEpisode = 1;

// A guest with a car this plain meets the exhibition rivals, after the opening episodes.
constexpr int kGuestTuneLimit = 1;
constexpr int kLastOpeningEpisode = 12;

// Where a rival who is new to a resumed race joins the player.
constexpr float kJoinAhead = 9000.0f;
constexpr float kJoinBeside = 2500.0f;

STireDimension TiresOf(const SConfigCarInfo& car) {
    STireDimension tires;
    GetTireDimension(tires, car);
    return tires;
}

bool CanBeDriven(const SConfigRaceField& field) {
    const SStage& stage = GetStage(field.eStage);
    // Depends on the order of the enumerators: every kind up to and including Series must bring
    // its own list of areas. A new kind inserted before Series falls under the same demand.
    const bool needsList = stage.kind <= EStageKind::Series;
    return GetAreaById(field.eStartAreaId) != nullptr && !(needsList && stage.areas.empty());
}

template <class Processor>
Processor& Install(std::unique_ptr<CAreaProcessorBase>& route, auto... arguments) {
    auto processor = std::make_unique<Processor>(arguments...);
    // The reference is taken before the move, which leaves `processor` null; the object itself
    // stays where it is. Callers need the concrete type because the route keeps only the base
    // class, while each kind has its own way to be initialised.
    Processor& installed = *processor;
    route = std::move(processor);
    return installed;
}

}  // namespace

std::unique_ptr<CRace> CRace::Create(const SConfig& given, CLinx& link) {
    SetFrameTime(kFramePeriod);
    SetTimeScale(1.0f);
    SConfig config = LimitConfig(given);
    PrintSetup(config);

    const bool isStory = config.GameMode == EGameMode::Story;
    // Outside story mode a default series is handed on, so the builders below take the same
    // arguments in every mode.
    const SStorySeries series = isStory ? LoadStorySeries(GetStorySeriesPath(), config.story.eSeries) : SStorySeries{};
    // The resolved field replaces the given one, so the check below and every builder work from
    // the same course.
    config.raceField = ResolveRaceField(config, series);
    Print("====== CSeq internal RaceField  ====\n");
    PrintRaceField(config.raceField);
    Print("====== ====\n");
    // Region and Build dereference the start area without a test of their own, so a race must not
    // be built once this check has failed.
    if (!CanBeDriven(config.raceField)) {
        return nullptr;
    }

    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<CRace> race(new CRace(config, link));
    race->Build(series);
    return race;
}

CRace::CRace(const SConfig& config, CLinx& link) : m_link(link) {
    m_field.config = config;
}

CRace::~CRace() {
    // The link belongs to the caller and outlives the race, so it is closed here and not left to a
    // destructor.
    m_link.Term();
    CTunePage::Get().Reset();  // Its items point into the cars.
}

void CRace::Build(const SStorySeries& series) {
    SConfig& config = m_field.config;
    CTunePage::Get().Reset();
    BuildLink();
    // The ghost comes before the route because its trail supplies both the line seed and, on a
    // target stage, the list of areas. It must also be read before the pointer to the trail data
    // is dropped.
    if (Mode() == EGameMode::Target) {
        AddTargetGhost(config, Region(), m_field.rivals);
    }
    config.target.pTrailData = nullptr;  // The caller's buffer is ours during set-up only.
    BuildRoute(*GetAreaById(config.raceField.eStartAreaId));

    // Needs the route, because a carryover counts only if its places can be resumed on it.
    const std::optional<SCarryover> carryover = LoadCarryover(series);
    m_field.view = config.ePlayView;
    m_field.startOdo = config.raceField.fStartAZ;
    float goalOdo = IsShowMode(Mode()) ? kUnreachableGoal : config.raceField.fGoalOdo;
    if (carryover) {
        m_field.view = carryover->eView;
        // The carryover stores distances relative to the player. With the player saved at odometer
        // 50,000, 20,000 travelled and 30,000 remaining, the start becomes 30,000 and the goal
        // 80,000, so the race keeps its full length.
        m_field.startOdo = carryover->pos[kPlayerIndex].Odo() - carryover->TravelDist;
        goalOdo = carryover->pos[kPlayerIndex].Odo() + carryover->RemainDist;
    }
    m_field.checkpoints.Init(MakeTimeTable(config, series, m_field.startOdo, goalOdo),
                             carryover ? carryover->TotalTime : 0.0f);

    // Covers a target race for which no ghost was added; the opponent is then driven by the
    // computer as car 1.
    if (Mode() == EGameMode::Target && m_field.rivals.FindGhost() == nullptr) {
        BuildCpuTarget(goalOdo);
    }
    BuildPlayer(series, carryover);
    if (Mode() == EGameMode::Story) {
        // Follows the player's placement, because the story rivals are placed through the player's
        // tracker.
        BuildStoryRivals(series, carryover, goalOdo);
    }
    BuildLinkedRivals();
    BuildTraffic();
    BuildRecorder();
    BuildReferee(series, carryover);
    BuildScenery();

    // The bands come after all the cars: a rival added later than RegistBands would not be part of
    // the group.
    m_field.band.Create(m_field.startOdo, goalOdo);
    m_field.band.Regist(m_field.player.GetBand());
    m_field.rivals.RegistBands(m_field.band);
    m_field.playLog.Init(config.raceField.eStage, config.raceField.eStartAreaId);
}

void CRace::BuildLink() {
    SConfig& config = m_field.config;
    SConfigBattle& battle = config.battle;
    if (!m_link.Init({battle.nSelfPcbId, battle.nSelfPlayerNo, battle.nRivalNum, battle.nRivalPcbId,
                      battle.nRivalPlayerNo, config.pSend, config.pRecv, config.nRndSeed})) {
        // A link that cannot be opened turns the race into one without linked opponents. Every
        // later builder reads this count, so linked cars, linked traffic and the versus band drop
        // out together, which is why BuildLink runs first.
        battle.nRivalNum = 0;
    }
}

void CRace::BuildRoute(const SArea& start) {
    const TrailCar* ghost = m_field.rivals.FindGhost();
    // A ghost has to meet the same forks as when it was recorded, so its own seed takes precedence
    // over the configured one. The recorder stores the same value for the next replay.
    m_lineSeed = ghost != nullptr ? ghost->GetTrail().GetSeed() : m_field.config.nRndSeed;
    m_link.GetSelfData().lineSeed = m_lineSeed;

    std::unique_ptr<CAreaProcessorBase>& route = m_field.route;
    const SStage& stage = GetStage(m_field.config.raceField.eStage);
    switch (stage.kind) {
    case EStageKind::Series:
        Install<CAreaProcessorStraight>(route).Init(stage.areas, 0);
        break;
    case EStageKind::Target:
        if (ghost != nullptr) {
            // With a ghost the route is the very list of areas that it drove; without one it is
            // worked out from the start area and the seed.
            Install<CAreaProcessorStraight>(route).Init(ghost->GetTrail().GetAreaList(), 0);
        } else {
            Install<CAreaProcessorStraight>(route).InitFromAreaId(start.id, m_lineSeed);
        }
        break;
    case EStageKind::Battle: {
        CAreaProcessorJunction& junction = Install<CAreaProcessorJunction>(route);
        junction.Init(start);
        m_field.junctions.emplace(junction, m_lineSeed);
        break;
    }
    case EStageKind::Free:
        Install<CAreaProcessorFreeRun>(route);
        break;
    case EStageKind::OnlyLeft:
        Install<CAreaProcessorUniDirectional>(route, kLeftBranch);
        break;
    case EStageKind::OnlyRight:
        Install<CAreaProcessorUniDirectional>(route, kRightBranch);
        break;
    // Stage kinds not named above are driven as a loop over the stage's own areas.
    default:
        Install<CAreaProcessorLoop>(route).Init(stage.areas);
        break;
    }
}

std::optional<SCarryover> CRace::LoadCarryover(const SStorySeries& series) const {
    SCarryover carryover;
    // The order of the tests matters: Load fills the carryover that the two after it examine. If
    // one of them fails, the race starts afresh instead of resuming.
    if (series.bSuspendCarryover && carryover.Load(GetCarryoverPath()) &&
        carryover.eStage == m_field.config.raceField.eStage && carryover.CanResume(*m_field.route)) {
        return carryover;
    }
    return std::nullopt;
}

// Odometers count from the beginning of the start area, also for a car whose place lies in another area.
SCoursePos CRace::LocateStart(float odo, float px) const {
    // A tracker of its own finds the place, so no car's tracker is moved. If the start area is
    // 40,000 long, odometer 50,000 comes out 10,000 into the next area of the route.
    CCourseTracker scout;
    scout.SetProcessor(m_field.route.get());
    scout.Place(*GetAreaById(m_field.config.raceField.eStartAreaId), 0.0f, 0.0f);
    return scout.GetCoursePos(odo, px);
}

void CRace::PlaceCpuRival(SCpuRival& rival, int car, const SRivalParam& param, const SCoursePos& place, float speed) {
    // `place` already includes the distance along the course, so the record keeps zero there and
    // only the lateral place and the speed.
    rival.start = {0.0f, place.px, speed};
    rival.controller.Init(param);
    rival.car.Init(car, param, *m_field.route);
    rival.car.Place(place, speed);
}

void CRace::BuildCpuTarget(float goalOdo) {
    const SConfig& config = m_field.config;
    SCpuRival& rival = m_field.rivals.AddCpu(1);
    const SRivalParam& param = rival.builder.BuildTarget({.eRegion = Region(),
                                                          .eCarType = config.target.car.eCarType,
                                                          .tires = TiresOf(config.target.car),
                                                          .nPower = config.target.nTunePower,
                                                          .nHandling = config.target.nTuneHandling,
                                                          .nPlayerPower = config.nTunePower,
                                                          .nPlayerHandling = config.nTuneHandling,
                                                          .fGoalOdo = goalOdo});
    const SStartRecord start = GetCpuTargetStart();
    PlaceCpuRival(rival, 1, param, LocateStart(m_field.startOdo + start.az, start.px), start.speed);
}

SBandParam CRace::ChoosePlayerBand() const {
    const SConfig& config = m_field.config;
    const SConfigBattle& battle = config.battle;
    const SConfigTarget& target = config.target;
    // Linked opponents come first, so a versus band wins even over a target race. With the boost
    // switched off a linked race falls through to the default band, as does a target race in champ
    // mode.
    if (battle.nRivalNum > 0 && !battle.bNoBoost) {
        return MakeBandParamVersus(Region(), config.nTunePower, config.nTuneHandling, battle.nRivalTunePower.data(),
                                   battle.nRivalTuneHandling.data(), battle.nRivalNum);
    }
    if (Mode() == EGameMode::Target && !target.bChampMode) {
        return MakeBandParamTarget(Region(), config.nTunePower, config.nTuneHandling, target.nTunePower,
                                   target.nTuneHandling, target.nLiveHour, target.bCrown);
    }
    return MakeBandParamDefault();
}

void CRace::BuildPlayer(const SStorySeries& series, const std::optional<SCarryover>& carryover) {
    const SConfig& config = m_field.config;
    SVehicleParam& param = m_field.playerParam.Build(Region(), config.myCar.eCarType, config.bIsCardPlay,
                                                     config.nTunePower, config.nTuneHandling, config.eTransMission,
                                                     TiresOf(config.myCar), config.myCar.bIsHighLift);
    // `param` refers to the set that the builder in m_field holds. The band has to be in it before
    // Init hands it to the player below.
    param.band = ChoosePlayerBand();
    VehicleParamDebugPage(param);

    const bool isTarget = Mode() == EGameMode::Target;
    m_field.player.Init(param, *m_field.route,
                        {.bTarget = isTarget,
                         .bBattle = isTarget || IsLinkedMode(Mode()),
                         .bReverse = config.bRev || Mode() == EGameMode::None || Mode() == EGameMode::MapRunner});
    if (carryover) {
        // fRate holds the speed in the carryover, as SaveCarryover writes it. The saved place is
        // final, so fStartPX is not added here as it is for a fresh start.
        m_playerStart = {0.0f, carryover->pos[kPlayerIndex].px, carryover->fRate[kPlayerIndex]};
        m_field.player.Place(carryover->pos[kPlayerIndex], m_playerStart.speed);
        return;
    }
    if (isTarget) {
        const TrailCar* ghost = m_field.rivals.FindGhost();
        const float targetPx = ghost != nullptr ? ghost->GetTracker().GetPx() : GetCpuTargetStart().px;
        // The player's lateral place depends on the target's, so the ghost must already be there;
        // without one the fixed start of the computer-driven target is used.
        m_playerStart = GetPlayerStartBesideTarget(config, targetPx);
    } else {
        m_playerStart = GetPlayerStart(config, series);
    }
    m_playerStart.px += config.raceField.fStartPX;
    m_field.player.Place(LocateStart(m_field.startOdo + m_playerStart.az, m_playerStart.px), m_playerStart.speed);
}

void CRace::BuildStoryRivals(const SStorySeries& series, const std::optional<SCarryover>& carryover, float goalOdo) {
    const SConfig& config = m_field.config;
    const SConfigStory& story = config.story;
    if (series.nCharacterNum != story.nCharacterNum) {
        Print(" !!! ERROR !!!!!  The story CharacterNum has bad coherency.(%d != %d)\n", series.nCharacterNum,
              story.nCharacterNum);
    }
    m_isWaitingForNovice = story.eSeries == kFirstEpisode;
    const int tuneSum = config.nTunePower + config.nTuneHandling;
    // Holds only for a guest without a card whose two tuning values add up to at most 1, from
    // episode 13 on. Such rivals get no handicap, and their kind follows from the sum: 0 gives
    // kind 1, 1 gives kind 2, while ordinary rivals have kind 0.
    const bool isExhibition = !config.bIsCardPlay && tuneSum <= kGuestTuneLimit && story.eSeries > kLastOpeningEpisode;

    for (int car = 1; car <= story.nCharacterNum; ++car) {
        // Cars count from 1, the character list from 0. A zero marks an empty place, whose car
        // number stays unused, so the numbers of the others do not shift.
        if (series.eCharacter[car - 1] == 0) {
            continue;
        }
        SCpuRival& rival = m_field.rivals.AddCpu(car);
        const SRivalParam& param = rival.builder.BuildStory({.eRegion = Region(),
                                                             .eCarType = story.rivalCar[car - 1].eCarType,
                                                             .eCharacter = series.eCharacter[car - 1],
                                                             .nLap = story.nLap,
                                                             .tires = TiresOf(story.rivalCar[car - 1]),
                                                             .nHandicap = isExhibition ? 0 : story.nLoss,
                                                             .nKind = isExhibition ? tuneSum + 1 : 0,
                                                             .fStartOdo = m_field.startOdo,
                                                             .fGoalOdo = goalOdo});
        const CCourseTracker& player = m_field.player.GetTracker();
        if (carryover && carryover->bExist[car]) {
            PlaceCpuRival(rival, car, param, carryover->pos[car], carryover->fRate[car]);
        } else if (carryover && !param.feature.bStartConfig) {
            // Shifts the newcomer towards the other side of the centre line, so that it does not
            // appear in the player's path. A player at 1,000 gives -1,500, one at -1,000 gives
            // 1,500; the place is 9 m ahead, at the player's speed.
            const float px = player.GetPx() - std::copysign(kJoinBeside, player.GetPx());
            PlaceCpuRival(rival, car, param, player.GetCoursePos(player.GetOdo() + kJoinAhead, px),
                          m_playerStart.speed);
        } else {
            // Used for a fresh race, and in a resumed one for a newcomer with bStartConfig; the
            // offset is then counted from the original start, not from where the player resumes.
            const SStartRecord start = GetStoryRivalStart(param.feature, car, story.nCharacterNum);
            PlaceCpuRival(rival, car, param, player.GetCoursePos(m_field.startOdo + start.az, start.px), start.speed);
        }
    }
}

void CRace::BuildLinkedRivals() {
    const SConfigBattle& battle = m_field.config.battle;
    for (int car = 1; car <= battle.nRivalNum; ++car) {
        const SConfigCarInfo& build = battle.rivalCar[car - 1];
        m_field.rivals.AddLinked(car, CLinkedParamBuilder::Build(build.eCarType, TiresOf(build)));
    }
}

void CRace::BuildTraffic() {
    const SConfig& config = m_field.config;
    if (!HasTraffic(config)) {
        return;
    }
    CSelfOtherPool& traffic = m_field.traffic.emplace();
    traffic.Init(GetOtherPreset(ChooseTrafficPreset(config)), config.nRndSeed, *m_field.route, config.battle.nRivalNum,
                 config.battle.nSelfPlayerNo);
    // Needs the player's tracker, so the player must have been placed by now.
    traffic.Begin(m_field.player.GetTracker());
    if (config.battle.nRivalNum > 0) {
        // Sized after the own pool, so that the linked traffic has as many slots as the cars
        // simulated here.
        m_field.linkedTraffic.emplace(traffic.GetSlotCount());
    }
}

void CRace::BuildRecorder() {
    const bool isTarget = Mode() == EGameMode::Target;
    if (!m_field.config.sampling.bRecordGhost ||
        !(isTarget || Mode() == EGameMode::None || Mode() == EGameMode::Story)) {
        return;
    }
    CSampler& recorder = m_recorder.emplace();
    recorder.SetPath(kRecordingPath);
    // A target race with a limit of 120 s reserves 126 s. The limit comes from the checkpoints,
    // which therefore have to be initialised first; the other modes have a fixed length.
    recorder.Allocate(isTarget ? m_field.checkpoints.GetTimeLimit() + kRecordingReserve : kRecordingSeconds,
                      kSampleStep, 1);
    // The seed is stored with the run, because BuildRoute takes it back from the trail when the
    // run is raced against as a ghost.
    recorder.Start(isTarget ? m_field.config.target.eRamp : 0, m_lineSeed);
}

void CRace::BuildReferee(const SStorySeries& series, const std::optional<SCarryover>& carryover) {
    SRefereeSetup setup{.mode = Mode(),
                        .canRetire = m_field.config.bRetireEnable && !IsLinkedMode(Mode()),
                        .isChampionRace = m_field.config.target.bChampMode,
                        .suspendOdo = series.fSuspendPos};
    // A resumed race skips the count-down and goes on with the time that was left. A fresh one
    // counts down with the full limit, and the show modes keep the defaults: state None and no
    // time.
    if (carryover) {
        setup.firstState = ERaceState::Run;
        setup.timeLeft = carryover->RestTime;
    } else if (!IsShowMode(Mode())) {
        setup.firstState = ERaceState::CountDown;
        setup.timeLeft = m_field.checkpoints.GetTimeLimit();
    }
    // Built after every car, because the referee's first running order comes from all their
    // odometers.
    m_field.referee.emplace(setup, m_field.checkpoints, m_link, RankedOdos());
}

void CRace::BuildScenery() {
    const SConfig& config = m_field.config;
    // Three or four racers leave no time to draw the opposite carriageway.
    if (config.battle.nRivalNum < 2) {
        m_field.background.emplace();
    }
    if (Mode() == EGameMode::MapRunner) {
        MapRunner& runner = m_field.mapRunner.emplace();
        runner.SetProcessor(*m_field.route);
        runner.Init(LocateStart(config.raceField.fStartAZ, config.raceField.fStartPX));
    }
}

void CRace::SaveCarryover() const {
    // In any other state nothing is written, and a carryover file from earlier remains as it is.
    if (State() != ERaceState::Suspend) {
        return;
    }
    const CMyCar& player = m_field.player;
    // The distances are kept relative to the player's odometer, and Build turns them back into an
    // absolute start and goal.
    SCarryover carryover{.eStage = m_field.config.raceField.eStage,
                         .TravelDist = player.GetOdo() - m_field.startOdo,
                         .RemainDist = m_field.checkpoints.GetGoalOdo() - player.GetOdo(),
                         .RestTime = m_field.referee->GetTimeLeft(),
                         .TotalTime = m_field.checkpoints.GetElapsed(),
                         .eView = m_field.view};
    const auto keep = [&](int car, const CCourseTracker& tracker, float speed) {
        // The flag tells a resumed race which rivals were there; one without it joins as a
        // newcomer in BuildStoryRivals.
        carryover.bExist[car] = true;
        carryover.pos[car] = tracker.GetCoursePos(tracker.GetOdo(), tracker.GetPx());
        carryover.fRate[car] = speed;
    };
    keep(kPlayerIndex, player.GetTracker(), player.GetSpeed());
    for (int car = 1; car <= kMaxRivals; ++car) {
        // Only computer-driven rivals are kept; ghosts and linked cars are not found by this call.
        if (const SCpuRival* rival = m_field.rivals.FindCpu(car)) {
            keep(car, rival->car.GetTracker(), rival->car.GetSpeed());
        }
    }
    if (!carryover.Save(GetCarryoverPath())) {
        Print(" #### CantSave %s !\n", GetCarryoverPath());
    }
}

std::size_t CRace::SaveGhost(std::span<char> buffer) {
    if (!m_recorder) {
        return 0;
    }
    // The order is fixed: recording ends first, then the list of areas is made from the complete
    // run, and only then is the file written, as a ghost's route is later built from that list.
    m_recorder->Stop();
    m_recorder->BuildAreaList();
    if (!m_recorder->Save()) {
        Print(" Save ERROR!!===========\n");
        return 0;  // The file still holds an earlier race.
    }
    // The caller gets the bytes of the file just written, so what it passes on matches what is on
    // disk.
    return ReadWholeFile(buffer.data(), buffer.size(), kRecordingPath);
}

}  // namespace rk
