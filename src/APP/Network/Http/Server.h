// An HTTP/1.1 server with a thread of its own. One port serves both plain HTTP and TLS.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "APP/Network/Http/RequestHandlerBase.h"

namespace boost::asio {
class io_context;
}

namespace Sys::Http {

/// What a client may ask of the server. A handler may take as long as it likes.
struct ServerLimits {
    size_t contentBytes = 16 << 20;                                        ///< A larger body is answered 413.
    std::chrono::milliseconds transferTimeout = std::chrono::seconds(20);  ///< For a handshake, a request or a reply.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);      ///< Between two requests.
    /// For a new connection's handshake and request head, a request's head from its first byte, and the longest
    /// silence within a request or while a reply waits for the peer to take it; never longer than the transfer
    /// time-out.
    std::chrono::milliseconds headTimeout = std::chrono::seconds(5);
};

/// Start, Stop and the destructor must not overlap, nor be called on the server's own thread.
class Server {
public:
    static constexpr uint32_t kAnyAddress = 0;

    /// `address` is IPv4, in host byte order. A client beyond `maxClients` takes the place of one that is between two
    /// requests, or of one whose request is not yet all in, from an address that holds more than its fair share of the
    /// places; or it waits for a place, as many as there are places and none beyond its address's share; or it is
    /// answered 503 at once. So a host that opens many connections and says nothing, or sends its bodies slowly,
    /// cannot keep the others out.
    Server(uint32_t address, uint16_t port, size_t maxClients, const ServerLimits& limits = {});
    ~Server();

    /// Run by the server's thread while it is started; a handler puts its own timers and clients on it.
    boost::asio::io_context& GetIoService();

    /// Does nothing while started. Throws what SetupTls throws, or boost::system::system_error when the port cannot be
    /// had; the server then stays stopped.
    void Start(std::shared_ptr<RequestHandlerBase> handler);

    /// Closes every connection, runs what is ready on the I/O service (such as the completions of cancelled requests),
    /// ends the thread and lets go of the handler. What is still waiting there goes on after the next Start.
    void Stop();

    /// The port listened on since the last Start: the system's choice when 0 was asked for.
    uint16_t GetPort() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace Sys::Http
