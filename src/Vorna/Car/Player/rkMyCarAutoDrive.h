// The auto-pilot that drives the player's car through the count-down and after the goal.
#pragma once

#include <array>

#include "Vorna/Car/Player/rkMyCarInput.h"

namespace rk {

class CMyCar;

class CMyCarAutoDrive {
public:
    void Init(const CMyCar& car);
    void SetTarget(float px, float speed);  ///< mm and mm/s.
    void Step(const CMyCar& car);
    /// Steering, pedals and gear.
    const SMyCarInput& GetControls() const { return m_controls; }

private:
    float PredictPx() const;
    float GetSteeringAngle(const CMyCar& car) const;

    float m_fTargetPx = 0.0f;
    float m_fTargetSpeed = 0.0f;
    std::array<float, 3> m_afPx{};  ///< Newest first.
    SMyCarInput m_controls;
};

}  // namespace rk
