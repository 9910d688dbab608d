// The wheel's force feedback as the game sees it. When several effects change something in one frame, the newest of
// them wins. Releasing the last effect switches the motor off. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "APP/Device/Wheel/ForceFeedBack.h"

namespace Sys::Device {

class FFBEffect {
public:
    static std::shared_ptr<FFBEffect> Create();

    /// While disabled, torque switches and the start-up check are ignored. Answers the previous setting.
    static bool SetEnable(bool enable);
    static bool GetEnable();

    static int SetHandleOffset(int offset) { return ForceFeedBack::SetHandleOffset(offset); }
    static int GetHandleOffset() { return ForceFeedBack::GetHandleOffset(); }

    FFBEffect();
    virtual ~FFBEffect() = default;

    /// A fade takes 60 frames. Only a TorqueOff with one switches the motor off.
    void TorqueOn(bool fade);
    void TorqueOff(bool fade);

    /// See FFBParams; all but the offset are clamped.
    void SetPosition(float position);
    void SetPositionOffset(float offset);
    void SetGainA(float gain);
    void SetGainB(float gain);
    void SetTorque(float torque);

    /// The torque changes its sign every `period` frames.
    void Vibrate(float amplitude, int frames, int period);
    void Push(float value, int frames);

    /// For this frame, in place of all of the above.
    void SetDirect(float position, float gainA, float gainB, float torque);
    const FFBParams& GetDirect() const { return m_direct; }

    void ClearMotion();  ///< Ends a vibration or a push.
    void Clear();        ///< Also zeroes every value.
    void Reset();        ///< Also resets the controller and the board's link.

    /// Has the motor switched on and off once. The effect is ready again when that is done or has failed.
    void StartCheck();
    bool IsChecking() const { return m_bChecking; }
    bool IsReady() const { return !m_bChecking; }
    bool IsError() const { return m_pController->IsError(); }

    /// As the board measures it: 0 to 1023.
    std::uint16_t GetHandlePosition() const;

private:
    friend class ForceFeedBack;

    struct Motion {
        float amplitude = 0;
        int vibrationFrames = 0;
        int period = 1;
        float pushValue = 0;
        int pushFrames = 0;
    };

    void Update();
    void UpdateMotion();

    std::shared_ptr<ForceFeedBack> m_pController;
    Motion m_motion;
    FFBParams m_params;
    float m_fPositionOffset = 0;
    FFBParams m_direct;
    bool m_bChanged = false;
    bool m_bDirect = false;
    bool m_bChecking = false;
};

}  // namespace Sys::Device
