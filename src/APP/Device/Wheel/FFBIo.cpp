/*
 * Runs the serial link to the wheel's motor board as a state machine. Step runs the current state,
 * then writes the motor bit in m_JvioGOUT to the I/O board. Waiting states begin with Listen,
 * which reads the port and has Consume and ParseReply turn whole replies into flags in m_link; the
 * states decide by those flags and by m_stateTimer. SetCommand only stores a command, which goes
 * out through State_Idle and State_Send once the motor has power. A failure ends in State_Stopped
 * with the motor bit cleared, and Reset starts over from opening the port.
 */
#include "APP/Device/Wheel/FFBIo.h"

#include <cstdio>

#include "APP/Device/Frame/Instance.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Serial/DeviceSetting.h"
#include "APP/Device/Serial/clSerialQ9.h"
#include "APP/System/Error/BasicCategory.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Thread/Sleep.h"
#include "engine/Thread/Time.h"

using namespace Sys::Device;
using Sys::Error::StrPcbError;

namespace {

constexpr double kStartUpSeconds = 20;
constexpr double kPowerSeconds = 60;
constexpr double kAnswerSeconds = 3;
constexpr double kByteSeconds = 1;
constexpr double kFrameSeconds = 1.0 / Sys::Utility::kFramesPerSecond;
constexpr int kShutdownFrames = 180;
constexpr int kCloseTries = 10;
constexpr std::size_t kReadSize = 32;

constexpr std::string_view kLinkError = "E20";

struct ErrorRow {
    std::string_view code;
    StrPcbError error;
};

constexpr ErrorRow kErrorRows[] = {
    {"E02", StrPcbError::Overrun},          {"E03", StrPcbError::Framing},
    {"E04", StrPcbError::Parity},           {"E05", StrPcbError::Ram},
    {"E07", StrPcbError::VolumeDevice},     {"E08", StrPcbError::OverCurrent},
    {"E10", StrPcbError::VolumeConnection}, {"E11", StrPcbError::VolumeOverSpeed},
    {"E12", StrPcbError::MotorCurrent},     {"E13", StrPcbError::MotorCurrentSensor},
    {"E14", StrPcbError::MotorPowerOn},     {kLinkError, StrPcbError::Link},
};

// Kept outside the object so that IsError and GetErrorCode can answer when no FFBIo exists. The
// constructor and Reset clear the flag but not g_lastError.
bool g_bError = false;
std::optional<StrPcbError> g_lastError;

const ErrorRow* FindError(std::string_view code) {
    const auto row = std::ranges::find(kErrorRows, code, &ErrorRow::code);
    return row != std::end(kErrorRows) ? row : nullptr;
}

std::uint16_t ReadPosition(std::string_view reply) {
    return common::ByteReader(common::AsBytes(reply.substr(1))).ReadBigEndian<std::uint16_t>();
}

// Takes replies that ParseReply has accepted. A position is binary, high byte first, so it is
// spelled out in hex: bytes 0x02 0x00 are 512 and give 0200 after the leading character.
std::string ToText(std::string_view reply) {
    if (reply.front() != WheelWire::kPositionReply) {
        return std::string(reply);
    }
    char text[sizeof("H0000")];
    std::snprintf(text, sizeof(text), "%c%04x", reply.front(), ReadPosition(reply));
    return text;
}

/// The port must never hold up a frame; says so when it does.
template <class Transfer>
int Timed(const char* name, Transfer transfer) {
    constexpr std::int64_t kLimitMicroseconds = 4000;
    const std::int64_t start = qoTimeGetElapsed();
    const int count = transfer();
    if (const std::int64_t took = qoTimeGetElapsed() - start; took > kLimitMicroseconds) {
        Sys::Printf(Sys::kLogWarning, "[STR3]%s() time over 4mSec(%f)", name, took / 1000.0);
    }
    return count;
}

void PassFrame() {
    JvioControl::Update();
    Sys::Utility::Sleep(kFrameSeconds);
}

}  // namespace

FFBIo* FFBIo::GetInstance() {
    return EnsureInstance<FFBIo>().get();
}

bool FFBIo::IsCreated() {
    return Instance<FFBIo>() != nullptr;
}

void FFBIo::Finalize() {
    Instance<FFBIo>().reset();
}

void FFBIo::Update() {
    if (IsCreated()) {
        GetInstance()->Step();
    }
}

bool FFBIo::IsError() {
    return g_bError;
}

