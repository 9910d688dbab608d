// Turns requests and replies into bytes. Nothing comes of a text that could end its line early, since header values are
// forwarded from peer to peer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "APP/Network/Http/Reply.h"

namespace Sys::Http::Detail {

/// Whether a request of this method must state the length of its body, even of an empty one.
bool NeedsLength(std::string_view method);

std::optional<std::string> WriteRequest(std::string_view method, std::string_view target, std::string_view host,
                                        const HeaderList& headers, std::string_view content);

/// `isHead` leaves the content out. `connection` is the value of that header, or empty.
std::optional<std::string> WriteReply(const Reply& reply, bool isHead, std::string_view connection);

}  // namespace Sys::Http::Detail
