/*
 * Converts a car's configured wheel positions to millimetres, checks them, and derives the body's
 * measurements from them. A car that fails the check is printed and replaced by the defaults, so
 * the output is usable either way.
 */
#include "Vorna/Car/Param/rkCarDimension.h"

#include <algorithm>

#include "Vorna/Base/rkPrint.h"

namespace rk {
namespace {

// A configured 7.0 becomes 700 mm.
constexpr float kFromDisplay = 100.0f;
constexpr float kLeastSpan = 400.0f;
constexpr float kLeastRadius = 100.0f;
constexpr float kMostLength = 4000.0f;
constexpr int kMostSpokes = 100;

// Both ends are included. A NaN fails the comparisons and is rejected too.
bool IsSpan(float length) {
    return length >= kLeastSpan && length <= kMostLength;
}

bool IsAxle(float halfTrack, float radius, float distance) {
    return IsSpan(halfTrack) && radius > kLeastRadius && radius <= kMostLength && IsSpan(distance);
}

}  // namespace

bool GetTireDimension(STireDimension& out, const SConfigCarInfo& car) {
    out = {car.vFront * kFromDisplay, car.vRear * kFromDisplay, car.nSporkNum};
    // The rear axle lies at a negative position, so it is negated for the check; a rear axle ahead
    // of the origin is refused.
    if (IsAxle(out.vFront.x, out.vFront.y, out.vFront.z) && IsAxle(out.vRear.x, out.vRear.y, -out.vRear.z) &&
        out.nSporkNum >= 1 && out.nSporkNum <= kMostSpokes) {
        return true;
    }
    // Printed before the reset below, so that the log shows the rejected values.
    PrintVector("front:", out.vFront);
    PrintVector(" rear:", out.vRear);
    Print("spork: %d \n", out.nSporkNum);
    Print(" ############# ERROR ! TireDim INVALID at GetTireDimension() \n");
    out = {};
    return false;
}

// Half tracks are doubled and the rear position turns into a positive distance: -1400 becomes
// 1400. The number of spokes is at least 1, even for unchecked input.
SCarDimension MakeCarDimension(const STireDimension& tires, float lift) {
    return {
        .fFrontTrack = 2.0f * tires.vFront.x,
        .fRearTrack = 2.0f * tires.vRear.x,
        .fFrontAxle = tires.vFront.z,
        .fRearAxle = -tires.vRear.z,
        .fRideHeight = tires.vFront.y + lift,
        .fFrontRadius = tires.vFront.y,
        .fRearRadius = tires.vFront.y,
        .nSporkNum = std::max(tires.nSporkNum, 1),
    };
}

}  // namespace rk
