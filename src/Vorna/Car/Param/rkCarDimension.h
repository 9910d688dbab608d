// A car's measurements, in millimetres.
#pragma once

#include "Vorna/Interface/rkConfig.h"

namespace rk {

/// For each axle: half the track, the tyre's radius and the axle's position, which is negative at the rear.
struct STireDimension {
    Vec3 vFront{700.0f, 300.0f, 1400.0f};
    Vec3 vRear{700.0f, 300.0f, -1400.0f};
    int nSporkNum = 5;
};

/// False for dimensions that no car has; they are reported and the defaults take their place.
bool GetTireDimension(STireDimension& out, const SConfigCarInfo& car);

/// Where the wheels are, seen from the body's origin, which at rest lies the ride height above the road.
struct SCarDimension {
    float fFrontTrack = 1460.0f;
    float fRearTrack = 1390.0f;
    float fFrontAxle = 1230.0f;  ///< Ahead of the origin.
    float fRearAxle = 1170.0f;   ///< Behind it.
    float fRideHeight = 300.0f;
    float fFrontRadius = 300.0f;
    float fRearRadius = 300.0f;
    int nSporkNum = 5;

    /// Wheels are numbered front left, front right, rear left, rear right.
    static constexpr bool IsFront(int wheel) { return wheel < 2; }
    static constexpr float GetSide(int wheel) { return wheel % 2 == 0 ? -1.0f : 1.0f; }

    /// The point above a wheel's contact, in car axes.
    constexpr Vec3 GetCorner(int wheel) const {
        return IsFront(wheel) ? Vec3{GetSide(wheel) * fFrontTrack * 0.5f, 0.0f, -fFrontAxle}
                              : Vec3{GetSide(wheel) * fRearTrack * 0.5f, 0.0f, fRearAxle};
    }
};

/// The lift raises the body above its wheels.
SCarDimension MakeCarDimension(const STireDimension& tires, float lift = 0.0f);

}  // namespace rk
