// The force feedback's test page: makes an effect of the wheel, plays each kind of it, switches the torque, runs the
// wheel's self test and moves the steering centre. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "APP/Mode/Debug/Tasks/MenuTable.h"

namespace Sys::Device {
class FFBEffect;
}

namespace Mode {

class DebugPellY2FFBEffect final : public MenuPage<DebugPellY2FFBEffect> {
public:
    /// How far one press moves the centre, in the board's counts.
    static constexpr int kHandleOffsetStep = 16;
    /// The board's measure of the wheel at its centre, 0 to 1023.
    static constexpr int kHardHandleCenter = 511;

    static std::shared_ptr<DebugPellY2FFBEffect> CreateInstance();

    DebugPellY2FFBEffect();
    ~DebugPellY2FFBEffect() override;

    void Update() override { m_state.Run(*this); }
    bool Draw() override;

    const std::shared_ptr<Sys::Device::FFBEffect>& GetEffect() const { return m_spEffect; }
    int GetProgress() const { return m_niProgress; }
    bool IsAtEnd() const { return m_bAtEnd; }
    int GetHardHandlePosition() const { return m_niHardHandlePosition; }
    /// The wheel board's replies and message history as the last draw read them.
    const std::vector<std::string>& GetBoardLines() const { return m_boardLines; }

private:
    bool State_Entry();
    bool State_Idle() { return false; }

    void Create(std::uint32_t);
    void Destroy(std::uint32_t);
    void SetParam(std::uint32_t);
    void Reflect(std::uint32_t);
    void Vibrate(std::uint32_t);
    void TorqueOn(std::uint32_t);
    void TorqueOff(std::uint32_t);
    void SelfTest(std::uint32_t);
    void HandleOffsetUp(std::uint32_t);
    void HandleOffsetDown(std::uint32_t);
    void HandleOffsetReset(std::uint32_t);
    void GetHardHandlePos(std::uint32_t);
    void SetHandlePos(std::uint32_t);
    void Exit(std::uint32_t);

    void EnsureEffect();
    void AdvanceProgress();
    void ReadBoardLines();

    static const MenuItem<DebugPellY2FFBEffect> kItems[];

    PageState<DebugPellY2FFBEffect> m_state{&DebugPellY2FFBEffect::State_Entry};
    std::shared_ptr<Sys::Device::FFBEffect> m_spEffect;
    bool m_bSelfTestShown = false;
    int m_niProgressStart = 0;
    int m_niProgressEnd = 60;
    int m_niProgress = 0;
    int m_niProgressStep = 1;  ///< Each frame.
    bool m_bFirstPass = true;
    bool m_bLoop = true;  ///< Starts the count again whenever it reaches the end.
    bool m_bAtEnd = false;
    bool m_bRestart = false;
    int m_niHardHandlePosition = 0;
    std::vector<std::string> m_boardLines;
};

}  // namespace Mode
