#include "APP/Setting/SettingHolder.h"

#include <utility>

#include "APP/Setting/SettingLuaReader.h"
#include "APP/Setting/SettingLuaWriter.h"
#include "APP/System/Log/Log.h"

namespace Sys::Setting {

SettingHolder::SettingHolder() : m_pReader(std::make_unique<SettingLuaReaderX>()) {}

SettingHolder::~SettingHolder() {
    Utility::UpdateManager::RunUntil([this] {
        Update();
        return IsLoaded() && !IsSaving();
    });
}

void SettingHolder::Update() {
    if (m_pReader) {
        UpdateReader();
    } else {
        UpdateWriter();
    }
}

void SettingHolder::UpdateReader() {
    if (!m_pReader->IsFinished() && !m_pReader->IsError()) {
        return;
    }
    if (!m_pReader->IsError()) {
        m_setting.Set(m_pReader->Get());
    }
    m_pReader.reset();
}

/// One write at a time, or the older record could be the last to reach the second copy.
void SettingHolder::UpdateWriter() {
    if (m_pWriter && (m_pWriter->IsFinished() || m_pWriter->IsError())) {
        m_pWriter.reset();
    }
    if (!m_pWriter && std::exchange(m_bSaveRequested, false)) {
        m_pWriter = std::make_unique<SettingLuaWriterX>(Get());
    }
}

void SettingHolder::Replace(const SettingData& data) {
    if (data != Get()) {
        Printf(kLogInfo, "Write setting file.\n");
        m_setting.Set(data);
        m_bSaveRequested = true;
    }
}

}  // namespace Sys::Setting
