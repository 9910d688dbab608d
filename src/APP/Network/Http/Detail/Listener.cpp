#include "APP/Network/Http/Detail/Listener.h"

#include <algorithm>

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
    m_waitingClient = std::move(socket);
    AdmitWaitingClient();
}

void Listener::AdmitWaitingClient() {
    if (!m_waitingClient) {
        return;
    }
    const size_t clients = std::ranges::count(m_connections, false, &ServerConnection::IsClosing);
    if (clients < m_maxClients) {
        m_connections.push_back(std::make_shared<ServerConnection>(*this, std::move(*m_waitingClient)));
        m_waitingClient.reset();
        m_connections.back()->Start();
        Accept();
    } else if (const auto idle = std::ranges::find_if(m_connections, &ServerConnection::IsIdle);
               idle != m_connections.end()) {
        (*idle)->Close();  // Which comes back here.
    }
}

void Listener::OnClosed(const std::shared_ptr<ServerConnection>& connection) {
    std::erase(m_connections, connection);
    AdmitWaitingClient();
}

void Listener::Close() {
    ErrorCode ignored;
    m_acceptor.close(ignored);
    m_retryTimer.cancel();
    m_waitingClient.reset();
    m_pMailbox->Close();
    for (const auto& connection : std::exchange(m_connections, {})) {
        connection->Close();
    }
}

}  // namespace Sys::Http::Detail
