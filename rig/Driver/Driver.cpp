#include "rig/Driver/Driver.h"

#include <algorithm>
#include <utility>

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Course/rkCourse.h"

namespace rig {

using namespace rk;

namespace {

constexpr float kLookAheadSeconds = 0.55f;
constexpr float kLeastLookAhead = 14.0f * kMetre;

// Wheel travel for each rad/s of yaw that is wanted, that is missing, and that has been missing for a second.
constexpr float kSteerGain = 0.9f;
constexpr float kCorrectionGain = 1.2f;
constexpr float kTrimGain = 3.0f;
constexpr float kMostTrim = 0.5f;

constexpr float kPedalBand = 6.0f * kKmh;  ///< From full throttle to none, and on to full braking.
constexpr float kPedalRest = 0.2f;         ///< The pedals do nothing up to here.

constexpr float kSight = 220.0f * kMetre;
constexpr float kWallRoom = 1900.0f;
constexpr float kPassingRoom = 2600.0f;   ///< Between the middles of two cars, side by side,
constexpr float kCarLength = 8000.0f;     ///< and nose to tail.
constexpr float kOvertakeSeconds = 3.2f;  ///< It pulls out this long before it would reach a car.
constexpr float kFollowSeconds = 1.0f;    ///< In which it would close the gap to a car that it cannot pass.
constexpr float kLaneChangeSpeed = 4500.0f;
constexpr float kLineSpacing = 450.0f;  ///< Between the lines that it considers.
constexpr float kDetourCost = 0.02f;    ///< In km/h for each metre off the ideal line,
constexpr float kSwerveCost = 0.03f;    ///< and off the present one.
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

/// How fast the driver may go on a line, coming over from `ownPx`.
float SpeedOnLine(float px, float ownPx, float ownSpeed, std::span<const Obstacle> obstacles) {
    float speed = kFloatMax;
    for (const Obstacle& car : obstacles) {
        const float reach = kCarLength + std::max(ownSpeed - car.speed, 0.0f) * kOvertakeSeconds;
        const bool isOnLine = std::abs(car.px - px) < kPassingRoom;
        const bool isCutAcross = car.ahead < reach / 2.0f && (car.px - px) * (car.px - ownPx) < 0.0f;
        if (car.ahead < reach && (isOnLine || isCutAcross)) {
            speed = std::min(speed, car.speed + std::max(car.ahead - kCarLength, 0.0f) / kFollowSeconds);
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
        return isOnRoad && place.ahead > -kCarLength && place.ahead < kSight ? std::optional(place) : std::nullopt;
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
    return view ? Drive(*view) : SSeqInput{};
}

SSeqInput Driver::Drive(const DriverView& view) {
    const Road road(view);
    const float speed = view.meter.fSpeed * kKmh;
    const float lookAhead = std::max(speed * kLookAheadSeconds, kLeastLookAhead);

    const Choice choice = ChooseLine(view, road, lookAhead);
    const float step = kLaneChangeSpeed * kFramePeriod;
    m_px = m_px ? *m_px + std::clamp(choice.px - *m_px, -step, step) : choice.px;
    const SSection section = road.At(lookAhead);

    const float cornerSpeed = road.IdealLine(lookAhead / 2.0f).speed.front() * m_style.pace;
    const float margin = (std::min({cornerSpeed, choice.topSpeed, m_style.topSpeed * kKmh}) - speed) / kPedalBand;
    return {.fAccel = margin > 0.0f ? Lerp(kPedalRest, 1.0f, Clamp01(margin)) : 0.0f,
            .fBrake = margin < 0.0f ? Lerp(kPedalRest, 1.0f, Clamp01(-margin)) : 0.0f,
            .fSteer = Steer(view, section.centre + section.lateral * *m_px),
            .nShiftPos = Shift(view.meter) - 1};
}

Driver::Choice Driver::ChooseLine(const DriverView& view, const Road& road, float lookAhead) {
    std::array<Obstacle, kMaxCars> seen{};
    std::size_t count = 0;
    for (int car = 0; car < kMaxCars && m_style.avoidsCars; ++car) {
        const std::optional<Vec3> before = std::exchange(m_previousCars[car], view.cars[car]);
        if (const auto place = before && view.cars[car] ? road.Project(*view.cars[car] / kToDisplay) : std::nullopt) {
            seen[count++] = {place->ahead, place->px, Length(*view.cars[car] - *before) / kToDisplay / kFramePeriod};
        }
    }
    const std::span<const Obstacle> obstacles(seen.data(), count);

    const SSection here = road.At(0.0f);
    const float ownPx = Dot(here.lateral, Vec2{view.pose.fZ, view.pose.fX} / kToDisplay - here.centre);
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
        const float limit = SpeedOnLine(px, ownPx, speed, obstacles);
        const float clearance = limit == kFloatMax ? 0.0f : std::min((limit - speed) * kToKmh, 0.0f) - 1.0f;
        const float score =
            clearance -
            (std::abs(px - ideal) * kDetourCost + std::abs(px - m_px.value_or(ownPx)) * kSwerveCost / 2.0f) * kToMetres;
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
float Driver::Steer(const DriverView& view, Vec2 aim) {
    const float heading = view.pose.fHeading;
    const Vec2 toAim = aim - Vec2{view.pose.fZ, view.pose.fX} / kToDisplay;
    const Vec2 facing{std::cos(heading), std::sin(heading)};
    const float speed = std::max(view.meter.fSpeed * kKmh, kLeastLookAhead);
    const float wanted = 2.0f * Cross(facing, toAim) / Dot(toAim, toAim) * speed;

    const float turned = heading - std::exchange(m_previousHeading, heading).value_or(heading);
    const float missing = wanted - std::remainder(turned, 2.0f * kPi) / kFramePeriod;
    m_trim = std::clamp(m_trim + missing * kTrimGain * kFramePeriod, -kMostTrim, kMostTrim);
    return -std::clamp(wanted * kSteerGain + missing * kCorrectionGain + m_trim, -1.0f, 1.0f);
}

int Driver::Shift(const SMeterInfo& meter) {
    if (++m_framesInGear < kShiftPause && m_gear != 0) {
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
