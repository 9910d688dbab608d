// What sets the 67 car types apart: their outlines, and small differences in how they take their tuning.
// A car type outside the table counts as type 0.
#pragma once

#include <array>
#include <cstdint>

#include "Vorna/Car/Param/rkCarDimension.h"
#include "Vorna/Hit/rkHitBody.h"

namespace rk {

enum class EDriveLayout : std::uint8_t { Rear, Mid, All };
enum class EEngineClass : std::uint8_t { Balanced, Peaky, Torquey };

/// A car's character, in steps of a few tenths of a percent.
struct SCarIncrements {
    std::int8_t nTopSpeed = 0;
    std::int8_t nPower = 0;
    std::int8_t nSuspension = 0;
    std::int8_t nGrip = 0;
    std::int8_t nBalance = 0;
};

/// Added to the standard camera positions, mm.
struct SCameraOffsets {
    float fChaseDistance = 0.0f;
    float fChaseHeight = 0.0f;
    float fEyeHeight = 0.0f;
};

struct SCarTypeInfo {
    SHitShape shape;
    SCarIncrements stock;  ///< Always applies.
    SCarIncrements tuned;  ///< Grows in with the tune.
    EEngineClass eEngine = EEngineClass::Balanced;
    EDriveLayout eDrive = EDriveLayout::Rear;
    SCameraOffsets camera;
};

constexpr int LimitCarType(int carType) {
    return carType >= 0 && carType < kCarTypeCount ? carType : 0;
}

const SCarTypeInfo& GetCarTypeInfo(int carType);

/// The z of the car's nose, so a negative number. A race is won by the nose: run odometer = odometer - this.
float GetOdoOffset(int carType);

/// The build of a traffic car.
struct SOtherSpec {
    int eCarType = 0;
    const SHitShape* pShape = nullptr;
    SCarDimension dimension;
};

/// Of the types 62 to 66; any other gets the first of them.
const SOtherSpec& GetSpecialCarInfo(int carType);

}  // namespace rk
