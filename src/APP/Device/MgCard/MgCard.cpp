#include "APP/Device/MgCard/MgCard.h"

#include <string>

#include "APP/Device/Frame/DeviceError.h"
#include "APP/Device/Frame/Instance.h"
#include "APP/Device/Serial/DeviceSetting.h"
#include "APP/Device/Serial/UnitLink.h"
#include "APP/System/Error/MgCardCategory.h"
#include "APP/System/Log/Log.h"
#include "common/ByteWriter.h"

namespace Sys::Device {
namespace {

using namespace MgCardWire;
using Error::MgCardError;

constexpr int kTries = 5;
constexpr int kAnswerSteps = 120;
constexpr int kEnquirySteps = 12;
constexpr std::size_t kMaxPrintLength = 243;

MgCardError ErrorOfFault(char fault) {
    switch (fault) {
    case kReadFault:
        return MgCardError::Read;
    case kWriteFault:
        return MgCardError::Write;
    case kJam:
        return MgCardError::CardJammed;
    case kPrinterFault:
        return MgCardError::Printer;
    case kLowBattery:
        return MgCardError::BatteryVoltage;
    default:
        return fault >= kFirstTrackFault && fault <= kLastTrackFault ? MgCardError::Read : MgCardError::Wrong;
    }
}

bool IsTrackCode(int code) {
    return code >= 0 && code < std::ssize(kTrackSets);
}

char Digit(int value) {
    return static_cast<char>('0' + value);
}

/// The unit's flags are '0' for yes.
char Flag(bool set) {
    return set ? '0' : '1';
}

}  // namespace

/// A command is sent until it is acknowledged; then the unit is asked every few steps until it has finished.
class MgCard::impl {
public:
    enum class State { Idle, Send, AckWait, Execute, ResponseWait, Done };

    bool IsRunning() const { return state != State::Idle && state != State::Done; }
    bool IsUsable() const { return enabled && !error.IsSet() && link.IsOpen(); }

    void Start(std::uint8_t code, common::Bytes payload) {
        m_command = link.MakeRequest(code, std::move(payload));
        m_niTriesLeft = kTries;
        cancelRequested = false;
        Enter(State::Send);
    }

    void Update() {
        ++m_niSteps;
        switch (state) {
        case State::Send:
            link.Send(m_command);
            Enter(State::AckWait);
            break;
        case State::AckWait:
            if (Await(kAck, State::Send)) {
                Enter(State::Execute);
            }
            break;
        case State::Execute:
            if (m_niSteps >= kEnquirySteps) {
                link.Send({cancelRequested ? kCancel : kEnq, m_command.sequence, {}});
                Enter(State::ResponseWait);
            }
            break;
        case State::ResponseWait:
            if (const std::optional<UnitFrame> response = Await(m_command.code, State::Execute)) {
                Interpret(common::ByteReader(response->payload));
            }
            break;
        case State::Idle:
        case State::Done:
            break;
        }
    }

    UnitLink link{DeviceSetting::GetInstance()->GetMgCardParam(), DeviceSetting::GetInstance()->GetMgCardPortPath()};
    State state = State::Idle;
    bool enabled = true;
    bool cancelRequested = false;
    DeviceError error;
    Status status;
    Image data{};

private:
    void Enter(State next) {
        state = next;
        m_niSteps = 0;
    }

    void Fail(MgCardError code) {
        Printf(kLogWarning, "[MGCARD]command %02x failed with E%04d\n", m_command.code, static_cast<int>(code));
        error.Raise(code, enabled);
        Enter(State::Done);
    }

    std::optional<UnitFrame> Await(std::uint8_t code, State retry) {
        while (std::optional<UnitFrame> frame = link.Receive()) {
            if (frame->code == code && frame->sequence == m_command.sequence) {
                m_niTriesLeft = kTries;
                return frame;
            }
        }
        if (m_niSteps < kAnswerSteps) {
            return std::nullopt;
        }
        if (--m_niTriesLeft > 0) {
            Enter(retry);
        } else {
            Fail(MgCardError::Disconnect);
        }
        return std::nullopt;
    }

    void Interpret(common::ByteReader response) {
        const auto reported = response.Read<Status>();
        if (!response.IsOk() || response.Remaining() > data.size()) {
            return Fail(MgCardError::Wrong);
        }
        status = reported;
        if (status.second != kNoFault) {
            return Fail(ErrorOfFault(status.second));
        }
        if (status.third == kRunning || status.third == kWaitingForCard) {
            return Enter(State::Execute);
        }
        if (m_command.code == kRead) {
            data = {};
            std::ranges::copy(response.ReadBytes(response.Remaining()), data.begin());
        }
        Enter(State::Done);
    }

