// The relay: an HTTPS server on the terminal, through which a shop's cabinets reach the game server.
// It keeps the shop's crowns and rankings, caches resources, and holds results back while the server is away.
#pragma once

#include <boost/system/error_code.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "APP/Network/Core/Parts.h"
#include "APP/Network/Http/Server.h"
#include "common/Clock.h"

namespace Sys::Net {

class RequestHandler;

struct RelaySettings {
    const common::Clock* clock = &common::Clock::System();
    std::chrono::milliseconds flushDelay = std::chrono::seconds(30);  ///< Between two tries of a stocked upload.
    /// Hears, on the network thread, how the game server took a cabinet's request at its last try, before the cabinet
    /// has its answer: the server's error of a time-out, an unknown host or a refused connection; the protocol's
    /// internal server error for a 500 to a request sent again; else no error once the server has answered. Nothing of
    /// a request that the relay answered itself, that a stop cancelled, that could not be made, whose reply was
    /// damaged or whose handshake failed, nor of the upload stock's sends.
    std::function<void(const boost::system::error_code&)> onServerResult;
};

/// Its operations must not overlap, except GetStatus. What it holds survives a stop and a start.
class Proxy final : public RelayPart {
public:
    explicit Proxy(const RelaySettings& settings = {});
    ~Proxy() override;

    /// Throws when the certificate, the key or the port cannot be had.
    void start(const std::string& boardSerial) override;
    void stop() override;

    /// Does nothing before the first start. Until it is called, whatever would be forwarded gets 403.
    void SetGameServer(const Arcauth::GameServer& server, const std::string& caFile) override;

    /// Forgets the crowns, the rankings and the cached resources.
    void init_data() override;

    CheckState GetStatus(Status& status) override;

    /// Looks up the upstream proxy, and from then on forwards through it; one outside 192.168.0.0/16 counts as none.
    void Resolve(const std::string& host, const std::string& service);

private:
    struct Lookup;

    void OnResolve(const std::string& upstreamProxy);

    const RelaySettings m_settings;
    Http::Server m_server;

    std::mutex m_mutex;  ///< Guards what follows.
    std::unique_ptr<Lookup> m_pLookup;
    std::shared_ptr<RequestHandler> m_pHandler;  ///< Made by the first start.
    CheckState m_eState = CheckState::None;
    Status m_status;
};

}  // namespace Sys::Net
