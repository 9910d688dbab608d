// Requests that no HTTP server may hand to its handler, each with the status that refuses it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rig {

struct MalformedRequest {
    std::string bytes;
    int status = 0;
    bool isPlainOnly = false;  ///< Asks for TLS in the clear: over TLS it is no fault.
};

/// For a server that takes bodies of at most `contentBytes`. Each asks for the connection to close after it.
std::vector<MalformedRequest> MalformedRequests(std::size_t contentBytes);

}  // namespace rig
