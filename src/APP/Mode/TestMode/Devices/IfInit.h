// The calibration of the controls: with the wheel centred and the pedals released, decide stores the three sensors'
// rest values; then the force-feedback board drives the wheel to its centre and the position it reports is stored as
// the motor's centre. Each step of the board has five seconds, on the monotonic clock.
#pragma once

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "common/Clock.h"

namespace Mode {

class TestModeIfInit final : public TestModeStdMenu {
public:
    enum class Step { Waiting, PowerOn, AwaitPower, AwaitPosition, AwaitStandby, Finished, TimedOut };

    static constexpr int kMotorCentre = 511;  ///< Of the board's positions, 0 to 1023.
    static constexpr int kMotorLimit = 1023;

    explicit TestModeIfInit(const common::Clock& clock = common::Clock::System());

    void Update() override;
    const char* GetName() const override { return "TestModeIfInit"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;

    Step GetStep() const { return m_eStep; }
    bool IsDone() const { return m_bDone; }

private:
    void Finish();
    void Restart() { m_stepStart = m_clock.Now(); }
    bool IsOutOfTime() const;

    const common::Clock& m_clock;
    Step m_eStep = Step::Waiting;
    bool m_bDone = false;
    int m_niFrame = 0;
    int m_niHandleRest = 0;  ///< Raw, 0 to 65535, like the next two.
    int m_niAccelRest = 0;
    int m_niBrakeRest = 0;
    int m_niMotorCentre = 0;
    std::array<int, 3> m_deviations{};  ///< (Sensor - rest) / 64, while waiting.
    common::Clock::TimePoint m_stepStart;
};

}  // namespace Mode
