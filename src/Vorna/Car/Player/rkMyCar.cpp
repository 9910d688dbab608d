/*
 * Carries the player's car through a frame: forces become motion, contacts correct it, and the car
 * is set back on the road before its sound, feedback and effects are worked out. Motion is kept in
 * local units, and GetLengthUnit or GetSpeedScale converts speeds on the way in and out. The
 * velocity is held twice, in car axes in m_motion and in world axes in m_state.vVelocity; hits
 * change only the world one, and SettleOnRoad writes it back into the motion. Init must come
 * before Place, and Place before the first frame.
 */
#include "Vorna/Car/Player/rkMyCar.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Hit/rkHitDriver.h"
#include "Vorna/Link/rkLxData.h"

namespace rk {
namespace {

constexpr float kShiftLampFirstRatio = 0.77f;
constexpr float kShiftLampRatio = 0.86f;
constexpr float kShiftLampLevels = 7.0f;
// Shared by WriteLinkState and GetCarDisp, so that both light the brake lamps at the same pedal
// travel.
constexpr float kBrakeLampPedal = 0.2f;

// Counts the thresholds reached, which gives classes 0 to 3: level 0 gives 0, level 5 passes 1 and
// 4 and gives 2, level 7 and above gives 3.
int GetPowerClass(int power) {
    constexpr int kFirstLevels[] = {1, 4, 7};
    return static_cast<int>(std::ranges::count_if(kFirstLevels, [&](int level) { return power >= level; }));
}

}  // namespace

void CMyCar::Init(const SVehicleParam& param, const CAreaProcessorBase& processor, const SMyCarRules& rules) {
    constexpr int kSoundJudgeLevel = 13;
    m_pParam = &param;
    m_rules = rules;
    m_weights = TuneBlend(param.nShownPower, param.nShownHandling);
    // Shown levels below 13 are raised to 13, so JudgeSlowHit holds a lightly tuned car to a
    // faster tune's pace.
    m_soundWeights =
        TuneBlend(std::max(param.nShownPower, kSoundJudgeLevel), std::max(param.nShownHandling, kSoundJudgeLevel));
    m_tracker.SetProcessor(&processor);
    m_transmission.Init(param.engine, param.gearbox, param.axle, param.bAutomatic);
    m_body.ChassisInit(param.dimension, param.chassis);
    m_hitBody.Bind(param.shape, kPlayerIndex, param.eCarType);
    m_band.Init(&param.band, EBandKind::Player);
    m_boost.BoostInit(GetPowerClass(param.nShownPower));
    m_sound.Init(param);
}

// The order matters: the tracker gives the road point, the wheels find the ground there, and only
// then can the car be stood on it at ride height.
void CMyCar::Place(const SCoursePos& start, float speed) {
    m_tracker.Place(start);
    m_band.Reset();
    m_shaker = {};
    m_suspension.Init(m_pParam->suspension);
    m_body.ChassisPoseInit();
    m_fHeightChange = 0.0f;

    m_state = {};
    m_state.fHeight = m_pParam->dimension.fRideHeight;
    m_wheelSet.WheelContact(m_tracker.GetRoadMatrix(), m_tracker.GetRoadPoint(), m_pParam->dimension, m_tracker);
    const SGroundPlane& ground = m_wheelSet.GetGround();
    m_state.rotation = AlignToGround(m_tracker.GetRoadMatrix(), ground.vNormal);
    m_state.vPosition = ground.GetPointAbove(m_tracker.GetRoadPoint(), m_state.fHeight);
    m_vPreviousPosition = m_state.vPosition;

    // The caller's mm/s become local units: with an fSpeed factor of 1.25, 50000 mm/s is 40000
    // here. Forward is the car's negative z, hence the minus sign below.
    const float localSpeed = speed / GetLengthUnit();
    m_motion.Init(m_pParam->fMass);
    m_motion.planar.velocity = {-localSpeed, 0.0f};
    m_state.vVelocity = MtxRotate(m_state.rotation, m_motion.GetVelocity());
    m_transmission.InitGearAtSpeed(localSpeed);
    UpdateSpeeds();

    m_body.WheelPoses(m_state.rotation, m_state.vPosition, ground);
    m_hitBody.Init(m_state.rotation, m_state.vPosition);
    UpdateOutputs();
    UpdateBand();
}

float CMyCar::GetLocalStep() const {
    return FrameClock().fStep * GetSpeedScale();
}

// The two factors are one over 65 and 7 km/h in mm/s: at 10000 mm/s, which is 36 km/h, fSpeed65 is
// about 0.55 and fSpeed7 is already 1.
void CMyCar::UpdateSpeeds() {
    constexpr float kInverse65Kmh = 0.00005538462f;
    constexpr float kInverse7Kmh = 0.00051428576f;
    m_state.fSpeed = Length(m_motion.planar.velocity) * GetLengthUnit();
    m_state.fSpeed65 = Clamp01(m_state.fSpeed * kInverse65Kmh);
    m_state.fSpeed7 = Clamp01(m_state.fSpeed * kInverse7Kmh);
}

void CMyCar::Drive(const SMyCarInput& input) {
    constexpr float kOverloadLimit = 1.15f;
    constexpr float kMostLoadRatio = 1.6f;
    constexpr float kCreepSpeed = 240.0f;  // Below it the car stands still, however its tyres tremble.
    constexpr float kFeltResponse = 0.08f;

    m_state.input = input;
    m_flash.Step(input.bFlash);
    m_vPreviousPosition = m_state.vPosition;

    // The tyres feel only a softened part of what the springs carry, so that crests and dips do not ruin a bend.
    const float springLoad = WheelLoad();
    const float weight = GetWeight();
    const float load = Lerp(SineEaseOut(springLoad, weight, 0.0f) * weight,
                            SoftLimitScaled(springLoad, weight, kOverloadLimit * weight), m_pParam->fLoadMix);
    m_state.fLoadRatio = std::clamp(load / weight, 0.0f, kMostLoadRatio);
    // Downforce joins after fLoadRatio is taken, so the ratio tells of the springs alone. It goes
    // by local speed: with the default polynomial, 50000 mm/s adds 5.3e-4 x 50000 x 50000 =
    // 1325000 kg·mm/s².
    ApplyForces(load + m_pParam->downforce.At(Length(m_motion.planar.velocity)));

    PushFromEdge();
    const float assist = GetHeadingAssist();
    // Taken to world axes before Turn, so the velocity keeps its direction while the car rotates
    // under it. SettleOnRoad then brings it into the turned axes, where the difference appears as
    // sideways speed.
    m_state.vVelocity = MtxRotate(m_state.rotation, m_motion.GetVelocity());
    const Vec3 displacement = MtxRotate(m_state.rotation, m_motion.GetDisplacement());
    if (Length(displacement) > kCreepSpeed * FrameClock().fStep) {
        m_state.vPosition += displacement;
    }
    // The assist joins this frame's turn only and is not put into m_motion.yaw, so no spin is left
    // over once it stops.
    Turn(m_motion.yaw.displacement + assist);
    LimitReversing();

    const Vec2 acceleration = m_motion.planar.acceleration;
    // Closes 8% of the gap each frame, so a sudden change is a little over half felt after nine
    // frames.
    m_state.vFeltAcceleration = Lerp(m_state.vFeltAcceleration, acceleration * kToMetres, kFeltResponse);
    m_body.AxlePose(GetLocalStep(), acceleration, m_suspension.IsInAir());
}

// Positive radians turn the car left, the way headings grow, which is why GetHeadingAssist returns
// the opposite sign of its heading error.
void CMyCar::Turn(float radians) {
    // Not through a 16-bit angle: a frame's turn in a gentle bend is only a few of its steps.
    const float sine = std::sin(radians);
    const float cosine = std::cos(radians);
    m_state.rotation = MtxMul(m_state.rotation, MtxFromAxes({cosine, 0.0f, -sine}, kUp, {sine, 0.0f, cosine}));
}

void CMyCar::PushFromEdge() {
    const float px = m_tracker.GetPx();
    const float margin = m_pParam->fEdgeMargin;
    const float halfWidth = 0.5f * m_pParam->dimension.fFrontTrack;
    // Measured at the car's side, positive on the right. With a half width of 750, a margin of 600
    // and the right edge at 5000, a px of 4000 reaches 350 into the margin, a depth of 0.58. The
    // margin divides, so it must not be zero.
    const float depth = px > 0.0f ? Clamp01((px + halfWidth - (m_tracker.GetRightEdge() - margin)) / margin)
                                  : -Clamp01((m_tracker.GetLeftEdge() + margin - (px - halfWidth)) / margin);
    const float distance = FrameClock().fStep * m_pParam->fEdgePushSpeed * m_state.fSpeed65 * depth;
    m_state.vPosition += ToSpace(LeftOf(m_tracker.GetRoadDirection()) * distance);
}

float CMyCar::GetHeadingAssist() const {
    constexpr float kWidestRoad = 160000.0f;  // Anything wider is a proving ground.
    constexpr float kMovingSpeed = 1000.0f;
    constexpr float kLookAhead = 40000.0f;
    constexpr float kLookSpan = 5000.0f;
    constexpr float kFullDegrees = 12.0f;
    constexpr float kNoneDegrees = 2.0f;
    constexpr float kTurnRate = 0.2616667f;
    constexpr float kFullRadius = 500000.0f;
    constexpr float kNoneRadius = 350000.0f;

    // Full help from a radius of 500 m, none at 350 m or tighter, so the aid does not steer
    // through real bends.
    const float straightness = Ramp(m_fCurveRadius, kFullRadius, kNoneRadius);
    if (straightness == 0.0f || m_tracker.GetRightEdge() - m_tracker.GetLeftEdge() >= kWidestRoad) {
        return 0.0f;
    }
    // At a crawl the velocity has no dependable direction, so the nose is used instead.
    const Vec3 direction = Length(m_state.vVelocity) > kMovingSpeed ? m_state.vVelocity : -m_state.rotation.z;
    const int difference = HeadingOf(ToPlane(direction)) - m_tracker.GetHeadingAt(kLookAhead, kLookSpan);
    // Doubling and halving wraps to a quarter turn either way: a car that drives the wrong way is lined up too.
    const float degrees = 0.5f * ToDegrees(WrapAngle(2 * difference));
    // A car 170 degrees off doubles to 340, wraps to -20 and halves to -10, so it is turned on
    // towards 180. Errors under 2 degrees are left to the driver; from 12 degrees the rate is at
    // its highest, about 15 degrees a second.
    return -Sign(degrees) * CosineEase(std::abs(degrees), kFullDegrees, kNoneDegrees) * kTurnRate * FrameClock().fStep *
           straightness * m_state.fSpeed65;
}

void CMyCar::LimitReversing() {
    constexpr float kReverseLimit = 30000.0f;
    constexpr float kHeldSpeed = 13888.889f;
    constexpr float kReleaseSpeed = 0.9f * kHeldSpeed;
    // Exact equality works because Finish copies the odometer itself into the furthest one
    // whenever the car gains ground.
    if (m_rules.bReverse || GetOdo() == GetFurthestOdo()) {
        m_state.bHeldBack = false;
        return;
    }
    // Judged from where this frame's move has taken the car; from its last place it would be pulled in jerks.
    CCourseTracker moved = m_tracker;
    // Only the copy is moved; m_tracker must stay at the last place until Finish, which remembers
    // that place before it moves on.
    moved.SetWorldPoint(ToPlane(m_state.vPosition));
    Vec3 pull;
    const bool isCaught = moved.GetLookAheadVector(pull, m_state.vPosition, kReverseLimit, kHeldSpeed);
    // Being held slows the car below the speed that catches it; it stays held for as long as it keeps pushing.
    m_state.bHeldBack = isCaught || (m_state.bHeldBack && pull != Vec3{} && m_state.fSpeed > kReleaseSpeed);
    m_state.vPosition += pull;
    if (m_state.bHeldBack) {
        LimitSpeed(m_motion.planar, kHeldSpeed / GetLengthUnit());
        // SettleOnRoad sets the motion from vVelocity, so without this line the speed limit would
        // be undone in the same frame.
        m_state.vVelocity = MtxRotate(m_state.rotation, m_motion.GetVelocity());
    }
}

void CMyCar::RegistHitBody() {
    m_hitBody.Update(m_state.rotation, m_state.vPosition, GetVelocity());
}

void CMyCar::AfterHit() {
    const SCarContact& hit = m_hitBody.car;
    if (!hit.bHit) {
        return;
    }
    Vec3 push = hit.vPush;
    Vec3 impulse = hit.vImpulse;
    // Against another racer only the sideways part of the contact is kept. The direction is
    // flattened first, so a slope does not tilt what is removed.
    if (m_rules.bTarget && hit.nPartner < kFirstTrafficIndex) {
        const Vec3 along = Normalize(ToSpace(ToPlane(m_state.rotation.z)));
        push -= along * Dot(push, along);
        impulse -= along * Dot(impulse, along);
    }
    m_state.vPosition += push * kPushGain;
    // Contacts are worked out in true mm/s, as RegistHitBody hands them over, so the impulse is
    // divided back into local units. It fades out towards standstill, where only the push moves
    // the car.
    m_state.vVelocity += impulse * (kImpulseGain * m_state.fSpeed65 / GetSpeedScale());
    // The hit body follows the push, so that HitWalls tests the car where it now is.
    m_hitBody.Move(m_state.vPosition - m_hitBody.vPosition);
}

// The result may exceed the car's speed, and AfterOtherHit then caps the share kept at 1. A car
// slower than its pace thus loses nothing to a middling impact: here most is the pace and least is
// its own speed.
float CMyCar::GetSpeedKeptAtWall() const {
    constexpr float kPaceMargin = 4722.2f;
    constexpr float kLightImpact = 400.0f;
    constexpr float kHardImpact = 6500.0f;
    constexpr float kCrashImpact = 55555.6f;
    constexpr float kCrashSpeed = 1388.9f;

    const float speed = m_state.fSpeed;
    if (m_rules.bBattle && m_hitBody.car.nPartner < kFirstTrafficIndex) {
        return speed;
    }
    // A wall takes away whatever the car carried into the bend beyond its pace, so that leaning on it never pays.
    const float pace = m_weights.GetSpeed(m_tracker.GetArea(), m_tracker.GetAz()) - kPaceMargin;
    const float impact = m_hitBody.wall.fWallImpact;
    const float most = std::max(speed, pace);
    const float least = std::min(speed, pace);
    if (impact < m_pParam->fWallTolerance + kLightImpact) {
        return most;
    }
    // At speed 50000, pace 40000 and impact 3450, halfway from 400 to 6500, the car keeps 45000.
    // Harder impacts lead from the lower of the two down to 5 km/h.
    return impact < m_pParam->fWallTolerance + kHardImpact
               ? MapClamped(impact, kLightImpact, kHardImpact, most, least)
               : MapClamped(impact, kHardImpact, kCrashImpact, least, kCrashSpeed);
}

// The loss is negative when the kept speed is the higher, and then no slow hit is reported. Above
// the sound pace the strength falls as the loss grows: 1 at 2222 mm/s, half at 4444, none from
// 6667.
void CMyCar::JudgeSlowHit(float keptSpeed) {
    constexpr float kFastImpactLimit = 6388.9f;
    constexpr float kFastLeastLoss = 2222.2f;
    constexpr float kFastFaintLoss = 6666.7f;
    constexpr float kSlowLimit = 8333.3f;
    constexpr float kSlowStrength = 0.75f;

    const float impact = m_hitBody.wall.fWallImpact;
    const float loss = m_state.fSpeed - keptSpeed;
    if (m_state.fSpeed > m_soundWeights.GetSpeed(m_tracker.GetArea(), m_tracker.GetAz())) {
        m_state.bSlowHit = impact < kFastImpactLimit && loss > kFastLeastLoss;
        m_state.fSlowHitStrength = Ramp(loss, kFastLeastLoss, kFastFaintLoss);
    } else {
        m_state.bSlowHit = impact < kSlowLimit && loss > kSlowLimit;
        m_state.fSlowHitStrength = kSlowStrength;
    }
}

void CMyCar::AfterOtherHit() {
    constexpr float kHarmlessSpeed = 27777.8f;  // Below it a wall only guides the car, which so never gets stuck.
    constexpr float kFullEffectSpeed = 41666.7f;
    constexpr float kBounceImpact = 55555.6f;
    constexpr float kFullBounceImpact = 83333.3f;
    constexpr float kBounceShare = 0.18f;
    constexpr float kFullHopImpact = 69444.4f;
    constexpr float kHopSpeed = 4000.0f;
    constexpr float kBounceHopSpeed = 6000.0f;

    HitWalls(m_hitBody, m_vPreviousPosition, m_tracker);
    const SWallHit& wall = m_hitBody.wall;
    // Cleared before the early return, or a verdict from an earlier frame would linger once the
    // car has left the wall.
    m_state.bSlowHit = false;
    if (!wall.bWall) {
        return;
    }
    m_state.vPosition += wall.vPush;

    const float speed = m_state.fSpeed;
    const float kept = GetSpeedKeptAtWall();
    // Below 100 km/h nothing is lost, and the division is skipped, so a standing car never divides
    // by zero.
    const float keptShare = speed < kHarmlessSpeed ? 1.0f : Clamp01(kept / speed);
    const float deflection = Ramp(speed, kFullEffectSpeed, kHarmlessSpeed);
    const float bounce = Ramp(wall.fWallImpact, kFullBounceImpact, kBounceImpact);
    Vec3 impulse = wall.vImpulse / GetLengthUnit();
    // An impact of 69444.4 gives the full ramp and a bounce of one half, so 3000 + 4000 = 7000 is
    // added upwards.
    impulse.y += Ramp(wall.fWallImpact, kFullHopImpact, 0.0f) * (kBounceHopSpeed * bounce + kHopSpeed);
    // The bounce term stays outside keptShare, so a heavy crash still throws the car back when
    // nearly all its speed is taken.
    m_state.vVelocity = impulse * (kBounceShare * bounce) + (impulse * deflection + m_state.vVelocity) * keptShare;
    JudgeSlowHit(kept);
}

void CMyCar::SettleOnRoad() {
    m_wheelSet.WheelContact(m_state.rotation, m_state.vPosition, m_pParam->dimension, m_tracker);
    const SGroundPlane& ground = m_wheelSet.GetGround();
    m_state.rotation = AlignToGround(m_state.rotation, ground.vNormal);
    // Here the velocity changes from AfterHit and AfterOtherHit enter the motion, in the axes of
    // the newly aligned car.
    m_motion.SetVelocity(MtxUnrotate(m_state.rotation, m_state.vVelocity));

    float height = ground.GetHeightOf(m_state.vPosition);
    const float lowest = m_pParam->dimension.fRideHeight + m_pParam->suspension.fMinLength;
    if (height < lowest) {
        m_state.vPosition += ground.vNormal * (lowest - height);
        height = lowest;
        // Limits only the downward speed, so a car that has bottomed out does not go on gathering
        // speed into the road.
        m_motion.vertical.velocity = std::max(m_motion.vertical.velocity, -m_pParam->suspension.fBottomingSpeed);
    }
    // Must be taken before fHeight is overwritten, as it is the change since the last frame.
    m_fHeightChange = height - m_state.fHeight;
    m_state.fHeight = height;
}

void CMyCar::Finish() {
    constexpr float kMostShakeDegrees = 2.5f;
    SettleOnRoad();

    // Local wheel speed times the local step is the true distance rolled, and over the radius it
    // is the wheel's turn in radians.
    const float rolled = m_transmission.GetWheelSpeed() * GetLocalStep();
    m_body.WheelSpinDisplay(ToAngle(m_state.input.fSteering * m_pParam->fWheelSteerRange),
                            rolled / m_pParam->dimension.fFrontRadius);
    m_body.SetShake(DegreesToAngle(std::min(m_shaker.GetSlow(), kMostShakeDegrees)),
                    DegreesToAngle(std::min(m_shaker.GetQuick(), kMostShakeDegrees)));
    const Vec3 lift = m_body.WheelPoses(m_state.rotation, m_state.vPosition, m_wheelSet.GetGround());
    // Position and height take the same lift, so that the next frame's height change does not
    // count it as movement.
    m_state.vPosition += lift;
    m_state.fHeight += Length(lift);

    // The old place must be remembered before the new one is set. The furthest odometer comes
    // after both, since it needs the new reading, and it never falls.
    m_tracker.RememberPosition();
    m_tracker.SetWorldPoint(ToPlane(m_state.vPosition));
    m_tracker.SetReferenceOdo(std::max(GetOdo(), GetFurthestOdo()));
    UpdateOutputs();
}

void CMyCar::UpdateOutputs() {
    const float revRatio = m_transmission.EngineRevRatio();
    // The gauge and the backfire step first, so that whatever reads them through the car below
    // sees this frame's values.
    m_boost.BoostStep(revRatio, m_state.input.fAccel, m_transmission.IsUpshift());
    m_backfire.BlowOffStep(revRatio, m_state.input.fAccel, m_transmission.IsUpshift());

    const SRoadFeel road = FeelRoad(*this);
    m_feedback = ComputeFeedback(*this, road, m_shaker);
    m_sound.Update(*this, road);
    m_effect.Update(*this, road);
}

void CMyCar::WriteLinkState(SLxCarState& state) const {
    const float speedScale = GetSpeedScale();
    state.rotation = MtxToEuler(m_body.GetRotation());
    state.steer = m_body.GetSteer();
    state.position = m_state.vPosition;
    state.frontSpin = m_body.GetWheelSpin();
    state.rearSpin = m_body.GetWheelSpin();
    for (int wheel = 0; wheel < kWheelNum; ++wheel) {
        state.travel[wheel] = m_body.GetWheel(wheel).fLength;
        state.contactHeight[wheel] = m_body.GetWheel(wheel).fGroundLength;
    }
    state.odo = GetOdo();
    state.odoSpeed = m_tracker.GetOdoSpeed();
    state.odoMax = GetFurthestOdo();
    state.px = m_tracker.GetPx();
    state.brakeLamp = m_state.input.fBrake > kBrakeLampPedal;
    state.headLamp = !m_flash.IsLit();
    state.engineSpeed = m_sound.GetRecord().fRevs;
    state.velocity = GetVelocity();
    // Local time also runs faster by the speed scale, so acceleration grows with its square: a
    // scale of 1.2 gives 1.44.
    state.acceleration = MtxRotate(m_state.rotation, ToSpace(m_motion.planar.acceleration)) * (speedScale * speedScale);
    state.height = m_state.fHeight;
    state.areaId = m_tracker.GetArea().id;
}

// The speed includes the rubber band and any vertical motion, unlike m_state.fSpeed, and the
// height is taken from the road's height rather than along the ground's normal.
SSampleInfo CMyCar::GetSample() const {
    return {
        .fOdo = GetOdo(),
        .fPX = m_tracker.GetPx(),
        .fHeight = m_state.vPosition.y - m_tracker.GetRoadHeight(),
        .fSpeed = Length(GetVelocity()),
        .rot = MtxToEuler(m_body.GetRotation()),
        .eAreaId = m_tracker.GetArea().id,
        .fBoost = m_band.fBoost * FrameClock().fScale,
        .fWall = m_hitBody.wall.fWallImpact,
        .fHit = m_hitBody.car.fImpact,
        .nHitId = static_cast<std::int16_t>(m_hitBody.car.nPartner),
        .nHitType = static_cast<std::int16_t>(m_hitBody.nLevel),
    };
}

SCarPosition CMyCar::GetPosition() const {
    return {kPlayerIndex,      m_pParam->eCarType,    GetOdo(), m_tracker.GetOdoSpeed(),
            m_tracker.GetPx(), m_tracker.GetPxSpeed()};
}

SInfoCarDisp CMyCar::GetCarDisp() const {
    SInfoCarDisp disp = m_body.GetDisplay(m_pParam->eCarType, m_state.fSpeed);
    disp.bBrakeLamp = m_state.input.fBrake > kBrakeLampPedal;
    disp.bHeadLamp = !m_flash.IsLit();
    return disp;
}

bool CMyCar::ShiftLamp() const {
    return m_transmission.EngineRevRatio() > kShiftLampRatio;
}

// Rounds down, so 7 is reached only at a ratio of 0.86: at 0.80 the map gives 2.33, which is level
// 2.
int CMyCar::ShiftLampLevel() const {
    return static_cast<int>(
        MapClamped(m_transmission.EngineRevRatio(), kShiftLampFirstRatio, kShiftLampRatio, 0.0f, kShiftLampLevels));
}

// The gearbox works in local units, so 60000 mm/s at a factor of 1.2 is looked up as 50000.
int CMyCar::GetAutomaticGear() const {
    return m_transmission.GearForSpeed(m_state.fSpeed / GetLengthUnit());
}

}  // namespace rk
