#include "APP/Network/MakerService/engine/Base/Socket.h"

#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>

#include "APP/Network/MakerService/engine/Base/Thread.h"

namespace kovra {
namespace {

constexpr int kConnectAttempts = 3;
constexpr int kConnectTimeoutMs = 10000;
constexpr int kConnectPauseMs = 10000;
constexpr int kLookupAttempts = 5;
constexpr int kLookupPauseMs = 3000;
constexpr int kBacklog = 1;
constexpr int kOpenFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;

struct WaitCodes {
    short event;
    Result failed;
    Result timedOut;
    Result hungUp;
};

constexpr WaitCodes kReceiveCodes = {POLLIN, kReceiveWaitFailed, kReceiveTimedOut, kReceiveHungUp};
constexpr WaitCodes kSendCodes = {POLLOUT, kSendWaitFailed, kSendTimedOut, kSendHungUp};

thread_local int t_niLastError = 0;

Result SocketSaveLastError(Result result, int error = errno) {
    t_niLastError = error;
    return result;
}

Descriptor NoSocket() {
    SocketSaveLastError(kFailure);
    return {};
}

sockaddr_in SockaddrInit(const Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = endpoint.address;
    return address;
}

sockaddr* AsGeneric(sockaddr_in& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

bool SetOption(const Descriptor& socket, int option, int value) {
    return setsockopt(socket.Get(), SOL_SOCKET, option, &value, sizeof(value)) == 0;
}

Descriptor Prepare(Descriptor socket, SocketBuffers buffers) {
    const bool isSet = socket.IsOpen() && SetOption(socket, SO_REUSEADDR, 1) &&
                       (buffers.receive == 0 || SetOption(socket, SO_RCVBUF, buffers.receive)) &&
                       (buffers.send == 0 || SetOption(socket, SO_SNDBUF, buffers.send));
    return isSet ? std::move(socket) : NoSocket();
}

Descriptor Open(int type, SocketBuffers buffers = {}) {
    return Prepare(Descriptor(socket(AF_INET, type | kOpenFlags, 0)), buffers);
}

bool Bind(const Descriptor& socket, std::uint16_t port) {
    sockaddr_in address = SockaddrInit({INADDR_ANY, port});
    return bind(socket.Get(), AsGeneric(address), sizeof(address)) == 0;
}

/// As poll, but ended by the thread's cancellation.
int Poll(pollfd& watched, int timeoutMs) {
    thread_local const Descriptor t_alarm(eventfd(0, EFD_CLOEXEC));
    const std::stop_callback ring(GetCancelToken(), [alarm = t_alarm.Get()] { eventfd_write(alarm, 1); });
    pollfd both[] = {watched, {.fd = t_alarm.Get(), .events = POLLIN, .revents = 0}};
    const int ready = poll(both, GetCancelToken().stop_possible() ? 2 : 1, timeoutMs);
    TestCancel();
    watched = both[0];
    return ready;
}

int TakePendingError(const Descriptor& socket) {
    int error = 0;
    socklen_t size = sizeof(error);
    return getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : errno;
}

}  // namespace

Result SocketWaitReady(const Descriptor& socket, Direction direction, int timeoutMs) {
    const WaitCodes& codes = direction == Direction::Receive ? kReceiveCodes : kSendCodes;
    pollfd watched = {.fd = socket.Get(), .events = codes.event, .revents = 0};
    const int ready = Poll(watched, timeoutMs);
    if (ready < 0) {
        return SocketSaveLastError(errno == EINTR ? kInterrupted : codes.failed);
    }
    if (ready == 0) {
        return SocketSaveLastError(codes.timedOut, ETIMEDOUT);
    }
    const int error = TakePendingError(socket);
    if (watched.revents != codes.event) {
        return SocketSaveLastError(codes.hungUp, error);
    }
    return error != 0 ? SocketSaveLastError(codes.failed, error) : kOk;
}

Result SocketSendWithTimeout(const Descriptor& socket, common::ByteSpan data, int timeoutMs) {
    while (!data.empty()) {
        if (const Result ready = SocketWaitReady(socket, Direction::Send, timeoutMs); ready != kOk) {
            return ready;
        }
        const ssize_t sent = send(socket.Get(), data.data(), data.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            data = data.subspan(sent);
        } else if (errno != EAGAIN) {
            return SocketSaveLastError(kSendFailed);
        }
    }
    return kOk;
}

Result SocketRecvWithTimeout(const Descriptor& socket, std::span<std::uint8_t> data, int timeoutMs) {
    while (!data.empty()) {
        if (const Result ready = SocketWaitReady(socket, Direction::Receive, timeoutMs); ready != kOk) {
            return ready;
        }
        const ssize_t received = recv(socket.Get(), data.data(), data.size(), 0);
        if (received > 0) {
            data = data.subspan(received);
        } else if (received == 0) {
            return SocketSaveLastError(kPeerClosed, 0);
        } else if (errno != EAGAIN) {
            return SocketSaveLastError(kReceiveFailed);
        }
    }
    return kOk;
}

Descriptor SocketConnect(const Endpoint& peer, SocketBuffers buffers) {
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        Descriptor socket = Open(SOCK_STREAM, buffers);
        sockaddr_in address = SockaddrInit(peer);
        if (connect(socket.Get(), AsGeneric(address), sizeof(address)) == 0) {
            return socket;
        }
        SocketSaveLastError(kFailure);
        if (t_niLastError == EAGAIN) {
            break;
        }
        if (t_niLastError == EINPROGRESS && SocketWaitReady(socket, Direction::Send, kConnectTimeoutMs) == kOk) {
            return socket;
        }
        SleepMs(kConnectPauseMs);
    }
    return {};
}

Descriptor SocketListen(std::uint16_t port, SocketBuffers buffers) {
    Descriptor socket = Open(SOCK_STREAM, buffers);
    return Bind(socket, port) && listen(socket.Get(), kBacklog) == 0 ? std::move(socket) : NoSocket();
}

Descriptor SocketAccept(Descriptor& listener, Address& peer, SocketBuffers buffers) {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    Descriptor socket(accept4(listener.Get(), AsGeneric(address), &size, kOpenFlags));
    if (!socket.IsOpen()) {
        SocketSaveLastError(kFailure);
        if (t_niLastError != EAGAIN && t_niLastError != EINTR) {
            SocketClose(listener);
        }
        return {};
    }
    peer = address.sin_addr.s_addr;
    return Prepare(std::move(socket), buffers);
}

Descriptor SocketOpenDatagram(std::uint16_t port) {
    Descriptor socket = Open(SOCK_DGRAM);
    return port == 0 || Bind(socket, port) ? std::move(socket) : NoSocket();
}

void SocketClose(Descriptor& socket) {
    if (socket.IsOpen()) {
        shutdown(socket.Get(), SHUT_RDWR);
        socket.FdClose();
    }
}

Result SocketSendBroadcast(const Descriptor& socket, std::uint16_t port, common::ByteSpan data, int timeoutMs) {
    if (const Result ready = SocketWaitReady(socket, Direction::Send, timeoutMs); ready != kOk) {
        return ready;
    }
    if (!SetOption(socket, SO_BROADCAST, 1)) {
        return SocketSaveLastError(kBroadcastRefused);
    }
    sockaddr_in address = SockaddrInit({INADDR_BROADCAST, port});
    const bool isSent = sendto(socket.Get(), data.data(), data.size(), 0, AsGeneric(address), sizeof(address)) >= 0;
    const Result result = isSent ? kOk : SocketSaveLastError(kDatagramFailed);
    SetOption(socket, SO_BROADCAST, 0);
    return result;
}

std::optional<Address> SocketRecvNoWait(const Descriptor& socket, std::span<std::uint8_t> data) {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    if (recvfrom(socket.Get(), data.data(), data.size(), 0, AsGeneric(address), &size) != std::ssize(data)) {
        return std::nullopt;
    }
    return address.sin_addr.s_addr;
}

int SocketGetLastError() {
    return t_niLastError;
}

std::optional<Address> prendalGetHostSockaddr(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    for (int attempt = 1;; ++attempt) {
        addrinfo* found = nullptr;
        const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (error == 0) {
            const Address address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
            freeaddrinfo(found);
            return address;
        }
        if (error != EAI_AGAIN || attempt == kLookupAttempts) {
            return std::nullopt;
        }
        SleepMs(kLookupPauseMs);
    }
}

Address GetEth0Address() {
    const Descriptor socket = Open(SOCK_DGRAM);
    ifreq request{};
    std::string_view("eth0").copy(request.ifr_name, IFNAMSIZ - 1);
    if (ioctl(socket.Get(), SIOCGIFADDR, &request) != 0) {
        return 0;
    }
    return std::bit_cast<sockaddr_in>(request.ifr_addr).sin_addr.s_addr;
}

}  // namespace kovra
