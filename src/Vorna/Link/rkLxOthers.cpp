/*
 * Mirrors the traffic of linked cabinets in a fixed array of slots, with record i driving slot i.
 * Update creates, moves and drops the cars; the other per-frame passes and the queries skip slots
 * whose serial is 0. Callers name a car by an index counted from m_firstIndex, which FindCar turns
 * back into a slot.
 */
#include "Vorna/Link/rkLxOthers.h"

#include <algorithm>

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Hit/rkHitDriver.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {

void CLxOthers::SSlot::Clear() {
    // A second call does nothing, since the serial is 0 by then.
    if (IsActive()) {
        car.Release();
    }
    serial = 0;
}

void CLxOthers::ForEachCar(auto action) {
    for (SSlot& slot : m_slots) {
        if (slot.IsActive()) {
            action(slot.car);
        }
    }
}

void CLxOthers::Release() {
    std::ranges::for_each(m_slots, &SSlot::Clear);
}

void CLxOthers::Update(std::span<const SOtherLinkRecord* const> records) {
    // Needs valid pointers and at most kMaxLinkedOthers records; slots past the end of `records`
    // stay as they are.
    for (int i = 0; i < std::ssize(records); ++i) {
        const SOtherLinkRecord& record = *records[i];
        SSlot& slot = m_slots[i];
        // With serial 7 in the slot and 9 in the record, this call clears the slot and the next
        // one creates car 9. A record serial of 0 clears it for good.
        if (slot.IsActive() && slot.serial != record.serial) {
            // The slot stays empty for this frame, so that the display sees one car go before the next comes.
            slot.Clear();
        } else if (slot.IsActive()) {
            slot.car.SetPose(record);
        } else if (record.serial != 0) {
            Print("# # ( Lx Other/ nSerial= %d ) Lx Init %s \n", record.serial, rkGetCarTypeName(record.carType));
            slot.serial = record.serial;
            slot.car.Init(m_firstIndex + i, GetSpecialCarInfo(record.carType));
            slot.car.Attach(record);
        }
    }
}

void CLxOthers::UpdateHits() {
    ForEachCar([](CLxOtherCar& car) { car.UpdateHits(); });
}

void CLxOthers::RegistHitBodies(CHitDriver& driver) {
    ForEachCar([&](CLxOtherCar& car) { driver.Regist(car.GetHitBody()); });
}

void CLxOthers::Finish() {
    ForEachCar([](CLxOtherCar& car) { car.Finish(); });
}

void CLxOthers::RequestVoices(const CSoundListener& listener, CVoicePools& pools) {
    ForEachCar([&](CLxOtherCar& car) { car.RequestVoice(listener, pools); });
}

bool CLxOthers::GetCarDisp(int index, SInfoCarDisp& disp, SInfoCarEffect* effect) const {
    const CLxOtherCar* car = FindCar(index);
    // On false, neither `disp` nor `effect` has been written.
    if (car == nullptr) {
        return false;
    }
    disp = car->GetDisplay();
    if (effect != nullptr) {
        *effect = car->GetEffectPoints();
    }
    return true;
}

bool CLxOthers::GetSound(int index, SSoundTraffic& out) const {
    const CLxOtherCar* car = FindCar(index);
    return car != nullptr && car->GetSound(out);
}

const CLxOtherCar* CLxOthers::FindCar(int index) const {
    if (index < m_firstIndex || index >= m_firstIndex + kMaxLinkedOthers) {
        return nullptr;
    }
    const SSlot& slot = m_slots[index - m_firstIndex];
    return slot.IsActive() ? &slot.car : nullptr;
}

}  // namespace rk
