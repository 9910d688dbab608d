// Which texture banks and global indices the shown cars take.
#pragma once

#include "APP/Game/Car/Display/Setup/CarLook.h"

namespace CarPlan {

inline constexpr int kLogoBank = 200;  ///< Also the traffic's.
inline constexpr int kCommonBank = 201;
inline constexpr int kWheelBank = 202;
inline constexpr int kPlateBank = 203;

inline constexpr int kFirstGroupBank = 204;
inline constexpr int kBanksPerGroup = 3;

inline constexpr int kTrafficModelCount = kCarIdCount - kFirstTrafficCarId;

inline constexpr int kTireModels = 0x30000000;
inline constexpr int kWheelModels = kTireModels + kTireModelCount;

// A car's index number is its id in menus and in the viewer. In a race the four cars come first, then the traffic, then
// the replacements.

inline constexpr int kFirstTrafficNumber = 4;
inline constexpr int kFirstReplacementNumber = 10;

constexpr int TextureBase(int indexNumber) {
    return 0x304D0E90 + 2436 * indexNumber;
}

constexpr int ModelBase(int indexNumber) {
    return 0x30100000 + 781 * indexNumber;
}

/// What the log gives as the count of a load that has only been queued.
inline constexpr int kQueued = 0;

inline CarSetup MakeStandardCar(int carId) {
    CarSetup setup;
    setup.carType = carId;
    setup.np = setup.GetOwnPlate();
    return setup;
}

}  // namespace CarPlan
