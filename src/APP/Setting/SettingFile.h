// The packed form of the settings, which developers export and import: 64 bytes. Main thread only.
#pragma once

#include "APP/Setting/SettingReader.h"
#include "APP/System/File/FilePack.h"

/// A value outside its range is cut, and the file then fails its checksum.
class SettingFileWriter {
public:
    SettingFileWriter(Sys::Setting::SettingData data, std::string_view path);

    bool IsFinished() { return !m_pJob || m_pJob->Update(); }
    bool IsError() const { return !m_pJob || m_pJob->IsError(); }

private:
    std::shared_ptr<Sys::Utility::FilePack> m_pJob;
};

class SettingFileReader final : public Sys::Setting::SettingReader {
public:
    explicit SettingFileReader(std::string_view path);

private:
    bool HasReadEnded() override { return m_pJob->Update(); }
    bool HasReadFailed() const override { return m_pJob->IsError(); }
    std::optional<Sys::Setting::SettingData> Parse() override;

    std::shared_ptr<Sys::Utility::FilePack> m_pJob;
};
