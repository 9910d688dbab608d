// One client of a server, from its first byte to the close.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <mutex>
#include <optional>

#include "APP/Network/Http/Detail/Parser.h"
#include "APP/Network/Http/Detail/Transport.h"
#include "APP/Network/Http/Server.h"

namespace Sys::Http::Detail {

class Listener;

/// In host byte order; nothing for a peer that is not IPv4.
std::optional<uint32_t> AddressOf(const Tcp::socket& socket);

/// The way back to the server's thread for completions, which may outlive the server.
class Mailbox {
public:
    explicit Mailbox(boost::asio::io_context& ioService) : m_pIoService(&ioService) {}

    /// Any thread. Once the mailbox is closed, work is dropped.
    void Post(std::function<void()> work);
    void Close();

private:
    std::mutex m_mutex;
    boost::asio::io_context* m_pIoService;
};

/// Server thread only. Once closed it never touches its listener again, so its last handlers may run after that is
/// gone.
class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
public:
    ServerConnection(Listener& listener, Tcp::socket socket);

    void Start();
    void Close();

    /// Between two requests, and not waiting for a place. Not so before the first: a client only tries again when a
    /// connection has served it before.
    bool IsIdle() const { return m_state == State::Idle && !m_bWaiting; }
    /// While a request is on its way in and has not reached the handler, as before the first one: closing it then
    /// drops no work of the handler's.
    bool IsReadingRequest() const { return !IsClosing() && m_bReadingRequest; }
    bool IsClosing() const { return m_state >= State::Closing; }
    std::optional<uint32_t> GetClientAddress() const { return m_clientAddress; }
    /// The name of the verified client certificate; empty for the one unknown peer, of any address.
    const std::string& GetPeer() const { return m_peer; }
    bool IsKnown() const { return !m_peer.empty(); }
    /// From its first byte of TLS until the handshake ends, also while it waits for its turn.
    bool IsInHandshake() const { return m_bInHandshake; }
    /// Worked on as one of the handshakes at once, since its start: until the handshake waits for the peer's answer.
    bool HoldsHandshake() const { return m_bHoldsTurn; }
    std::chrono::steady_clock::time_point GetHandshakeStart() const { return *m_handshakeStart; }
    /// From a request's first bytes until its reply is written.
    bool HoldsPlace() const { return m_bHasPlace; }

    // For the listener.
    void BeginHandshake();
    void GrantPlace();
    void Wait();

private:
    enum class State { Fresh, Busy, Idle, Closing, Closed };
    using Step = void (ServerConnection::*)();
    class Call;

    /// A handler that goes on with `step`, or closes the connection after an error.
    Transport::Handler Then(Step step);
    void SetTimeout(std::chrono::milliseconds timeout);
    void SetDeadline(std::chrono::steady_clock::time_point deadline);
    std::chrono::milliseconds HeadTimeout() const;

    void ChooseProtocol();
    void AwaitFirstRecord();
    void OnHandshake();
    /// Its part of the handshake is done until the peer answers.
    void GiveUpTurn();
    /// Tells the listener what the handshake has cost of the thread since the last time.
    void ChargeHandshake();
    void EndHandshake();
    void TurnAway();
    void WithPlace(Step next);
    void ReleasePlace();
    void OnRequestBytes();
    void AwaitRequest();
    void ReadRequest();
    void ReadMore();
    void AcceptRequest();
    bool AsksForTls() const;
    void UpgradeToTls();
    void CallHandler();
    void Refuse(StatusCode status);
    void SendReply(const Reply& reply);
    void Send(std::string bytes, Step next);
    void SendMore();
    void ShutDown();

    Listener& m_listener;
    Transport m_transport;
    boost::asio::steady_timer m_timer;
    boost::asio::steady_timer m_recheckTimer;  ///< For the rest of a first TLS record.
    std::optional<uint32_t> m_clientAddress;
    std::string m_peer;
    State m_state = State::Fresh;
    bool m_bHasPlace = false;
    bool m_bInHandshake = false;
    std::optional<std::chrono::steady_clock::time_point> m_handshakeStart;  ///< Until it ends.
    bool m_bHoldsTurn = false;
    std::chrono::nanoseconds m_chargedHandshakeTime{};  ///< Of the handshake's processor time, told to the listener.
    bool m_bWaiting = false;                            ///< In the listener's line for a place.
    Step m_afterPlace = nullptr;
    bool m_bReadingRequest = true;
    char m_firstByte = 0;
    std::string m_output;
    size_t m_niSentBytes = 0;  ///< Of m_output.
    Step m_afterSend = nullptr;

    // Of the current request.
    std::optional<Parser> m_parser;
    Request m_request;
    /// Set once its head is in; its reply has a deadline of its own.
    std::optional<std::chrono::steady_clock::time_point> m_transferDeadline;
    bool m_bSentContinue = false;
    bool m_bHead = false;
    bool m_bKeepAlive = false;
};

}  // namespace Sys::Http::Detail
