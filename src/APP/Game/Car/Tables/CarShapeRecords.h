// Where a car's lamps, pipes and tyres are. Model space: x to the car's left, y up, z forwards, in units of 0.1 m.
#pragma once

#include <array>

#include "APP/Game/Car/Tables/CarParts.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "engine/Math/Types.h"

inline constexpr int kCarPointCount = 4;

/// A set of head lights or tail lamps.
struct CarLampRecord {
    std::array<qoVector3, kCarPointCount> position;
    int count = 0;  ///< As the script has it: it can exceed the positions.
};

struct CarMufflerRecord {
    std::array<qoVector3, kCarPointCount> position;
    std::array<bool, kCarPointCount> isPresent = {};
};

struct CarPartsPos {
    /// All but the tyre diameters.
    void reset() { *this = {.param = {.tireDiameter = param.tireDiameter}}; }

    ProCarParam param;
    /// Front right, front left, rear right, rear left. A traffic car has its two axles in the first two.
    std::array<qoVector3, 4> tirePosition = {};
    std::array<float, 4> heightDown = {};                          ///< By the display's kind value.
    std::array<float, 2 * kAeroVariantCount> aeroTireOffset = {};  ///< Front and rear for each aero kit.
};
