// What a server asks of the code that answers its requests.
#pragma once

#include <functional>
#include <string>

#include "APP/Network/Http/Reply.h"
#include "APP/Network/Http/Request.h"
#include "APP/Network/Http/Tls.h"

namespace Sys::Http {

class RequestHandlerBase {
public:
    /// Sends the reply as it then stands. It may be called at once or later, from any thread, even after the client has
    /// gone or the server has been destroyed; only the first call counts. The request and the reply live for as long as
    /// a copy of it does. Letting go of it without a call closes the connection unanswered.
    using Completion = std::function<void()>;

    virtual ~RequestHandlerBase() = default;

    /// On the server's thread, with a cleared reply. An exception is answered with 500. By default: 501.
    virtual void HandleRequest(const Request& request, Reply& reply, Completion completion);

    /// For handlers that forward requests: the upstream proxy as "address:port", or empty.
    virtual void SetProxy(const std::string& proxy) { m_proxy = proxy; }

    virtual bool IsKeepAlive() const { return true; }

    /// Whether the server speaks TLS, beside plain HTTP on the same port. The request tells which it came by.
    virtual bool IsSecure() const { return false; }

    /// Called by every Server::Start; see UseCertificate.
    virtual void SetupTls(TlsContext& /*context*/) {}

    /// The pass phrase of the private key.
    virtual std::string GetKeyPassword() const { return {}; }

protected:
    std::string m_proxy;
};

}  // namespace Sys::Http
