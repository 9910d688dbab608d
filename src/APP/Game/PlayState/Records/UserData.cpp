/*
 * Applies the rules for tuning a car and promoting its class. PowerUp and HandlingUp share one
 * routine with the two sides swapped, and neither touches horsePower or balance, so CalcHorsePower
 * has to follow a change. Promotions wait in mLevelCount until LevelUp carries them out; the old
 * class then stays beside the new one until Reset.
 */
#include "APP/Game/PlayState/Records/UserData.h"

#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

constexpr int kBasicLevels = 20;
constexpr int kPracticeLevels = 30;
constexpr int kAllLevels = 32;

// The most that one side takes in each of those stages.
constexpr int kBasicSideLimit = 10;
constexpr int kPracticeSideLimit = 20;
constexpr int kSideLimit = 22;

/// By power level. Level 0 has the car's own power.
constexpr int kHorsePower[kSideLimit + 1] = {0,   350, 380, 410, 440, 470, 500, 530, 560, 580, 600, 620,
                                             640, 660, 680, 700, 720, 740, 760, 780, 800, 815, 830};

/// Handling minus power at which each balance class but the last begins.
constexpr int kBalanceFrom[] = {7, 3, -2, -6};
constexpr int kEvenBalance = 2;

int GetSideLimit(int total) {
    if (total > kPracticeLevels) {
        return kSideLimit;
    }
    return total > kBasicLevels ? kPracticeSideLimit : kBasicSideLimit;
}

// Both checks run before either side changes, so a refusal leaves the tuning as it was. A new
// level already counts towards the total that picks the limit: from 10 and 10 the total becomes
// 21, the limit 20, and the side goes to 11.
bool RaiseSide(int& side, int& otherSide, bool newLevel) {
    const int total = side + otherSide + (newLevel ? 1 : 0);
    if (side >= GetSideLimit(total)) {
        return false;
    }
    // A move needs more than 20 levels in all and leaves the other side with at least 10.
    if (newLevel ? total > kAllLevels : total <= kBasicLevels || otherSide <= kBasicSideLimit) {
        return false;
    }
    ++side;
    if (!newLevel) {
        --otherSide;
    }
    return true;
}

int GetHorsePower(int carId, int power) {
    if (power < 0 || power > kSideLimit) {
        Sys::Printf(Sys::kLogWarning, "SettingInfo::CalcHorsePower(): illegal power %d\n", power);
        return SettingInfo::kUnknownHorsePower;
    }
    if (power > 0) {
        return kHorsePower[power];
    }
    if (!isPlayerCar(carId)) {
        Sys::Printf(Sys::kLogWarning, "SettingInfo::CalcHorsePower(): illegal car id %d\n", carId);
        return SettingInfo::kUnknownHorsePower;
    }
    return getCarSpec(carId).basePower;
}

}  // namespace

bool SettingInfo::IsTotalOver20() const {
    return GetTotal() > kBasicLevels;
}

bool SettingInfo::IsTotalOver30() const {
    return GetTotal() > kPracticeLevels;
}

void SettingInfo::CalcHorsePower() {
    horsePower = GetHorsePower(carId, power);
    const int64_t lean = int64_t{handling} - power;
    // Counts the thresholds above the lean: handling 12 and power 8 give 4, which is below 7 only,
    // so the balance is 1.
    const auto classesPassed = std::ranges::count_if(kBalanceFrom, [lean](int from) { return lean < from; });
    balance = power < 0 ? kEvenBalance : static_cast<int>(classesPassed);
}

bool SettingInfo::PowerUp(bool newLevel) {
    return RaiseSide(power, handling, newLevel);
}

bool SettingInfo::HandlingUp(bool newLevel) {
    return RaiseSide(handling, power, newLevel);
}

void ClassInfo::LevelUp() {
    if (mLevelCount < 1) {
        return;
    }
    mOldClassID = mClassID;
    // Promotions subtract, and the best class is the floor: class 3 with 5 promotions ends at 1.
    mClassID = std::max(kBest, mClassID - mLevelCount);
    mOldClassName = GameInfo::GetClassName(mOldClassID).text;
    mClassName = GameInfo::GetClassName(mClassID).text;
    mLevelCount = 0;
    Sys::Printf(Sys::kLogInfo, "ClassInfo::LevelUp() %d -> %d\n", mOldClassID, mClassID);
}

void ClassInfo::Reset() {
    mOldClassID = mClassID;
    mOldClassName = mClassName;
    mLevelCount = 0;
}

}  // namespace Mode
