// Reads the settings from a Lua text, which may be any chunk that leaves the keys as global numbers.
//
// A key that is missing keeps its factory value, also when the text fails part way; the others are kept in range.
// The save folder is writable, so the text runs in a sandbox.
#pragma once

#include "APP/Setting/MirroredFile.h"
#include "APP/Setting/SettingReader.h"
#include "APP/System/File/FilePack.h"

namespace Sys::Lua {
class LuabindPack;
}

namespace Sys::Setting {

struct SettingField;

class SettingScript {
public:
    explicit SettingScript(const char* logName);
    ~SettingScript();

    /// The text runs at the first call only.
    SettingData ReadParams(common::ByteSpan text);

private:
    void ReadParam(const SettingField& field, SettingData& data);
    std::optional<int> CallSettingGetter(const std::string& getter);

    const char* m_pLogName;
    std::unique_ptr<Lua::LuabindPack> m_pLua;
    bool m_bLoaded = false;
};

}  // namespace Sys::Setting

/// One plain file.
class SettingLuaReader final : public Sys::Setting::SettingReader {
public:
    explicit SettingLuaReader(std::string_view path);

private:
    bool HasReadEnded() override { return m_pJob->Update(); }
    bool HasReadFailed() const override { return m_pJob->IsError(); }
    std::optional<Sys::Setting::SettingData> Parse() override { return m_script.ReadParams(m_pJob->GetBytes()); }

    Sys::Setting::SettingScript m_script{"SettingLuaReader"};
    std::shared_ptr<Sys::Utility::FilePack> m_pJob;
};

/// The saved pair: the first copy that is intact.
class SettingLuaReaderX final : public Sys::Setting::SettingReader {
public:
    SettingLuaReaderX();

    /// Never true when neither copy is usable: a cabinet's first start is no reason for an error line.
    bool IsFinished() override { return !HasReadFailed() && SettingReader::IsFinished(); }

private:
    bool HasReadEnded() override { return m_file.HasEnded(); }
    bool HasReadFailed() const override { return m_file.HasFailed(); }
    std::optional<Sys::Setting::SettingData> Parse() override { return m_script.ReadParams(m_file.GetBody()); }

    Sys::Setting::SettingScript m_script{"SettingLuaReaderX"};
    Sys::Setting::MirroredFile m_file;
};
