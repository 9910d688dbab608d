/*
 * Steps a race by one frame: controls, route, decisions, referee, movement, hits, packet, then
 * recording and display. The steps communicate through m_field, so moving one makes it read values
 * of a different frame. Whatever runs ahead of the referee still sees the state that the last
 * frame ended with, and whatever follows sees the new one. Until the link is ready the cars and
 * the referee stand still while packets are exchanged.
 */
#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkTunePage.h"
#include "Vorna/Camera/rkMyCarCamera.h"
#include "Vorna/Interface/rkNames.h"
#include "Vorna/Race/rkRace.h"
#include "Vorna/Race/rkSetupPrint.h"

namespace rk {
namespace {

using enum ERaceState;

constexpr float kNoviceThrottle = 0.3f;
constexpr float kNovicePatience = 10.0f;            ///< s.
constexpr float kLapOfHonourSpeed = 122.0f * kKmh;  ///< mm/s: the auto-pilot drives on once the race is decided.

// The debug page.
constexpr int kPlayerColumn = 4;
constexpr int kPlaceRow = 13;
constexpr int kBandRow = 18;
constexpr int kMeterRow = 24;
constexpr int kChampArgColumn = 85;
constexpr int kSetupColumn = 100;
constexpr int kFramesPerChampArgPage = 64;

bool IsOneOf(auto value, auto... choices) {
    return ((value == choices) || ...);
}

int WholeMetres(float distance) {
    return static_cast<int>(distance * kToMetres);
}

}  // namespace

void CRace::Step(const SSeqInput& input, const SPadInput& pad) {
    ++m_field.frameCount;
    if (!m_link.IsReady()) {
        WaitForLink();
        return;
    }
    ReadInput(input);
    ChooseRoute();
    Decide();
    TakeOverControls();
    m_field.referee->Step(RankedOdos(), m_field.player.GetSpeed());
    ManageTraffic();
    MoveCars();
    ResolveHits();
    // Written after the referee's step and after the hits, so that the packet pairs this frame's
    // state with the car's corrected place.
    m_link.GetSelfData().state = State();
    SendPacket();
    FinishCars();
    Record();
    Present(pad);
}

void CRace::WaitForLink() {
    m_link.Receive();
    m_link.WaitPhase();
    // The own packet goes out even now; it already carries the line seed that BuildRoute put there
    // and the car as set-up placed it.
    SendPacket();
}

void CRace::ReadInput(const SSeqInput& input) {
    m_field.input = m_inputFilter.Step(input);
    m_field.input.bFlash &= IsLinkedMode(Mode());
    // Kept before TakeOverControls may replace nGear with the auto-pilot's choice, so this still
    // tells which gear the driver's lever gives.
    m_field.leverGear = m_field.input.nGear;
    if (input.bViewButton && State() != CountDown) {
        m_field.view = m_field.view == EView::First ? EView::Third : EView::First;
    }
}

void CRace::ChooseRoute() {
    if (m_field.junctions) {
        m_field.junctions->Step(m_link, m_field.player.GetTracker(), m_field.checkpoints.GetGoalOdo());
    }
    if (m_field.route->GetKind() == EProcessorKind::FreeRun) {
        // The cast relies on GetKind naming the exact class. The map runner has a tracker of its
        // own, so the choice has to be passed to both.
        const auto& freeRun = static_cast<const CAreaProcessorFreeRun&>(*m_field.route);
        m_field.player.GetTracker().UpdateChoice(freeRun);
        if (m_field.mapRunner) {
            m_field.mapRunner->GetTracker().UpdateChoice(freeRun);
        }
    }
}

void CRace::Decide() {
    // A latch: one frame with the throttle above 0.3 clears it, and nothing sets it again during
    // the race.
    m_isWaitingForNovice &= m_field.input.fAccel <= kNoviceThrottle;
    // frameCount runs from the first step, so the count-down and any wait for the link use up part
    // of the ten seconds. With a step of 1/60 s the flags are set from about frame 600 on.
    if (m_isWaitingForNovice && static_cast<float>(m_field.frameCount) * FrameClock().fStep > kNovicePatience) {
        m_field.rivals.SetStartFlags();
    }
    m_field.rivals.Decide(TrafficPositions(), m_field.player.GetPosition());
    if (State() == CountDown) {
        m_field.rivals.Roll(m_field.referee->GetCountDown(), Mode() == EGameMode::Story);
    }
    if (m_field.traffic) {
        m_field.traffic->Decide();
    }
}

void CRace::TakeOverControls() {
    CMyCar& player = m_field.player;
    SMyCarInput& input = m_field.input;
    // On a standing start the driver may rev the engine.
    if (State() == CountDown && m_playerStart.speed == 0.0f) {
        // TakeOverControls leaves the throttle to the driver while the transmission is disengaged,
        // so the engine answers the pedal and the car stays put.
        player.GetTransmission().Disengage();
    } else {
        // A rolling start needs drive during the count-down already, because the auto-pilot has to
        // hold the start speed.
        player.GetTransmission().Engage();
    }

    if (IsOneOf(State(), CountDown, Goal, Defeat)) {
        // The referee steps later in the frame than this, so the two states differ only in the
        // first frame that begins in a new state. The auto-pilot is thus set up once for each
        // takeover and not reset while it drives.
        if (State() != m_field.referee->GetPreviousState()) {
            m_autoDrive.Init(player);
        }
        // The car keeps the lateral place it started from in all three states; only the speed
        // differs, the start speed before the race and 122 km/h after it.
        m_autoDrive.SetTarget(m_playerStart.px, State() == CountDown ? m_playerStart.speed : kLapOfHonourSpeed);
        m_autoDrive.Step(player);
        const SMyCarInput& controls = m_autoDrive.GetControls();
        input.fSteering = controls.fSteering;
        input.fBrake = controls.fBrake;
        input.nGear = controls.nGear;
        if (player.GetTransmission().IsEngaged()) {
            input.fAccel = controls.fAccel;
        }
    }

    // None of these states is among those in which the auto-pilot drives, so cutting the throttle
    // here never overrides its controls.
    input.bSlowDown = IsOneOf(State(), Retire, SlowDown, StopWait, TimeUp);
    if (input.bSlowDown) {
        input.fAccel = 0.0f;
    }
}

void CRace::ManageTraffic() {
    if (!m_field.traffic) {
        return;
    }
    const CMyCar& player = m_field.player;
    std::array<SOtherReference, kMaxRacers> references;
    // Every slot starts as a copy of the player, so one without a ghost or linked car acts as if
    // that racer were level with the player. The loops below replace only odometer and speed; the
    // weights and the band rate remain the player's.
    references.fill(
        {player.GetOdo(), player.GetTracker().GetOdoSpeed(), player.GetSpeedWeights(), player.GetParam().band.fRate});
    if (const TrailCar* ghost = m_field.rivals.FindGhost()) {
        // The ghost is car 1, the same number that the computer-driven target gets in
        // BuildCpuTarget.
        references[1].fOdo = ghost->GetOdo();
        references[1].fSpeed = ghost->GetLinkInfo().fSpeed;
    }
    for (int car = 1; car <= kMaxRivals; ++car) {
        if (const CLxRival* linked = m_field.rivals.FindLinked(car)) {
            references[car].fOdo = linked->GetState().odo;
            references[car].fSpeed = linked->GetState().odoSpeed;
        }
    }
    m_field.traffic->Exec(player.GetTracker(), references);
    if (State() == CountDown) {
        m_field.traffic->Release();
    }
}

void CRace::MoveCars() {
    m_field.player.Drive(m_field.input);
    m_field.rivals.Move(TrafficPositions());
    if (m_field.traffic) {
        m_field.traffic->Step();
    }
    // The linked cars and their traffic take over what Receive and Step have just brought in; read
    // any earlier, they would show the data of the frame before.
    m_link.Receive();
    m_link.Step();
    m_field.rivals.TakeLinkData(m_link);
    if (m_field.linkedTraffic) {
        m_field.linkedTraffic->Update(m_link.GetOthers());
    }
}

void CRace::ResolveHits() {
    CMyCar& player = m_field.player;
    std::optional<CSelfOtherPool>& traffic = m_field.traffic;
    std::optional<CLxOthers>& linkedTraffic = m_field.linkedTraffic;

    // The bodies are registered anew in each frame. All of them have to be brought up to date and
    // registered before Drive, or a car would be missing from this frame's contacts or be tested
    // at its old place.
    m_hitDriver.Clear();
    player.RegistHitBody();
    m_hitDriver.Regist(player.GetHitBody());
    m_field.rivals.UpdateHitBodies();
    m_field.rivals.RegistHitBodies(m_hitDriver);
    if (traffic) {
        traffic->UpdateHits();
        traffic->RegistHitBodies(m_hitDriver);
    }
    if (linkedTraffic) {
        linkedTraffic->UpdateHits();
        linkedTraffic->RegistHitBodies(m_hitDriver);
    }
    m_hitDriver.Drive();

    // From here on each car answers for itself alone: first to the other cars, then to the walls.
    player.AfterHit();
    player.AfterOtherHit();
    player.Finish();
    m_field.rivals.AfterHit();
    m_field.rivals.AfterWallHit();
    if (traffic) {
        traffic->AfterHit();
        traffic->AfterWallHit();
        traffic->Finish();
    }
    if (linkedTraffic) {
        // No response to hits is worked out for linked traffic here, since its movement comes from
        // the packets through Update.
        linkedTraffic->Finish();
    }
}

void CRace::SendPacket() {
    LxData& packet = m_link.GetSelfData();
    m_field.player.WriteLinkState(packet.car);
    if (m_field.traffic) {
        m_field.traffic->WriteLinkRecords(packet.others);
    }
    m_link.Send();
    m_link.Flush();
}

void CRace::FinishCars() {
    CMyCar& player = m_field.player;
    m_field.rivals.Finish(m_field.listener);
    // Has to follow the player's Finish, which ResolveHits calls, so that the referee learns of
    // this frame's movement and not the last one's.
    m_field.referee->NoteHeldBack(player.GetState().bHeldBack);
    player.UpdateBand();
    m_field.rivals.UpdateBands();
    // The band and the checkpoints stand still until the start, so a rolling count-down does not
    // count towards either.
    if (State() != CountDown) {
        m_field.band.Drive();
        // None is in the list because the show modes begin in that state, where no count-down
        // leads to Run.
        m_field.checkpoints.Step(m_field.GetTimedOdo(), IsOneOf(State(), None, Run, SlowDown, StopWait));
    }
}

void CRace::Record() {
    const CMyCar& player = m_field.player;
    const SHitBody& body = player.GetHitBody();
    const Mtx& rotation = player.GetState().rotation;
    if (m_recorder) {
        // Recording does not depend on the state, so the count-down and the run-out take up space
        // too; BuildRecorder reserves extra seconds for them in a target race.
        m_recorder->Record(player.GetSample());
    }
    m_field.roughOrSmooth.Add(body.wall);
    m_field.wildOrCool.Add(body, player.GetVelocity(), rotation.x);

    const CCourseTracker& tracker = player.GetTracker();
    // The nose of the car points along minus z of its rotation, hence the sign. The log sorts out
    // the states itself, so it is fed in every frame.
    m_field.playLog.Event({tracker.GetArea(), tracker.GetAz(), tracker.GetPx(), player.GetSpeed(), -rotation.z,
                           body.car, body.wall, player.GetFlashCount()},
                          State(), m_field.referee->GetTimeLeft());
}

void CRace::Present(const SPadInput& pad) {
    const CMyCar& player = m_field.player;
    const CCourseTracker& tracker = player.GetTracker();
    // The ending has no engines to be heard: its listener stays at the origin.
    if (Mode() != EGameMode::Ending) {
        m_field.listener.Update(player.GetState().vPosition, player.GetState().rotation, player.GetVelocity());
    }
    if (m_field.traffic) {
        m_field.traffic->RequestVoices(m_field.listener, m_field.voices);
    }
    if (m_field.linkedTraffic) {
        m_field.linkedTraffic->RequestVoices(m_field.listener, m_field.voices);
    }
    if (m_field.background) {
        m_field.background->Step(Traffic::GetReferenceBeside(tracker.GetArea(), tracker.GetAz()));
    }
    // Once started, the sweep goes on whatever the state becomes. It begins from the camera of the
    // view in use when Goal is first seen here, and a time attack has none.
    if (m_field.goalSweep.IsStarted()) {
        m_field.goalSweep.Step();
    } else if (State() == Goal && Mode() != EGameMode::TimeAttack) {
        m_field.goalSweep.Start(GetMyCarCamera(player, m_field.view));
    }
    StepFeedback();

    if (m_field.mapRunner) {
        m_field.mapRunner->Step(pad);
        m_field.mapRunner->Print();
    } else {
        PrintDebugPage();
    }
    CTunePage::Get().Tick();
    m_field.edgeMesh.Build(tracker);
}

void CRace::StepFeedback() {
    // In the other states the wheel keeps its last setting; it starts switched off.
    if (IsOneOf(State(), CountDown, Run)) {
        m_field.feedback.SetEnabled(true);
    } else if (IsOneOf(State(), Retire, TimeUp, Goal, Defeat, Suspend)) {
        m_field.feedback.SetEnabled(false);
    }
    m_field.feedback.Step(m_field.player.GetFeedback());
}

void CRace::PrintDebugPage() const {
    const CMyCar& player = m_field.player;
    const CCourseTracker& tracker = player.GetTracker();
    int row = kPlaceRow;
    PagePrint(kPlayerColumn, row++, "  az: %4d /px: %4d   ", WholeMetres(tracker.GetAz()),
              static_cast<int>(tracker.GetPx()));
    PagePrint(kPlayerColumn, row++, "  %s\t", rkGetAreaName(tracker.GetArea().id));
    PagePrint(kPlayerColumn, row++, "  odo: %d   ", WholeMetres(tracker.GetOdo()));
    PagePrint(kPlayerColumn, row++, "    (run-dist: %d )  ", WholeMetres(tracker.GetOdo() - m_field.startOdo));
    PagePrint(kPlayerColumn, kBandRow, "  boost:%f ", player.GetBand().fBoost);
    if (m_field.route->GetKind() == EProcessorKind::Loop) {
        const float lapOdo = m_field.route->GetRouteOdo({&tracker.GetArea(), tracker.GetAz()});
        PagePrint(kPlayerColumn, kBandRow + 1, "    LZ: %5d  ", WholeMetres(lapOdo));
    }
    PagePrint(kPlayerColumn, kMeterRow, "gear: %d", player.GetTransmission().GetGear());
    PagePrint(kPlayerColumn, kMeterRow + 1, "%d km/h", static_cast<int>(player.GetSpeed() * kToKmh));

    PrintSetup(m_field.config, kSetupColumn, 0);
    if (Mode() == EGameMode::Target) {
        // The page turns every 64 frames: frames 64 to 127 show the page after that of frames 0 to
        // 63, and the remainder leads back to the first after the last.
        const int page = m_field.frameCount / kFramesPerChampArgPage % kChampArgPageCount;
        PrintChampArg(m_field.config.target.champArg, page, kChampArgColumn, 0);
    }
}

std::span<const SCarPosition> CRace::TrafficPositions() const {
    // Without traffic the rivals get an empty span, so they need no separate case for it.
    return m_field.traffic ? m_field.traffic->GetPositions() : std::span<const SCarPosition>{};
}

}  // namespace rk
