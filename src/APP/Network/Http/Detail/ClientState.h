// What the requests of one client share. They keep it alive when the client itself has gone.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "APP/Network/Http/Detail/Transport.h"

namespace Sys::Http::Detail {

class Exchange;

/// A server or a proxy to connect to.
struct Origin {
    std::string host;  ///< As a URI writes it.
    uint16_t port = 0;
    bool isSecure = false;
    std::string serverName;  ///< What the certificate must name in place of the host; empty for the host.

    auto operator<=>(const Origin&) const = default;
};

struct ClientSettings {
    std::optional<Origin> proxy;
    bool isProxyMalformed = false;
    std::string caFile;
    std::optional<TlsIdentity> identity;
    std::chrono::seconds timeout{};
    bool addsErrorMessage = false;
};

/// All but the settings and the strand itself are for code on the strand.
class ClientState {
public:
    using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;

    ClientState(boost::asio::io_context& ioService, ClientSettings settings)
        : m_strand(ioService.get_executor()), m_settings(std::move(settings)) {}

    const Strand& GetStrand() const { return m_strand; }
    const ClientSettings& GetSettings() const { return m_settings; }

    /// Null while the CA file cannot be loaded.
    TlsContext* GetTlsContext();

    /// A kept connection that still looks usable, or null.
    std::unique_ptr<Transport> TakeConnection(const Origin& origin);
    void KeepConnection(const Origin& origin, std::unique_ptr<Transport> connection);

    void OnStarted(const std::weak_ptr<Exchange>& exchange) { m_running.insert(exchange); }
    void OnFinished(const std::weak_ptr<Exchange>& exchange) { m_running.erase(exchange); }
    void CancelAll();

private:
    const Strand m_strand;
    const ClientSettings m_settings;
    std::shared_ptr<TlsContext> m_pTlsContext;
    bool m_bHasIdentity = false;  ///< The context holds the identity of the settings.
    std::set<std::weak_ptr<Exchange>, std::owner_less<>> m_running;

    /// Nothing is pending on these, so they do not keep the I/O service running.
    std::multimap<Origin, std::unique_ptr<Transport>> m_keptConnections;
};

}  // namespace Sys::Http::Detail
