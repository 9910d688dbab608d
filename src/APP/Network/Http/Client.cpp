#include "APP/Network/Http/Client.h"

#include <boost/asio/post.hpp>
#include <istream>
#include <stdexcept>

#include "APP/Network/Http/Detail/Exchange.h"
#include "APP/Network/Http/Detail/Writer.h"

namespace Sys::Http {
namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kHttpsPort = 443;

std::optional<Detail::Origin> GetOrigin(const URI& uri) {
    const bool isSecure = uri.GetScheme() == "https";
    if (!uri.GetHost() || (!isSecure && uri.GetScheme() != "http")) {
        return std::nullopt;
    }
    return Detail::Origin{*uri.GetHost(), uri.GetPort().value_or(isSecure ? kHttpsPort : kHttpPort), isSecure};
}

std::optional<Detail::Origin> ParseProxy(const std::string& proxy) {
    try {
        const URI uri("http://" + proxy);
        return uri.GetRawPath() ? std::nullopt : GetOrigin(uri);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

/// From the start, since callers send one stream again when they retry. Nothing when it cannot be read.
std::optional<std::string> ReadBody(std::istream* stream) {
    std::string body;
    if (!stream) {
        return body;
    }
    stream->clear();
    stream->seekg(0);
    stream->clear();  // A stream that cannot seek is read from where it stands.
    for (std::array<char, 4096> block; *stream;) {
        stream->read(block.data(), block.size());
        body.append(block.data(), stream->gcount());
    }
    return stream->bad() ? std::nullopt : std::optional(std::move(body));
}

std::optional<Detail::PreparedRequest> Prepare(const Detail::ClientSettings& settings, std::string_view method,
                                               const URI& uri, const HeaderList& headers, std::istream* bodyStream,
                                               std::chrono::seconds timeout, const std::string& serverName) {
    auto server = GetOrigin(uri);
    const auto body = ReadBody(bodyStream);
    if (!server || !body || settings.isProxyMalformed || (!serverName.empty() && !server->isSecure)) {
        return std::nullopt;
    }
    server->serverName = serverName;
    const std::string host = server->host + (uri.GetPort() ? ":" + std::to_string(server->port) : "");
    const std::string target = uri.GetRawPath().value_or("/") + (uri.GetRawQuery() ? "?" + *uri.GetRawQuery() : "");
    auto bytes = Detail::WriteRequest(method, target, host, headers, *body);
    if (!bytes) {
        return std::nullopt;
    }
    return Detail::PreparedRequest{.server = *server,
                                   .bytes = std::move(*bytes),
                                   .isHead = method == "HEAD",
                                   .isKeepAlive = !Headers::HasToken(headers, "Connection", "close"),
                                   .timeout = settings.timeout + timeout};
}

}  // namespace

std::string_view FailureText(int32_t result) {
    switch (result) {
    case kNotRequested:
        return "Invalid Request";
    case kMalformedReply:
        return "Malformed Reply";
    case kHostNotFound:
        return "Host Not Found";
    case kTimedOut:
        return "Timed Out";
    case kConnectionFailed:
        return "Connection Failed";
    case kHandshakeFailed:
        return "Handshake Failed";
    default:
        return {};
    }
}

Client::Client(boost::asio::io_context& ioService, const std::string& proxy, const std::string& caFile,
               int timeoutSeconds, int /*option1*/, int /*option2*/, bool addsErrorMessage,
               std::optional<TlsIdentity> identity) {
    Detail::ClientSettings settings{.proxy = ParseProxy(proxy),
                                    .caFile = caFile,
                                    .identity = std::move(identity),
                                    .timeout = std::chrono::seconds(timeoutSeconds),
                                    .addsErrorMessage = addsErrorMessage};
    settings.isProxyMalformed = !proxy.empty() && !settings.proxy;
    m_pState = std::make_shared<Detail::ClientState>(ioService, std::move(settings));
}

Client::~Client() = default;

void Client::AsyncRequest(std::string_view method, const URI& uri, const HeaderList& requestHeaders,
                          std::istream* requestBody, HeaderList& responseHeaders, std::ostream& responseBody,
                          Completion completion, int timeoutSeconds, const std::string& serverName) {
    auto request = Prepare(m_pState->GetSettings(), method, uri, requestHeaders, requestBody,
                           std::chrono::seconds(timeoutSeconds), serverName);
    auto exchange = std::make_shared<Detail::Exchange>(
        m_pState, std::move(request), Detail::ResponseSink{responseHeaders, responseBody, std::move(completion)});
    boost::asio::post(m_pState->GetStrand(), [exchange = std::move(exchange)] { exchange->Start(); });
}

void Client::Cancel() {
    boost::asio::post(m_pState->GetStrand(), [state = m_pState] { state->CancelAll(); });
}

}  // namespace Sys::Http
