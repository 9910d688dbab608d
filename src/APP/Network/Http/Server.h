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
    /// Connections open at once that have shown no client certificate, or are still in their handshake, whatever
    /// their addresses: a newcomer beyond them closes one of those of the address that holds the most, or of equals
    /// the one that opens the most, one in its TLS handshake only when that address has no other, the oldest first,
    /// and one that is being answered only when there is no other; a newcomer is itself closed only where its address
    /// opens connections as a flood does and holds its share already. A cabinet's handshake takes milliseconds from an
    /// address of its own, and neither a stranger's bytes in the clear nor its many handshakes cut it short. Those
    /// that have been answered and wait for the stranger to close count as well, and go before any other. New
    /// connections are taken off the system's queue as they come by a thread of their own, which closes at once, by
    /// the same rule, those beyond this that the server's thread has not taken yet, except those of an address whose
    /// handshake showed a certificate lately.
    size_t strangerConnections = 256;
    /// Connections open at once with one client certificate: a newcomer beyond them closes the oldest of them that is
    /// between two requests, or is answered 503 over its TLS.
    size_t peerConnections = 64;
    /// TLS handshakes worked on at once; the others wait for one to end, the first of the address whose handshakes
    /// without a client certificate held them the least time lately first, and of those the one that opened the
    /// fewest connections in the last two seconds. So a flood of handshakes keeps the server's thread taking new
    /// connections and answering requests, and a cabinet's handshake is worked on soon after it comes.
    size_t handshakes = 8;
    /// A handshake is worked on from its first message all in until it waits for the peer's answer to what the server
    /// sent: the time that the answer takes on a slow link is the link's, and holds none of the handshakes at once.
    /// While others wait, one that has been worked on for longer than this gives way, one of the address that holds the
    /// most such first: a cabinet's takes milliseconds, and one that does not take what it is sent must not keep the
    /// others out.
    std::chrono::milliseconds handshakeGrace = std::chrono::milliseconds(500);
    /// Of the server's thread, the processor time that handshakes without a client certificate may take on average,
    /// 0 to 1: beyond it, only the addresses whose handshakes showed a certificate lately, and that open connections
    /// no faster than a cabinet does, begin theirs until the time has grown back. So a flood of handshakes from any
    /// number of addresses leaves the rest of the thread to the cabinets' requests and handshakes. A cabinet's
    /// handshake costs nothing of it.
    double strangerHandshakeShare = 0.25;
};

/// Start, Stop and the destructor must not overlap, nor be called on the server's own thread.
class Server {
public:
    static constexpr uint32_t kAnyAddress = 0;

    /// `address` is IPv4, in host byte order. At most `maxClients` requests are read, handled and answered at once;
    /// a connection between two requests holds no place, so keep-alive clients beyond that wait for one and are not
    /// closed. A peer is the name of a verified client certificate; every connection without one is the one unknown
    /// peer, whatever its address. The places are shared evenly among the peers that hold or want one: a peer below
    /// its share takes the place of a request that is not yet all in from a peer above it, or of any request of the
    /// unknown peer above it, or waits first in line. So
    /// a host that opens many connections from many addresses and says nothing, or sends its heads and bodies
    /// slowly, cannot keep the cabinets out.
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
