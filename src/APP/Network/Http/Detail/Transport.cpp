/*
 * Carries a connection's bytes over a bare socket until a handshake sets m_pTls; from then on
 * reads, writes and the closing alert go through that TLS stream. Received bytes pass from
 * m_readBuffer into m_input before the reader's handler runs. The stream reaches the socket
 * through a wrapper that measures the thread time of a server's handshake and notices when it
 * begins to wait for the peer. Pending completions share the meter that holds both, since a
 * handler may destroy the transport.
 */
#include "APP/Network/Http/Detail/Transport.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>

#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

namespace Sys::Http::Detail {

namespace asio = boost::asio;

namespace {

std::shared_ptr<TlsContext> MakeTlsContext(TlsContext::method method) {
    auto context = std::make_shared<TlsContext>(method);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    return context;
}

// Asks the server for the certificate of this name, and has the verification compare the
// certificate with it. Both must be set before the handshake starts.
bool ExpectServerName(SSL* connection, const std::string& name) {
    return SSL_set_tlsext_host_name(connection, name.c_str()) == 1 && SSL_set1_host(connection, name.c_str()) == 1;
}

// Processor time of the calling thread, so waiting for a peer does not count. Two readings can be
// subtracted only when both come from the same thread.
std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

// BeginStep and EndStep bracket one run of TLS work: with readings of 5 ms and 7 ms, spent grows
// by 2 ms.
struct Transport::TlsMeter {
    bool isTiming = false;  ///< While a server's handshake lasts.
    std::chrono::nanoseconds spent{};
    std::optional<std::chrono::nanoseconds> stepStart;  ///< Of the thread's time, while a timed step is under way.
    bool hasWritten = false;
    std::function<void()> awaitingPeer;

    void BeginStep() { stepStart = ThreadTime(); }
    void EndStep() {
        if (stepStart) {
            // Emptying stepStart makes a second EndStep add nothing, so a step that was ended
            // early is not counted twice.
            spent += ThreadTime() - *std::exchange(stepStart, std::nullopt);
        }
    }
};

/// The socket under a TLS stream. The stream works on what comes in, and makes what goes out, in the completions of
/// the reads and writes that it asks of this socket: timing those times the TLS, the signatures of its handshakes
/// above all.
class Transport::MeteredSocket {
public:
    using executor_type = Tcp::socket::executor_type;
    using lowest_layer_type = Tcp::socket::lowest_layer_type;

    MeteredSocket(Tcp::socket& socket, std::shared_ptr<TlsMeter> meter)
        : m_socket(socket), m_pMeter(std::move(meter)) {}

    executor_type get_executor() { return m_socket.get_executor(); }
    lowest_layer_type& lowest_layer() { return m_socket.lowest_layer(); }
    const lowest_layer_type& lowest_layer() const { return m_socket.lowest_layer(); }

    template <typename Buffers, typename Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        // A server's first read, for the client's opening message, comes before any write and so
        // does not count as waiting. The callback is taken out before it is called, so it runs at
        // most once each time it is set.
        if (m_pMeter->hasWritten && m_pMeter->awaitingPeer) {
            std::exchange(m_pMeter->awaitingPeer, nullptr)();
        }
        m_socket.async_read_some(buffers, Timed(std::forward<Handler>(handler)));
    }

    template <typename Buffers, typename Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        m_pMeter->hasWritten = true;
        m_socket.async_write_some(buffers, Timed(std::forward<Handler>(handler)));
    }

private:
    /// The meter is shared: the step may end the connection, and its transport with it.
    template <typename Handler>
    auto Timed(Handler&& handler) {
        return [meter = m_pMeter, handler = std::forward<Handler>(handler)](ErrorCode error, size_t size) mutable {
            if (!meter->isTiming) {
                handler(error, size);
                return;
            }
            meter->BeginStep();
            handler(error, size);
            meter->EndStep();  // Unless the handshake's end has counted it already.
        };
    }

    // The transport's own socket, declared there before m_pTls and so destroyed after the stream
    // that holds this reference.
    Tcp::socket& m_socket;
    std::shared_ptr<TlsMeter> m_pMeter;
};

std::shared_ptr<TlsContext> MakeServerTlsContext() {
    return MakeTlsContext(TlsContext::tls_server);
}

std::shared_ptr<TlsContext> MakeClientTlsContext(const std::string& caFile) {
    auto context = MakeTlsContext(TlsContext::tls_client);
    // A client handshake does not fail on an unverified certificate by default; this makes it
    // fail.
    context->set_verify_mode(asio::ssl::verify_peer);
    ErrorCode error;
    context->load_verify_file(caFile, error);
    return error ? nullptr : context;
}

struct Transport::TlsStream : asio::ssl::stream<MeteredSocket> {
    TlsStream(Tcp::socket& socket, const std::shared_ptr<TlsMeter>& meter, TlsContext& context)
        : stream(MeteredSocket(socket, meter), context) {}
};

Transport::Transport(Tcp::socket socket) : m_socket(std::move(socket)), m_pMeter(std::make_shared<TlsMeter>()) {}

Transport::~Transport() = default;

void Transport::AsyncServerHandshake(TlsContext& context, Handler handler) {
    m_pTls = std::make_unique<TlsStream>(m_socket, m_pMeter, context);
    m_pMeter->isTiming = true;
    m_pMeter->BeginStep();  // Its first step is taken here.
    m_pTls->async_handshake(TlsStream::server, [meter = m_pMeter, handler = std::move(handler)](ErrorCode error) {
        // The step that ends it counts before its handler asks what the handshake took.
        meter->isTiming = false;
        meter->EndStep();
        handler(error);
    });
    // Ends the step begun above. The handshake's handler cannot run inside the starting call, and
    // the later steps are timed by the socket wrapper.
    m_pMeter->EndStep();
}

