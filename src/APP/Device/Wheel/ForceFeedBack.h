// Turns what the FFBEffects ask for into the wheel board's power sequence and commands. It exists while an effect does.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "APP/Device/Frame/StateMachine.h"
#include "common/Clock.h"

namespace Sys::Device {

class FFBEffect;

struct FFBParams {
    float position = 0;  ///< Where the wheel is pulled to: -1, left, to 1.
    float gainA = 0;     ///< 0 to 1.
    float gainB = 0;     ///< 0 to 1.
    float torque = 0;    ///< -1 to 1.
};

class ForceFeedBack {
public:
    static constexpr int kFullLevel = 2;

    /// The clock times the start-up check of a controller that has to be created.
    static std::shared_ptr<ForceFeedBack> GetInstance(common::Clock& clock = common::Clock::System());

    /// Right before FFBIo::Update.
    static void Update();

    /// Added to every target position. Answers what was stored: -512 to 512.
    static int SetHandleOffset(int offset);
    static int GetHandleOffset();

    explicit ForceFeedBack(common::Clock& clock);
    virtual ~ForceFeedBack();

    /// The board has failed, or was not ready a minute after the check was asked for.
    bool IsError() const;
    bool IsCheckDone() const { return IsError() || !m_run.checkRequested; }

    /// The only way out of an error.
    void Reset();

    // For the effects.
    void Add(const std::shared_ptr<FFBEffect>& effect) { m_effects.push_back(effect); }
    void SetParams(const FFBParams& params);
    const FFBParams& GetParams() const { return m_run.params; }
    void SwitchTorque(bool on, bool fade);
    void SetLevel(int level) { m_niLevel = level; }  ///< 0 none, 1 half, 2 full.
    int GetLevel() const { return m_niLevel; }
    void StartCheck();

private:
    using Machine = StateMachine<ForceFeedBack>;

    /// All that Reset forgets.
    struct Run {
        FFBParams params;
        bool torqueOn = false;
        bool active = false;  ///< Torque was switched on and has not faded out.
        bool fade = true;
        int fadeCount = 0;    ///< Frames.
        float fadeStart = 0;  ///< The factor when the torque was last switched.
        float factor = 0;     ///< Scales the output: 0 to 1.
        bool checkRequested = false;
        bool checkTimedOut = false;
        bool errorLogged = false;
    };

    void AdvanceFade();
    void SendCommand() const;

    bool StateWaitBoard();
    bool StateIdle();
    bool StateCheckStart();
    bool StateCheckPowerOnWait();
    bool StateCheckPowerOffWait();
    bool StateCheckEnd();
    bool StatePowerOnWait();
    bool StateRun();
    bool StatePowerOffWait();
    bool StateError();

    common::Clock& m_clock;
    Machine m_machine{&ForceFeedBack::StateWaitBoard};
    std::vector<std::weak_ptr<FFBEffect>> m_effects;
    Run m_run;
    int m_niLevel = 0;
    common::Clock::TimePoint m_checkStart;
};

}  // namespace Sys::Device
