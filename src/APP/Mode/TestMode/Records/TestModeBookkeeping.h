// The cabinet's bookkeeping, on two pages on a drive cabinet and one on the terminal, and from it the error log's
// last 20 errors on two pages. Neither changes a setting or a counter.
#pragma once

#include <array>
#include <memory>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

class TestModeErrorLog final : public TestModeStdMenu {
public:
    static constexpr int kRowsPerPage = 10;
    static constexpr int kPages = 2;

    TestModeErrorLog();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeErrorLog"; }

    int GetPage() const { return m_niPage; }

private:
    Sys::Setting::SettingData m_settings;
    int m_niPage = 0;
};

class TestModeBookkeeping final : public TestModeStdMenu {
public:
    TestModeBookkeeping();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeBookkeeping"; }
    const TestModeStdMenu* GetShownSubScreen() const override;

    int GetPage() const { return m_niPage; }

    /// The three forms of a counter, as the operator reads them.
    static std::string FormatTime(uint64_t seconds);
    static std::string FormatCount(uint64_t count);
    static std::string FormatRate(uint64_t percent);

private:
    void DrawDrivePages() const;
    void DrawTerminalPage() const;

    std::array<std::shared_ptr<TestModeStdMenu>, 1> m_subScreens;
    int m_niActive = -1;
    Sys::Setting::SettingData m_settings;
    int m_niPage = 0;
};

/// "（　／　）" with the page and the number of pages, after a title drawn with 100 pixels of room.
void DrawPageIndicator(int title, int page, int pages);

}  // namespace Mode