void Transport::AsyncClientHandshake(TlsContext& context, const std::string& serverName, Handler handler) {
    m_pTls = std::make_unique<TlsStream>(m_socket, m_pMeter, context);
    if (!serverName.empty() && !ExpectServerName(m_pTls->native_handle(), serverName)) {
        // Posted rather than called, so the handler does not run before this function has
        // returned.
        asio::post(m_socket.get_executor(), std::bind_front(std::move(handler), asio::error::invalid_argument));
        return;
    }
    m_pTls->async_handshake(TlsStream::client, std::move(handler));
}

// Asked during a handshake, it could find no certificate yet and would keep the empty name for
// good.
const std::string& Transport::GetPeerName() {
    static const std::string kNobody;
    if (!m_pTls) {
        return kNobody;  // Not kept: the connection may turn to TLS.
    }
    if (m_peerName) {
        return *m_peerName;
    }
    SSL* connection = m_pTls->native_handle();
    X509* const certificate = SSL_get0_peer_certificate(connection);
    // OpenSSL also reports X509_V_OK when the peer sent no certificate, so the null check is
    // needed beside it.
    if (certificate == nullptr || SSL_get_verify_result(connection) != X509_V_OK) {
        return m_peerName.emplace();
    }
    const X509_NAME* subject = X509_get_subject_name(certificate);
    // Searching from -1 finds the first common name; a subject without one gives a negative index
    // and so the empty name.
    const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    const ASN1_STRING* name = index < 0 ? nullptr : X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index));
    return name ? m_peerName.emplace(reinterpret_cast<const char*>(ASN1_STRING_get0_data(name)),
                                     ASN1_STRING_length(name))
                : m_peerName.emplace();
}

void Transport::AsyncRead(Handler handler) {
    auto onRead = [this, handler = std::move(handler)](ErrorCode error, size_t size) {
        m_input.append(m_readBuffer.data(), size);
        handler(error);
    };
    if (m_pTls) {
        m_pTls->async_read_some(asio::buffer(m_readBuffer), std::move(onRead));
    } else {
        m_socket.async_read_some(asio::buffer(m_readBuffer), std::move(onRead));
    }
}

void Transport::AsyncWrite(std::string_view bytes, Handler handler) {
    const asio::const_buffer buffer(bytes.data(), bytes.size());
    auto onWritten = [handler = std::move(handler)](ErrorCode error, size_t) { handler(error); };
    if (m_pTls) {
        asio::async_write(*m_pTls, buffer, std::move(onWritten));
    } else {
        asio::async_write(m_socket, buffer, std::move(onWritten));
    }
}

void Transport::AsyncWriteSome(std::string_view bytes, WriteHandler handler) {
    const asio::const_buffer buffer(bytes.data(), bytes.size());
    if (m_pTls) {
        m_pTls->async_write_some(buffer, std::move(handler));
    } else {
        m_socket.async_write_some(buffer, std::move(handler));
    }
}

void Transport::AsyncShutdown(Handler handler) {
    auto closeSendingSide = [this, handler = std::move(handler)](ErrorCode error) {
        m_socket.shutdown(Tcp::socket::shutdown_send, error);
        Drain(handler);
    };
    if (m_pTls) {
        // Only send our closing alert: the peer's is drained with the rest.
        SSL_set_shutdown(m_pTls->native_handle(), SSL_RECEIVED_SHUTDOWN);
        m_pTls->async_shutdown(std::move(closeSendingSide));
    } else {
        closeSendingSide({});
    }
}

// Throws away what still arrives, read below the TLS, until a read fails. The handler therefore
// always gets an error, eof after an orderly close. Nothing here limits the time: a peer that
// keeps its side open holds this until Close.
void Transport::Drain(Handler handler) {
    m_socket.async_read_some(asio::buffer(m_readBuffer), [this, handler = std::move(handler)](ErrorCode error, size_t) {
        if (error) {
            handler(error);
        } else {
            Drain(handler);
        }
    });
}

bool Transport::IsQuiet() {
    char byte;
    // Peeking leaves the byte for a later read. recv gives 1 for waiting data, 0 for a closed
    // side, and -1 with EAGAIN when there is nothing, the one result that counts as quiet. Under
    // TLS it sees raw records, even those that carry no content.
    return m_input.empty() && ::recv(m_socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 &&
           errno == EAGAIN;
}

bool Transport::HasPeerHungUp() {
    // Unlike a peek, this sees a close behind unread data. POLLHUP and POLLERR are reported
    // without being asked for, and the zero timeout makes poll return at once.
    pollfd peer{.fd = m_socket.native_handle(), .events = POLLRDHUP, .revents = 0};
    return ::poll(&peer, 1, 0) > 0 && (peer.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

std::chrono::nanoseconds Transport::GetHandshakeTime() const {
    // A step still under way is not in it, so a callback that runs within a step sees the total up
    // to the one before.
    return m_pMeter->spent;
}

void Transport::OnAwaitingPeer(std::function<void()> awaiting) {
    m_pMeter->awaitingPeer = std::move(awaiting);
}

void Transport::Close() {
    ErrorCode ignored;
    m_socket.close(ignored);
}

}  // namespace Sys::Http::Detail
