// What the three readers of settings have in common. Main thread only.
#pragma once

#include <optional>

#include "APP/Setting/SettingData.h"
#include "common/ByteReader.h"

namespace Sys::Setting {

/// Starts reading when it is made. Poll IsFinished and IsError until one holds, then Get.
class SettingReader {
public:
    virtual ~SettingReader() = default;

    /// Once the file is there it is also parsed, so that IsError then knows whether it is usable.
    virtual bool IsFinished();
    bool IsError() const { return m_bError || HasReadFailed(); }

    /// Waits for the file if need be. After any error, the factory's record.
    SettingData Get();

protected:
    /// Logs the reason and sets the error flag, for good.
    void Fail(const char* reason);

private:
    virtual bool HasReadEnded() = 0;
    virtual bool HasReadFailed() const = 0;
    virtual std::optional<SettingData> Parse() = 0;

    bool m_bPending = true;  ///< Nothing has been parsed yet.
    bool m_bError = false;
};

}  // namespace Sys::Setting
