/*
 * Moves a fixed, repeating pattern of cars past a reference place and gives the ones in sight a
 * pose on the road. Step advances the pattern, finds the reference's phase in it and takes or
 * frees slots; GetSlot turns a slot's entry back into a place on the route and poses it in its
 * lane. Both measure through GetAhead, so the choice of cars and their places agree. GetSlot reads
 * the phase, reference and route length that the last Step stored.
 */
#include "Vorna/Scenery/rkBackgroundTraffic.h"

#include <algorithm>

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Course/rkAreaProcessor.h"

namespace rk {
namespace {

constexpr float kCycleLength = 1000.0f * kMetre;
constexpr float kSpeed = 38888.887f;
constexpr float kSightBehind = 250.0f * kMetre;
constexpr float kSightLength = 350.0f * kMetre;

struct SPatternEntry {
    float start;
    int lane;
    int carType;
};

constexpr SPatternEntry kPattern[] = {
    {30000, 3, 63},  {60000, 1, 66},  {80000, 0, 64},  {130000, 2, 66}, {350000, 2, 63},
    {370000, 3, 64}, {440000, 0, 65}, {470000, 1, 66}, {640000, 3, 65}, {670000, 2, 66},
    {740000, 1, 62}, {770000, 0, 66}, {900000, 2, 66},
};

/// Above the road, from the first traffic type on.
constexpr float kBodyHeights[] = {287.5f, 287.5f, 388.5f, 357.5f, 375.5f};

// Rounds down rather than towards zero, so negative values land in the period too: -1 with a
// period of 10 gives 9.
float Wrap(float value, float period) {
    return value - std::floor(value / period) * period;
}

SAreaPosition Locate(AreaList route, float position) {
    for (const SArea* area : route) {
        if (position < area->length) {
            return {area, position};
        }
        position -= area->length;
    }
    // A position at or past the end of the route falls back to its start. The route must not be
    // empty.
    return {route.front(), 0.0f};
}

Mtx PoseInLane(const SAreaPosition& place, const SPatternEntry& entry) {
    const float px = GetTrafficEntry(*place.area, place.az).lanePx[entry.lane];
    const int i = FindSection(*place.area, place.az);
    const SSection& a = place.area->sections[i];
    const SSection& b = place.area->sections[i + 1];
    const float t = (place.az - a.az) / (b.az - a.az);

    const Vec3 from = GetSectionPoint(a, px);
    const Vec3 to = GetSectionPoint(b, px);
    const Vec2 right = Lerp(a.lateral, b.lateral, t);
    const float grade = (to.y - from.y) / (b.az - a.az);
    Mtx pose =
        MtxOrthonormal(MtxFromAxes(-ToSpace(right, Lerp(a.slope, b.slope, t)), kUp, ToSpace(LeftOf(right), grade)));
    // The height is added along the car's own up axis, so on a slope the body is lifted square to
    // the road.
    pose.t = (Lerp(from, to, t) + pose.y * kBodyHeights[entry.carType - kFirstTrafficCarType]) * kToDisplay;
    return pose;
}

}  // namespace

Traffic::SReference Traffic::GetReferenceBeside(const SArea& area, float az) {
    return {area.oppositeStage, Lerp(area.oppositeAtStart, area.oppositeAtEnd, az / area.length)};
}

void Traffic::Step(const SReference& reference) {
    // Running the cycle backwards drives the cars forwards: an entry's distance ahead is its start
    // minus the phase, so it grows as the phase falls.
    m_cycle = Wrap(m_cycle - FrameClock().fStep * kSpeed, kCycleLength);
    m_phase = Wrap(m_cycle + Wrap(reference.position, kCycleLength), kCycleLength);
    if (reference.stage != m_reference.stage) {
        m_routeLength = SumLengths(GetStage(reference.stage).areas);
    }
    m_reference = reference;
    // GetSlot wraps by this length, so with no route the slots are emptied before it could divide
    // by zero.
    if (m_routeLength <= 0.0f) {
        ReleaseSlots();
        return;
    }

    for (int entry = 0; entry < std::ssize(kPattern); ++entry) {
        // GetAhead runs from -250 m up to 750 m, and below 100 m is in sight. With the phase at 0,
        // the entry that starts at 30 m is 220 m behind and gets a slot.
        const bool isInSight = GetAhead(entry) < kSightLength - kSightBehind;
        const auto held = std::ranges::find(m_slots, std::optional(entry));
        const auto free = std::ranges::find(m_slots, std::optional<int>());
        if (held != m_slots.end() && !isInSight) {
            // With every slot taken the entry goes without and tries again in the next frame.
            held->reset();
        } else if (held == m_slots.end() && isInSight && free != m_slots.end()) {
            *free = entry;
        }
    }
}

bool Traffic::GetSlot(int slot, SBackgroundCar& car) const {
    if (slot < 0 || slot >= kSlotCount || !m_slots[slot]) {
        return false;
    }
    const int entry = *m_slots[slot];
    const float position = Wrap(m_reference.position + GetAhead(entry), m_routeLength);
    car = {kPattern[entry].carType, PoseInLane(Locate(GetStage(m_reference.stage).areas, position), kPattern[entry])};
    return true;
}

float Traffic::GetAhead(int entry) const {
    return Wrap(kPattern[entry].start - m_phase, kCycleLength) - kSightBehind;
}

}  // namespace rk
