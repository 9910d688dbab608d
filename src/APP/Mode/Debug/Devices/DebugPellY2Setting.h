// The settings' test page: a read-back test of every field through the packed image when it opens, and items that
// reset a copy of the settings to the factory's values, save it to and load it from a packed file and a Lua text of
// this page's own, and make the copy the live settings. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "APP/Mode/Debug/Tasks/MenuTable.h"
#include "APP/Setting/GameSetting.h"

namespace Mode {

class DebugPellY2Setting;
using spDebugPellY2Setting = std::shared_ptr<DebugPellY2Setting>;

class DebugPellY2Setting final : public MenuPage<DebugPellY2Setting> {
public:
    static constexpr const char* kImagePath = "sim:data/Setting/Setting.bin";
    static constexpr const char* kLuaPath = "sim:data/Setting/Setting.Lua";
    static constexpr double kPollSeconds = 1.0 / 12;
    static constexpr std::size_t kMinimumNameWidth = 8;

    static spDebugPellY2Setting CreateInstance();

    DebugPellY2Setting();
    ~DebugPellY2Setting() override;

    void Update() override { m_state.Run(*this); }
    bool Draw() override;

    /// Two log lines for each field: its value and what came back through the packed image, then its width and range.
    static void RunReadBackTest(const Sys::Setting::SettingData& data);

    const Sys::Setting::SettingData& GetCopy() const { return m_copy; }
    bool IsLoadError() const { return m_bLoadError; }
    /// The fields' names as the last draw laid them out, padded to one more than the longest.
    const std::vector<std::string>& GetFieldLines() const { return m_fieldLines; }

private:
    bool State_Entry();
    bool State_Idle() { return false; }

    void DefaultSetting(std::uint32_t);
    void SettingSave(std::uint32_t);
    void SettingLoad(std::uint32_t);
    void SettingSaveLua(std::uint32_t);
    void SettingLoadLua(std::uint32_t);
    void Apply(std::uint32_t);
    void Exit(std::uint32_t) { PopTopMenu(); }

    /// Each runs its file job to the end before it returns.
    template <class Writer>
    void Save(const char* path);
    template <class Reader>
    void Load(const char* path);

    static const MenuItem<DebugPellY2Setting> kItems[];

    PageState<DebugPellY2Setting> m_state{&DebugPellY2Setting::State_Entry};
    Sys::Setting::GameSetting m_setting;
    Sys::Setting::SettingData m_copy;
    bool m_bLoadError = false;
    std::vector<std::string> m_fieldLines;
};

}  // namespace Mode
