/*
 * Owns the slots of this cabinet's traffic cars and takes them together through the stages of a
 * frame. Exec adds and removes cars; Decide, Step, UpdateHits, RegistHitBodies, AfterHit,
 * AfterWallHit and Finish follow in that order, each one done for all active cars before the next
 * begins. The position list ties the stages together: Exec and Finish rebuild it, and Decide reads
 * it. Init and Begin must come before the first Exec.
 */
#include "Vorna/Traffic/rkSelfOtherPool.h"

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Hit/rkHitDriver.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {

template <class Action>
void CSelfOtherPool::ForEachActive(Action action) {
    for (SSlot& slot : m_aSlot) {
        if (slot.bActive) {
            action(slot);
        }
    }
}

void CSelfOtherPool::Init(const SOtherParam& param, std::uint32_t seed, const CAreaProcessorBase& processor,
                          int linkCount, int playerNo) {
    constexpr int kSlotsByLinkCount[] = {12, 6, 3, 2};
    constexpr std::uint32_t kVariationSeed = 0x12345678;
    constexpr int kFirstSerial = 100;

    // Comes first, so that cars of an earlier run give their voices back.
    Release();
    linkCount = std::clamp(linkCount, 0, kMaxRivals);
    m_random = CRandom(kVariationSeed);
    m_window.Init(param, seed, processor, linkCount, playerNo);
    m_pProcessor = &processor;
    m_fCruiseSpeed = param.fCruiseSpeed;
    // Serials start at 100 or above, which leaves 0 to mark an empty link record.
    m_nNextSerial = kFirstSerial + linkCount;
    m_nSerialStep = linkCount + 1;
    // The slots are shared out among the cabinets: 12 alone, then 2 * 6 = 12, 3 * 3 = 9 or 4 * 2 =
    // 8 cars in all.
    m_nSlotCount = kSlotsByLinkCount[linkCount];
}

void CSelfOtherPool::Begin(const CCourseTracker& player) {
    m_window.Begin(player.GetCursor(), player.GetOdoBase(), player.GetAz());
}

void CSelfOtherPool::Release() {
    ForEachActive([](SSlot& slot) {
        slot.car.Release();
        slot.bActive = false;
    });
    ListPositions();
}

void CSelfOtherPool::Exec(const CCourseTracker& player, std::span<const SOtherReference> references) {
    constexpr float kLeastOvertakingSpeed = 9722.2f;
    // Needs at least one reference: an empty span has no element to read.
    const SOtherReference& leader = *std::ranges::max_element(references, {}, &SOtherReference::fOdo);
    const SOtherSpawn spawn = m_window.NextSpawn(leader);
    // Tested after NextSpawn, so the window moves on even with a slow leader and no backlog of
    // cars builds up. With a cruise speed of 27777.8 mm/s the leader must exceed 37500.
    if (spawn.area != nullptr && leader.fSpeed > m_fCruiseSpeed + kLeastOvertakingSpeed) {
        Spawn(spawn, player, leader.fOdo);
    }
    KillOutOfRange(references);
    ListPositions();
}

void CSelfOtherPool::Spawn(const SOtherSpawn& spawn, const CCourseTracker& player, float leaderOdo) {
    const std::span slots = std::span(m_aSlot).first(m_nSlotCount);
    const auto slot = std::ranges::find(slots, false, &SSlot::bActive);
    if (slot == slots.end()) {
        // With no free slot the car is dropped, not postponed: the window has already passed it.
        return;
    }
    const float px = GetTrafficEntry(*spawn.area, spawn.az).lanePx[spawn.lane];
    const EProcessorKind kind = m_pProcessor->GetKind();
    const bool isRouteOpen = kind == EProcessorKind::Junction || kind == EProcessorKind::FreeRun;
    const CAreaProcessorBase& oneWay = m_aOneWay[spawn.lane >= kLaneCount / 2 ? kRightBranch : kLeftBranch];
    // On an open route the spawn's own area and start are used, and the lane picks the branch to
    // follow; otherwise the player's tracker turns the odometer value into a place.
    const SCoursePos start = isRouteOpen ? SCoursePos{0, spawn.area, spawn.az, spawn.sigma, px}
                                         : player.GetCoursePos(spawn.sigma + spawn.az, px);

    const int index = kFirstTrafficIndex + static_cast<int>(slot - slots.begin());
    slot->bActive = true;
    slot->driver = {.fCruiseSpeed = m_fCruiseSpeed, .nLane = spawn.lane, .fTargetSpeed = m_fCruiseSpeed};
    slot->car.Init(index, m_nNextSerial, GetSpecialCarInfo(spawn.type), isRouteOpen ? oneWay : *m_pProcessor,
                   m_random.Uniform());
    slot->car.Place(start, m_fCruiseSpeed);
    m_nNextSerial += m_nSerialStep;
    Print("# # SelfOther:nSerial= %d  Init %s, OtherOdo:%8.2f (OdoMax:%8.2f) \n", m_nNextSerial,
          NameOrNone(rkGetCarTypeName(spawn.type)), slot->car.GetOdo() * kToMetres, leaderOdo * kToMetres);
}

void CSelfOtherPool::KillOutOfRange(std::span<const SOtherReference> references) {
    constexpr float kRangeBehind = 70000.0f;
    constexpr float kRangeAhead = 250000.0f;
    ForEachActive([&](SSlot& slot) {
        const float odo = slot.car.GetOdo();
        const auto isNear = [&](const SOtherReference& car) {
            // One reference nearby is enough to keep a car. One placed 249300 ahead of the leader
            // is within the 250000, so it survives the check that follows its own spawn.
            return car.fOdo - kRangeBehind < odo && odo < car.fOdo + kRangeAhead;
        };
        if (std::ranges::none_of(references, isNear)) {
            Print(" : : killed .... ID = %d, odo=%8.2f \n", slot.car.GetIndex(), odo * kToMetres);
            slot.bActive = false;
            slot.car.Release();
        }
    });
}

void CSelfOtherPool::ListPositions() {
    m_nPositionNum = 0;
    ForEachActive([&](SSlot& slot) { m_aPosition[m_nPositionNum++] = slot.car.GetPosition(); });
}

void CSelfOtherPool::Decide() {
    // All cars judge the same list, made before any of them moves, so the slot order does not
    // affect the outcome.
    ForEachActive([&](SSlot& slot) { slot.car.Decide(slot.driver, GetPositions()); });
}

void CSelfOtherPool::Step() {
    ForEachActive([](SSlot& slot) { slot.car.Step(slot.driver.fTargetSpeed, slot.driver.fSteering); });
}

void CSelfOtherPool::UpdateHits() {
    ForEachActive([](SSlot& slot) { slot.car.UpdateHits(); });
}

void CSelfOtherPool::RegistHitBodies(CHitDriver& driver) {
    ForEachActive([&](SSlot& slot) { driver.Regist(slot.car.GetHitBody()); });
}

void CSelfOtherPool::AfterHit() {
    ForEachActive([](SSlot& slot) { slot.car.ApplyHits(); });
}

void CSelfOtherPool::AfterWallHit() {
    // Follows AfterHit, so a car shoved by another is tested against the walls at its shoved
    // position.
    ForEachActive([](SSlot& slot) { slot.car.Collide(); });
}

void CSelfOtherPool::Finish() {
    ForEachActive([](SSlot& slot) { slot.car.Finish(); });
    ListPositions();
}

void CSelfOtherPool::RequestVoices(const CSoundListener& listener, CVoicePools& pools) {
    ForEachActive([&](SSlot& slot) { slot.car.RequestVoice(listener, pools); });
}

void CSelfOtherPool::WriteLinkRecords(std::span<SOtherLinkRecord> records) const {
    // Without a link there are more slots than a packet has records.
    for (std::size_t i = 0; i < std::min<std::size_t>(records.size(), m_nSlotCount); ++i) {
        if (m_aSlot[i].bActive) {
            m_aSlot[i].car.WriteLinkRecord(records[i]);
        } else {
            // Clears the serial alone; the rest of the record keeps its old content.
            records[i].serial = 0;
        }
    }
}

const COtherCar* CSelfOtherPool::FindCar(int index) const {
    // The range is tested first, so an index outside the traffic's range does not reach the array.
    const bool isActive =
        index >= kFirstTrafficIndex && index < kMaxCars && m_aSlot[index - kFirstTrafficIndex].bActive;
    return isActive ? &m_aSlot[index - kFirstTrafficIndex].car : nullptr;
}

bool CSelfOtherPool::GetCarDisp(int index, SInfoCarDisp& disp, SInfoCarEffect* effect) const {
    const COtherCar* car = FindCar(index);
    if (car == nullptr) {
        return false;
    }
    disp = car->GetDisplay();
    // The effect points are optional; when there is no such car, both outputs are left untouched.
    if (effect != nullptr) {
        *effect = car->GetEffectPoints();
    }
    return true;
}

bool CSelfOtherPool::GetSound(int index, SSoundTraffic& out) const {
    const COtherCar* car = FindCar(index);
    return car != nullptr && car->GetSound(out);
}

}  // namespace rk
