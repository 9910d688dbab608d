#include "APP/Device/Vender/CardVender.h"

#include <utility>

#include "APP/Device/Frame/DeviceError.h"
#include "APP/Device/Frame/FrameTimer.h"
#include "APP/Device/Frame/Instance.h"
#include "APP/Device/Frame/StateMachine.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Vender/VenderReceiver.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Log/Log.h"

namespace Sys::Device {
namespace {

using namespace VenderWire;
using Error::VenderError;

constexpr double kBoardSeconds = 20;
constexpr double kSettleSeconds = 1;
constexpr double kByteSeconds = 1;
constexpr double kReplySeconds = 10;
constexpr double kTransportSeconds = 30;
constexpr std::size_t kReadSize = 64;

bool g_bEnabled = true;

bool IsAmong(char state, std::string_view states) {
    return states.find(state) != std::string_view::npos;
}

/// What it means to find the unit in this state when another was expected.
boost::system::error_code ErrorOfState(char state) {
    if (IsAmong(state, "0A")) {
        return VenderError::Initialize;
    }
    if (IsAmong(state, "23BCD")) {
        return VenderError::Jammed;
    }
    if (IsAmong(state, "EZ")) {
        return VenderError::Disconnect;
    }
    return Error::DebugError::General;
}

void LogState(const char* name) {
    Printf(kLogInfo, "[STR400]%s()\n", name);
}

}  // namespace

class CardVender::impl {
public:
    using Machine = StateMachine<impl>;

    static impl* Get() { return Instance<impl>().get(); }

    explicit impl(Model model) : m_model(model) {}

    void Update() { m_machine.Step(*this); }

    bool TakesRequests() const { return g_bEnabled && !busy && !error.IsSet(); }

    bool getStatus() { return TakesRequests() && Begin(&impl::state_Status); }

    bool carry() { return TakesRequests() && m_model == kDriveModel && Begin(&impl::state_CarryStatus); }

    bool eject() {
        Printf(kLogInfo, "[STR400]CardVender::impl::eject\n");
        if (!TakesRequests()) {
            return false;
        }
        Printf(kLogInfo, "[STR400]CardVender::impl::eject 111\n");
        m_ejectType = m_model == kDriveModel ? kEjectDrive : kEjectTerminal;
        return Begin(&impl::state_EjectStatus);
    }

    bool ejectRF() {
        Printf(kLogInfo, "[STR400]CardVender::impl::ejectRF\n");
        if (!TakesRequests() || m_model != kDriveModel) {
            return false;
        }
        Printf(kLogInfo, "[STR400]CardVender::impl::ejectRF 111\n");
        m_ejectType = kEjectFromReader;
        return Begin(&impl::state_EjectStatus);
    }

    bool reset() {
        Printf(kLogInfo, "[STR400]CardVender::impl::reset\n");
        if (busy) {
            return false;
        }
        Printf(kLogInfo, "[STR400]CardVender::impl::reset 1111\n");
        error.Clear();
        jam = false;
        DropOldBytes();
        return Begin(&impl::state_ResetStatus);
    }

    bool busy = true;
    bool jam = false;
    StatusData status;
    DeviceError error;

private:
    /// What a carry and an eject differ in.
    struct Transport {
        Command command;
        const char* name;
        State finishedState;
        Machine::State finishWait;
    };

    static constexpr Transport Carrying() { return {kCarry, "Carry", kHoldingCard, &impl::state_CarryFinishWait}; }
    static constexpr Transport Ejecting() { return {kEject, "Eject", kReady, &impl::state_EjectFinishWait}; }

    bool Begin(Machine::State state) {
        busy = true;
        m_machine.Next(state);
        return true;
    }

    /// A late reply, or half of one, would otherwise fail every reset.
    void DropOldBytes() {
        std::array<std::uint8_t, kReadSize> buffer;
        while (JvioControl::ReadSerial(buffer) > 0) {
        }
        m_receiver.Clear();
    }

    bool SendAndAwait(Command command, Machine::State wait, common::ByteSpan data = {}) {
        JvioControl::WriteSerial(kIoBoardNode, Encode(command, data));
        m_stateTimer.Restart();
        return m_machine.Next(wait);
    }

    std::optional<VenderReceiver::Reply> Receive() {
        std::array<std::uint8_t, kReadSize> buffer;
        const common::ByteSpan bytes = std::span(buffer).first(JvioControl::ReadSerial(buffer));
        if (!bytes.empty()) {
            Printf(kLogInfo, "[STR400]t_buff[%d] ", static_cast<int>(bytes.size()));
            for (const std::uint8_t byte : bytes) {
                Printf(kLogContinue, "%02x ", byte);
            }
            Printf(kLogContinue, "\n");
            m_lastByteTimer.Restart();
        }
        std::optional<VenderReceiver::Reply> reply = m_receiver.Feed(bytes);
        if (m_receiver.IsIncomplete() && m_lastByteTimer.HasReached(kByteSeconds)) {
            Printf(kLogError, "[STR400]Receive timeout\n");
            error.Raise(VenderError::Disconnect, g_bEnabled);
            m_lastByteTimer.Restart();
        }
        return reply;
    }

