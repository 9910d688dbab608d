#pragma once

#include <string_view>

namespace Sys::Protobuf {

/// The revision of the game-server protocol. A server refuses a request of another revision with status 406.
inline constexpr int kRevision = 3332;

/// The content type of every request and answer that holds a message.
inline constexpr std::string_view kContentType = "application/x-protobuf; revision=3332";

}  // namespace Sys::Protobuf
