// Gives a cabinet's directory its saved settings, whose checksum keeps them from being edited by hand.
#pragma once

#include <filesystem>

#include "APP/Setting/SettingData.h"

namespace tools {

/// Writes both copies. False when one cannot be written.
[[nodiscard]] bool WriteSavedSettings(const std::filesystem::path& cabinet, const Sys::Setting::SettingData& data);

}  // namespace tools
