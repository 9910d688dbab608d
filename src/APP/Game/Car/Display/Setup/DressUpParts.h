// From the items that menus choose to the numbers and parts that a car wears.
#pragma once

#include "APP/Game/Car/Tables/CarParts.h"
#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"

/// The wings that are no part of an aero kit.
inline constexpr int kFittedWingCount = CAR_PARTS_ID_WING_F - CAR_PARTS_ID_WING_A + 1;

constexpr bool isFittedWingItem(int item) {
    return item >= 1 && item <= kFittedWingCount;
}

/// Two of them carry a stop lamp; -1 for the others.
constexpr int getFittedWingStopLamp(int wingPart) {
    switch (wingPart) {
    case CAR_PARTS_ID_WING_C:
        return CAR_PARTS_ID_STOP_REARSPOILER_C;
    case CAR_PARTS_ID_WING_F:
        return CAR_PARTS_ID_STOP_REARSPOILER_F;
    default:
        return -1;
    }
}

constexpr int getDressUpNeon(int group, int item) {
    if (item <= 0) {
        return 0;
    }
    return group == kDressUpNeon2 ? item + kNeonColorCount : item;
}

inline int getDressUpWheel(int group, int item) {
    const DressUpWheelInfo* const info = getDressUpWheelInfo(group, item);
    return info != nullptr ? info->wheel : kStockWheel;
}

inline int getDressUpFrameId(const DressUpRecord& record) {
    return getPlateFrameId(getDressUpPlateFrame(record.plateGroup, record.plateItem), record.plateColor);
}
