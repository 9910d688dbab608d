// A TCP connection that can be turned into a TLS connection, with the bytes received and not yet used.
#pragma once

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "APP/Network/Http/Tls.h"

namespace Sys::Http::Detail {

using ErrorCode = boost::system::error_code;
using Tcp = boost::asio::ip::tcp;

/// TLS 1.2 and later, still without a certificate.
std::shared_ptr<TlsContext> MakeServerTlsContext();

/// TLS 1.2 and later, trusting the authorities in `caFile` and no others. Null when the file cannot be loaded.
std::shared_ptr<TlsContext> MakeClientTlsContext(const std::string& caFile);

/// One operation at a time. Its handler runs on the socket's executor and must keep the transport alive.
class Transport {
public:
    using Handler = std::function<void(ErrorCode)>;

    explicit Transport(Tcp::socket socket);
    ~Transport();

    Tcp::socket& GetSocket() { return m_socket; }
    std::string& GetInput() { return m_input; }
    bool IsSecure() const { return m_pTls != nullptr; }
    /// The common name of the peer's certificate once it has verified; empty when there is none. Asked after the
    /// handshake, and then kept.
    const std::string& GetPeerName();

    void AsyncServerHandshake(TlsContext& context, Handler handler);

    /// The server's certificate must be for `serverName`, unless that is empty.
    void AsyncClientHandshake(TlsContext& context, const std::string& serverName, Handler handler);

    /// Appends at least one byte to the input. An orderly close gives boost::asio::error::eof.
    void AsyncRead(Handler handler);

    using WriteHandler = std::function<void(ErrorCode, size_t)>;

    /// The bytes must stay until the handler runs.
    void AsyncWrite(std::string_view bytes, Handler handler);
    /// Writes at least one of the bytes, and tells how many.
    void AsyncWriteSome(std::string_view bytes, WriteHandler handler);

    /// Says that nothing more will be sent, and reads on until the peer has closed too: closing with bytes unread would
    /// reset the connection and could take the last reply with it.
    void AsyncShutdown(Handler handler);

    /// Whether the peer has neither closed the connection nor sent anything unasked.
    bool IsQuiet();
    /// Whether the peer has closed its side or reset the connection, whatever it sent before.
    bool HasPeerHungUp();

    /// The processor time of the thread that ran them that the steps of this server's TLS handshake have taken so
    /// far: what a peer costs a server before it is known.
    std::chrono::nanoseconds GetHandshakeTime() const;
    /// Called once, when the TLS first waits for the peer after it has sent something: in a handshake, the server's
    /// part is then done until the peer answers, however long its link takes.
    void OnAwaitingPeer(std::function<void()> awaiting);

    /// Aborts the pending operation.
    void Close();

private:
    struct TlsStream;
    class MeteredSocket;
    struct TlsMeter;
    static constexpr size_t kReadBytes = 16 << 10;

    void Drain(Handler handler);

    Tcp::socket m_socket;
    std::shared_ptr<TlsMeter> m_pMeter;  ///< Shared with the steps under way, which may outlive the transport.
    std::unique_ptr<TlsStream> m_pTls;
    std::optional<std::string> m_peerName;
    std::string m_input;
    std::array<char, kReadBytes> m_readBuffer;
};

}  // namespace Sys::Http::Detail