boost::system::error_code FFBIo::GetErrorCode() {
    return g_lastError ? *g_lastError : Sys::Error::Success();
}

// The result of Open is not used here: Connect opens the port again and decides by that result.
FFBIo::FFBIo() {
    g_bError = false;
    AddHistory("FFBIo::FFBIo()");
    const std::shared_ptr<DeviceSetting> setting = DeviceSetting::GetInstance();
    m_pPort = std::make_unique<clSerialQ9>(setting->GetStr2Param(), setting->GetStr2PortPath());
    m_pPort->Open();
}

// Lets the normal states bring the power down: closing blocks RequestPowerOn and holds the machine
// in State_Standby, while the withdrawn request sends State_Idle to State_PowerOff. The loop may
// end early, on an error or after 180 frames, so the motor is switched off once more behind it.
FFBIo::~FFBIo() {
    m_link.closing = true;
    AddHistory("FFBIo::~FFBIo()");
    RequestPowerOff();
    // Without an I/O board the motor has no power to lose.
    for (int frame = 0; frame < kShutdownFrames && !m_link.standby && !g_bError && JvioControl::IsReady(); ++frame) {
        Step();
        PassFrame();
    }
    SwitchMotor(false);
    WriteOutput();

    for (int attempt = 0; attempt < kCloseTries && !m_pPort->Close(); ++attempt) {
        PassFrame();
    }
    AddHistory("FFBIo::~FFBIo() Finish");
}

// Replacing m_link drops the requests and half-received bytes along with the flags, so power must
// be requested anew. The history stays. Restarting m_stateTimer gives Connect its full 20 seconds.
bool FFBIo::Reset() {
    g_bError = false;
    m_JvioGOUT = 0;
    m_link = {};
    m_command = {};
    m_pPort->Close();  // A port keeps its error until it is opened again.
    m_stateTimer.Restart();
    m_machine.Next(&FFBIo::State_Restart);
    return true;
}

void FFBIo::RequestPowerOn() {
    if (!m_link.closing) {
        m_link.powerOnRequested = true;
    }
}

// A newer command overwrites one that has not gone out. Clearing positionReceived makes
// State_SendWait hold out for a position that arrives after this call.
void FFBIo::SetCommand(std::uint16_t position, std::uint8_t strengthA, std::uint8_t strengthB, std::int8_t torque) {
    m_command.position = position & WheelWire::kPositionMask;
    m_command.strengthA = strengthA;
    m_command.strengthB = strengthB;
    m_command.torque = torque;
    m_link.commandedPosition = position;
    m_link.commandPending = true;
    m_link.positionReceived = false;
}

// Only State_Standby looks at checkRequested, so power is withdrawn first to bring a running motor
// there.
void FFBIo::RequestMotorCheck() {
    RequestPowerOff();
    m_link.checkRequested = true;
    m_link.checkResult = MotorCheck::Running;
}

std::string FFBIo::GetHistory(std::size_t index) const {
    return index < m_history.size() ? m_history[index] : std::string();
}

std::string FFBIo::GetReplyText(std::size_t index) const {
    return index < m_replies.size() ? m_replies[index] : std::string();
}

std::string FFBIo::GetLastReplyText() const {
    return m_replies.empty() ? "H0000" : m_replies.front();
}

// Drops a text equal to the newest. States call this on each pass, so a long stay in one state
// fills one line instead of pushing out all sixteen.
void FFBIo::AddHistory(std::string_view text) {
    if (m_history.empty() || m_history.front() != text) {
        m_history.PushNewest(text);
    }
}

void FFBIo::Step() {
    m_machine.Step(*this);
    WriteOutput();
}

void FFBIo::WriteOutput() const {
    JvioControl::SetGeneralOutput(kIoBoardNode, kControlOutputByte, m_JvioGOUT, cMOTOR_BIT);
}

// Restarts m_stateTimer so that the power waits count their 60 seconds from the switch. Switching
// off also forgets a reported restart; otherwise State_PowerOnWait would find the old one at the
// next start and power off again.
void FFBIo::SwitchMotor(bool on) {
    if (on) {
        m_JvioGOUT |= cMOTOR_BIT;
    } else {
        m_JvioGOUT &= ~cMOTOR_BIT;
        m_link.restarted = false;
    }
    m_link.motorRequested = on;
    m_stateTimer.Restart();
}