    UnitFrame m_command;
    int m_niSteps = 0;  ///< In the present state.
    int m_niTriesLeft = kTries;
};

MgCard::MgCard() : m_pImpl(std::make_unique<impl>()) {}

MgCard::~MgCard() = default;

MgCard::impl* MgCard::Unit() {
    return Instance<MgCard>() ? Instance<MgCard>()->m_pImpl.get() : nullptr;
}

void MgCard::Create() {
    EnsureInstance<MgCard>();
}

void MgCard::Finalize() {
    Instance<MgCard>().reset();
}

std::shared_ptr<MgCard> MgCard::GetInstance() {
    return Instance<MgCard>();
}

bool MgCard::Open() {
    if (Unit() == nullptr) {
        return false;
    }
    if (!Unit()->link.Open()) {
        // Not for the error log: the start-up opens the port before it says whether the unit is in use.
        Printf(kLogWarning, "[MGCARD]the port does not open\n");
        Unit()->error.Raise(MgCardError::Disconnect, false);
    }
    return Unit()->link.IsOpen();
}

void MgCard::Update() {
    if (Unit() != nullptr) {
        Unit()->Update();
    }
}

bool MgCard::SetPrinterEnable(bool enable) {
    if (!enable) {
        ClearError();
    }
    return Unit() != nullptr && std::exchange(Unit()->enabled, enable);
}

bool MgCard::GetPrinterEnable() {
    return Unit() != nullptr && Unit()->enabled;
}

bool MgCard::IsReady() {
    return Unit() == nullptr || !Unit()->IsRunning();
}

bool MgCard::ClearDone() {
    if (Unit() == nullptr || Unit()->state != impl::State::Done) {
        return false;
    }
    Unit()->state = impl::State::Idle;
    return true;
}

bool MgCard::IsError() {
    return Unit() != nullptr && Unit()->error.IsSet();
}

boost::system::error_code MgCard::GetErrorCode() {
    return Unit() != nullptr ? Unit()->error.GetCode() : Error::Success();
}

void MgCard::ClearError() {
    if (Unit() != nullptr) {
        Unit()->error.Clear();
        Unit()->state = impl::State::Idle;
    }
}

MgCard::Status MgCard::GetStatusChars() {
    return Unit() != nullptr ? Unit()->status : Status();
}

bool MgCard::IsFirstStatus0() {
    return GetStatusChars().first == kNoCard;
}

bool MgCard::IsFirstStatus1To3() {
    return GetStatusChars().first >= kAtHead && GetStatusChars().first <= kAtRear;
}

bool MgCard::IsFirstStatus4() {
    return GetStatusChars().first == kAtSlot;
}

bool MgCard::IsThirdStatus0() {
    return GetStatusChars().third == kDone;
}

bool MgCard::IsThirdStatus2() {
    return GetStatusChars().third == kFailed;
}

void MgCard::CopyData(std::span<std::uint8_t> buffer) {
    if (Unit() != nullptr) {
        std::copy_n(Unit()->data.begin(), std::min(buffer.size(), kImageSize), buffer.begin());
    }
}

bool MgCard::Send(std::uint8_t code, std::string_view parameters, common::ByteSpan data) {
    if (Unit() == nullptr || !Unit()->IsUsable() || Unit()->IsRunning()) {
        return false;
    }
    common::ByteWriter payload;
    payload.WriteArray(parameters);
    payload.WriteBytes(data);
    Unit()->error.ForgetCode();
    Unit()->Start(code, payload.Take());
    return true;
}

bool MgCard::SendInitialize(bool first, bool second) {
    return Send(kInitialize, std::string{Digit(first), Digit(second)});
}

bool MgCard::Initialize() {
    ClearError();
    return Open() && SendInitialize(false, false);
}

bool MgCard::RequestStatus() {
    return Send(kStatus);
}

bool MgCard::GetCard(bool toPrinter) {
    return Send(kGetCard, std::string{toPrinter ? kAtPrinter : kAtHead});
}

bool MgCard::ReadData(bool read, bool flag, int trackCode) {
    return IsTrackCode(trackCode) &&
           Send(kRead, std::string{read ? kReadTracks : kTakeCardOnly, Flag(flag), Digit(trackCode)});
}

bool MgCard::WriteData(common::ByteSpan data, int trackCode, bool flag) {
    return IsTrackCode(trackCode) && data.size() == std::popcount(kTrackSets[trackCode]) * kTrackSize &&
           Send(kWrite, std::string{'0', Flag(flag), Digit(trackCode)}, data);
}

bool MgCard::Transport(char type, char first, char second, char third) {
    const bool fixedFirst = type == '3' || type == '4';
    return Send(kTransport, std::string{type, fixedFirst ? '1' : first, second, '0', '0', third});
}

bool MgCard::PrintText(std::string_view text, std::uint8_t position, bool first, bool second) {
    return text.size() <= kMaxPrintLength &&
           Send(kPrint, std::string{Flag(first), Flag(second), static_cast<char>(position)}, common::AsBytes(text));
}

bool MgCard::Eject() {
    return Send(kEject);
}

bool MgCard::StartCleaning() {
    return Send(kClean);
}

bool MgCard::Cancel() {
    if (Unit() == nullptr || !Unit()->IsUsable()) {
        return false;
    }
    Unit()->cancelRequested = true;
    return true;
}

}  // namespace Sys::Device
