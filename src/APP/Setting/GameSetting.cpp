/*
 * Keeps one settings record behind a mutex and hands out copies, so a change means getting,
 * editing and setting the whole record.
 */
#include "APP/Setting/GameSetting.h"

#include <mutex>

#include "APP/System/Time/TimeZone.h"

namespace Sys::Setting {
namespace {

Utility::TimeZoneChoice ChosenTimeZone() {
    const SettingData data = GameSetting::GetInstance().Get();
    return {data.mTimeZoneType, data.mTimeDayLight};
}

}  // namespace

struct GameSetting::impl {
    // Creating the record, on the first GetInstance, also makes it the source of the time zone.
    impl() { Utility::SetTimeZoneSource(ChosenTimeZone); }

    std::mutex mutex;
    SettingData data;
};

GameSetting GameSetting::GetInstance() {
    static const auto shared = std::make_shared<impl>();
    return GameSetting(shared);
}

SettingData GameSetting::Get() const {
    const std::lock_guard lock(m_pImpl->mutex);
    return m_pImpl->data;
}

bool GameSetting::Set(const SettingData& data) {
    const std::lock_guard lock(m_pImpl->mutex);
    m_pImpl->data = data;
    return true;
}

}  // namespace Sys::Setting
