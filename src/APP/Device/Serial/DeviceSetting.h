// Which serial devices the cabinet uses, on which ports and with which line parameters. Read once, at first use, from
// the two scripts in "sim:data/Device/"; without them every device is disabled.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "APP/Device/Serial/SerialParam.h"

namespace Sys::Device {

class DeviceSetting {
public:
    /// The file service must be running at the first call.
    static std::shared_ptr<DeviceSetting> GetInstance();

    DeviceSetting() { Initial(); }

    bool IsJvioEnabled() const { return m_entries[kJvio].enabled; }

    SerialParam GetJvioParam() const { return m_entries[kJvio].param; }
    SerialParam GetStr2Param() const { return m_entries[kStr2].param; }
    SerialParam GetMgCardParam() const { return m_entries[kMgCard].param; }
    SerialParam Get3mtsParam() const { return m_entries[k3mts].param; }

    /// "nul" for a device that is disabled.
    const std::string& GetJvioPortPath() const { return m_entries[kJvio].path; }
    const std::string& GetStr2PortPath() const { return m_entries[kStr2].path; }
    const std::string& GetMgCardPortPath() const { return m_entries[kMgCard].path; }
    const std::string& Get3mtsPortPath() const { return m_entries[k3mts].path; }
    const std::string& GetIcCardPortPath() const { return m_entries[kIcCard].path; }
    const std::string& GetIcCardVenderPortPath() const { return m_entries[kIcCardVender].path; }

private:
    enum Index { kJvio, kStr2, kMgCard, k3mts, kIcCard, kIcCardVender, kDeviceCount };

    struct Entry {
        bool enabled = false;
        SerialParam param;
        std::string path = "nul";
    };

    void Initial();

    std::array<Entry, kDeviceCount> m_entries;
};

}  // namespace Sys::Device
