// Which connection a server closes to let a newcomer in when the connections without a certificate are at their
// limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Sys::Http::Detail {

/// What is known of an open connection that has shown no certificate.
struct Stranger {
    std::optional<uint32_t> address;  ///< IPv4, in host byte order.
    bool isInHandshake = false;
    bool isReadingRequest = true;  ///< Or before its first, or in its handshake: closing it drops no work.
    size_t arrivals = 0;           ///< Connections that its address opened in this second and the last.
};

/// The index of the one to close, of `strangers` from the oldest to the newest; none when there are none.
///
/// Nothing tells a cabinet from a stranger before its handshake, but a cabinet's new connection comes alone from its
/// address and finishes its handshake within milliseconds. So the one closed comes from the address that holds the
/// most, which a host that opens many from a few addresses cannot make a cabinet's, and of those the one whose address
/// opens the most, as a flood's do by the hundred a second; of those, one that is not in its
/// TLS handshake goes first, since bytes in the clear or none at all must not cut a cabinet's handshake short; and
/// the oldest first. One that is being answered goes only when no other can: whatever it asked of a server that does
/// not know it is answered there and then, so nothing is lost, and a newcomer is never refused for it.
std::optional<size_t> ChooseStrangerToShed(std::span<const Stranger> strangers);

/// Connections a second from one address that a cabinet never comes near.
inline constexpr size_t kFloodArrivals = 32;

/// Whether a newcomer from `address`, which opened `arrivals` connections in this second and the last, is itself
/// closed at once instead: its address opens them as a flood does, and already holds at least an even share of
/// `strangers` among the addresses that hold any, and at least two. A flood then costs the server little more than
/// taking its connections, and a cabinet's new connection is never one of them.
bool IsAtAddressShare(std::span<const Stranger> strangers, std::optional<uint32_t> address, size_t arrivals);

}  // namespace Sys::Http::Detail
