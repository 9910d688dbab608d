// The operator's and the cabinet's settings: a plain value, copied whole wherever it goes.
#pragma once

#include <algorithm>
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

/// What a setting counts.
enum class SettingUnit : uint8_t {
    kSwitch,      ///< 0 off, 1 on.
    kSensor,      ///< A raw reading of one of the I/O board's 16-bit analogue inputs.
    kMotorStep,   ///< A position of the force-feedback motor.
    kTouchPoint,  ///< A raw reading of the touch panel; its y runs upwards.
    kCreditsPerCoin,
    kCredits,
    kCabinet,      ///< A drive cabinet's number in the shop, from 0.
    kChoice,       ///< An index into a list that the screens name.
    kQuarterHour,  ///< From midnight.
    kVolumeStep,
    kSecond,
    kHour,
    kMinute,
    kChecksum,
};

// Every field of the record, once, in the order of every stored form: its type, name, factory value, the range that
// the readers keep a value in (the record itself stores whatever it is given), its width in the packed form, and its
// unit. The test mode edits the fields within these ranges.
// clang-format off
#define SYS_SETTING_FIELDS(FIELD)                                                                                    \
    FIELD(int32_t,  mCalibHandleCenter,    0x8000, 0, 65535, 17, kSensor)      /* Steering, with the wheel centred. */ \
    FIELD(int32_t,  mCalibAccelCenter,     0x5000, 0, 65535, 17, kSensor)      /* Accelerator, at rest. */            \
    FIELD(int32_t,  mCalibBrakeCenter,     0x7000, 0, 65535, 17, kSensor)      /* Brake, at rest. */                  \
    FIELD(int32_t,  mCalibMotorCenter,     511,    0, 1023,  11, kMotorStep)   /* The wheel's motor, centred. */      \
    FIELD(int32_t,  mCalibTouchLeft,       170,    0, 1360,  12, kTouchPoint)  /* Read at the calibration targets. */ \
    FIELD(int32_t,  mCalibTouchRight,      1190,   0, 1360,  12, kTouchPoint)                                         \
    FIELD(int32_t,  mCalibTouchTop,        672,    0, 768,   11, kTouchPoint)                                         \
    FIELD(int32_t,  mCalibTouchBottom,     96,     0, 768,   11, kTouchPoint)                                         \
    FIELD(uint8_t,  mCoinChute,            1,      1, 99,    7,  kCreditsPerCoin)                                     \
    FIELD(uint8_t,  mBuyCardCost,          3,      0, 99,    7,  kCredits)     /* A new card. */                      \
    FIELD(uint8_t,  mGameCost,             2,      0, 99,    7,  kCredits)                                            \
    FIELD(uint8_t,  mContinueCost,         2,      0, 99,    7,  kCredits)                                            \
    FIELD(uint8_t,  mFullCourseCost,       4,      0, 99,    7,  kCredits)     /* The two all-area courses. */        \
    FIELD(uint8_t,  mFreePlay,             0,      0, 1,     1,  kSwitch)                                             \
    FIELD(uint8_t,  mPcbId,                0,      0, 3,     2,  kCabinet)                                            \
    FIELD(uint8_t,  mIcCardRw,             1,      0, 1,     1,  kSwitch)      /* This and the next three: in use. */ \
    FIELD(uint8_t,  mIcCardVender,         1,      0, 1,     1,  kSwitch)                                             \
    FIELD(uint8_t,  mMgCardRw,             1,      0, 1,     1,  kSwitch)                                             \
    FIELD(uint8_t,  mForceFeedback,        1,      0, 1,     1,  kSwitch)                                             \
    FIELD(uint8_t,  mWinsAndRemains,       1,      0, 1,     1,  kSwitch)      /* A versus winner stays on. */        \
    FIELD(uint8_t,  mEventMode,            kEventOff, 0, 2,  2,  kChoice)      /* An EventMode. */                    \
    FIELD(uint8_t,  mEventModeDist,        0,      0, 1,     1,  kSwitch)      /* Event races run twice as far. */    \
    FIELD(uint8_t,  mEventModeCount,       0,      0, 4,     3,  kChoice)      /* Cabinets in an event; 2 to 4. */    \
    FIELD(uint8_t,  mCloseType,            kCloseNever, 0, 2, 2, kChoice)      /* A CloseType. */                     \
    FIELD(uint32_t, mCloseSun,             kNoClosingSlot, 0, kNoClosingSlot, 7, kQuarterHour)                        \
    FIELD(uint32_t, mCloseMon,             kNoClosingSlot, 0, kNoClosingSlot, 7, kQuarterHour)                        \
    FIELD(uint32_t, mCloseTue,             kNoClosingSlot, 0, kNoClosingSlot, 7, kQuarterHour)                        \
    FIELD(uint32_t, mCloseWed,             kNoClosingSlot, 0, kNoClosingSlot, 7, kQuarterHour)                        \
    FIELD(uint32_t, mCloseThu,             kNoClosingSlot, 0, kNoClosingSlot, 7, kQuarterHour)                        \
    FIELD(uint32_t, mCloseFri,             kNoClosingSlot, 0, kNoClosingSlot, 7, kQuarterHour)                        \
    FIELD(uint32_t, mCloseSat,             kNoClosingSlot, 0, kNoClosingSlot, 7, kQuarterHour)                        \
    FIELD(uint32_t, mCloseDay,             kNoClosingSlot, 0, kNoClosingSlot, 7, kQuarterHour) /* kCloseEveryDay. */  \
    FIELD(uint8_t,  mTouchPanel,           1,      0, 1,     1,  kSwitch)      /* In use. */                          \
    FIELD(uint8_t,  mGameVol,              10,     0, 15,    4,  kVolumeStep)                                         \
    FIELD(uint8_t,  mAttractVol,           10,     0, 15,    4,  kVolumeStep)                                         \
    FIELD(uint8_t,  mOfflineMode,          0,      0, 1,     1,  kSwitch)      /* Runs without the network. */        \
    FIELD(int32_t,  mClockOffset,          0, INT32_MIN, INT32_MAX, 32, kSecond) /* Added to the clock offline. */    \
    FIELD(uint8_t,  mTimeZoneType,         36,     0, 47,    6,  kChoice)      /* 36 is +8:00; 47 has no row. */      \
    FIELD(uint8_t,  mTimeDayLight,         0,      0, 3,     2,  kChoice)      /* Summer time; 3 has no row. */       \
    FIELD(int32_t,  mTimeZoneHourOffset,   8,      -12, 14,  6,  kHour)                                               \
    FIELD(int32_t,  mTimeZoneMinOffset,    0,      -59, 59,  8,  kMinute)                                             \
    FIELD(int32_t,  mSummerTimeHourOffset, 0,      0, 1,     2,  kHour)                                               \
    FIELD(int32_t,  mSummerTimeMinOffset,  0,      0, 59,    7,  kMinute)                                             \
    FIELD(uint16_t, m_Sum,                 0xFEDC, 0, UINT16_MAX, 16, kChecksum) /* Not the factory record's sum. */
