// The traffic of the linked cabinets: a car is created and released as its serial comes and goes in their packets.
//
// A frame is: Update, UpdateHits, RegistHitBodies, the hit driver, Finish, RequestVoices.
#pragma once

#include <array>
#include <span>

#include "Vorna/Link/rkLxData.h"
#include "Vorna/Traffic/rkOtherCar.h"

namespace rk {

class CHitDriver;

class CLxOthers {
public:
    /// The cars' indexes follow those of this cabinet's own traffic slots.
    explicit CLxOthers(int ownSlotCount) : m_firstIndex(kFirstTrafficIndex + ownSlotCount) {}

    /// Removes every car.
    void Release();

    void Update(std::span<const SOtherLinkRecord* const> records);
    void UpdateHits();
    void RegistHitBodies(CHitDriver& driver);
    void Finish();
    void RequestVoices(const CSoundListener& listener, CVoicePools& pools);

    // By car index; false without such a car.
    bool GetCarDisp(int index, SInfoCarDisp& disp, SInfoCarEffect* effect) const;
    bool GetSound(int index, SSoundTraffic& out) const;

private:
    struct SSlot {
        bool IsActive() const { return serial != 0; }
        void Clear();

        int serial = 0;
        CLxOtherCar car;
    };

    const CLxOtherCar* FindCar(int index) const;
    void ForEachCar(auto action);

    int m_firstIndex;
    std::array<SSlot, kMaxLinkedOthers> m_slots{};
};

}  // namespace rk
