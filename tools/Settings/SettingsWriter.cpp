/*
 * Formats the settings as text, wraps them in a save pack and writes that same pack to every path
 * of the saved settings file, below the cabinet's directory.
 */
#include "tools/Settings/SettingsWriter.h"

#include "APP/Setting/SettingLuaWriter.h"
#include "APP/System/File/SavePackFormat.h"
#include "common/HostFile.h"

namespace tools {

bool WriteSavedSettings(const std::filesystem::path& cabinet, const Sys::Setting::SettingData& data) {
    const common::Bytes pack = Sys::Utility::MakeSavePack(common::AsBytes(FormatSettingText(data)));
    const Sys::Setting::MirroredFile file = Sys::Setting::SavedSettingsFile();
    // Stops at the first copy that fails, leaving later ones unwritten. Each path loses everything
    // through its first colon; without a colon it stays whole, because npos + 1 wraps to 0.
    return std::all_of(file.GetPaths().begin(), file.GetPaths().end(), [&](const std::string& path) {
        return common::WriteHostFile(cabinet / path.substr(path.find(':') + 1), pack);
    });
}

}  // namespace tools
