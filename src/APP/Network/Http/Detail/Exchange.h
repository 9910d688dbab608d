// One request of a client, from finding the server to the completion.
#pragma once

#include <boost/asio/steady_timer.hpp>

#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Detail/ClientState.h"
#include "APP/Network/Http/Detail/Parser.h"

namespace Sys::Http::Detail {

struct PreparedRequest {
    Origin server;
    std::string bytes;
    bool isHead = false;
    bool isKeepAlive = true;
    std::chrono::seconds timeout{};
};

/// Where the outcome goes.
struct ResponseSink {
    HeaderList& headers;
    std::ostream& body;
    Client::Completion completion;
};

/// `failure`, or kHandshakeFailed where the server's alert says that it refused the client during the handshake.
ClientError FailureOf(ErrorCode error, ClientError failure);

/// On the client's strand only, once constructed. Its pending handlers own it.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    /// Without a request it only reports kNotRequested.
    Exchange(std::shared_ptr<ClientState> client, std::optional<PreparedRequest> request, ResponseSink sink);

    void Start();
    void Cancel() { Fail(kTimedOut); }

private:
    using Step = void (Exchange::*)();

    /// A handler that goes on with `step`, or fails with `failure` after an error.
    Transport::Handler Then(Step step, ClientError failure);
    void RestartTimeout();

    void FindServer();
    void Connect(const std::vector<Tcp::endpoint>& endpoints);
    void OnConnected();
    void OnTunnelAnswered();
    void Secure();
    void SendRequest();
    void AwaitResponse();
    void ReadResponse();
    void OnRead(ErrorCode error);
    void Succeed(bool isReusable);
    void Fail(ClientError failure);
    void Complete(int32_t result, HeaderList headers);

    std::shared_ptr<ClientState> m_pClient;
    std::optional<PreparedRequest> m_request;
    ResponseSink m_sink;
    boost::asio::steady_timer m_timer;
    std::optional<Tcp::resolver> m_resolver;
    std::unique_ptr<Transport> m_pTransport;
    std::optional<Parser> m_parser;
    std::string m_tunnelRequest;  ///< Not empty while the proxy has yet to answer it.
    size_t m_contentAtTimeoutStart = 0;
    bool m_bMayRetry = false;  ///< The connection is a kept one, and nothing has come over it this time.
    bool m_bCompleted = false;
};

}  // namespace Sys::Http::Detail
