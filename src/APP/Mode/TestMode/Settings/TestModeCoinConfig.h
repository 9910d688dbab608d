// The coin chute, the prices and free play. A drive cabinet shows them only: the terminal's batch setting hands them
// out, and on the terminal the first choice of one of them runs the batch dialog.
#pragma once

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

class TestModeCoinConfig final : public TestModeStdMenu {
public:
    TestModeCoinConfig();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeCoinConfig"; }

private:
    int m_niEventMode = 0;  ///< As it was when the screen was entered.
};

}  // namespace Mode