// clang-format on

/// The initial values are the factory's. Switches are 0 or 1.
struct SettingData {
#define SYS_SETTING_MEMBER(type, name, factory, minimum, maximum, bits, unit) type name = factory;
    SYS_SETTING_FIELDS(SYS_SETTING_MEMBER)
#undef SYS_SETTING_MEMBER

    /// m_Sum is valid when it equals the low 16 bits of this.
    uint64_t CalcSum() const;
    void UpdateSum() {
        m_Sum = static_cast<uint16_t>(CalcSum());
    }

    /// Each field in as many bits as its range needs.
    void Pack(BitVector& bits) const;
    void Unpack(ApplyBitWriter& image);

    /// m_Sum is not compared.
    bool operator==(const SettingData& other) const;
};

/// The values that a field may take.
struct SettingRange {
    int64_t minimum;
    int64_t maximum;

    constexpr int64_t Clamp(int64_t value) const { return std::clamp(value, minimum, maximum); }
};

/// Each field's range, by the field's name: kSettingRanges.mCoinChute.maximum.
struct SettingRanges {
#define SYS_SETTING_RANGE(type, name, factory, minimum, maximum, bits, unit) SettingRange name{minimum, maximum};
    SYS_SETTING_FIELDS(SYS_SETTING_RANGE)
#undef SYS_SETTING_RANGE
};
inline constexpr SettingRanges kSettingRanges{};

}  // namespace Sys::Setting
