// The settings that the terminal decides for the whole shop: prices, events, closing times and the time zone.
#pragma once

#include "APP/Setting/SettingData.h"

namespace k529::protobuf {
class BatchSetting;
}

namespace Mode {

/// `settings` with the prices, the versus rule, the event mode and the closing times that the terminal's report
/// carries, each brought into its range: what a batch setting hands on. The clock is left alone.
Sys::Setting::SettingData MergeBatchSetting(Sys::Setting::SettingData settings,
                                            const k529::protobuf::BatchSetting& report);

/// `settings` with every value that the terminal's report carries, each brought into its range.
Sys::Setting::SettingData MergeShopSettings(Sys::Setting::SettingData settings,
                                            const k529::protobuf::BatchSetting& report);

}  // namespace Mode