// Takes at most 32 bytes a call. Reply lasts for one call, but Incomplete persists until the
// pending bytes end in a whole reply, even when a later read brings nothing.
FFBIo::Reception FFBIo::Receive() {
    Reception& reception = m_link.reception;
    if (reception == Reception::Reply) {
        reception = Reception::Nothing;
    }

    std::array<std::uint8_t, kReadSize> buffer;
    const int count = Timed("receive", [&] { return m_pPort->Read(buffer); });
    if (count > 0) {
        m_lastByteTimer.Restart();
        for (const std::uint8_t byte : std::span(buffer).first(count)) {
            Consume(static_cast<char>(byte));
        }
        // Judged by what is left over: a whole reply followed by one more byte counts as
        // Incomplete, though that reply has already been applied.
        reception = m_link.received.empty() ? Reception::Reply : Reception::Incomplete;
    } else if (count < 0 || m_pPort->GetLastError() != 0) {
        reception = Reception::Incomplete;
        AddHistory("[kb] pcb data receive size error");
        Sys::Printf(Sys::kLogInfoD, "E20 pcb data receive size error");
        SetError(kLinkError);
    }

    if (reception == Reception::Incomplete && m_lastByteTimer.HasReached(kByteSeconds)) {
        m_lastByteTimer.Restart();
        AddHistory("[kb] receive timeout");
        Sys::Printf(Sys::kLogInfoD, "E20 receive timeout");
        SetError(kLinkError);
    }
    return reception;
}

// Finds replies in a stream without separators. When a full-length window is no reply, only its
// first byte is dropped: from x, E, 0, 2 the window xE0 fails and loses the x, then the next byte
// completes E02.
void FFBIo::Consume(char byte) {
    std::string& received = m_link.received;
    received += byte;
    if (received.size() < WheelWire::kReplySize) {
        return;
    }
    if (!ParseReply(received)) {
        received.erase(0, 1);
        return;
    }
    m_replies.PushNewest(ToText(received));
    AddHistory(m_replies.front());
    received.clear();
}

// Returns false for anything that is no reply, which makes Consume shift by one byte. A position
// above kMaxPosition is refused too, since misaligned bytes can look like one.
bool FFBIo::ParseReply(std::string_view reply) {
    if (reply == WheelWire::kPowerOn) {
        m_link.powered = true;
        m_link.poweredOff = false;
    } else if (reply == WheelWire::kPowerOff) {
        ResultPowerOff();
    } else if (reply == WheelWire::kRestarted) {
        ResultOK();
    } else if (FindError(reply) != nullptr) {
        ResultError(reply);
    } else if (reply.front() == WheelWire::kPositionReply && ReadPosition(reply) <= WheelWire::kMaxPosition) {
        // ForceFeedBack limits its next target by the distance from this value, so it holds the
        // commanded position, not the measured one.
        m_link.ackPosition = m_link.commandedPosition;
        m_link.measuredPosition = ReadPosition(reply);
        m_link.positionReceived = true;
    } else {
        return false;
    }
    return true;
}

void FFBIo::ResultOK() {
    AddHistory("E00 ResultOK()");
    m_link.measuredPosition = WheelWire::kCenter;
    m_link.restarted = true;
}

void FFBIo::ResultPowerOff() {
    AddHistory("FFBIo::ResultPowerOff()");
    m_link.powered = false;
    m_link.poweredOff = true;
}

void FFBIo::ResultError(std::string_view code) {
    AddHistory("FFBIo::ResultError()");
    AddHistory("FFBIo::ResultError(" + std::string(code) + ")");
    SetError(code);
}

// The code must have a row in kErrorRows. kLinkError has one, and ParseReply passes on a code only
// after finding it there.
void FFBIo::SetError(std::string_view code) {
    g_bError = true;
    g_lastError = FindError(code)->error;
    m_JvioGOUT = 0;
}

/// How every state that waits for the board begins. Gives the state's answer when there is nothing more for it to do.
/// A line that only ever delivers noise is given up like a silent one.
std::optional<bool> FFBIo::Listen() {
    const bool wasIncomplete = m_link.reception == Reception::Incomplete;
    const Reception reception = Receive();
    if (g_bError) {
        return m_machine.Go(&FFBIo::State_Error);
    }
    // While bytes are pending the state is held, so flags set by an earlier reply in the same read
    // are acted on in a later step.
    if (reception != Reception::Incomplete) {
        return std::nullopt;
    }
    // Started only when the input turns incomplete, so bytes that keep coming without ending in a
    // whole reply fail after 3 seconds. The one-second limit in Receive does not catch them,
    // because each read with bytes restarts its timer.
    if (!wasIncomplete) {
        m_noiseTimer.Restart();
    }
    return m_noiseTimer.HasReached(kAnswerSeconds) ? FailLink("E20 receive timeout") : Machine::kStay;
}

