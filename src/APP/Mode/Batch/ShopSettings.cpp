/*
 * Copies the terminal's values into a settings record by means of tables. Each row ties a presence
 * check and a getter of the message to the member it sets and the range it must keep. Merge walks
 * one table and leaves a member alone when the report does not carry its value. Rows are grouped
 * by how the value is converted, and the clock rows stand apart so that only MergeShopSettings
 * applies them.
 */
#include "APP/Mode/Batch/ShopSettings.h"

#include <algorithm>

#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

using k529::protobuf::BatchSetting;
using Sys::Setting::SettingData;

constexpr uint8_t kMaxCredits = 99;
constexpr uint8_t kMaxEventCabinets = 4;
constexpr uint8_t kMaxTimeZone = 47;
constexpr uint8_t kMaxSummerTime = 3;

template <typename Value>
struct Field {
    bool (BatchSetting::*isPresent)() const;
    uint32_t (BatchSetting::*get)() const;
    Value SettingData::*setting;
    // Rows that give no range are held to 0 to 1, as the switches are.
    Value max = 1;
    Value min = 0;
};

// Fills the first two members of a row: FIELD(game_cost) gives the addresses of has_game_cost and
// game_cost.
#define FIELD(name) &BatchSetting::has_##name, &BatchSetting::name

// Only the coin chute has a lower bound above 0: a reported 0 becomes 1.
constexpr Field<uint8_t> kBytes[] = {
    {FIELD(coin_chute), &SettingData::mCoinChute, kMaxCredits, 1},
    {FIELD(buycard_cost), &SettingData::mBuyCardCost, kMaxCredits},
    {FIELD(game_cost), &SettingData::mGameCost, kMaxCredits},
    {FIELD(continue_cost), &SettingData::mContinueCost, kMaxCredits},
    {FIELD(fullcourse_cost), &SettingData::mFullCourseCost, kMaxCredits},
    {FIELD(event_mode), &SettingData::mEventMode, Sys::Setting::kEventOn2},
    {FIELD(event_mode_count), &SettingData::mEventModeCount, kMaxEventCabinets},
    {FIELD(close_type), &SettingData::mCloseType, Sys::Setting::kCloseNever},
};

constexpr Field<uint8_t> kClockBytes[] = {
    {FIELD(time_zone_type), &SettingData::mTimeZoneType, kMaxTimeZone},
    {FIELD(time_day_light), &SettingData::mTimeDayLight, kMaxSummerTime},
};

// Read as bool, so that every value but 0 turns the switch on: 256 gives 1, where a byte read
// would give 0.
constexpr Field<uint8_t> kSwitches[] = {
    {FIELD(freeplay), &SettingData::mFreePlay},
    {FIELD(wins_and_remains), &SettingData::mWinsAndRemains},
    {FIELD(event_mode_dist), &SettingData::mEventModeDist},
};

constexpr Field<uint32_t> kClosingTimes[] = {
    {FIELD(close_sun), &SettingData::mCloseSun, Sys::Setting::kNoClosingSlot},
    {FIELD(close_mon), &SettingData::mCloseMon, Sys::Setting::kNoClosingSlot},
    {FIELD(close_tue), &SettingData::mCloseTue, Sys::Setting::kNoClosingSlot},
    {FIELD(close_wed), &SettingData::mCloseWed, Sys::Setting::kNoClosingSlot},
    {FIELD(close_thu), &SettingData::mCloseThu, Sys::Setting::kNoClosingSlot},
    {FIELD(close_fri), &SettingData::mCloseFri, Sys::Setting::kNoClosingSlot},
    {FIELD(close_sat), &SettingData::mCloseSat, Sys::Setting::kNoClosingSlot},
    {FIELD(close_day), &SettingData::mCloseDay, Sys::Setting::kNoClosingSlot},
};

#undef FIELD

/// A value is first converted to `Read`: of a byte's value only the low byte counts, so that 300 is 44.
template <typename Read, typename Value, size_t Count>
void Merge(SettingData& settings, const BatchSetting& report, const Field<Value> (&fields)[Count]) {
    for (const Field<Value>& field : fields) {
        if ((report.*field.isPresent)()) {
            // Conversion comes before the clamp. A game cost of 120 becomes 99, but 300 is first
            // cut to 44 and stays 44; a coin chute of 256 is cut to 0 and raised to 1.
            settings.*field.setting = std::clamp<Value>(static_cast<Read>((report.*field.get)()), field.min, field.max);
        }
    }
}

}  // namespace

// Works on its own copy, so the caller's record changes only if the result is stored.
SettingData MergeBatchSetting(SettingData settings, const BatchSetting& report) {
    Merge<uint8_t>(settings, report, kBytes);
    Merge<bool>(settings, report, kSwitches);
    Merge<uint32_t>(settings, report, kClosingTimes);
    return settings;
}

SettingData MergeShopSettings(SettingData settings, const BatchSetting& report) {
    settings = MergeBatchSetting(settings, report);
    Merge<uint8_t>(settings, report, kClockBytes);
    if (report.has_clock_offset()) {
        settings.mClockOffset = report.clock_offset();
    }
    return settings;
}

}  // namespace Mode
