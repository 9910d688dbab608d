// IPv4 sockets that never block beyond a time-out. Every call that waits is a cancellation point.
#pragma once

#include <optional>
#include <string>

#include "APP/Network/MakerService/engine/Base/Descriptor.h"
#include "APP/Network/MakerService/engine/KovraParams.h"
#include "common/ByteReader.h"

namespace kovra {

inline constexpr Result kInterrupted = static_cast<Result>(0x80000001);
inline constexpr Result kDatagramFailed = static_cast<Result>(0x80000012);
inline constexpr Result kReceiveFailed = static_cast<Result>(0x80000017);
inline constexpr Result kPeerClosed = static_cast<Result>(0x8000001C);
inline constexpr Result kBroadcastRefused = static_cast<Result>(0x80000020);
inline constexpr Result kReceiveWaitFailed = static_cast<Result>(0x80000029);
inline constexpr Result kReceiveTimedOut = static_cast<Result>(0x8000002A);
inline constexpr Result kReceiveHungUp = static_cast<Result>(0x8000002B);
inline constexpr Result kSendWaitFailed = static_cast<Result>(0x8000002E);
inline constexpr Result kSendTimedOut = static_cast<Result>(0x8000002F);
inline constexpr Result kSendHungUp = static_cast<Result>(0x80000030);
inline constexpr Result kSendFailed = -1;

inline constexpr int kNoTimeout = -1;

struct Endpoint {
    bool operator==(const Endpoint&) const = default;

    Address address = 0;
    std::uint16_t port = 0;  ///< In host byte order.
};

/// Bytes; 0 leaves the system's.
struct SocketBuffers {
    int send = 0;
    int receive = 0;
};

/// A fetcher sends only short requests.
inline constexpr SocketBuffers kFetcherBuffers = {.send = 4096, .receive = 69632};
inline constexpr SocketBuffers kServerBuffers = {.send = kFetcherBuffers.receive, .receive = kFetcherBuffers.send};

enum class Direction { Receive, Send };

Result SocketWaitReady(const Descriptor& socket, Direction direction, int timeoutMs);

/// Each moves every byte; the time-out holds for each wait in between.
Result SocketSendWithTimeout(const Descriptor& socket, common::ByteSpan data, int timeoutMs);
Result SocketRecvWithTimeout(const Descriptor& socket, std::span<std::uint8_t> data, int timeoutMs);

/// These give a closed socket when they fail. Connecting is tried three times, ten seconds apart.
Descriptor SocketConnect(const Endpoint& peer, SocketBuffers buffers);
Descriptor SocketListen(std::uint16_t port, SocketBuffers buffers);
/// Closes the listener when that has failed for good.
Descriptor SocketAccept(Descriptor& listener, Address& peer, SocketBuffers buffers);
/// Bound to the port, unless that is 0.
Descriptor SocketOpenDatagram(std::uint16_t port);

void SocketClose(Descriptor& socket);

Result SocketSendBroadcast(const Descriptor& socket, std::uint16_t port, common::ByteSpan data, int timeoutMs);
/// The sender of the waiting datagram; nothing when none waits or it is shorter than `data`.
std::optional<Address> SocketRecvNoWait(const Descriptor& socket, std::span<std::uint8_t> data);

/// The errno of the calling thread's last failed call.
int SocketGetLastError();

/// Asks up to five times while the name service says to try again.
std::optional<Address> prendalGetHostSockaddr(const std::string& host);

/// 0 when it has none.
Address GetEth0Address();

}  // namespace kovra
