// Writes the settings as a Lua text: one "key = value" line for each field. Main thread only.
#pragma once

#include <string>

#include "APP/Setting/MirroredFile.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/File/FilePack.h"

namespace Sys::Setting {

/// The line of m_Sum always carries 0: readers work the checksum out again.
std::string FormatSettingText(SettingData data);

/// Where the live settings are saved.
MirroredFile SavedSettingsFile();

}  // namespace Sys::Setting

/// Saves the mirrored pair. The write starts at once, and runs to its end even when the writer is dropped.
class SettingLuaWriterX {
public:
    explicit SettingLuaWriterX(const Sys::Setting::SettingData& data);

    bool IsFinished() { return !m_file.IsBusy() && !m_file.HasFailed(); }
    bool IsError() { return !m_file.IsBusy() && m_file.HasFailed(); }

private:
    Sys::Setting::MirroredFile m_file = Sys::Setting::SavedSettingsFile();
};

/// Exports the bare text to one file.
class SettingLuaWriter {
public:
    SettingLuaWriter(const Sys::Setting::SettingData& data, std::string_view path);

    bool IsFinished() { return m_pJob->Update(); }  ///< Well or not.
    bool IsError() const { return m_pJob->IsError(); }

private:
    std::shared_ptr<Sys::Utility::FilePack> m_pJob;
};
