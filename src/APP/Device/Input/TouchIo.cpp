#include "APP/Device/Input/TouchIo.h"

#include "APP/Device/Frame/DeviceError.h"
#include "APP/Device/Frame/FrameTimer.h"
#include "APP/Device/Frame/Instance.h"
#include "APP/Device/Frame/StateMachine.h"
#include "APP/Device/Serial/DeviceSetting.h"
#include "APP/Device/Serial/UnitLink.h"
#include "APP/System/Error/OtherCategory.h"
#include "APP/System/Log/Log.h"

using namespace Sys::Device;

class TouchIo::impl {
public:
    void Update() { m_machine.Step(*this); }

    int diagnosticResult = kNoController;
    bool diagnosticFinished = false;
    DeviceError error;
    TouchWire::Report report;

private:
    using Machine = StateMachine<impl>;

    static constexpr double kAnswerSeconds = 1;
    static constexpr int kTries = 5;

    bool StateOpen() {
        if (!m_link.Open()) {
            return GiveUp("the port does not open");
        }
        return m_machine.Go(&impl::StateDiagnose);
    }

    bool StateDiagnose() {
        if (++m_niTries > kTries) {
            return GiveUp("no answer to the self-test");
        }
        m_link.Send(m_link.MakeRequest(TouchWire::kDiagnose));
        m_timer.Restart();
        return m_machine.Next(&impl::StateDiagnoseWait);
    }

    bool StateDiagnoseWait() {
        while (const std::optional<UnitFrame> frame = m_link.Receive()) {
            if (frame->code == TouchWire::kDiagnose && frame->payload.size() == 1) {
                return FinishDiagnostic(frame->payload.front());
            }
        }
        return m_timer.HasReached(kAnswerSeconds) ? m_machine.Go(&impl::StateDiagnose) : Machine::kStay;
    }

    /// Stops at a touch or a release, and leaves the later reports to the next frame.
    bool StateRun() {
        while (const std::optional<UnitFrame> frame = m_link.Receive()) {
            common::ByteReader reader(frame->payload);
            const auto next = reader.Read<TouchWire::Report>();
            if (frame->code != TouchWire::kReport || !reader.IsOk() || std::max(next.x, next.y) >= TouchWire::kRange) {
                continue;
            }
            if (std::exchange(report, next).touching != next.touching) {
                break;
            }
        }
        return Machine::kStay;
    }

    bool FinishDiagnostic(int result) {
        diagnosticFinished = true;
        diagnosticResult = result;
        if (result == kDiagnosticGood) {
            return m_machine.Next(&impl::StateRun);
        }
        Sys::Printf(Sys::kLogError, "[3MTS]the self-test failed (%d)\n", result);
        error.Raise(Sys::Error::OtherError::TouchPanel, true);
        return m_machine.Next(nullptr);
    }

    bool GiveUp(const char* reason) {
        Sys::Printf(Sys::kLogError, "[3MTS]%s\n", reason);
        error.Raise(Sys::Error::OtherError::TouchPanel, false);
        return m_machine.Next(nullptr);
    }

    Machine m_machine{&impl::StateOpen};
    UnitLink m_link{DeviceSetting::GetInstance()->Get3mtsParam(), DeviceSetting::GetInstance()->Get3mtsPortPath()};
    FrameTimer m_timer;
    int m_niTries = 0;
};

void TouchIo::Create() {
    EnsureInstance<impl>();
}

void TouchIo::Finalize() {
    Instance<impl>().reset();
}

bool TouchIo::IsCreated() {
    return Instance<impl>() != nullptr;
}

void TouchIo::Restart() {
    if (IsCreated()) {
        Finalize();
        Create();
    }
}

void TouchIo::Update() {
    if (IsCreated()) {
        Instance<impl>()->Update();
    }
}

bool TouchIo::IsDiagnosticFinished() {
    return IsCreated() && Instance<impl>()->diagnosticFinished;
}

int TouchIo::GetDiagnosticResult() {
    return IsCreated() ? Instance<impl>()->diagnosticResult : kNoController;
}

bool TouchIo::IsError() {
    return IsCreated() && Instance<impl>()->error.IsSet();
}

boost::system::error_code TouchIo::GetErrorCode() {
    return IsCreated() ? Instance<impl>()->error.GetCode() : Sys::Error::Success();
}

TouchWire::Report TouchIo::GetReport() {
    return IsCreated() ? Instance<impl>()->report : TouchWire::Report();
}
