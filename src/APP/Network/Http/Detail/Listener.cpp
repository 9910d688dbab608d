#include "APP/Network/Http/Detail/Listener.h"

#include <algorithm>
#include <boost/asio/write.hpp>

#include "APP/Network/Http/Detail/Writer.h"
#include "APP/System/Log/Log.h"

namespace Sys::Http::Detail {
namespace {

constexpr std::chrono::seconds kAcceptRetryDelay(1);

std::shared_ptr<TlsContext> SetUpTls(RequestHandlerBase& handler) {
    auto context = MakeServerTlsContext();
    handler.SetupTls(*context);
    return context;
}

}  // namespace

Listener::Listener(boost::asio::io_context& ioService, const Tcp::endpoint& endpoint, size_t maxClients,
                   const ServerLimits& limits, std::shared_ptr<RequestHandlerBase> handler)
    : m_maxClients(maxClients),
      m_limits(limits),
      m_pHandler(std::move(handler)),
      m_pTlsContext(SetUpTls(*m_pHandler)),
      m_pMailbox(std::make_shared<Mailbox>(ioService)),
      m_acceptor(ioService, endpoint),
      m_retryTimer(ioService) {}

void Listener::Accept() {
    m_acceptor.async_accept(std::bind_front(&Listener::OnAccepted, shared_from_this()));
}

void Listener::OnAccepted(ErrorCode error, Tcp::socket socket) {
    if (!m_acceptor.is_open()) {
        return;
    }
    if (error) {
        // Most likely out of descriptors; trying again at once would only spin.
        Printf(kLogError, " %s: accept failed: %s\n", kServerLogName, error.message().c_str());
        m_retryTimer.expires_after(kAcceptRetryDelay);
        m_retryTimer.async_wait([self = shared_from_this()](ErrorCode) { self->Accept(); });
        return;
    }
    Take(std::move(socket));
    Accept();
}

/// A place that is being closed for a newcomer comes back through OnClosed, which lets in the first who waits.
void Listener::Take(Tcp::socket socket) {
    const std::optional<uint32_t> address = AddressOf(socket);
    if (CountClients() < m_maxClients) {
        Admit(std::move(socket));
        return;
    }
    const auto idle = std::ranges::find_if(m_connections, &ServerConnection::IsIdle);
    const size_t share = FairShare(address);
    ServerConnection* const overShare = Held(address) < share ? FindOverShare(address, share) : nullptr;
    if (idle != m_connections.end() || overShare) {
        m_waiting.push_front({std::move(socket), address});
        (idle != m_connections.end() ? **idle : *overShare).Close();
        return;
    }
    const size_t waitingFromThere = std::ranges::count(m_waiting, address, &Waiting::address);
    if (m_waiting.size() < m_maxClients && waitingFromThere < share) {
        m_waiting.push_back({std::move(socket), address});
        return;
    }
    TurnAway(std::move(socket));
}

void Listener::Admit(Tcp::socket socket) {
    m_connections.push_back(std::make_shared<ServerConnection>(*this, std::move(socket)));
    m_connections.back()->Start();
}

void Listener::TurnAway(Tcp::socket socket) {
    Printf(kLogWarning, " %s: all places taken: a client is turned away\n", kServerLogName);
    Reply reply = StockReply(kServiceUnavailable);
    FinishReply(reply);
    const auto bytes = std::make_shared<const std::string>(WriteReply(reply, false, "close").value());
    const auto owned = std::make_shared<Tcp::socket>(std::move(socket));
    boost::asio::async_write(*owned, boost::asio::buffer(*bytes), [owned, bytes](ErrorCode, size_t) {
        ErrorCode ignored;
        owned->shutdown(Tcp::socket::shutdown_both, ignored);
        owned->close(ignored);
    });
}

void Listener::AdmitWaitingClient() {
    if (m_waiting.empty()) {
        return;
    }
    if (CountClients() < m_maxClients) {
        Tcp::socket socket = std::move(m_waiting.front().socket);
        m_waiting.pop_front();
        Admit(std::move(socket));
    } else if (const auto idle = std::ranges::find_if(m_connections, &ServerConnection::IsIdle);
               idle != m_connections.end()) {
        (*idle)->Close();  // Which comes back here.
    }
}

size_t Listener::CountClients() const {
    return std::ranges::count(m_connections, false, &ServerConnection::IsClosing);
}

size_t Listener::Held(std::optional<uint32_t> address) const {
    return std::ranges::count_if(m_connections, [&](const auto& connection) {
        return !connection->IsClosing() && connection->GetClientAddress() == address;
    });
}

/// The places divided evenly among the addresses that hold or want one, rounded up.
size_t Listener::FairShare(std::optional<uint32_t> newcomer) const {
    std::vector<std::optional<uint32_t>> addresses = {newcomer};
    for (const auto& connection : m_connections) {
        if (!connection->IsClosing()) {
            addresses.push_back(connection->GetClientAddress());
        }
    }
    for (const Waiting& waiting : m_waiting) {
        addresses.push_back(waiting.address);
    }
    // The iterator forms: clang's own ranges refuse std::ranges::unique on this library.
    std::sort(addresses.begin(), addresses.end());
    const size_t count = static_cast<size_t>(std::unique(addresses.begin(), addresses.end()) - addresses.begin());
    return (m_maxClients + count - 1) / count;
}

ServerConnection* Listener::FindOverShare(std::optional<uint32_t> newcomer, size_t share) const {
    for (auto connection = m_connections.rbegin(); connection != m_connections.rend(); ++connection) {
        const std::optional<uint32_t> address = (*connection)->GetClientAddress();
        if ((*connection)->IsReadingRequest() && address != newcomer && Held(address) > share) {
            return connection->get();
        }
    }
    return nullptr;
}

void Listener::OnClosed(const std::shared_ptr<ServerConnection>& connection) {
    std::erase(m_connections, connection);
    AdmitWaitingClient();
}

void Listener::Close() {
    ErrorCode ignored;
    m_acceptor.close(ignored);
    m_retryTimer.cancel();
    m_waiting.clear();
    m_pMailbox->Close();
    for (const auto& connection : std::exchange(m_connections, {})) {
        connection->Close();
    }
}

}  // namespace Sys::Http::Detail
