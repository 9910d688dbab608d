/*
 * Decides whether a traffic car is due and where it appears. NextSpawn estimates how far the car
 * would drive before the leader catches it and pushes the window's end that far beyond the spawn
 * point; Advance then looks for one candidate in the stretch newly covered. The candidate supplies
 * lane and type, while its own place only fixes the moment. Cursor, area start and both ends are
 * shared state that moves together, so Init and then Begin must come first.
 */
#include "Vorna/Traffic/rkOtherWindow.h"

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {
namespace {

constexpr float kSpawnDistance = 249300.0f;  // Ahead of the leader: just inside the range in which cars are kept.
constexpr float kUnknown = -1.0f;

/// A number in 0..1 that belongs to a fixed point for good, so that a thinner traffic always lacks the same cars.
float HashFixedPoint(const SIndexEntry& point) {
    constexpr float kKeyPerMetre = 0.07535795f;
    const int key = static_cast<int>(point.az * kToMetres * kKeyPerMetre) + point.lane;
    // Neighbouring keys land far apart: 0x12 becomes 0x21, 33 / 256 = 0.129, and 0x13 becomes
    // 0x31, 0.191. The result stays below 1, so a fixed density of 1 passes every point and 0
    // none.
    const int swappedNibbles = ((key >> 4) & 0xF) | ((key << 4) & 0xFF);
    return swappedNibbles / 256.0f;
}

}  // namespace

void SOtherSpawn::Print() const {
    rk::Print("area:%s, az=%f, sigma=%f, lane=%d, type=%d, sw=%d\n", area != nullptr ? rkGetAreaName(area->id) : "NULL",
              az, sigma, lane, type, sw);
}

void COtherWindow::Init(const SOtherParam& param, std::uint32_t seed, const CAreaProcessorBase& processor,
                        int linkCount, int playerNo) {
    m_param = param;
    m_pProcessor = &processor;
    m_nLinkCount = linkCount;
    m_nPlayerNo = playerNo;
    m_table.Build(param, seed);
}

void COtherWindow::Begin(const SAreaCursor& cursor, float areaStart, float distance) {
    constexpr float kFirstReach = 250000.0f;
    m_cursor = cursor;
    m_fAreaStart = areaStart;
    m_fEnd = areaStart + distance + kFirstReach;
    if (FitsArea()) {
        StepArea();
    } else {
        m_fEnd = areaStart + distance;
    }
    // The window starts empty, so places already behind its end give no cars.
    m_fPreviousEnd = m_fEnd;
}

bool COtherWindow::StepArea() {
    if (m_fEnd < GetAreaEnd()) {
        return true;
    }
    if (m_pProcessor->GetNextAreaInRoute(m_cursor) == nullptr) {
        return false;
    }
    // Must precede StepForward, which changes the area whose length GetAreaEnd adds.
    m_fAreaStart = GetAreaEnd();
    m_pProcessor->StepForward(m_cursor);
    return true;
}

bool COtherWindow::FitsArea() const {
    if (GetAreaEnd() >= m_fEnd) {
        return true;
    }
    const SArea* next = m_pProcessor->GetNextAreaInRoute(m_cursor);
    return next != nullptr && m_fEnd <= GetAreaEnd() + next->length;
}

bool COtherWindow::IsInWindow(float az) const {
    const float odo = m_fAreaStart + az;
    // Open behind and closed in front, so a place on the border of two successive windows counts
    // once.
    return m_fPreviousEnd < odo && odo <= m_fEnd;
}

std::optional<SIndexEntry> COtherWindow::Advance(float end) {
    // A look-ahead that shrinks must not pull the window back, or places already passed would be
    // offered again.
    if (m_fEnd >= end) {
        return std::nullopt;
    }
    m_fPreviousEnd = m_fEnd;
    m_fEnd = end;
    if (!StepArea() || !FitsArea()) {
        return std::nullopt;
    }
    return m_param.bTable ? PickTable() : PickFixed();
}

std::optional<SIndexEntry> COtherWindow::PickFixed() const {
    const int index = FindIndexEntry(*m_cursor.area, m_fEnd - m_fAreaStart);
    const SIndexEntry* point = GetIndexEntry(*m_cursor.area, index);
    // With a link count of 2, player 1 owns the numbers 1, 4, 7 and so on. The index serves as
    // that number here, the serial in PickTable.
    if (point == nullptr || !IsInWindow(point->az) || m_param.fFixedDensity <= HashFixedPoint(*point) ||
        !IsOwnShare(index)) {
        return std::nullopt;
    }
    return *point;
}

float COtherWindow::GetBendChance(float az) const {
    constexpr float kBendReach = 25000.0f;
    constexpr float kBendLookAhead = 60000.0f;
    const SArea& area = *m_cursor.area;
    const float curvature = std::max({GetCurvature(area, az + kBendReach), GetCurvature(area, az - kBendReach),
                                      m_param.bLookAhead ? GetCurvature(area, az + kBendLookAhead) : 0.0f});
    // A chance of 0 bars every entry, since PickTable needs it to exceed the entry's own number,
    // which is at least 0.
    return Ramp(curvature, m_param.fCurvatureFull, m_param.fCurvatureZero);
}

std::optional<SIndexEntry> COtherWindow::PickTable() const {
    const float az = m_fEnd - m_fAreaStart;
    const STrafficEntry lanes = GetTrafficEntry(*m_cursor.area, az);
    const float density = m_param.afDensity[std::clamp(lanes.highestLane - lanes.lowestLane, 0, kLaneCount - 1)];
    const std::optional<SOtherTableEntry> entry = m_table.Lookup(m_fEnd, m_fAreaStart, density);
    if (!entry || !IsInWindow(entry->fPosition) || entry->nLane < lanes.lowestLane ||
        entry->nLane > lanes.highestLane || GetBendChance(az) <= entry->fCurvature ||
        !IsFlagBit0Clear(*m_cursor.area, az)) {
        return std::nullopt;
    }
    Print("new<Player:%d> TableSerial=%d  AZ=%7.1f  checked...\n", m_nPlayerNo, entry->nSerial,
          entry->fPosition * kToMetres);
    if (!IsOwnShare(entry->nSerial)) {
        return std::nullopt;
    }
    Print("   ->GENERATED !! \n");
    return SIndexEntry{entry->fPosition, entry->nLane, entry->eCarType, 0};
}

SAreaPosition COtherWindow::Locate(float odo) const {
    if (!(odo < GetAreaEnd())) {
        return {};
    }
    SAreaCursor cursor = m_cursor;
    float start = m_fAreaStart;
    // Walks a copy of the cursor, so the window stays put. A point exactly on an area's start
    // counts as the end of the one behind.
    while (odo <= start) {
        m_pProcessor->StepBack(cursor);
        start -= cursor.area->length;
    }
    return {cursor.area, odo - start};
}

float COtherWindow::ExpectedSpeed(float odo, const SOtherReference& car) const {
    const SAreaPosition place = Locate(odo);
    return place.area != nullptr ? car.fScale * car.weights.GetSpeed(*place.area, place.az) : kUnknown;
}

float COtherWindow::TravelTime(float from, float to, const SOtherReference& car) const {
    constexpr int kLongestStep = 40000;
    // 249300 mm makes 6 + 1 = 7 steps of about 35614 mm; the added one avoids a division by zero
    // for short stretches.
    const int steps = static_cast<int>(to - from) / kLongestStep + 1;
    const float step = (to - from) / steps;
    float seconds = 0.0f;
    float speed = ExpectedSpeed(from, car);
    for (int i = 1; i <= steps; ++i) {
        const float nextSpeed = ExpectedSpeed(from + step * i, car);
        // Catches the -1 of an unknown place as well as a zero speed, at which the car would not
        // arrive.
        if (speed <= 0.0f || nextSpeed <= 0.0f) {
            return kUnknown;
        }
        seconds += step * 2.0f / (speed + nextSpeed);
        speed = nextSpeed;
    }
    return seconds;
}

float COtherWindow::LookAhead(const SOtherReference& car) const {
    // Achilles and the tortoise, for three rounds.
    constexpr int kRounds = 3;
    float from = car.fOdo;
    float stretch = kSpawnDistance;
    float total = 0.0f;
    for (int round = 0; round < kRounds; ++round) {
        const float seconds = TravelTime(from, from + stretch, car);
        if (seconds < 0.0f) {
            return kUnknown;
        }
        from += stretch;
        // At 50000 mm/s against a cruise speed of 25000, 249300 mm takes 4.986 s, in which the
        // traffic car drives 124650 mm. The next rounds add 62325 and about 31162, some 218137 in
        // all, where endless rounds would reach 249300.
        stretch = seconds * m_param.fCruiseSpeed;
        total += stretch;
    }
    return total;
}

SOtherSpawn COtherWindow::NextSpawn(const SOtherReference& leader) {
    const float odo = leader.fOdo + kSpawnDistance;
    const std::optional<SIndexEntry> candidate = Advance(odo + LookAhead(leader));
    if (!candidate) {
        return {};
    }
    const bool isInArea = odo >= m_fAreaStart;
    // The window's end may already be in the next area while the spawn point is not, so the area
    // behind is tried too, but none further back.
    const SArea* area = isInArea ? m_cursor.area : m_pProcessor->GetPrevArea(m_cursor);
    const float sigma = isInArea ? m_fAreaStart : m_fAreaStart - area->length;
    if (odo < sigma) {
        return {};
    }
    return {area, odo - sigma, sigma, candidate->lane, candidate->carType, candidate->word};
}

}  // namespace rk
