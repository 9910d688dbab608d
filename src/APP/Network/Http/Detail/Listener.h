// A server from one Start to the next Stop: the listening socket, the clients that it has let in and the places in
// which their requests are served.
#pragma once

#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "APP/Network/Http/Detail/AcceptThread.h"
#include "APP/Network/Http/Detail/ServerConnection.h"

namespace Sys::Http::Detail {

inline constexpr char kServerLogName[] = "http.server";

/// Server thread only, once constructed.
class Listener : public std::enable_shared_from_this<Listener> {
public:
    /// Throws when the handler's TLS set-up does, or when the endpoint cannot be had.
    Listener(boost::asio::io_context& ioService, const Tcp::endpoint& endpoint, size_t maxClients,
             const ServerLimits& limits, std::shared_ptr<RequestHandlerBase> handler);

    uint16_t GetPort() const { return m_acceptor.local_endpoint().port(); }
    void Accept();
    void Close();

    // For its connections.
    RequestHandlerBase& GetHandler() const { return *m_pHandler; }
    TlsContext& GetTlsContext() const { return *m_pTlsContext; }
    const ServerLimits& GetLimits() const { return m_limits; }
    const std::shared_ptr<Mailbox>& GetMailbox() const { return m_pMailbox; }
    void OnClosed(const std::shared_ptr<ServerConnection>& connection);

    /// Begins the connection's TLS handshake now, or once its turn has come.
    void AskForHandshake(const std::shared_ptr<ServerConnection>& connection);
    /// One of the handshakes worked on waits for its peer's answer, and lets another begin.
    void EndTurn();
    /// Processor time that a handshake has taken of the server's thread, until it shows a certificate.
    void ChargeHandshake(std::chrono::nanoseconds spent);
    struct EndedHandshake {
        std::optional<uint32_t> address;
        std::chrono::steady_clock::duration took;  ///< Counts against its address.
        std::chrono::nanoseconds spent;            ///< All that it was charged.
        bool showedCertificate = false;
        bool heldTurn = false;  ///< Was still one of those worked on.
    };
    /// A handshake has ended, or its connection has closed.
    void EndHandshake(const EndedHandshake& ended);
    /// Whether a connection that has just shown its certificate may stay, perhaps in the place of an idle one of the
    /// same peer.
    bool TakeKnown(const ServerConnection& connection);
    /// Grants the connection a place now, or once one is free.
    void AskForPlace(const std::shared_ptr<ServerConnection>& connection);
    /// Hands the places that are free to those who wait, the peer that holds the fewest first.
    void AdmitWaitingClients();
    /// Counts a place as held by `peer`, or no longer.
    void CountPlace(const std::string& peer);
    void ReleasePlace(const std::string& peer);

private:
    /// Takes the newcomers that the accept thread has handed over.
    void TakeArrived();
    void Take(Tcp::socket socket);
    void ShedLingeringStranger();
    /// Logs what was shed since the last line, at most once a second: an attack would otherwise flood the log.
    void ReportShedding();

    void BeginWaitingHandshakes();
    /// Takes the one to begin of the strangers' line, which is not empty.
    std::shared_ptr<ServerConnection> TakeNextStrangersHandshake(std::chrono::steady_clock::time_point now,
                                                                 long second);
    /// The time that the handshakes of `address` have held lately, halved for each half-life since.
    std::chrono::milliseconds RecentHandshakeTime(std::optional<uint32_t> address,
                                                  std::chrono::steady_clock::time_point now) const;
    /// Whether a handshake from `address` showed a certificate lately, and none of its others stalled since: a
    /// cabinet's, whose handshakes begin before the others' and whatever strangers have spent.
    bool IsCabinetAddress(std::optional<uint32_t> address, std::chrono::steady_clock::time_point now) const;
    /// What the strangers' handshakes may still take of the thread, in seconds; below 0 while they owe.
    double StrangersBudget(std::chrono::steady_clock::time_point now) const;
    /// Wakes once the strangers' budget has grown back.
    void AwaitStrangersBudget(std::chrono::steady_clock::time_point now);
    /// While handshakes wait for their turn, closes one worked on for longer than the grace, or wakes when one will
    /// have been.
    void MakeRoomForHandshake();
    void Grant(const std::shared_ptr<ServerConnection>& connection);
    /// Counts a connection from `address`, and tells how many it opened in the second `now` and the one before.
    size_t CountArrival(std::optional<uint32_t> address, long now);
    size_t ArrivalsFrom(std::optional<uint32_t> address, long now) const;
    size_t PlacesOf(const std::string& peer) const;
    size_t FairShare(const std::string& newcomer) const;
    /// The newest place of another peer that holds more than `share` places whose request is not yet all in, or of
    /// the unknown peer at any stage, or null. What the unknown peer asks is answered by the server alone, so closing
    /// it loses nothing, and a request that it holds in a place, such as one whose answer it does not take, or that
    /// asked for TLS and never begins it, must not keep a cabinet waiting for the head time-out.
    ServerConnection* FindOverShare(const std::string& newcomer, size_t share) const;

    const size_t m_maxClients;
    const ServerLimits m_limits;
    std::shared_ptr<RequestHandlerBase> m_pHandler;
    std::shared_ptr<TlsContext> m_pTlsContext;
    std::shared_ptr<Mailbox> m_pMailbox;
    Tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_handshakeTimer;  ///< For MakeRoomForHandshake.
    boost::asio::steady_timer m_budgetTimer;     ///< For AwaitStrangersBudget.
    bool m_bAwaitingBudget = false;
    std::deque<std::shared_ptr<ServerConnection>> m_handshakeLine;  ///< For their turn, in the order they came.
    /// Of the addresses that were a cabinet's when they came, before the others and whatever strangers have spent.
    std::deque<std::shared_ptr<ServerConnection>> m_cabinetHandshakeLine;
    size_t m_niHandshakes = 0;                                     ///< Worked on.
    bool m_bBeginningHandshakes = false;                           ///< In BeginWaitingHandshakes.
    std::deque<std::shared_ptr<ServerConnection>> m_waiting;       ///< For a place, in the order they asked.
    std::map<std::string, size_t> m_places;                        ///< Held, by peer; none without a place.
    size_t m_niPlaces = 0;                                         ///< Held in all.
    std::vector<std::shared_ptr<ServerConnection>> m_connections;  ///< Oldest first.
    /// Connections opened, by address: the second they were counted in, that second's and the one before.
    struct Arrivals {
        long second = 0;
        size_t inSecond = 0;
        size_t inSecondBefore = 0;
    };
    std::unordered_map<uint32_t, Arrivals> m_arrivals;
    size_t m_niShed = 0;  ///< Closed or turned away since the last report.
    std::chrono::steady_clock::time_point m_lastReport{};
    struct HandshakeTime {
        double seconds = 0;  ///< As it was at `at`.
        std::chrono::steady_clock::time_point at;
        std::optional<std::chrono::steady_clock::time_point> certificateShown;  ///< The last time.
    };
    std::unordered_map<uint32_t, HandshakeTime> m_handshakeTime;  ///< By address.
    /// The strangers' budget as it was at `at`, in seconds of the thread.
    struct Budget {
        double seconds = 0;
        std::chrono::steady_clock::time_point at;
    };
    Budget m_strangersBudget;
    std::unique_ptr<AcceptThread> m_pAcceptThread;  ///< From Accept to Close.
};

}  // namespace Sys::Http::Detail
