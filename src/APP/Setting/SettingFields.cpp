#include "APP/Setting/SettingFields.h"

#include <algorithm>

namespace Sys::Setting {
namespace {

constexpr SettingField kFields[] = {
    {"mCalibHandleCenter", &SettingData::mCalibHandleCenter, 17, 0, 65535},
    {"mCalibAccelCenter", &SettingData::mCalibAccelCenter, 17, 0, 65535},
    {"mCalibBrakeCenter", &SettingData::mCalibBrakeCenter, 17, 0, 65535},
    {"mCalibMotorCenter", &SettingData::mCalibMotorCenter, 11, 0, 1023},
    {"mCalibTouchLeft", &SettingData::mCalibTouchLeft, 12, 0, 1360},
    {"mCalibTouchRight", &SettingData::mCalibTouchRight, 12, 0, 1360},
    {"mCalibTouchTop", &SettingData::mCalibTouchTop, 11, 0, 768},
    {"mCalibTouchBottom", &SettingData::mCalibTouchBottom, 11, 0, 768},
    {"mCoinChute", &SettingData::mCoinChute, 7, 1, 99},
    {"mBuyCardCost", &SettingData::mBuyCardCost, 7, 0, 99},
    {"mGameCost", &SettingData::mGameCost, 7, 0, 99},
    {"mContinueCost", &SettingData::mContinueCost, 7, 0, 99},
    {"mFullCourseCost", &SettingData::mFullCourseCost, 7, 0, 99},
    {"mFreePlay", &SettingData::mFreePlay, 1, 0, 1},
    {"mPcbId", &SettingData::mPcbId, 2, 0, 3},
    {"mIcCardRw", &SettingData::mIcCardRw, 1, 0, 1},
    {"mIcCardVender", &SettingData::mIcCardVender, 1, 0, 1},
    {"mMgCardRw", &SettingData::mMgCardRw, 1, 0, 1},
    {"mForceFeedback", &SettingData::mForceFeedback, 1, 0, 1},
    {"mWinsAndRemains", &SettingData::mWinsAndRemains, 1, 0, 1},
    {"mEventMode", &SettingData::mEventMode, 2, 0, 2},
    {"mEventModeDist", &SettingData::mEventModeDist, 1, 0, 1},
    {"mEventModeCount", &SettingData::mEventModeCount, 3, 0, 4},
    {"mCloseType", &SettingData::mCloseType, 2, 0, 2},
    {"mCloseSun", &SettingData::mCloseSun, 7, 0, kNoClosingSlot},
    {"mCloseMon", &SettingData::mCloseMon, 7, 0, kNoClosingSlot},
    {"mCloseTue", &SettingData::mCloseTue, 7, 0, kNoClosingSlot},
    {"mCloseWed", &SettingData::mCloseWed, 7, 0, kNoClosingSlot},
    {"mCloseThu", &SettingData::mCloseThu, 7, 0, kNoClosingSlot},
    {"mCloseFri", &SettingData::mCloseFri, 7, 0, kNoClosingSlot},
    {"mCloseSat", &SettingData::mCloseSat, 7, 0, kNoClosingSlot},
    {"mCloseDay", &SettingData::mCloseDay, 7, 0, kNoClosingSlot},
    {"mTouchPanel", &SettingData::mTouchPanel, 1, 0, 1},
    {"mGameVol", &SettingData::mGameVol, 4, 0, 15},
    {"mAttractVol", &SettingData::mAttractVol, 4, 0, 15},
    {"mOfflineMode", &SettingData::mOfflineMode, 1, 0, 1},
    {"mClockOffset", &SettingData::mClockOffset, 32, INT32_MIN, INT32_MAX},
    {"mTimeZoneType", &SettingData::mTimeZoneType, 6, 0, 47},
    {"mTimeDayLight", &SettingData::mTimeDayLight, 2, 0, 3},
    {"mTimeZoneHourOffset", &SettingData::mTimeZoneHourOffset, 6, -12, 14},
    {"mTimeZoneMinOffset", &SettingData::mTimeZoneMinOffset, 8, -59, 59},
    {"mSummerTimeHourOffset", &SettingData::mSummerTimeHourOffset, 2, 0, 1},
    {"mSummerTimeMinOffset", &SettingData::mSummerTimeMinOffset, 7, 0, 59},
    {"m_Sum", &SettingData::m_Sum, 16, 0, UINT16_MAX},
};

}  // namespace

std::span<const SettingField> GetSettingFields() {
    return kFields;
}

int64_t SettingField::Get(const SettingData& data) const {
    return std::visit([&](auto field) -> int64_t { return data.*field; }, member);
}

void SettingField::Set(SettingData& data, int64_t value) const {
    std::visit([&]<typename T>(T SettingData::*field) { data.*field = static_cast<T>(value); }, member);
}

void SettingField::SetInRange(SettingData& data, int64_t value) const {
    Set(data, value);
    Set(data, std::clamp(Get(data), minimum, maximum));
}

}  // namespace Sys::Setting
