// A request as the server has received it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "APP/Network/Http/Headers.h"

namespace Sys::Http {

struct Request {
    std::string method;
    std::string uri;  ///< The target as it was sent: not yet parsed, nor decoded.
    int versionMajor = 1;
    int versionMinor = 1;
    HeaderList headers;
    std::string content;                    ///< Binary; a chunked body arrives joined.
    std::optional<uint32_t> clientAddress;  ///< IPv4, in host byte order; absent for any other family.
    bool isSecure = false;                  ///< It arrived over TLS.
    std::string clientName;                 ///< The common name of the client's verified certificate, if it showed one.
};

}  // namespace Sys::Http
