// The defaults to which an operator resets the settings: the factory's, under what a data file says.
// They are never applied at start-up. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "APP/Setting/SettingData.h"

namespace Sys::Setting {

/// While one of these lives, every other shares its file, whatever path it names.
class SettingDefault {
public:
    explicit SettingDefault(std::string_view path);

    /// Waits for the file. Without one, the factory's record.
    SettingData Get();

private:
    struct impl;

    void Overlay(const SettingData& read);

    std::shared_ptr<impl> m_pImpl;
};

/// Reads "sim:data/Setting/SettingDefault.lua" afresh.
SettingData GetDefaultSetting();

}  // namespace Sys::Setting
