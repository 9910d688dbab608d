/*
 * Steps a player, and optionally rivals, traffic and a ghost, over a loop course in a fixed order.
 * The constructor places the player first, because the Add methods read his position, region or
 * car type. Step then moves the cars, registers their hit bodies and resolves the hits, applies
 * the results, and finally drives the band. Follow reads the state that the last step left and
 * turns it into the next input.
 */
#include "tests/Vorna/Cars/TestTrack.h"

#include "Vorna/Interface/rkNames.h"

namespace rk::test {
namespace {

constexpr float kRaceLength = 10000.0f * kMetre;

}  // namespace

TestTrack::TestTrack(const TrackSetup& setup) {
    // The stage needs at least one area, as the first one supplies both the region and the
    // starting place.
    const AreaList areas = GetStage(rkFindStage(setup.stage)).areas;
    route.Init(areas);
    player.Init(m_builder.Build(areas[0]->region, setup.carType, true, setup.power, setup.handling, setup.transmission,
                                {}, false),
                route, setup.rules);
    player.Place({.area = areas[0], .az = setup.az, .px = setup.px}, setup.kmh * kKmh);
    // The band starts at the player's az, and AddRival passes its two ends on as the start and
    // goal from which a rival's events are counted.
    m_band.Create(setup.az, setup.az + kRaceLength);
    m_band.Regist(player.GetBand());
}

TestRival& TestTrack::AddRival(const SStoryRivalFeature& feature, float ahead, float px, int losses) {
    // Adding to the end of a deque does not move its elements, so references returned earlier and
    // the pointers in m_rivalCars stay valid as more rivals join.
    TestRival& rival = rivals.emplace_back();
    const SRivalParam& param = rival.builder.BuildStory({.eRegion = player.GetTracker().GetArea().region,
                                                         .nHandicap = losses,
                                                         .fStartOdo = m_band.fStart,
                                                         .fGoalOdo = m_band.fGoal},
                                                        feature);
    // The new rival is already in the deque, so numbers start at 1.
    rival.car.Init(static_cast<int>(rivals.size()), param, route);
    // A negative `ahead` puts the rival behind the player.
    rival.car.Place(player.GetTracker().GetCoursePos(player.GetOdo() + ahead, px), player.GetSpeed());
    rival.controller.Init(param);
    m_rivalCars.push_back(&rival.car);
    m_band.Regist(rival.car.GetBand());
    return rival;
}

void TestTrack::AddTraffic(int preset, std::uint32_t seed, int linkCount, int playerNo) {
    traffic = std::make_unique<CSelfOtherPool>();
    traffic->Init(GetOtherPreset(preset), seed, route, linkCount, playerNo);
    traffic->Begin(player.GetTracker());
}

bool TestTrack::AddGhost(const char* path) {
    m_ghostParam = CSimpleParamBuilder::Build(player.GetParam().eCarType, {});
    ghost = std::make_unique<TrailCar>();
    if (!ghost->Init(1, m_ghostParam, path)) {
        // A failed load drops the ghost, so the steps that test this pointer pass it over.
        ghost.reset();
    }
    return ghost != nullptr;
}

void TestTrack::MoveCars(const SMyCarInput& input) {
    // Without traffic this is an empty span. Rivals and ghost use it before the traffic moves, so
    // they react to where it stood at the end of the last frame.
    const std::span<const SCarPosition> others = traffic ? traffic->GetPositions() : std::span<const SCarPosition>();
    for (TestRival& rival : rivals) {
        rival.controller.Drive(rival.car, others, player.GetPosition(), m_rivalCars);
    }
    // Driving and stepping are separate loops so that no rival has moved while another is still
    // deciding; in one loop the result would depend on their order.
    for (TestRival& rival : rivals) {
        rival.car.Step(rival.controller.GetCommand());
    }
    if (ghost) {
        ghost->Physics(others);
    }
    if (traffic) {
        // The traffic is led by the ghost if there is one, and else by the player, who has not yet
        // moved in this frame. The speed weights are the player's in both cases.
        const SCarPosition leader = ghost ? ghost->GetLinkInfo() : player.GetPosition();
        const SOtherReference reference{leader.fOdo, leader.fSpeed, player.GetSpeedWeights()};
        traffic->Decide();
        traffic->Exec(player.GetTracker(), {&reference, 1});
        traffic->Step();
    }
    player.Drive(input);
}

void TestTrack::Collide() {
    m_hits.Clear();
    player.RegistHitBody();
    // The body is brought up to date even when he is not solid; only its entry in the hit driver
    // is withheld.
    if (isPlayerSolid) {
        m_hits.Regist(player.GetHitBody());
    }
    for (TestRival& rival : rivals) {
        rival.car.RegistHitBody();
        // A rival that is not racing can be driven through, though its own body is still updated.
        if (rival.controller.IsRacing()) {
            m_hits.Regist(rival.car.GetHitBody());
        }
    }
    if (ghost) {
        ghost->UpdateHits();
        m_hits.Regist(ghost->GetHitBody());
    }
    if (traffic) {
        traffic->UpdateHits();
        traffic->RegistHitBodies(m_hits);
    }
    // Runs once the bodies are in, since FinishCars applies what it finds.
    m_hits.Drive();
}

void TestTrack::FinishCars() {
    player.AfterHit();
    player.AfterOtherHit();
    player.Finish();
    player.UpdateBand();
    // The player is finished first, so the listener has his position for this frame before rivals,
    // ghost and traffic use it.
    listener.Update(player.GetState().vPosition, player.GetState().rotation, player.GetVelocity());
    for (TestRival& rival : rivals) {
        rival.car.AfterHit();
        rival.car.AfterWallHit();
        rival.car.Finish(listener);
        rival.car.SyncBand();
    }
    if (ghost) {
        ghost->Collide();
        ghost->ApplyHits();
        ghost->Advance(listener);
    }
    if (traffic) {
        traffic->AfterHit();
        traffic->AfterWallHit();
        traffic->Finish();
        traffic->RequestVoices(listener, voices);
    }
}

void TestTrack::Step(const SMyCarInput& input) {
    MoveCars(input);
    Collide();
    FinishCars();
    // Comes last because FinishCars has just brought the bands of the player and the rivals up to
    // date.
    m_band.Drive();
}

void TestTrack::Run(int frames, const SMyCarInput& input) {
    for (int frame = 0; frame < frames; ++frame) {
        Step(input);
    }
}

SMyCarInput TestTrack::Follow(float px, float pace) const {
    const CCourseTracker& tracker = player.GetTracker();
    const float speed = player.GetSpeed();
    // Curvature times speed squared over gravity is the cornering load in g, taken a little ahead
    // in proportion to the speed so that steering begins before the bend.
    const float bend = tracker.GetCurvature(0.3f * speed, 15000.0f) * speed * speed / kGravity;
    // The sideways speed damps the correction; without it the car would swing across its line.
    const float error = tracker.GetPx() - px + 0.9f * tracker.GetPxSpeed();
    const float excess = speed - pace * player.GetSpeedWeights().GetSpeed(tracker.GetArea(), tracker.GetAz());
    // On a straight, with no sideways speed, a car 6000 to the right of `px` steers by 6000 /
    // 12000 = 0.5.
    return {.fSteering = ClampSigned(0.28f * bend + error / 12000.0f, 1.0f),
            .fAccel = Clamp01(1.0f - excess / 500.0f),
            .fBrake = Clamp01((excess - 500.0f) / 1000.0f),
            .nGear = player.GetAutomaticGear()};
}

}  // namespace rk::test
