#include "APP/Setting/SettingReader.h"

#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Log/Log.h"

namespace Sys::Setting {

bool SettingReader::IsFinished() {
    if (!HasReadEnded()) {
        return false;
    }
    if (m_bPending) {
        Get();
    }
    return true;
}

SettingData SettingReader::Get() {
    m_bPending = false;
    Utility::UpdateManager::RunUntil([this] { return HasReadEnded(); });
    if (IsError()) {
        Fail("FILE OPEN ERROR");
        return {};
    }
    return Parse().value_or(SettingData());
}

void SettingReader::Fail(const char* reason) {
    Printf(kLogError, "SettingFileReader ERROR[%s]\n", reason);
    m_bError = true;
}

}  // namespace Sys::Setting