    bool Fail(const boost::system::error_code& code) {
        error.Raise(code, g_bEnabled);
        return m_machine.Go(&impl::state_Finish);
    }

    bool FailLink(const char* reason) {
        Printf(kLogError, "[STR400]%s\n", reason);
        return Fail(VenderError::Disconnect);
    }

    /// Runs `then` on the data of the reply to `command`, once that has come.
    template <class Then>
    bool AwaitReply(Command command, const char* timeoutText, const char* invalidText, Then then) {
        const std::optional<VenderReceiver::Reply> reply = Receive();
        if (error.IsSet()) {
            Printf(kLogError, "[STR400]receive error\n");
            return m_machine.Go(&impl::state_Finish);
        }
        if (!reply) {
            return m_stateTimer.HasReached(kReplySeconds) ? FailLink(timeoutText) : Machine::kStay;
        }
        return reply->command == command ? then(common::ByteReader(reply->data)) : FailLink(invalidText);
    }

    template <class Then>
    bool AwaitStatus(Then then) {
        return AwaitReply(kStatus, "Status timeout", "Invalid response", [&](common::ByteReader data) {
            Printf(kLogInfo, "[STR400]Success waitStatus\n");
            status = data.Read<StatusData>();
            return then();
        });
    }

    bool SendReset() { return SendAndAwait(kReset, &impl::state_ResetWait); }

    bool JudgeStatusAtReset() {
        jam = (status.bits & (kCardAtReader | kCardInPath)) != 0;
        Printf(kLogInfo, "[STR400]CardVender::impl::state_ResetStatusWait %x %x %xRF\n", status.bits, kCardAtReader,
               kCardInPath);
        if (jam) {
            Printf(kLogInfo, "[STR400]CardVender::impl::state_ResetStatusWait　VenderJammedError\n");
            return Fail(VenderError::Jammed);
        }
        if ((status.bits & kPositionBits) != kHome) {
            Printf(kLogInfo, "[STR400]CardVender::impl::state_ResetStatusWait　ホームポジションでない\n");
            return SendReset();
        }
        Printf(kLogInfo, "[STR400]CardVender::impl::state_ResetStatusWait　正常状態 %d\n", status.state);
        if (IsAmong(status.state, "0123BCDE")) {
            Printf(kLogInfo, "[STR400]リセット実行\n");
            return SendReset();
        }
        if (IsAmong(status.state, "45Z")) {
            Printf(kLogInfo, "[STR400]初期化エラー\n");
            return Fail(VenderError::Initialize);
        }
        if (IsAmong(status.state, "A")) {
            Printf(kLogInfo, "[STR400]カードつまりエラー\n");
            return Fail(VenderError::Jammed);
        }
        Printf(kLogInfo, "[STR400]UnknownError\n");
        return Fail(Error::DebugError::General);
    }

    /// Sends a carry or an eject, if the unit's status allows it.
    bool StartTransport(Command command, Machine::State wait, bool fromStacker, common::ByteSpan data) {
        if (status.state != (fromStacker ? kReady : kHoldingCard)) {
            Printf(kLogError, "[STR400]Invalid eject status%02x\n", status.state);
            return Fail(ErrorOfState(status.state));
        }
        if (fromStacker && (status.bits & kCardsInStacker) == 0) {
            Printf(kLogWarning, "[STR400]Card stacker empty\n");
            return Fail(VenderError::Jammed);
        }
        return SendAndAwait(command, wait, data);
    }

    bool AwaitAcceptance(const Transport& transport) {
        return AwaitReply(transport.command, "Status timeout", "Invalid eject response", [&](common::ByteReader data) {
            if (const auto answer = data.Read<std::uint8_t>(); answer != kAccepted) {
                Printf(kLogError, "[STR400]%s command fail %02x\n", transport.name, answer);
                return Fail(answer == kRefused ? VenderError::Jammed : VenderError::Disconnect);
            }
            m_transportTimer.Restart();
            return SendAndAwait(kStatus, transport.finishWait);
        });
    }

    bool AwaitArrival(const Transport& transport) {
        return AwaitStatus([&] {
            if (status.state == transport.finishedState) {
                return m_machine.Go(&impl::state_Finish);
            }
            if (status.state != kMoving) {
                Printf(kLogError, "[STR400]%s failed %02x\n", transport.name, status.state);
            } else if (m_transportTimer.HasReached(kTransportSeconds)) {
                Printf(kLogError, "[STR400]Eject timeout %02x\n", status.state);
            } else {
                return SendAndAwait(kStatus, transport.finishWait);
            }
            return Fail(ErrorOfState(status.state));
        });
    }

