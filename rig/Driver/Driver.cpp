#include "rig/Driver/Driver.h"

#include <algorithm>
#include <utility>

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Course/rkCourse.h"

namespace rig {

using namespace rk;

namespace {

constexpr float kLookAheadSeconds = 0.68f;
constexpr float kLeastLookAhead = 14.0f * kMetre;

// Wheel travel for each rad/s of yaw that is wanted, and that is still missing.
constexpr float kSteerGain = 1.1f;
constexpr float kCorrectionGain = 2.2f;
constexpr float kFacingWeight = 200.0f;  ///< mm: a car that moves less in a frame is taken to go where it faces.

constexpr float kPedalBand = 6.0f * kKmh;  ///< From full throttle to none, and on to full braking.
constexpr float kPedalRest = 0.2f;         ///< The pedals do nothing up to here.

constexpr float kSight = 220.0f * kMetre;
constexpr float kWallRoom = 1500.0f;
constexpr float kPassingRoom = 2700.0f;   ///< Between the middles of two cars side by side: what it aims for,
constexpr float kTouchingRoom = 2250.0f;  ///< and what it needs.
constexpr float kCarLength = 7500.0f;     ///< Between the middles of two cars nose to tail.
constexpr float kAlongside = 3500.0f;     ///< A car further back than this has been passed.
constexpr float kBraking = 9000.0f;       ///< mm/s².
constexpr float kDropBackSeconds = 2.0f;
constexpr float kReactionSeconds = 0.6f;
constexpr float kLaneChangeSpeed = 4500.0f;
constexpr float kLineSpacing = 300.0f;               ///< Between the lines that it considers.
constexpr float kWantedReserve = 90.0f * kKmh;       ///< A line is clear when it allows this much more speed.
constexpr float kDetourCost = 1.0f * kKmh / kMetre;  ///< For being off the ideal line,
constexpr float kSwerveCost = 0.8f * kKmh / kMetre;  ///< and off the present one.
constexpr float kCrawl = 130.0f * kKmh;              ///< Boxed in below this speed,
constexpr int kPatienceFrames = 300;                 ///< for this long,
constexpr int kBargeFrames = 120;                    ///< it barges through for a while.
constexpr float kForkPx = 2000.0f;

constexpr int kTopGear = 6;
constexpr int kShiftPause = 45;  ///< Frames.
constexpr int kUpshiftLamp = 7;
constexpr float kDownshiftTacho = 0.55f;

/// Another car, relative to the driver's.
struct Obstacle {
    float ahead;
    float px;
    float speed;
};

Vec2 PositionOf(const DriverView& view) {
    return Vec2{view.pose.fZ, view.pose.fX} / kToDisplay;
}

/// The speed from which the driver can still brake to a car's own before it is upon it.
float FollowingSpeed(const Obstacle& car) {
    const float gap = car.ahead - kCarLength;
    return car.speed + (gap > 0.0f ? std::sqrt(2.0f * kBraking * gap) : gap / kDropBackSeconds);
}

/// How fast the driver may go on a line.
float SpeedOnLine(float px, std::span<const Obstacle> obstacles) {
    float speed = kFloatMax;
    for (const Obstacle& car : obstacles) {
        if (std::abs(px - car.px) < kPassingRoom) {
            speed = std::min(speed, FollowingSpeed(car));
        }
    }
    return speed;
}

/// How fast it may go while it moves over to that line.
float SpeedToLine(float px, float ownPx, std::span<const Obstacle> obstacles) {
    float speed = SpeedOnLine(px, obstacles);
    for (const Obstacle& car : obstacles) {
        const float room = px < car.px ? car.px - ownPx : ownPx - car.px;
        if (room < kTouchingRoom) {
            const float seconds = kReactionSeconds + (kTouchingRoom - room) / kLaneChangeSpeed;
            speed = std::min(speed, std::max(FollowingSpeed(car), car.speed + (car.ahead - kCarLength) / seconds));
        }
    }
    return speed;
}

}  // namespace

/// The road ahead of the car. Both branches of a fork begin alike, so it need not know the route.
class Driver::Road {
public:
    explicit Road(const DriverView& view) : m_area(*GetAreaById(view.pose.eAreaId)), m_az(view.az) {
        m_branch = view.junction.eSelect == EJctSelect::Right ? kRightBranch : kLeftBranch;
    }

