#include "APP/Network/Http/Detail/ServerConnection.h"

#include <array>
#include <atomic>
#include <boost/asio/post.hpp>
#include <span>

#include "APP/Network/Http/Detail/Listener.h"
#include "APP/Network/Http/Detail/Writer.h"
#include "APP/System/Log/Log.h"

namespace Sys::Http::Detail {
namespace {

constexpr char kTlsHandshakeRecord = 0x16;
constexpr std::chrono::seconds kLingerTime(2);
constexpr size_t kRecordHeaderBytes = 5;  ///< Type, version, and the length of what follows, big-endian.
/// Enough for any client's first flight; a message longer than this is taken as all in once this much has come.
constexpr size_t kFirstRecordPeekBytes = 4096;
/// How often a connection whose first TLS message is not all in looks again: it says nothing when more comes that it
/// has not yet read.
constexpr std::chrono::milliseconds kFirstRecordRecheck(50);
constexpr size_t kHandshakeHeaderBytes = 4;  ///< Type, and the length of what follows, big-endian in three bytes.

/// Whether `bytes`, the start of what a TLS client sent, hold its whole first handshake message, in as many records as
/// it took: a client may split it, and one that stops after a record without the rest would otherwise be worked on
/// while nothing more comes. Anything that is no handshake record is left to the TLS to refuse.
bool HoldsFirstMessage(std::span<const unsigned char> bytes) {
    std::array<unsigned char, kHandshakeHeaderBytes> header{};
    size_t niHeaderBytes = 0;
    size_t niMessageBytes = 0;  ///< Header included, in the records that are all in.
    for (size_t at = 0; at + kRecordHeaderBytes <= bytes.size();) {
        if (bytes[at] != kTlsHandshakeRecord) {
            return true;
        }
        const size_t length = size_t{bytes[at + 3]} << 8 | bytes[at + 4];
        const size_t end = at + kRecordHeaderBytes + length;
        if (end > bytes.size()) {
            return false;
        }
        for (size_t i = at + kRecordHeaderBytes; i < end && niHeaderBytes < header.size(); ++i) {
            header[niHeaderBytes++] = bytes[i];
        }
        niMessageBytes += length;
        at = end;
        const size_t messageLength = size_t{header[1]} << 16 | size_t{header[2]} << 8 | header[3];
        if (niHeaderBytes == header.size() && niMessageBytes >= kHandshakeHeaderBytes + messageLength) {
            return true;
        }
    }
    return false;
}

Reply FinishedStockReply(StatusCode status) {
    Reply reply = StockReply(status);
    FinishReply(reply);
    return reply;
}

/// Nothing for a reply that cannot be the final answer to a request.
std::optional<std::string> WriteFinalReply(const Reply& reply, bool isHead, bool keepAlive) {
    std::string connection = keepAlive ? "keep-alive" : "close";
    if (Headers::Find(reply.headers, "Upgrade") != reply.headers.end()) {
        connection += ", Upgrade";
    }
    return reply.status < kOk ? std::nullopt : WriteReply(reply, isHead, connection);
}

}  // namespace

void Mailbox::Post(std::function<void()> work) {
    const std::scoped_lock lock(m_mutex);
    if (m_pIoService) {
        boost::asio::post(*m_pIoService, std::move(work));
    }
}

void Mailbox::Close() {
    const std::scoped_lock lock(m_mutex);
    m_pIoService = nullptr;
}

/// A request in the handler's hands. The copies of its completion own it.
class ServerConnection::Call {
public:
    Call(Request received, std::weak_ptr<ServerConnection> connection, std::shared_ptr<Mailbox> mailbox)
        : request(std::move(received)), m_pConnection(std::move(connection)), m_pMailbox(std::move(mailbox)) {}

    ~Call() {
        End([](ServerConnection& connection) { connection.Close(); });
    }

    void Answer(Reply answer) {
        End([answer = std::move(answer)](ServerConnection& connection) { connection.SendReply(answer); });
    }

