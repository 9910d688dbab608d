// One IC card reader: turns the library's callbacks into requests that the main thread polls.
#pragma once

#include <atomic>
#include <optional>
#include <utility>

#include "APP/Device/Frame/DeviceError.h"
#include "APP/Device/Frame/FrameTimer.h"
#include "APP/Device/Frame/StateMachine.h"
#include "APP/Device/IcCard/trxrw.h"
#include "APP/System/Error/DeviceCategories.h"

namespace Sys::Device {

/// See IcCard for the calls.
class IcCardChannel {
public:
    /// With `twoChannels` the error codes name the unit.
    IcCardChannel(int id, std::string path, bool twoChannels);
    ~IcCardChannel() { trxrw_detach(m_niId); }

    void Update() { m_machine.Step(*this); }

    bool SetEnable(bool enable) { return std::exchange(m_bEnabled, enable); }
    bool GetEnable() const { return m_bEnabled; }
    bool IsBusy() const { return m_bBusy; }
    const DeviceError& GetError() const { return m_error; }
    int GetResult() const { return m_niResult; }
    const IcCardResponse& GetResponse() const { return m_response; }

    bool Reset();
    bool WaitTouch(int seconds, int flags);
    bool ReqLed(int pattern);
    bool ReqBeep(int pattern);
    bool SendUrl(const std::string& address, const std::string& extra, const IcCardResponse* header, int seconds,
                 int argument);
    bool Cancel();

private:
    using Machine = StateMachine<IcCardChannel>;

    struct Request {
        const char* name = "";
        const char* cardName = nullptr;  ///< In the failure line of a request that waits for a card.
        std::optional<int> pattern;
        bool isReset = false;
        std::function<int(trxrw_completion)> call;
    };

    Request MakeLedRequest(int pattern) const;
    bool Submit(Request request);
    void Begin(Machine::State state);
    trxrw_completion PrepareCompletion();
    bool CollectResult();
    void MapResult();
    void Raise(Error::IcCardError error);
    bool Fail(Error::IcCardError error);

    bool StateAttach();
    bool StateAttachWait();
    bool StateRequest();
    bool StateWait();
    bool StateDone();

    const int m_niId;
    const std::string m_path;
    const bool m_bTwoChannels;
    Machine m_machine{&IcCardChannel::StateAttach};
    bool m_bEnabled = true;
    bool m_bAttached = false;
    bool m_bBusy = true;
    DeviceError m_error;
    Request m_request;
    FrameTimer m_requestTimer;
    int m_niResult = 0;
    IcCardResponse m_response;

    // Written by the library's thread before it sets the flag, and read here only after the flag is seen.
    int m_niCompletedResult = 0;
    std::optional<IcCardResponse> m_completedCard;
    std::atomic<bool> m_bDone = false;
};

}  // namespace Sys::Device
