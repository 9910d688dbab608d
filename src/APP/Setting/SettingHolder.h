// Keeps the live settings and their saved pair in step: reads them at start, and saves them when they change.
#pragma once

#include <memory>

#include "APP/Setting/GameSetting.h"

class SettingLuaReaderX;
class SettingLuaWriterX;

namespace Sys::Setting {

/// Main thread only.
class SettingHolder {
public:
    /// Starts the read. When neither copy is usable the settings stay as they are.
    SettingHolder();

    /// Finishes what is still to be saved, so the file service must be running.
    ~SettingHolder();

    void Update();  ///< Once a frame.
    bool IsLoaded() const { return !m_pReader; }
    bool IsSaving() const { return m_bSaveRequested || m_pWriter; }

    SettingData Get() const { return m_setting.Get(); }

    /// A record that differs holds at once, and is saved on a later frame.
    void Replace(const SettingData& data);

private:
    void UpdateReader();
    void UpdateWriter();

    GameSetting m_setting = GameSetting::GetInstance();
    std::unique_ptr<SettingLuaReaderX> m_pReader;
    std::unique_ptr<SettingLuaWriterX> m_pWriter;
    bool m_bSaveRequested = false;
};

}  // namespace Sys::Setting
