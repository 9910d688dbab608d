// The terminal's check of the shop: for itself and for up to four linked drive cabinets, on two pages, the state of
// their card devices and motor, their network and update authentication, their software and update revisions and
// their board serials. The drive cabinets report these on the cabinet link.
#pragma once

#include <array>
#include <string>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

class TestModeCabinetCheck final : public TestModeStdMenu {
public:
    static constexpr int kDriveColumns = 4;
    static constexpr int kNotReported = -1;

    /// One column of the pages.
    struct Cabinet {
        int number = kNotReported;  ///< 0 to 3; none for the terminal.
        int icCardRw = kNotReported;
        int vender = kNotReported;
        int forceFeedback = kNotReported;
        int arcAuth = kNotReported;
        int updateAuth = kNotReported;
        int64_t softwareRevision = kNotReported;
        int64_t updateRevision = kNotReported;
        std::string serial;  ///< 12 characters, or empty.
    };

    /// Of the shop's update, as the terminal sees it.
    enum class UpdateStatus { UpToDate, Downloading, WaitingForDrives, ReadyToInstall };

    TestModeCabinetCheck();

    void Update() override;
    const char* GetName() const override { return "TestModeCabinetCheck"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    int GetPage() const { return m_niPage; }
    const Cabinet& GetDrive(int column) const { return m_drives[column]; }
    const Cabinet& GetTerminal() const { return m_terminal; }
    UpdateStatus GetUpdateStatus() const { return m_eUpdate; }
    bool IsReady() const { return m_bReady; }

private:
    void ReadRecords();
    void DrawFirstPage() const;
    void DrawSecondPage() const;

    Sys::Setting::SettingData m_settings;
    int m_niPage = 0;
    std::array<Cabinet, kDriveColumns> m_drives;
    Cabinet m_terminal;
    int64_t m_downloadRevision = kNotReported;
    int m_niDownloadProgress = kNotReported;
    UpdateStatus m_eUpdate = UpdateStatus::UpToDate;
    bool m_bReady = false;  ///< Every drive cabinet has the update too.
};

}  // namespace Mode
