#include "APP/Setting/SettingLuaWriter.h"

#include "APP/Setting/SettingFields.h"

namespace Sys::Setting {
namespace {

void WriteFrame(std::string& text, std::string_view title) {
    constexpr std::string_view kLine = "--------------------------------\n";
    text.append(kLine).append(title).append("\n").append(kLine);
}

/// The closing slots are unsigned, yet written like every other 32-bit field.
void WriteParam(std::string& text, const SettingField& field, const SettingData& data) {
    text.append(field.key).append(" = ").append(std::to_string(static_cast<int32_t>(field.Get(data)))).append("\n");
}

}  // namespace

std::string FormatSettingText(SettingData data) {
    data.m_Sum = 0;
    std::string text;
    WriteFrame(text, "---- Setting.lua");
    text += '\n';
    for (const SettingField& field : GetSettingFields()) {
        WriteParam(text, field, data);
    }
    WriteFrame(text, "---- EOF");
    return text;
}

MirroredFile SavedSettingsFile() {
    return {"setting", "Setting.lua"};
}

}  // namespace Sys::Setting

using Sys::Utility::FilePack;

SettingLuaWriterX::SettingLuaWriterX(const Sys::Setting::SettingData& data) {
    m_file.Write(common::AsBytes(FormatSettingText(data)));
}

SettingLuaWriter::SettingLuaWriter(const Sys::Setting::SettingData& data, std::string_view path)
    : m_pJob(FilePack::CreateWriter(path, common::AsBytes(FormatSettingText(data)), FilePack::Mode::Async)) {}
