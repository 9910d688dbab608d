// The link to the wheel's force-feedback board, and the power of its motor, which is an output of the I/O board.
// The game goes through FFBEffect. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <boost/system/error_code.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "APP/Device/Frame/FrameTimer.h"
#include "APP/Device/Frame/StateMachine.h"
#include "APP/Device/Wire/WheelWire.h"
#include "APP/Device/Wire/Wiring.h"

namespace Sys::Device {
class clSerialQ9;
}

/// The last texts of a list, newest first. Lines are added in every frame of a race, so each keeps its room.
class RecentTexts {
public:
    static constexpr std::size_t kLength = 16;
    static constexpr std::size_t kRoom = 32;  ///< Of a text, before it must grow.

    RecentTexts() {
        for (std::string& text : m_texts) {
            text.reserve(kRoom);
        }
    }

    bool empty() const { return m_uiCount == 0; }
    std::size_t size() const { return m_uiCount; }
    /// 0 is the newest.
    const std::string& operator[](std::size_t index) const { return m_texts[(m_uiNewest + index) % kLength]; }
    const std::string& front() const { return (*this)[0]; }

    /// The oldest goes when the list is full.
    void PushNewest(std::string_view text) {
        m_uiNewest = (m_uiNewest + kLength - 1) % kLength;
        m_texts[m_uiNewest].assign(text);
        m_uiCount = std::min(m_uiCount + 1, kLength);
    }

private:
    std::array<std::string, kLength> m_texts;
    std::size_t m_uiNewest = 0;
    std::size_t m_uiCount = 0;
};

class FFBIo {
public:
    enum class MotorCheck { Running = 0, Passed = 1, Failed = 2 };

    static constexpr std::size_t kHistoryLength = RecentTexts::kLength;

    static FFBIo* GetInstance();  ///< Creates it if need be.
    static bool IsCreated();
    /// Switches the motor off first, which can take three seconds when the board does not answer.
    static void Finalize();
    static void Update();

    /// An error switches the motor off and stops the link until Reset, which leaves the code as it is.
    static bool IsError();
    static boost::system::error_code GetErrorCode();  ///< An Error::StrPcbError.

    FFBIo();
    ~FFBIo();

    bool Reset();

    void RequestPowerOn();
    void RequestPowerOff() { m_link.powerOnRequested = false; }

    /// Goes out once the board has answered the last command. Strengths run to 127.
    void SetCommand(std::uint16_t position, std::uint8_t strengthA, std::uint8_t strengthB, std::int8_t torque);

    /// Switches the motor on and off again.
    void RequestMotorCheck();
    MotorCheck GetMotorCheckResult() const { return m_link.checkResult; }

    bool IsReady() const { return m_link.ready; }
    bool IsStandby() const { return m_link.standby; }
    bool IsMotorOn() const { return (m_JvioGOUT & cMOTOR_BIT) != 0; }
    bool IsPowerOn() const { return m_link.powered; }  ///< As the board confirms it.
    bool IsPowerOnRequested() const { return m_link.powerOnRequested; }
    bool IsPositionReceived() const { return m_link.positionReceived; }  ///< Since the last SetCommand.

    /// As measured: 0 to 1023.
    std::uint16_t GetHandlePosition() const { return m_link.measuredPosition; }
    /// What was being commanded when the board last answered.
    std::uint16_t GetAckPosition() const { return m_link.ackPosition; }
    std::uint8_t GetStrengthA() const { return m_command.strengthA; }
    std::uint8_t GetStrengthB() const { return m_command.strengthB; }
    std::int8_t GetTorque() const { return m_command.torque; }

    /// Entry 0 is the newest; past the end the text is empty.
    std::string GetHistory(std::size_t index) const;
    std::string GetReplyText(std::size_t index) const;
    std::string GetLastReplyText() const;
    void AddHistory(std::string_view text);

private:
    using Machine = Sys::Device::StateMachine<FFBIo>;

    static constexpr std::uint8_t cMOTOR_BIT = Sys::Device::kOutputWheelMotor;

    enum class Reception { Nothing, Reply, Incomplete };

    /// All that Reset forgets.
    struct Link {
        bool ready = false;
        bool standby = false;
        bool closing = false;
        bool commandPending = false;
        bool positionReceived = false;
        bool powerOnRequested = false;
        bool motorRequested = false;
        bool powered = false;     ///< The board has said so since it last said the opposite.
        bool poweredOff = false;  ///< Likewise.
        bool restarted = false;
        bool checkRequested = false;
        MotorCheck checkResult = MotorCheck::Running;
        Reception reception = Reception::Nothing;
        std::string received;  ///< Bytes not yet consumed.
        std::uint16_t commandedPosition = Sys::Device::WheelWire::kCenter;
        std::uint16_t ackPosition = Sys::Device::WheelWire::kCenter;
        std::uint16_t measuredPosition = Sys::Device::WheelWire::kCenter;
    };

    void Step();
    void WriteOutput() const;
    void SwitchMotor(bool on);

    Reception Receive();
    void Consume(char byte);
    bool ParseReply(std::string_view reply);
    void ResultOK();
    void ResultPowerOff();
    void ResultError(std::string_view code);
    void SetError(std::string_view code);

    std::optional<bool> Listen();
    std::optional<bool> ListenForCheck();
    bool FailLink(const char* logLine = nullptr);
    bool Connect(const char* historyLine);
    bool RecoverFromRestart();
    bool WithdrawPower();

    bool State_Initial();
    bool State_Restart();
    bool State_InitialWait();
    bool State_Standby();
    bool State_PowerOn();
    bool State_PowerOnWait();
    bool State_Idle();
    bool State_Send();
    bool State_SendWait();
    bool State_PowerOff();
    bool State_PowerOffWait();
    bool State_CheckOn();
    bool State_CheckOnWait();
    bool State_CheckOff();
    bool State_CheckOffWait();
    bool State_Error();
    bool State_Stopped();

    Machine m_machine{&FFBIo::State_Initial};
    std::unique_ptr<Sys::Device::clSerialQ9> m_pPort;
    Link m_link;
    std::uint8_t m_JvioGOUT = 0;
    Sys::Device::WheelWire::Command m_command;
    Sys::Device::FrameTimer m_stateTimer;
    Sys::Device::FrameTimer m_lastByteTimer;
    Sys::Device::FrameTimer m_noiseTimer;  ///< Since the bytes last ended with a whole reply.
    RecentTexts m_history;
    RecentTexts m_replies;
};
