// Steering by a cost field: the road's edges, the lanes and the other cars each make some places across the road
// dearer than others, and the car steers downhill. The field is built afresh each frame, 8 m to either side of the car.
#pragma once

#include <array>
#include <span>

#include "Vorna/Car/rkCarPosition.h"
#include "Vorna/Course/rkArea.h"

namespace rk {

class CCourseTracker;

/// Lateral positions are px on the course.
class CLanePlanner {
public:
    /// A replayed car has little room to dodge and so looks less far ahead than a rival.
    enum class EForesight { Rival, Trail };

    void FieldInit(const SCarPosition& own, EForesight foresight = EForesight::Rival);

    /// Limits for the car's middle. Add them before the cars, which are then passed on the side that has room.
    void FieldAddEdges(float left, float right);
    void FieldAddCourseEdges(const CCourseTracker& tracker);
    void FieldAddLanes(const std::array<float, kLaneCount>& lanePx, float strength);
    void FieldAddCar(const SCarPosition& other);
    void FieldAddCars(std::span<const SCarPosition> others);
    /// Makes whatever lies beyond an obstacle at least as dear as the obstacle.
    void FieldSpread();
    void FieldAddPreference(float px, float weight);

    float GetOwnCost() const { return m_afCost[kOwnCell]; }
    float FieldSideMax(float px) const;  ///< The dearest place on the way to px.
    float FieldSteer() const;            ///< -1..1, positive to the right.

private:
    static constexpr int kOwnCell = 40;
    static constexpr int kCellNum = 2 * kOwnCell + 1;
    static constexpr float kCellWidth = 200.0f;

    template <class Cost>
    void AddCost(Cost cost);

    std::array<float, kCellNum> m_afCost{};
    SCarPosition m_own;
    EForesight m_eForesight = EForesight::Rival;
    float m_fLeft = -kFloatMax;
    float m_fRight = kFloatMax;
};

/// How near a CPU car's middle comes to the road's edge, mm.
inline constexpr float kEdgeClearance = 1500.0f;

}  // namespace rk
