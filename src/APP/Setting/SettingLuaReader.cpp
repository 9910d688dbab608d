#include "APP/Setting/SettingLuaReader.h"

#include "APP/Setting/SettingConst.h"
#include "APP/Setting/SettingFields.h"
#include "APP/Setting/SettingLuaWriter.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuabindPack.h"

namespace Sys::Setting {

SettingScript::SettingScript(const char* logName)
    : m_pLogName(logName), m_pLua(std::make_unique<Lua::LuabindPack>(Lua::Libraries::Sandbox)) {
    RegisterSettingConst(m_pLua->GetState());
}

SettingScript::~SettingScript() = default;

SettingData SettingScript::ReadParams(common::ByteSpan text) {
    if (!m_bLoaded) {
        m_pLua->DoString(common::AsText(text));
    }
    SettingData data;
    for (const SettingField& field : GetSettingFields()) {
        ReadParam(field, data);
    }
    data.UpdateSum();
    m_bLoaded = true;
    return data;
}

void SettingScript::ReadParam(const SettingField& field, SettingData& data) {
    const std::string getter = std::string("Getter") + field.key;
    if (!m_bLoaded) {
        m_pLua->DoString("function " + getter + "()\n" + "\treturn " + field.key + ";\n" + "end\n");
    }
    if (const std::optional<int> value = CallSettingGetter(getter)) {
        field.SetInRange(data, *value);
        Printf(kLogInfo, "%s:[%s] int[%d]\n", m_pLogName, field.key, *value);
    } else {
        Printf(kLogWarning, "%s:[%s] int SKIP\n", m_pLogName, field.key);
    }
}

std::optional<int> SettingScript::CallSettingGetter(const std::string& getter) {
    const std::vector<Lua::Value> results = m_pLua->Call(getter);
    return m_pLua->IsError() || m_pLua->IsNil() ? std::nullopt : std::optional(results.front().ToInt());
}

}  // namespace Sys::Setting

using Sys::Utility::FilePack;

SettingLuaReader::SettingLuaReader(std::string_view path)
    : m_pJob(FilePack::CreateReader(path, FilePack::Mode::Async)) {}

SettingLuaReaderX::SettingLuaReaderX() : m_file(Sys::Setting::SavedSettingsFile()) {
    m_file.Read();
}