std::optional<bool> FFBIo::ListenForCheck() {
    const std::optional<bool> answer = Listen();
    if (g_bError) {
        m_link.checkResult = MotorCheck::Failed;
    }
    return answer;
}

bool FFBIo::FailLink(const char* logLine) {
    if (logLine != nullptr) {
        Sys::Printf(Sys::kLogInfoD, "%s", logLine);
    }
    SetError(kLinkError);
    return m_machine.Go(&FFBIo::State_Error);
}

// Waits for the I/O board, through which the motor is switched, before opening the port. The time
// limit is tested first, and a port that does not open fails at once.
bool FFBIo::Connect(const char* historyLine) {
    if (m_stateTimer.HasReached(kStartUpSeconds)) {
        return FailLink();
    }
    if (!JvioControl::IsReady()) {
        return Machine::kStay;
    }
    if (historyLine != nullptr) {
        AddHistory(historyLine);
    }
    return m_pPort->Open() ? m_machine.Next(&FFBIo::State_InitialWait) : FailLink();
}

// Keeps the power request, so State_Standby switches the motor on again by itself after the
// power-off if power is still wanted.
bool FFBIo::RecoverFromRestart() {
    AddHistory("Reboot");
    return m_machine.Go(&FFBIo::State_PowerOff);
}

// Clears the request as well. When the board reports power off on its own, State_Standby then
// waits for a new RequestPowerOn.
bool FFBIo::WithdrawPower() {
    RequestPowerOff();
    return m_machine.Go(&FFBIo::State_PowerOff);
}

bool FFBIo::State_Initial() {
    return Connect("FFBIo::State_Initial()");
}

bool FFBIo::State_Restart() {
    return Connect(nullptr);
}

// A silent board passes: with no input the link is ready on the first pass. A reported restart
// leads through a power-off first.
bool FFBIo::State_InitialWait() {
    AddHistory("FFBIo::State_InitialWait()");
    if (const std::optional<bool> answer = Listen()) {
        return *answer;
    }
    if (m_link.restarted) {
        return RecoverFromRestart();
    }
    m_link.ready = true;
    return m_machine.Next(&FFBIo::State_Standby);
}

// The order matters: closing blocks everything, then a check goes before a power request. That
// request is not lost, as a passed check returns here.
bool FFBIo::State_Standby() {
    AddHistory("FFBIo::State_Standby()");
    m_link.standby = true;
    m_link.ready = true;  // Also for a board that restarted during the start-up.
    if (m_link.closing) {
        return Machine::kStay;
    }
    if (m_link.checkRequested) {
        return m_machine.Go(&FFBIo::State_CheckOn);
    }
    if (!m_link.powerOnRequested) {
        return Machine::kStay;
    }
    m_link.standby = false;
    return m_machine.Go(&FFBIo::State_PowerOn);
}

bool FFBIo::State_PowerOn() {
    AddHistory("FFBIo::State_PowerOn()");
    AddHistory("m_JvioGOUT |= cMOTOR_BIT");
    SwitchMotor(true);
    return m_machine.Go(&FFBIo::State_PowerOnWait);
}

bool FFBIo::State_PowerOnWait() {
    AddHistory("FFBIo::State_PowerOnWait()");
    if (const std::optional<bool> answer = Listen()) {
        return *answer;
    }
    if (m_link.restarted) {
        return RecoverFromRestart();
    }
    if (m_link.powered) {
        return m_machine.Go(&FFBIo::State_Idle);
    }
    if (m_stateTimer.HasReached(kPowerSeconds)) {
        return FailLink("E20 PowerOnWait TIME OVER");
    }
    return m_link.motorRequested ? Machine::kStay : m_machine.Go(&FFBIo::State_PowerOff);
}

bool FFBIo::State_Idle() {
    AddHistory("FFBIo::State_Idle()");
    if (const std::optional<bool> answer = Listen()) {
        return *answer;
    }
    if (!m_link.powerOnRequested || m_link.poweredOff) {
        return WithdrawPower();
    }
    return m_link.commandPending ? m_machine.Go(&FFBIo::State_Send) : Machine::kStay;
}

