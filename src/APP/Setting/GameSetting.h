// The one live settings record of the process.
#pragma once

#include <memory>

#include "APP/Setting/SettingData.h"

namespace Sys::Setting {

/// A handle to the record, which starts at the factory's values. Any thread.
class GameSetting {
public:
    static GameSetting GetInstance();

    SettingData Get() const;

    /// Checks nothing, tells nobody and saves nothing: see SettingHolder. Always true.
    bool Set(const SettingData& data);

private:
    struct impl;

    explicit GameSetting(std::shared_ptr<impl> shared) : m_pImpl(std::move(shared)) {}

    std::shared_ptr<impl> m_pImpl;
};

}  // namespace Sys::Setting
