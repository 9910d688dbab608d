// The outcome of one call to the game server.
#pragma once

#include <google/protobuf/service.h>

#include <string>

#include "APP/Network/Core/Network.h"

namespace Sys {

/// The network thread writes it before the call's closure runs; read it only from then on.
class Network::Controller final : public google::protobuf::RpcController {
public:
    void Reset() override {
        m_bFailed = false;
        m_errorText.clear();
    }

    /// No answer, an HTTP error, or an answer that is no complete message. The response's own `error` does not count.
    bool Failed() const override { return m_bFailed; }

    /// The status, its phrase and any detail: "504 Gateway Timeout(Host Not Found)".
    std::string ErrorText() const override { return m_errorText; }

    void SetFailed(const std::string& reason) override {
        m_bFailed = true;
        m_errorText = reason;
    }

    /// Cancelling is a hint that a channel may ignore, and ours do: a call ends by itself, or with Network::Stop.
    void StartCancel() override {}
    bool IsCanceled() const override { return false; }
    void NotifyOnCancel(google::protobuf::Closure* /*callback*/) override {}

private:
    bool m_bFailed = false;
    std::string m_errorText;
};

}  // namespace Sys
