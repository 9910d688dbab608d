#include "APP/Setting/SettingDefault.h"

#include <utility>

#include "APP/Setting/SettingFields.h"
#include "APP/Setting/SettingLuaReader.h"
#include "APP/System/Log/Log.h"

namespace Sys::Setting {

struct SettingDefault::impl {
    explicit impl(std::string_view path) : reader(path) {}

    SettingLuaReader reader;
    SettingData defaults;
    bool pending = true;  ///< The overlay is still to be done.
};

SettingDefault::SettingDefault(std::string_view path) {
    static std::weak_ptr<impl> live;
    m_pImpl = live.lock();
    if (!m_pImpl) {
        m_pImpl = std::make_shared<impl>(path);
        live = m_pImpl;
    }
}

SettingData SettingDefault::Get() {
    if (m_pImpl->reader.IsError()) {
        Printf(kLogInfo, "Error\n");
    } else if (std::exchange(m_pImpl->pending, false)) {
        Overlay(m_pImpl->reader.Get());
    }
    return m_pImpl->defaults;
}

void SettingDefault::Overlay(const SettingData& read) {
    int index = 0;
    for (const SettingField& field : GetSettingFields()) {
        field.Set(m_pImpl->defaults, field.Get(read));
        Printf(kLogInfo, "Defualt Param[%d] OK\n", index++);
    }
}

SettingData GetDefaultSetting() {
    return SettingDefault("sim:data/Setting/SettingDefault.lua").Get();
}

}  // namespace Sys::Setting