    std::pair<const SArea&, float> Locate(float ahead) const {
        const float az = m_az + ahead;
        return az < m_area.length ? std::pair<const SArea&, float>(m_area, az)
                                  : std::pair<const SArea&, float>(*m_area.next[m_branch], az - m_area.length);
    }

    SSection At(float ahead) const {
        const auto [area, az] = Locate(ahead);
        const int index = FindSection(area, az);
        SSection section = area.sections[index];
        const SSection& next = area.sections[index + 1];
        const float t = (az - section.az) / (next.az - section.az);
        section.centre = Lerp(section.centre, next.centre, t);
        section.lateral = Lerp(section.lateral, next.lateral, t);
        return section;
    }

    SSpeedProfile IdealLine(float ahead) const {
        const auto [area, az] = Locate(ahead);
        return GetSpeedProfile(area, az);
    }

    /// Nothing for a point that is not on this road, or out of sight.
    std::optional<Obstacle> Project(Vec3 point) const {
        constexpr int kRefinements = 3;
        constexpr float kDeckHeight = 4000.0f;
        Obstacle place{};
        SSection section;
        for (int i = 0; i < kRefinements; ++i) {
            section = At(std::clamp(place.ahead, -kCarLength, kSight));
            const Vec2 offset = ToPlane(point) - section.centre;
            place.ahead = std::clamp(place.ahead, -kCarLength, kSight) + Cross(section.lateral, offset);
            place.px = Dot(section.lateral, offset);
        }
        const bool isOnRoad =
            place.px > section.left && place.px < section.right && std::abs(point.y - section.height) < kDeckHeight;
        return isOnRoad && place.ahead > -kAlongside && place.ahead < kSight ? std::optional(place) : std::nullopt;
    }

private:
    const SArea& m_area;
    float m_az;
    int m_branch = kLeftBranch;
};

std::optional<DriverView> LookAtRace() {
    DriverView view;
    SPlayerArea area;
    if (!rkGetPlayerPose(&view.pose) || !rkGetPlayerArea(&area) || !rkGetMeterInfo(&view.meter)) {
        return std::nullopt;
    }
    view.az = area.fAZ;
    rkGetJunctionInfo(&view.junction);
    for (int car = 1; car < kMaxCars; ++car) {
        SInfoCarDisp disp;
        if (car < kFirstTrafficIndex ? rkGetRivalCarDisp(car, &disp, nullptr)
                                     : rkGetTrafficCarDisp(car, &disp, nullptr)) {
            view.cars[car] = disp.body.t;
        }
    }
    return view;
}

SSeqInput Driver::Drive() {
    const std::optional<DriverView> view = LookAtRace();
    return view ? Drive(*view, m_frame.value_or(0) + 1) : SSeqInput{};
}

SSeqInput Driver::Drive(const DriverView& view, int frame) {
    // What the driver has learnt from the last view (how fast the others go, how far it has turned) is only true
    // of the frames that have passed since.
    const int frames = m_frame ? frame - *m_frame : 1;
    if (frames == 0) {
        return m_controls;
    }
    m_frame = frame;
    const float seconds = static_cast<float>(std::max(frames, 1)) * kFramePeriod;
    const Road road(view);
    const float speed = view.meter.fSpeed * kKmh;
    const float lookAhead = std::max(speed * kLookAheadSeconds, kLeastLookAhead);

    Choice choice = ChooseLine(view, road, lookAhead, seconds);
    m_framesBoxedIn = choice.topSpeed < kCrawl || m_framesBoxedIn > kPatienceFrames ? m_framesBoxedIn + frames : 0;
    m_framesBoxedIn %= kPatienceFrames + kBargeFrames;
    if (m_framesBoxedIn > kPatienceFrames) {
        choice = {0.0f, kFloatMax};
    }
    const float step = kLaneChangeSpeed * seconds;
    m_px = m_px ? *m_px + std::clamp(choice.px - *m_px, -step, step) : choice.px;
    const SSection section = road.At(lookAhead);

    const float cornerSpeed = road.IdealLine(lookAhead / 2.0f).speed.front() * m_style.pace;
    const float margin = (std::min({cornerSpeed, choice.topSpeed, m_style.topSpeed * kKmh}) - speed) / kPedalBand;
    m_controls = {.fAccel = margin > 0.0f ? Lerp(kPedalRest, 1.0f, Clamp01(margin)) : 0.0f,
                  .fBrake = margin < 0.0f ? Lerp(kPedalRest, 1.0f, Clamp01(-margin)) : 0.0f,
                  .fSteer = Steer(view, section.centre + section.lateral * *m_px, seconds),
                  .nShiftPos = Shift(view.meter, frames) - 1};
    return m_controls;
}

Driver::Choice Driver::ChooseLine(const DriverView& view, const Road& road, float lookAhead, float seconds) {
    std::array<Obstacle, kMaxCars> seen{};
    std::size_t count = 0;
    for (int car = 0; car < kMaxCars && m_style.avoidsCars; ++car) {
        const std::optional<Vec3> before = std::exchange(m_previousCars[car], view.cars[car]);
        if (const auto place = before && view.cars[car] ? road.Project(*view.cars[car] / kToDisplay) : std::nullopt) {
            seen[count++] = {place->ahead, place->px, Length(*view.cars[car] - *before) / kToDisplay / seconds};
        }
    }
    const std::span<const Obstacle> obstacles(seen.data(), count);

    const SSection here = road.At(0.0f);
    const float ownPx = Dot(here.lateral, PositionOf(view) - here.centre);
    const float speed = view.meter.fSpeed * kKmh;
    const SSection there = road.At(lookAhead);
    float ideal = road.IdealLine(lookAhead).px;
    float left = there.left + kWallRoom;
    float right = there.right - kWallRoom;
    if (view.junction.eSelect == EJctSelect::Deciding) {
        ideal = m_style.branch == ESide::Right ? kForkPx : -kForkPx;
    }
    // Beside a pier there is no changing sides.
    const auto [area, az] = road.Locate(0.0f);
    for (const SWallOutline& pier : area.walls) {
        if (az > pier.from - kSight / 2.0f && az < pier.to) {
            (ownPx < 0.0f ? right : left) = std::copysign(kPassingRoom, ownPx);
        }
    }

    Choice best{};
    float bestScore = -kFloatMax;
    const auto consider = [&](float px) {
        const float limit = SpeedToLine(px, ownPx, obstacles);
        const float enough = speed + kWantedReserve;
        const float score = std::min(limit, enough) + std::min(SpeedOnLine(px, obstacles), enough) -
                            std::abs(px - ideal) * kDetourCost - std::abs(px - m_px.value_or(ownPx)) * kSwerveCost;
        if (score > bestScore) {
            bestScore = score;
            best = {px, limit};
        }
    };
    consider(std::clamp(ideal, left, std::max(left, right)));
    for (float px = left; px <= right && !obstacles.empty(); px += kLineSpacing) {
        consider(px);
    }
    return best;
}

// Pure pursuit: it turns so as to run on the circle through the point that it aims at.
float Driver::Steer(const DriverView& view, Vec2 aim, float seconds) {
    const float heading = view.pose.fHeading;
    const Vec2 position = PositionOf(view);
    // A sliding car does not go where it faces.
    const Vec2 moved = position - std::exchange(m_previousPosition, position).value_or(position);
    const Vec2 course = Normalize(moved + Vec2{std::cos(heading), std::sin(heading)} * kFacingWeight);
    const Vec2 toAim = aim - position;
    const float speed = std::max(view.meter.fSpeed * kKmh, kLeastLookAhead);
    const float wanted = 2.0f * Cross(course, toAim) / Dot(toAim, toAim) * speed;

    const float turned = heading - std::exchange(m_previousHeading, heading).value_or(heading);
    const float missing = wanted - std::remainder(turned, 2.0f * kPi) / seconds;
    return -std::clamp(wanted * kSteerGain + missing * kCorrectionGain, -1.0f, 1.0f);
}

int Driver::Shift(const SMeterInfo& meter, int frames) {
    m_framesInGear += frames;
    if (m_framesInGear < kShiftPause && m_gear != 0) {
        return m_gear;
    }
    int gear = meter.nGear;
    if (meter.nShiftLampLevel >= kUpshiftLamp) {
        ++gear;
    } else if (meter.fTacho < kDownshiftTacho) {
        --gear;
    }
    gear = std::clamp(gear, 1, kTopGear);
    if (gear != std::exchange(m_gear, gear)) {
        m_framesInGear = 0;
    }
    return m_gear;
}

}  // namespace rig
