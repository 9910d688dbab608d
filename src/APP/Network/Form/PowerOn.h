// The messages of the authentication with the arcade network: see docs/protocol.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Sys::Arcauth {

inline constexpr std::string_view kPowerOnPath = "/sys/PowerOn";

/// How a cabinet introduces itself.
struct PowerOn {
    std::string gameId;
    std::uint32_t version = 0;  ///< Packed.
    std::string serial;
    std::uint32_t address = 0;  ///< IPv4, in host byte order.
};

struct GameServer {
    std::string uri;              ///< "https://host:port", which "/method/..." and "/resource/..." follow.
    int replyTimeout = 60;        ///< Seconds.
    int serverTimeout = 20;       ///< Seconds.
    int uploadReplyTimeout = 60;  ///< Seconds.
    int maxRetryCount = 0;
};

struct Shop {
    std::string placeId;
    std::string name;
    std::string nickname;
    std::uint32_t regionId = 0;
    std::array<std::string, 4> regionNames;  ///< From the widest to the narrowest.
    std::string country;
    std::uint32_t routerAddress = 0;  ///< IPv4, in host byte order; 0 when unknown.
};

/// What an accepted cabinet is told.
struct Grant {
    GameServer gameServer;  ///< Its URI is empty where the maker's service names the server.
    Shop shop;
};

std::string EncodePowerOn(const PowerOn& request);
std::optional<PowerOn> DecodePowerOn(std::string_view body);

/// A compressed form. Decoding gives nothing when it is damaged, too large, or holds a number out of range.
std::string EncodeGrant(const Grant& grant);
std::optional<Grant> DecodeGrant(std::string_view body);

}  // namespace Sys::Arcauth
