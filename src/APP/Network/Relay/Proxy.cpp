/*
 * Ties the HTTPS server, the request handler and the lookup of an upstream proxy into one part
 * that can be started and stopped. The first start makes the handler; stopping only pauses it, so
 * its standings and cache are there for the next start. Settings and the lookup's outcome are
 * passed on to the handler, and are not passed on while there is none. The lookup completes on the
 * server's thread, so it shares the state and the status with the callers under m_mutex.
 */
#include "APP/Network/Relay/Proxy.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "APP/Network/Relay/LogName.h"
#include "APP/Network/Relay/RequestHandler.h"

namespace Sys::Net {
namespace {

using boost::asio::ip::tcp;

constexpr std::size_t kMaxClients = 5;
constexpr std::uint32_t kShopNetwork = 0xC0A80000;  // 192.168.0.0
constexpr std::uint32_t kShopNetmask = 0xFFFF0000;

/// "address:port" of the first result if it lies in the shop's network, else empty.
std::string ChooseUpstreamProxy(const tcp::resolver::results_type& results) {
    if (results.empty()) {
        return {};
    }
    const tcp::endpoint endpoint = *results.begin();
    const boost::asio::ip::address address = endpoint.address();
    if (!address.is_v4() || (address.to_v4().to_uint() & kShopNetmask) != kShopNetwork) {
        return {};
    }
    return address.to_string() + ":" + std::to_string(endpoint.port());
}

}  // namespace

// Proxy.h only declares this type, so the constructor and the destructor, which need it complete
// for the unique_ptr, must stay in this file.
struct Proxy::Lookup {
    tcp::resolver resolver;
};

Proxy::Proxy(const RelaySettings& settings)
    : m_settings(settings),
      m_server(Http::Server::kAnyAddress, kRelayPort, kMaxClients),
      m_pLookup(std::make_unique<Lookup>(Lookup{tcp::resolver(m_server.GetIoService())})) {}

Proxy::~Proxy() {
    stop();
}

void Proxy::start(const std::string& boardSerial) {
    Printf(kLogInfo, " %s: %s(): pcb_serial=%s\n", kRelayLogName, "start", boardSerial.c_str());
    const std::scoped_lock lock(m_mutex);
    m_status.boardSerial = boardSerial;
    if (!m_pHandler) {
        m_pHandler = std::make_shared<RequestHandler>(m_server.GetIoService(), boardSerial, m_settings);
    }
    // If this throws, the handler is kept for the next try, but it is not resumed and the state
    // does not become Passed.
    m_server.Start(m_pHandler);
    m_pHandler->Resume();
    m_eState = CheckState::Passed;
}

void Proxy::stop() {
    Printf(kLogInfo, " %s: %s()\n", kRelayLogName, "stop");
    {
        // Held for this block only: OnResolve takes the same mutex on the server's thread, and
        // could not finish if the server were stopped with it held.
        const std::scoped_lock lock(m_mutex);
        m_pLookup->resolver.cancel();
        m_eState = CheckState::None;
    }
    if (m_pHandler) {
        m_pHandler->Stop();
    }
    m_server.Stop();
}

void Proxy::SetGameServer(const Arcauth::GameServer& server, const std::string& caFile) {
    if (m_pHandler) {
        m_pHandler->SetGameServer(server, caFile);
    }
}

void Proxy::init_data() {
    if (Storage().destroy()) {
        Printf(kLogWarning, " %s: %s(): clear storage\n", kRelayLogName, "init_data");
    }
    if (m_pHandler) {
        m_pHandler->ResetData();
    }
}

CheckState Proxy::GetStatus(Status& status) {
    const std::scoped_lock lock(m_mutex);
    status = m_status;
    return m_eState;
}

void Proxy::Resolve(const std::string& host, const std::string& service) {
    Printf(kLogInfo, " %s: resolve: %s\n", kRelayLogName, host.c_str());
    const std::scoped_lock lock(m_mutex);
    m_eState = CheckState::Running;
    // The completion runs on the server's thread, which ends before this object does.
    m_pLookup->resolver.async_resolve(
        host, service, [this](const boost::system::error_code& error, const tcp::resolver::results_type& results) {
            // A cancelled lookup changes nothing. Any other error arrives with empty results and
            // so counts as "no proxy".
            if (error != boost::asio::error::operation_aborted) {
                OnResolve(ChooseUpstreamProxy(results));
            }
        });
}

void Proxy::OnResolve(const std::string& upstreamProxy) {
    if (upstreamProxy.empty()) {
        Printf(kLogInfo, " %s: proxy not found\n", kRelayLogName);
    } else {
        Printf(kLogInfo, " %s: proxy=%s\n", kRelayLogName, upstreamProxy.c_str());
    }
    const std::scoped_lock lock(m_mutex);
    m_status.upstreamProxy = upstreamProxy;
    m_status.lookupError.clear();
    if (m_pHandler) {
        // The handler locks its own mutex inside this one, so its code must not call into Proxy
        // while holding that mutex.
        m_pHandler->SetProxy(upstreamProxy);
    }
    // A completion that was already queued when stop cancelled the resolver still gets here, and
    // must not turn None back into Passed.
    if (m_eState != CheckState::None) {
        m_eState = CheckState::Passed;
    }
}

}  // namespace Sys::Net
