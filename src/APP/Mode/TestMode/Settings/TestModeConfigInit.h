// The resets of the other-settings screen: groups of settings back to their factory values, the bookkeeping and the
// error log cleared, or the relay's stored rankings, each after a question that opens on NO.
#pragma once

#include <memory>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

/// The question: NO on the row of the reset, YES below it.
class TestModeYesNo final : public TestModeStdMenu {
public:
    TestModeYesNo();
    void SetPosition(int x, int y);
    const char* GetName() const override { return "TestModeYesNo"; }
};

class TestModeConfigInit final : public TestModeStdMenu {
public:
    TestModeConfigInit();

    void Update() override;
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;
    const char* GetName() const override { return "TestModeConfigInit"; }

    int GetCompletedRow() const { return m_niCompletedRow; }

private:
    void Reset(int row);

    TestModeYesNo m_question;
    bool m_bQuestionOpen = false;
    int m_niCompletedRow = -1;
    Sys::Setting::SettingData m_settings;  ///< What StoreSetting hands back.
};

}  // namespace Mode
