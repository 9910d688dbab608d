// A server from one Start to the next Stop: the listening socket and the clients that it has let in.
#pragma once

#include <deque>
#include <vector>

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
    bool HasWaitingClient() const { return !m_waiting.empty(); }
    void OnClosed(const std::shared_ptr<ServerConnection>& connection);

    /// Lets the first waiting client in if there is room, or an idle connection to close for it.
    void AdmitWaitingClient();

private:
    struct Waiting {
        Tcp::socket socket;
        std::optional<uint32_t> address;
    };

    void OnAccepted(ErrorCode error, Tcp::socket socket);
    void Take(Tcp::socket socket);
    void Admit(Tcp::socket socket);
    void TurnAway(Tcp::socket socket);

    size_t CountClients() const;
    size_t Held(std::optional<uint32_t> address) const;
    size_t FairShare(std::optional<uint32_t> newcomer) const;
    /// The newest connection still reading its request, of another address that holds more than `share` places, or
    /// null.
    ServerConnection* FindOverShare(std::optional<uint32_t> newcomer, size_t share) const;

    const size_t m_maxClients;
    const ServerLimits m_limits;
    std::shared_ptr<RequestHandlerBase> m_pHandler;
    std::shared_ptr<TlsContext> m_pTlsContext;
    std::shared_ptr<Mailbox> m_pMailbox;
    Tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_retryTimer;
    std::deque<Waiting> m_waiting;                                 ///< At most one for each place.
    std::vector<std::shared_ptr<ServerConnection>> m_connections;  ///< Oldest first.
};

}  // namespace Sys::Http::Detail