    bool state_Initial() {
        if (m_stateTimer.HasReached(kBoardSeconds)) {
            return FailLink("JVIO initialize timeout");
        }
        if (!JvioControl::IsReady()) {
            return Machine::kStay;
        }
        LogState(__func__);
        m_stateTimer.Restart();
        return m_machine.Next(&impl::state_InitialWait);
    }

    bool state_InitialWait() {
        LogState(__func__);
        return m_stateTimer.HasReached(kSettleSeconds) ? m_machine.Next(&impl::state_ResetStatus) : Machine::kStay;
    }

    bool state_ResetStatus() {
        LogState(__func__);
        return SendAndAwait(kStatus, &impl::state_ResetStatusWait);
    }

    bool state_ResetStatusWait() {
        LogState(__func__);
        return AwaitStatus([this] { return JudgeStatusAtReset(); });
    }

    bool state_ResetWait() {
        LogState(__func__);
        return AwaitReply(kReset, "Reset timeout", "Invalid response", [this](common::ByteReader data) {
            if (const auto answer = data.Read<std::uint8_t>(); answer != kAccepted) {
                Printf(kLogError, "[STR400]Reset failed %02x\n", answer);
                return Fail(VenderError::Initialize);
            }
            return m_machine.Next(&impl::state_Status);
        });
    }

    bool state_Status() {
        LogState(__func__);
        return SendAndAwait(kStatus, &impl::state_StatusWait);
    }

    bool state_StatusWait() {
        LogState(__func__);
        return AwaitStatus([this] { return m_machine.Next(&impl::state_Finish); });
    }

    bool state_CarryStatus() {
        LogState(__func__);
        return SendAndAwait(kStatus, &impl::state_CarryStatusWait);
    }

    bool state_CarryStatusWait() {
        LogState(__func__);
        return AwaitStatus([this] { return StartTransport(kCarry, &impl::state_CarryWait, true, {}); });
    }

    bool state_CarryWait() {
        LogState(__func__);
        return AwaitAcceptance(Carrying());
    }

    bool state_CarryFinishWait() {
        LogState(__func__);
        return AwaitArrival(Carrying());
    }

    bool state_EjectStatus() {
        LogState(__func__);
        return SendAndAwait(kStatus, &impl::state_EjectStatusWait);
    }

    bool state_EjectStatusWait() {
        LogState(__func__);
        return AwaitStatus([this] {
            const std::uint8_t type[] = {m_ejectType};
            return StartTransport(kEject, &impl::state_EjectWait, m_ejectType != kEjectFromReader, type);
        });
    }

    bool state_EjectWait() {
        LogState(__func__);
        return AwaitAcceptance(Ejecting());
    }

    bool state_EjectFinishWait() {
        LogState(__func__);
        return AwaitArrival(Ejecting());
    }

    /// Where every request ends, well or in error.
    bool state_Finish() {
        busy = false;
        return Machine::kStay;
    }

    const Model m_model;
    Machine m_machine{&impl::state_Initial};
    VenderReceiver m_receiver;
    EjectType m_ejectType = kEjectTerminal;
    FrameTimer m_stateTimer;
    FrameTimer m_lastByteTimer;
    FrameTimer m_transportTimer;
};

void CardVender::Create(Model model) {
    EnsureInstance<impl>(model);
}

void CardVender::Finalize() {
    Instance<impl>().reset();
}

void CardVender::Update() {
    if (impl* unit = impl::Get()) {
        unit->Update();
    }
}

bool CardVender::SetEnable(bool enable) {
    return std::exchange(g_bEnabled, enable);
}

bool CardVender::GetEnable() {
    return g_bEnabled;
}

bool CardVender::IsBusy() {
    return impl::Get() != nullptr && impl::Get()->busy;
}

bool CardVender::IsError() {
    return impl::Get() != nullptr && impl::Get()->error.IsSet();
}

boost::system::error_code CardVender::GetErrorCode() {
    return impl::Get() != nullptr ? impl::Get()->error.GetCode() : Error::Success();
}

std::uint8_t CardVender::GetStatusBits() {
    return impl::Get() != nullptr && !IsBusy() ? impl::Get()->status.bits : 0;
}

char CardVender::GetStatusChar() {
    return impl::Get() != nullptr && !IsBusy() ? impl::Get()->status.state : 0;
}

bool CardVender::IsJamDetected() {
    return impl::Get() != nullptr && impl::Get()->TakesRequests() && impl::Get()->jam;
}

bool CardVender::GetStatus() {
    return impl::Get() != nullptr && impl::Get()->getStatus();
}

bool CardVender::Eject() {
    return impl::Get() != nullptr && impl::Get()->eject();
}

bool CardVender::Carry() {
    return impl::Get() != nullptr && impl::Get()->carry();
}

bool CardVender::EjectRF() {
    return impl::Get() != nullptr && impl::Get()->ejectRF();
}

bool CardVender::Reset() {
    return impl::Get() != nullptr && impl::Get()->reset();
}

}  // namespace Sys::Device
