// The test mode's main menu: the list of screens, the credits and counters of the cabinet, the clock, version and
// serial, and in the top right corner up to five errors that are active now and were logged, newest first.
// The errors are those of the moment the test mode began; they are not read again while it runs.
#pragma once

#include <vector>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

class TestModeMain final : public TestModeStdMenu {
public:
    static constexpr int kShownErrors = 5;

    TestModeMain();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeMain"; }

    /// After a card was taken out of the dispenser's reader at entry; until the first choice.
    void ShowDispenserNotice() { m_bDispenserNotice = true; }

    const std::vector<boost::system::error_code>& GetShownErrors() const { return m_shown; }

private:
    void GatherErrors();
    void DrawDrive() const;
    void DrawTerminal();
    void DrawErrors() const;

    int m_niPcbId = 0;
    bool m_bOffline = false;
    bool m_bDispenserNotice = false;
    int m_niFrames = 0;
    std::vector<boost::system::error_code> m_active;
    std::vector<boost::system::error_code> m_logged;
    std::vector<boost::system::error_code> m_shown;
};

}  // namespace Mode
