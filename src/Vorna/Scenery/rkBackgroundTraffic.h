// The cars on the opposite carriageway: a fixed pattern that drives past at 140 km/h and that nobody can hit.
#pragma once

#include <array>
#include <optional>

#include "Vorna/Course/rkCourse.h"
#include "Vorna/Interface/rkRecords.h"

namespace rk {

class Traffic {
public:
    static constexpr int kSlotCount = 6;

    /// Cars are shown from 250 m before this place to 100 m beyond it, in their own direction of travel.
    struct SReference {
        int stage = 0;          ///< 0 for no traffic.
        float position = 0.0f;  ///< Along the stage's route, mm.
    };

    /// The place on the opposite carriageway that lies beside a car.
    static SReference GetReferenceBeside(const SArea& area, float az);

    void Step(const SReference& reference);  ///< Once a frame.
    void ReleaseSlots() { m_slots = {}; }
    /// A car keeps its slot for as long as it is in sight.
    bool GetSlot(int slot, SBackgroundCar& car) const;

private:
    float GetAhead(int entry) const;

    std::array<std::optional<int>, kSlotCount> m_slots{};  ///< The pattern entry that each one shows.
    float m_cycle = 0.0f;
    float m_phase = 0.0f;
    SReference m_reference;
    float m_routeLength = 0.0f;
};

}  // namespace rk
