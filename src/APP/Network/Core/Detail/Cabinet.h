// Who the cabinet is, and what its site has set for the network.
#pragma once

#include <cstdint>
#include <string>

#include "APP/Network/Core/Parts.h"
#include "APP/Network/Http/Tls.h"

namespace Sys::Net {

inline constexpr char kLogName[] = "network";

struct Cabinet {
    enum class Role { Drive, Terminal, Relay };

    std::string serial;
    int regionCode = 0;
    int timeZoneOffset = 0;  ///< Seconds east of UTC.
    bool isOffline = false;

    Role GetRole() const;
    bool RunsRelay() const { return GetRole() != Role::Drive; }
    std::string GetCountry() const;  ///< Empty for a serial of no known market.
    std::string GetUserAgent() const { return Net::kUserAgentPrefix + serial; }
};

/// See docs/site-settings.md. An address that is not set is 0.
struct NetworkSettings {
    static NetworkSettings Load();

    std::string caFile;
    Http::TlsIdentity shopIdentity;  ///< What the cabinet shows the shop's relay.
    std::string authenticationServer;
    int authenticationTimeout = 0;  ///< Seconds.
    std::uint32_t gateway = 0;
    std::uint32_t wiFiAddress = 0;
    std::string onlineCheckHost;
    std::string terminalNtpFile;
    std::string driveNtpFile;
    std::string networkIdPrefix;
    std::string versionText;
    std::string boardId;
};

}  // namespace Sys::Net
