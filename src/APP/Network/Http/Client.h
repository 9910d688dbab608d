// An HTTP and HTTPS client that carries any number of requests at once and keeps its connections for the next ones.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "APP/Network/Http/Headers.h"
#include "APP/Network/Http/Tls.h"
#include "APP/Network/Http/URI.h"

namespace boost::asio {
class io_context;
}

namespace Sys::Http {

namespace Detail {
class ClientState;
}

/// The results of a request that got no answer.
enum ClientError : int32_t {
    kNotRequested = -1,      ///< The URI, the method, a header or the proxy cannot be used.
    kMalformedReply = -2,    ///< Or too large, or the body stream did not take it.
    kHostNotFound = -3,      ///< The name of the server, or of the proxy.
    kTimedOut = -4,          ///< Or cancelled.
    kConnectionFailed = -5,  ///< Refused, also by the proxy, or lost before the answer was whole.
    kHandshakeFailed = -6,   ///< Which includes a certificate that does not verify, ours or the server's.
};

/// "Host Not Found" for kHostNotFound, and so on; empty for an HTTP status.
std::string_view FailureText(int32_t result);

/// Usable from any thread. Redirects are not followed, and a Content-Encoding is not decoded.
class Client {
public:
    /// Receives the HTTP status, or a ClientError.
    using Completion = std::function<void(int32_t result)>;

    /// `proxy` is "host:port" or empty; every request is tunnelled through it. Servers must have a certificate of the
    /// authority in `caFile`, and one for their name unless they are addressed by number. The option words have no
    /// meaning. With `addsErrorMessage`, a failure leaves its text in the response header "X-Error-Message". A server
    /// that asks who the client is sees `identity`; without one, or when it does not load, TLS fails.
    Client(boost::asio::io_context& ioService, const std::string& proxy, const std::string& caFile, int timeoutSeconds,
           int option1, int option2, bool addsErrorMessage, std::optional<TlsIdentity> identity = {});

    /// Running requests go on to their end.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// Starts a request and returns. The request is copied by the call, its body (null for none) from the stream's
    /// start. The two response arguments must live until the completion, which runs exactly once, on the I/O service,
    /// and never inside this call. Just before it the headers are replaced and a whole body is written; never a part.
    ///
    /// The server has the client's time-out plus `timeoutSeconds` to answer, and as long again for every further
    /// 64 KiB of its answer.
    ///
    /// With a `serverName`, the server's certificate must name it, also when the URI gives the server by number or by
    /// another name; a plain "http" URI is then kNotRequested.
    void AsyncRequest(std::string_view method, const URI& uri, const HeaderList& requestHeaders,
                      std::istream* requestBody, HeaderList& responseHeaders, std::ostream& responseBody,
                      Completion completion, int timeoutSeconds, const std::string& serverName = {});

    /// Every request started so far that is still running completes with kTimedOut. The client stays usable.
    void Cancel();

private:
    std::shared_ptr<Detail::ClientState> m_pState;
};

}  // namespace Sys::Http