    const Request request;
    Reply reply;

private:
    void End(auto ending) {
        if (m_bEnded.exchange(true)) {
            return;
        }
        m_pMailbox->Post([weak = m_pConnection, ending = std::move(ending)] {
            if (const auto connection = weak.lock(); connection && !connection->IsClosing()) {
                ending(*connection);
            }
        });
    }

    std::weak_ptr<ServerConnection> m_pConnection;
    std::shared_ptr<Mailbox> m_pMailbox;
    std::atomic<bool> m_bEnded = false;
};

std::optional<uint32_t> AddressOf(const Tcp::socket& socket) {
    ErrorCode error;
    const auto address = socket.remote_endpoint(error).address();
    return !error && address.is_v4() ? std::optional(address.to_v4().to_uint()) : std::nullopt;
}

ServerConnection::ServerConnection(Listener& listener, Tcp::socket socket)
    : m_listener(listener),
      m_transport(std::move(socket)),
      m_timer(m_transport.GetSocket().get_executor()),
      m_recheckTimer(m_transport.GetSocket().get_executor()),
      m_clientAddress(AddressOf(m_transport.GetSocket())) {}

void ServerConnection::Start() {
    ErrorCode error;
    m_transport.GetSocket().set_option(Tcp::no_delay(true), error);

    SetTimeout(HeadTimeout());
    m_transport.GetSocket().async_receive(
        boost::asio::buffer(&m_firstByte, 1), Tcp::socket::message_peek,
        [next = Then(&ServerConnection::ChooseProtocol)](ErrorCode error, size_t) { next(error); });
}

void ServerConnection::Close() {
    if (std::exchange(m_state, State::Closed) == State::Closed) {
        return;
    }
    m_transport.Close();
    m_timer.cancel();
    m_recheckTimer.cancel();
    ReleasePlace();
    EndHandshake();
    m_listener.OnClosed(shared_from_this());
}

Transport::Handler ServerConnection::Then(Step step) {
    return [this, self = shared_from_this(), step](ErrorCode error) {
        if (error) {
            Close();
        } else if (m_state != State::Closed) {
            (this->*step)();
        }
    };
}

void ServerConnection::SetTimeout(std::chrono::milliseconds timeout) {
    SetDeadline(std::chrono::steady_clock::now() + timeout);
}

std::chrono::milliseconds ServerConnection::HeadTimeout() const {
    return std::min(m_listener.GetLimits().headTimeout, m_listener.GetLimits().transferTimeout);
}

void ServerConnection::SetDeadline(std::chrono::steady_clock::time_point deadline) {
    m_timer.expires_at(deadline);
    m_timer.async_wait([this, self = shared_from_this()](ErrorCode error) {
        // The timer may have been set anew while this was already queued.
        if (!error && m_timer.expiry() <= std::chrono::steady_clock::now()) {
            Close();
        }
    });
}

void ServerConnection::ChooseProtocol() {
    m_parser.emplace(Parser::Expect::Request, m_listener.GetLimits().contentBytes);
    if (m_firstByte == kTlsHandshakeRecord && m_listener.GetHandler().IsSecure()) {
        m_bInHandshake = true;
        AwaitFirstRecord();
    } else {
        WithPlace(&ServerConnection::ReadRequest);  // The first byte is there.
    }
}

/// The handshakes worked on at once are for those whose first message is all in: a client's first flight comes in one
/// go, and one that trickles it, or stops half-way, in one record or after a few, keeps no other's handshake waiting.
/// It has the head time-out.
void ServerConnection::AwaitFirstRecord() {
    std::array<unsigned char, kFirstRecordPeekBytes> bytes;
    ErrorCode error;
    const size_t size = m_transport.GetSocket().receive(boost::asio::buffer(bytes), Tcp::socket::message_peek, error);
    if (error || size == 0) {
        Close();
        return;
    }
    if (size == bytes.size() || HoldsFirstMessage(std::span(bytes).first(size))) {
        m_listener.AskForHandshake(shared_from_this());
        return;
    }
    m_recheckTimer.expires_after(kFirstRecordRecheck);
    m_recheckTimer.async_wait(Then(&ServerConnection::AwaitFirstRecord));
}

void ServerConnection::BeginHandshake() {
    m_handshakeStart = std::chrono::steady_clock::now();
    m_bHoldsTurn = true;
    if (m_transport.HasPeerHungUp()) {
        Close();  // What the server would send could not reach it, and its first flight costs a signature.
        return;
    }
    // Told on the next turn of the thread: the TLS stream is in the middle of its step.
    m_transport.OnAwaitingPeer([weak = weak_from_this(), executor = m_transport.GetSocket().get_executor()] {
        boost::asio::post(executor, [weak] {
            if (const auto connection = weak.lock(); connection && !connection->IsClosing()) {
                connection->GiveUpTurn();
            }
        });
    });
    m_transport.AsyncServerHandshake(m_listener.GetTlsContext(), Then(&ServerConnection::OnHandshake));
}

void ServerConnection::GiveUpTurn() {
    if (std::exchange(m_bHoldsTurn, false)) {
        ChargeHandshake();
        m_listener.EndTurn();
    }
}

void ServerConnection::ChargeHandshake() {
    const std::chrono::nanoseconds spent = m_transport.GetHandshakeTime();
    m_listener.ChargeHandshake(spent - std::exchange(m_chargedHandshakeTime, spent));
}

void ServerConnection::EndHandshake() {
    m_transport.OnAwaitingPeer(nullptr);
    if (const auto start = std::exchange(m_handshakeStart, std::nullopt)) {
        ChargeHandshake();
        // What a shop certificate's handshake took counts for nothing: a cabinet makes many, slower under a flood.
        m_listener.EndHandshake(
            {.address = m_clientAddress,
             .took = IsKnown() ? std::chrono::steady_clock::duration{} : std::chrono::steady_clock::now() - *start,
             .spent = m_chargedHandshakeTime,
             .showedCertificate = IsKnown(),
             .heldTurn = std::exchange(m_bHoldsTurn, false)});
    }
}

void ServerConnection::OnHandshake() {
    m_bInHandshake = false;
    // Only a request that asked for TLS holds a place through a handshake; the place moves to the peer that it has
    // now shown itself to be.
    const bool isUpgrade = m_bHasPlace;
    const std::string& peer = m_transport.GetPeerName();
    if (isUpgrade) {
        m_listener.ReleasePlace(m_peer);
        m_listener.CountPlace(peer);
    }
    m_peer = peer;
    EndHandshake();
    if (IsKnown() && !m_listener.TakeKnown(*this)) {
        TurnAway();
    } else if (isUpgrade) {
        CallHandler();  // RFC 2817: the request that asked for it is answered after the handshake, as it came.
    } else if (!m_transport.GetInput().empty()) {
        OnRequestBytes();
    } else {
        m_transport.AsyncRead(Then(&ServerConnection::OnRequestBytes));
    }
}

/// Over its TLS, so that the client sees the answer and not a broken handshake.
void ServerConnection::TurnAway() {
    m_bReadingRequest = false;
    m_bKeepAlive = false;
    Reply reply = FinishedStockReply(kServiceUnavailable);
    Headers::Set(reply.headers, "Retry-After", "1");
    SendReply(reply);
}

void ServerConnection::WithPlace(Step next) {
    if (m_bHasPlace) {
        (this->*next)();
        return;
    }
    m_afterPlace = next;
    m_listener.AskForPlace(shared_from_this());
}

/// For as long as it takes: the places may be held by requests that wait for the game server, and a stranger who
/// waits is closed as soon as another takes its place.
void ServerConnection::Wait() {
    m_bWaiting = true;
    m_timer.expires_at(std::chrono::steady_clock::time_point::max());
}

void ServerConnection::GrantPlace() {
    m_bHasPlace = true;
    if (std::exchange(m_bWaiting, false)) {
        SetTimeout(HeadTimeout());  // The head's time begins now: the wait was the server's.
    }
    (this->*std::exchange(m_afterPlace, nullptr))();
}

void ServerConnection::ReleasePlace() {
    if (std::exchange(m_bHasPlace, false)) {
        m_listener.ReleasePlace(m_peer);
    }
}

void ServerConnection::OnRequestBytes() {
    WithPlace(&ServerConnection::ReadRequest);
}

/// The place goes back between two requests, so that a keep-alive client beyond the places waits for one instead of
/// being closed, and pays no new handshake for its next request.
void ServerConnection::AwaitRequest() {
    m_parser.emplace(Parser::Expect::Request, m_listener.GetLimits().contentBytes);
    m_transferDeadline.reset();
    m_bReadingRequest = true;
    m_bSentContinue = false;
    m_bHead = false;
    m_state = State::Idle;
    ReleasePlace();
    m_listener.AdmitWaitingClients();
    if (m_state == State::Closed) {
        return;
    }
    if (!m_transport.GetInput().empty()) {
        OnRequestBytes();
        return;
    }
    SetTimeout(m_listener.GetLimits().idleTimeout);
    m_transport.AsyncRead(Then(&ServerConnection::OnRequestBytes));
}

/// The head must come within the head time-out, and the body within the transfer time-out with no long silence; a
/// peer that trickles or says nothing holds its place no longer than that.
void ServerConnection::ReadRequest() {
    const bool wasIdle = m_state == State::Idle;
    const Parser::Result result = m_parser->Parse(m_transport.GetInput());
    const bool hasHead = m_parser->HasHead();
    if (hasHead || m_state != State::Fresh) {
        m_state = State::Busy;
    }
    const auto now = std::chrono::steady_clock::now();
    if (hasHead && !m_transferDeadline) {
        m_transferDeadline = now + m_listener.GetLimits().transferTimeout;
    }
    switch (result) {
    case Parser::Result::NeedMore:
        if (hasHead) {
            SetDeadline(std::min(*m_transferDeadline, now + HeadTimeout()));
        } else if (wasIdle) {
            SetTimeout(HeadTimeout());
        }
        ReadMore();
        break;
    case Parser::Result::Done:
        AcceptRequest();
        break;
    case Parser::Result::Malformed:
        Refuse(kBadRequest);
        break;
    case Parser::Result::TooLarge:
        Refuse(kRequestEntityTooLarge);
        break;
    }
}

void ServerConnection::ReadMore() {
    if (m_parser->HasHead() && !m_bSentContinue &&
        Headers::HasToken(m_parser->GetMessage().headers, "Expect", "100-continue")) {
        m_bSentContinue = true;
        Send(*WriteReply(StockReply(kContinue), false, {}), &ServerConnection::ReadMore);
    } else {
        m_transport.AsyncRead(Then(&ServerConnection::ReadRequest));
    }
}

void ServerConnection::AcceptRequest() {
    m_bReadingRequest = false;
    ParsedMessage& message = m_parser->GetMessage();
    if (NeedsLength(message.method) && !m_parser->StatesLength()) {
        Refuse(kLengthRequired);
        return;
    }
    m_bHead = message.method == "HEAD";
    m_bKeepAlive = m_parser->IsKeepAlive() && m_listener.GetHandler().IsKeepAlive();
    m_request = {.method = std::move(message.method),
                 .uri = std::move(message.target),
                 .versionMajor = message.versionMajor,
                 .versionMinor = message.versionMinor,
                 .headers = std::move(message.headers),
                 .content = std::move(message.content),
                 .clientAddress = m_clientAddress,
                 .isSecure = m_transport.IsSecure(),
                 .clientName = m_transport.GetPeerName()};

    if (!AsksForTls()) {
        CallHandler();
    } else if (!m_transport.GetInput().empty()) {
        Refuse(kBadRequest);  // Bytes sent in the clear must not count as sent over TLS.
    } else {
        Reply reply = StockReply(kSwitchingProtocols);
        Headers::Set(reply.headers, "Upgrade", "TLS/1.0, HTTP/1.1");
        m_transferDeadline = std::chrono::steady_clock::now() + m_listener.GetLimits().transferTimeout;
        Send(*WriteReply(reply, false, "Upgrade"), &ServerConnection::UpgradeToTls);
    }
}

bool ServerConnection::AsksForTls() const {
    return !m_transport.IsSecure() && m_listener.GetHandler().IsSecure() &&
           Headers::HasToken(m_request.headers, "Connection", "Upgrade") &&
           Headers::Find(m_request.headers, "Upgrade", R"(TLS(/1\.\d)?)") != m_request.headers.end();
}

/// The handshake waits for its turn as one on a connection of its own does, and its certificate counts the same.
void ServerConnection::UpgradeToTls() {
    m_bInHandshake = true;
    SetTimeout(HeadTimeout());
    m_transport.GetSocket().async_wait(
        Tcp::socket::wait_read, [next = Then(&ServerConnection::AwaitFirstRecord)](ErrorCode error) { next(error); });
}

void ServerConnection::CallHandler() {
    m_timer.expires_at(std::chrono::steady_clock::time_point::max());
    const auto call = std::make_shared<Call>(std::move(m_request), weak_from_this(), m_listener.GetMailbox());
    try {
        m_listener.GetHandler().HandleRequest(call->request, call->reply, [call] { call->Answer(call->reply); });
    } catch (const std::exception& exception) {
        Printf(kLogError, " %s: request handler failed: %s\n", kServerLogName, exception.what());
        call->Answer(FinishedStockReply(kInternalServerError));
    }
}

void ServerConnection::Refuse(StatusCode status) {
    m_bReadingRequest = false;
    m_bKeepAlive = false;  // There is no telling where the next request begins.
    SendReply(FinishedStockReply(status));
}

void ServerConnection::SendReply(const Reply& reply) {
    const bool keepAlive = m_bKeepAlive && !Headers::HasToken(reply.headers, "Connection", "close");
    std::optional<std::string> bytes = WriteFinalReply(reply, m_bHead, keepAlive);
    if (!bytes) {
        Printf(kLogError, " %s: reply with an illegal status or header, status=%d\n", kServerLogName, reply.status);
        bytes = WriteFinalReply(FinishedStockReply(kInternalServerError), m_bHead, keepAlive);
    }
    m_transferDeadline = std::chrono::steady_clock::now() + m_listener.GetLimits().transferTimeout;
    Send(std::move(*bytes), keepAlive ? &ServerConnection::AwaitRequest : &ServerConnection::ShutDown);
}

void ServerConnection::Send(std::string bytes, Step next) {
    m_output = std::move(bytes);
    m_niSentBytes = 0;
    m_afterSend = next;
    SendMore();
}

/// Within the transfer time-out, and with no silence longer than the head time-out: a peer that takes nothing of its
/// reply holds its place no longer than one that sends nothing of its request.
void ServerConnection::SendMore() {
    if (m_niSentBytes == m_output.size()) {
        (this->*m_afterSend)();
        return;
    }
    SetDeadline(std::min(*m_transferDeadline, std::chrono::steady_clock::now() + HeadTimeout()));
    m_transport.AsyncWriteSome(std::string_view(m_output).substr(m_niSentBytes),
                               [this, self = shared_from_this()](ErrorCode error, size_t size) {
                                   if (error) {
                                       Close();
                                   } else if (m_state != State::Closed) {
                                       m_niSentBytes += size;
                                       SendMore();
                                   }
                               });
}

void ServerConnection::ShutDown() {
    m_state = State::Closing;
    ReleasePlace();
    SetTimeout(kLingerTime);
    m_transport.AsyncShutdown(Then(&ServerConnection::Close));
    m_listener.AdmitWaitingClients();
}

}  // namespace Sys::Http::Detail
