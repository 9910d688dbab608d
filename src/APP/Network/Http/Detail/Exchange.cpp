#include "APP/Network/Http/Detail/Exchange.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/error.hpp>
#include <ostream>

#include "APP/Network/Http/Detail/Writer.h"

namespace Sys::Http::Detail {
namespace {

namespace asio = boost::asio;

constexpr size_t kMaxResponseBytes = 256 << 20;

/// What a server must deliver to earn more time: a long download goes on, a trickle does not.
constexpr size_t kProgressBytes = 64 << 10;

/// Nothing for a name.
std::optional<asio::ip::address> ParseAddress(const std::string& host) {
    ErrorCode error;
    const auto address = asio::ip::make_address(host.starts_with('[') ? host.substr(1, host.size() - 2) : host, error);
    return error ? std::nullopt : std::optional(address);
}

/// The alerts with which a server refuses a client or its certificate during the handshake.
constexpr int kRefusalAlerts[] = {
    SSL_AD_HANDSHAKE_FAILURE,   SSL_AD_BAD_CERTIFICATE,     SSL_AD_UNSUPPORTED_CERTIFICATE,
    SSL_AD_CERTIFICATE_REVOKED, SSL_AD_CERTIFICATE_EXPIRED, SSL_AD_CERTIFICATE_UNKNOWN,
    SSL_AD_UNKNOWN_CA,          SSL_AD_ACCESS_DENIED,       SSL_AD_CERTIFICATE_REQUIRED};

}  // namespace

/// Under TLS 1.3 the client's part of the handshake is over before the server has looked at the client's
/// certificate, so a server that refuses it says so only as the request goes out or its answer is awaited. Any other
/// alert, such as a damaged record's, is the connection breaking.
ClientError FailureOf(ErrorCode error, ClientError failure) {
    if (error.category() != asio::error::get_ssl_category()) {
        return failure;
    }
    const int alert = ERR_GET_REASON(static_cast<unsigned long>(error.value())) - SSL_AD_REASON_OFFSET;
    return std::ranges::find(kRefusalAlerts, alert) != std::end(kRefusalAlerts) ? kHandshakeFailed : failure;
}

Exchange::Exchange(std::shared_ptr<ClientState> client, std::optional<PreparedRequest> request, ResponseSink sink)
    : m_pClient(std::move(client)),
      m_request(std::move(request)),
      m_sink(std::move(sink)),
      m_timer(m_pClient->GetStrand()) {}

void Exchange::Start() {
    if (!m_request) {
        Fail(kNotRequested);
        return;
    }
    m_pClient->OnStarted(weak_from_this());
    RestartTimeout();
    m_pTransport = m_pClient->TakeConnection(m_request->server);
    if (m_pTransport) {
        m_bMayRetry = true;
        SendRequest();
    } else {
        FindServer();
    }
}

Transport::Handler Exchange::Then(Step step, ClientError failure) {
    return [this, self = shared_from_this(), step, failure](ErrorCode error) {
        if (error) {
            Fail(FailureOf(error, failure));
        } else if (!m_bCompleted) {
            (this->*step)();
        }
    };
}

void Exchange::RestartTimeout() {
    m_timer.expires_after(m_request->timeout);
    m_timer.async_wait([this, self = shared_from_this()](ErrorCode error) {
        if (!error) {
            Fail(kTimedOut);
        }
    });
}

void Exchange::FindServer() {
    const Origin origin = m_pClient->GetSettings().proxy.value_or(m_request->server);
    if (const auto address = ParseAddress(origin.host)) {
        Connect({Tcp::endpoint(*address, origin.port)});
        return;
    }
    m_resolver.emplace(m_pClient->GetStrand());
    m_resolver->async_resolve(origin.host, std::to_string(origin.port), Tcp::resolver::numeric_service,
                              [this, self = shared_from_this()](ErrorCode error, Tcp::resolver::results_type found) {
                                  if (error) {
                                      Fail(kHostNotFound);
                                  } else if (!m_bCompleted) {
                                      Connect({found.begin(), found.end()});
                                  }
                              });
}

void Exchange::Connect(const std::vector<Tcp::endpoint>& endpoints) {
    m_pTransport = std::make_unique<Transport>(Tcp::socket(m_pClient->GetStrand()));
    asio::async_connect(m_pTransport->GetSocket(), endpoints,
                        [next = Then(&Exchange::OnConnected, kConnectionFailed)](
                            ErrorCode error, const Tcp::endpoint&) { next(error); });
}

void Exchange::OnConnected() {
    ErrorCode ignored;
    m_pTransport->GetSocket().set_option(Tcp::no_delay(true), ignored);
    if (!m_pClient->GetSettings().proxy) {
        Secure();
        return;
    }
    const std::string server = m_request->server.host + ":" + std::to_string(m_request->server.port);
    m_tunnelRequest = *WriteRequest("CONNECT", server, server, {}, {});
    m_pTransport->AsyncWrite(m_tunnelRequest, Then(&Exchange::AwaitResponse, kConnectionFailed));
}

void Exchange::OnTunnelAnswered() {
    m_tunnelRequest.clear();
    if (m_parser->GetMessage().status >= kMultipleChoices) {
        Fail(kConnectionFailed);  // The proxy's status must not pass for the server's.
    } else if (!m_pTransport->GetInput().empty()) {
        Fail(kMalformedReply);  // Nor its bytes for bytes that came over TLS.
    } else {
        Secure();
    }
}

void Exchange::Secure() {
    if (!m_request->server.isSecure) {
        SendRequest();
        return;
    }
    TlsContext* context = m_pClient->GetTlsContext();
    if (!context) {
        Fail(kHandshakeFailed);
        return;
    }
    const Origin& server = m_request->server;
    const std::string name = !server.serverName.empty()  ? server.serverName
                             : ParseAddress(server.host) ? std::string()
                                                         : server.host;
    m_pTransport->AsyncClientHandshake(*context, name, Then(&Exchange::SendRequest, kHandshakeFailed));
}

void Exchange::SendRequest() {
    m_pTransport->AsyncWrite(m_request->bytes, Then(&Exchange::AwaitResponse, kConnectionFailed));
}

void Exchange::AwaitResponse() {
    const bool hasBody = m_tunnelRequest.empty() && !m_request->isHead;
    m_parser.emplace(hasBody ? Parser::Expect::Response : Parser::Expect::ResponseWithoutBody, kMaxResponseBytes);
    ReadResponse();
}

void Exchange::ReadResponse() {
    const Parser::Result result = m_parser->Parse(m_pTransport->GetInput());
    const ParsedMessage& response = m_parser->GetMessage();
    // We never ask to switch protocols.
    const bool isNonsense =
        m_parser->HasHead() && (response.status < kContinue || response.status == kSwitchingProtocols);

    if (result == Parser::Result::Malformed || result == Parser::Result::TooLarge || isNonsense) {
        Fail(kMalformedReply);
    } else if (result == Parser::Result::NeedMore) {
        if (response.content.size() >= m_contentAtTimeoutStart + kProgressBytes) {
            m_contentAtTimeoutStart = response.content.size();
            RestartTimeout();
        }
        m_pTransport->AsyncRead(std::bind_front(&Exchange::OnRead, shared_from_this()));
    } else if (response.status < kOk) {
        asio::post(m_pClient->GetStrand(),
                   std::bind_front(Then(&Exchange::AwaitResponse, kMalformedReply), ErrorCode()));
    } else if (!m_tunnelRequest.empty()) {
        OnTunnelAnswered();
    } else {
        Succeed(m_request->isKeepAlive && m_parser->IsKeepAlive());
    }
}

void Exchange::OnRead(ErrorCode error) {
    if (m_bCompleted) {
        return;
    }
    if (!error) {
        m_bMayRetry = false;
        ReadResponse();
    } else if (error == asio::error::eof && m_parser->ParseEndOfStream()) {
        Succeed(false);
    } else {
        Fail(FailureOf(error, kConnectionFailed));
    }
}

void Exchange::Succeed(bool isReusable) {
    ParsedMessage& response = m_parser->GetMessage();
    if (!m_sink.body.write(response.content.data(), std::ssize(response.content)).flush()) {
        Fail(kMalformedReply);
        return;
    }
    if (isReusable) {
        m_pClient->KeepConnection(m_request->server, std::move(m_pTransport));
    }
    Complete(response.status, std::move(response.headers));
}

void Exchange::Fail(ClientError failure) {
    if (m_bCompleted) {
        return;
    }
    // A server may close an idle connection just as the request is on its way.
    if (failure == kConnectionFailed && std::exchange(m_bMayRetry, false)) {
        FindServer();
        return;
    }
    HeaderList headers;
    if (m_pClient->GetSettings().addsErrorMessage) {
        Headers::Set(headers, "X-Error-Message", FailureText(failure));
    }
    Complete(failure, std::move(headers));
}

void Exchange::Complete(int32_t result, HeaderList headers) {
    m_bCompleted = true;
    m_timer.cancel();
    if (m_resolver) {
        m_resolver->cancel();
    }
    if (m_pTransport) {
        m_pTransport->Close();
    }
    m_pClient->OnFinished(weak_from_this());

    // Callers report from the destructors of what the completion holds, so it must not wait for our aborted handlers.
    m_sink.headers = std::move(headers);
    std::exchange(m_sink.completion, nullptr)(result);
}

}  // namespace Sys::Http::Detail
