// The operator's and the cabinet's settings: a plain value, copied whole wherever it goes.
#pragma once

#include <cstdint>

class ApplyBitWriter;
class BitVector;

namespace Sys::Setting {

/// The values of mCloseType.
enum CloseType : uint8_t { kCloseByWeekday = 0, kCloseEveryDay = 1, kCloseNever = 2 };

/// The values of mEventMode. The bookkeeping counts the two variants apart.
enum EventMode : uint8_t { kEventOff = 0, kEventOn1 = 1, kEventOn2 = 2 };

/// Closing times are slots of 15 minutes from midnight; this one means none.
inline constexpr uint32_t kNoClosingSlot = 96;

/// The initial values are the factory's. Switches are 0 or 1; the ranges stand in SettingFields.cpp.
struct SettingData {
    int32_t mCalibHandleCenter = 0x8000;  ///< Steering sensor, with the wheel centred.
    int32_t mCalibAccelCenter = 0x5000;   ///< Accelerator sensor, at rest.
    int32_t mCalibBrakeCenter = 0x7000;   ///< Brake sensor, at rest.
    int32_t mCalibMotorCenter = 511;      ///< Centre of the force-feedback motor.
    int32_t mCalibTouchLeft = 170;        ///< What the touch panel reads at the two calibration targets.
    int32_t mCalibTouchRight = 1190;
    int32_t mCalibTouchTop = 672;
    int32_t mCalibTouchBottom = 96;

    uint8_t mCoinChute = 1;
    uint8_t mBuyCardCost = 3;  ///< Credits, like the next three.
    uint8_t mGameCost = 2;
    uint8_t mContinueCost = 2;
    uint8_t mFullCourseCost = 4;
    uint8_t mFreePlay = 0;
    uint8_t mPcbId = 0;  ///< Which of the shop's four drive cabinets this is.

    uint8_t mIcCardRw = 1;  ///< This and the next three: the device is in use.
    uint8_t mIcCardVender = 1;
    uint8_t mMgCardRw = 1;
    uint8_t mForceFeedback = 1;

    uint8_t mWinsAndRemains = 1;  ///< The winner of a versus race stays on.
    uint8_t mEventMode = kEventOff;
    uint8_t mEventModeDist = 0;   ///< Event races run over twice the distance.
    uint8_t mEventModeCount = 0;  ///< Cabinets in an event; 2 to 4 mean something.

    uint8_t mCloseType = kCloseNever;
    uint32_t mCloseSun = kNoClosingSlot;
    uint32_t mCloseMon = kNoClosingSlot;
    uint32_t mCloseTue = kNoClosingSlot;
    uint32_t mCloseWed = kNoClosingSlot;
    uint32_t mCloseThu = kNoClosingSlot;
    uint32_t mCloseFri = kNoClosingSlot;
    uint32_t mCloseSat = kNoClosingSlot;
    uint32_t mCloseDay = kNoClosingSlot;  ///< For kCloseEveryDay.

    uint8_t mTouchPanel = 1;   ///< The device is in use.
    uint8_t mGameVol = 10;     ///< 0 to 15.
    uint8_t mAttractVol = 10;  ///< 0 to 15.

    uint8_t mOfflineMode = 0;    ///< The cabinet runs without the network.
    int32_t mClockOffset = 0;    ///< Seconds added to the system clock while offline.
    uint8_t mTimeZoneType = 36;  ///< Index of the time zone; this one is +8:00.
    uint8_t mTimeDayLight = 0;   ///< Index of the summer time.
    int32_t mTimeZoneHourOffset = 8;
    int32_t mTimeZoneMinOffset = 0;
    int32_t mSummerTimeHourOffset = 0;
    int32_t mSummerTimeMinOffset = 0;

    uint16_t m_Sum = 0xFEDC;  ///< The factory's value is not the checksum of the factory's record.

    /// m_Sum is valid when it equals the low 16 bits of this.
    uint64_t CalcSum() const;
    void UpdateSum() { m_Sum = static_cast<uint16_t>(CalcSum()); }

    /// Each field in as many bits as its range needs.
    void Pack(BitVector& bits) const;
    void Unpack(ApplyBitWriter& image);

    /// m_Sum is not compared.
    bool operator==(const SettingData& other) const;
};

}  // namespace Sys::Setting