bool FFBIo::State_Send() {
    if (const std::optional<bool> answer = Listen()) {
        return *answer;
    }
    // The bytes go out as Command lies in memory, so changing its members or their order changes
    // what the board receives.
    const auto frame = std::bit_cast<std::array<std::uint8_t, sizeof(m_command)>>(m_command);
    // std::ssize is signed, so a negative count fails like a short write; against an unsigned
    // size, -1 would turn into a huge number and pass.
    if (Timed("send", [&] { return m_pPort->Write(frame); }) < std::ssize(frame)) {
        AddHistory("Serial Send Error");
        return FailLink("E20 Serial Send Error");
    }
    if (m_link.poweredOff) {
        return WithdrawPower();
    }
    m_stateTimer.Restart();
    return m_machine.Go(&FFBIo::State_SendWait);
}

bool FFBIo::State_SendWait() {
    if (const std::optional<bool> answer = Listen()) {
        return *answer;
    }
    // Time runs out only in a step without input. A reply other than a position keeps the wait
    // going, unless it reports power off.
    if (m_link.reception == Reception::Nothing) {
        return m_stateTimer.HasReached(kAnswerSeconds) ? FailLink("E20 Serial Send Error") : Machine::kStay;
    }
    if (m_link.poweredOff) {
        return WithdrawPower();
    }
    if (!m_link.positionReceived) {
        return Machine::kStay;
    }
    m_link.commandPending = false;
    return m_machine.Next(&FFBIo::State_Idle);
}

bool FFBIo::State_PowerOff() {
    AddHistory("FFBIo::State_PowerOff()");
    AddHistory("m_JvioGOUT &= ~cMOTOR_BIT");
    SwitchMotor(false);
    return m_machine.Go(&FFBIo::State_PowerOffWait);
}

bool FFBIo::State_PowerOffWait() {
    AddHistory("FFBIo::State_PowerOffWait()");
    if (const std::optional<bool> answer = Listen()) {
        return *answer;
    }
    // The flag is not cleared on entry, so the wait ends without a new reply when the board has
    // already reported power off, as after WithdrawPower for that reason.
    if (m_link.poweredOff) {
        return m_machine.Go(&FFBIo::State_Standby);
    }
    return m_stateTimer.HasReached(kPowerSeconds) ? FailLink("E20 PowerOffWait TIME OVER") : Machine::kStay;
}

bool FFBIo::State_CheckOn() {
    SwitchMotor(true);
    // Cleared at the start, or State_Standby would begin the same check again afterwards.
    m_link.checkRequested = false;
    return m_machine.Next(&FFBIo::State_CheckOnWait);
}

bool FFBIo::State_CheckOnWait() {
    if (const std::optional<bool> answer = ListenForCheck()) {
        return *answer;
    }
    if (m_link.powered || m_link.restarted) {
        return m_machine.Go(&FFBIo::State_CheckOff);
    }
    if (!m_stateTimer.HasReached(kPowerSeconds)) {
        return Machine::kStay;
    }
    // This timeout does not pass through ListenForCheck, so without this line the result would
    // stay Running.
    m_link.checkResult = MotorCheck::Failed;
    return FailLink("E20 PowerOnWait TIME OVER");
}

bool FFBIo::State_CheckOff() {
    SwitchMotor(false);
    return m_machine.Next(&FFBIo::State_CheckOffWait);
}

bool FFBIo::State_CheckOffWait() {
    if (const std::optional<bool> answer = ListenForCheck()) {
        return *answer;
    }
    if (m_link.poweredOff) {
        m_link.checkResult = MotorCheck::Passed;
        return m_machine.Go(&FFBIo::State_Standby);
    }
    if (!m_stateTimer.HasReached(kPowerSeconds)) {
        return Machine::kStay;
    }
    m_link.checkResult = MotorCheck::Failed;
    return FailLink("E20 PowerOffWait TIME OVER");
}

bool FFBIo::State_Error() {
    AddHistory("FFBIo::State_Error()");
    return m_machine.Go(&FFBIo::State_Stopped);
}

// Only Reset leads out of here. Until then each step clears the motor bit again before Step writes
// it.
bool FFBIo::State_Stopped() {
    g_bError = true;
    m_JvioGOUT = 0;
    return Machine::kStay;
}
