// Mode 3, on a drive cabinet: while the terminal's operator changes the shop's settings, the cabinet waits behind a
// screen with its credits; when the terminal's test mode ends, it takes the new settings, clears its credits and the
// board's coin counts, and starts again.
#pragma once

#include <memory>

#include "APP/Mode/Batch/BatchSettingStates.h"
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

/// The waiting screen, with the cabinet's credits and the board's coins.
class TestModeBatchSetting final : public TestModeStdMenu {
public:
    TestModeBatchSetting();

    void Update() override;
    void Draw() override;
    const char* GetName() const override { return "TestModeBatchSetting"; }
};

class BatchSetting final : public BatchSettingStates {
public:
    BatchSetting();
    ~BatchSetting() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    const TestModeBatchSetting& GetScreen() const { return m_screen; }

private:
    void UpdateScreen() override;
    int GetTerminalState() const override;
    bool ApplyBatchSetting() override;

    TestModeBatchSetting m_screen;
    Sys::Setting::SettingData m_settings;
};

}  // namespace Mode
