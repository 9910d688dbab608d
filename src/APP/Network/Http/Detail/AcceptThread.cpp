#include "APP/Network/Http/Detail/AcceptThread.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "APP/Network/Http/Detail/Listener.h"
#include "APP/Network/Http/Detail/Shedding.h"
#include "APP/System/Log/Log.h"

namespace Sys::Http::Detail {
namespace {

/// Most likely out of descriptors; trying again at once would only spin.
constexpr std::chrono::seconds kAcceptRetryDelay(1);
/// Newcomers not yet taken, beyond which the system's queue holds the rest: only those of cabinets' addresses come
/// so far, from a host with a stolen certificate.
constexpr size_t kArrivedAtMost = 4096;
constexpr size_t kAddressesKept = 4096;  ///< Before those forgotten are dropped.

void CloseDescriptor(int descriptor) {
    ::close(descriptor);
}

}  // namespace

AcceptThread::AcceptThread(int listening, size_t strangers, std::function<void()> onArrival)
    : m_listening(listening),
      m_niStrangersKept(strangers),
      m_onArrival(std::move(onArrival)),
      m_wakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_thread([this] { Run(); }) {
    ::pthread_setname_np(m_thread.native_handle(), "http accept");
}

AcceptThread::~AcceptThread() {
    Stop();
    for (const Waiting& waiting : m_arrived) {
        CloseDescriptor(waiting.newcomer.descriptor);
    }
    if (m_wakeUp >= 0) {
        ::close(m_wakeUp);
    }
}

void AcceptThread::Stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
    }
    m_change.notify_all();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeUp, &one, sizeof one);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

AcceptThread::Arrived AcceptThread::TakeArrived() {
    Arrived arrived;
    {
        const std::lock_guard lock(m_mutex);
        for (const Waiting& waiting : m_arrived) {
            arrived.newcomers.push_back(waiting.newcomer);
        }
        m_arrived.clear();
        arrived.niShed = std::exchange(m_niShed, 0);
        m_bTold = false;
    }
    m_change.notify_all();
    return arrived;
}

void AcceptThread::NoteCertificateShown(std::optional<uint32_t> address) {
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(m_mutex);
    if (m_certificateShown.size() >= kAddressesKept) {
        std::erase_if(m_certificateShown,
                      [now](const auto& entry) { return now - entry.second >= kCabinetAddressMemory; });
    }
    m_certificateShown[address.value_or(0)] = now;
}

bool AcceptThread::IsCabinetAddress(std::optional<uint32_t> address, std::chrono::steady_clock::time_point now) const {
    const auto shown = m_certificateShown.find(address.value_or(0));
    return shown != m_certificateShown.end() && now - shown->second < kCabinetAddressMemory;
}

void AcceptThread::Run() {
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_change.wait(lock, [this] { return m_bStopping || m_arrived.size() < kArrivedAtMost; });
            if (m_bStopping) {
                return;
            }
        }
        pollfd waitFor[] = {{.fd = m_listening, .events = POLLIN, .revents = 0},
                            {.fd = m_wakeUp, .events = POLLIN, .revents = 0}};
        if (::poll(waitFor, std::size(waitFor), -1) < 0 && errno != EINTR) {
            Printf(kLogError, " %s: waiting for connections failed: %s\n", kServerLogName, std::strerror(errno));
            if (PauseFor(kAcceptRetryDelay)) {
                return;
            }
            continue;
        }
        if (waitFor[1].revents != 0) {
            return;
        }
        sockaddr_in peer{};
        socklen_t peerSize = sizeof peer;
        const int descriptor = ::accept4(m_listening, reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            const bool isV4 = peerSize >= sizeof peer && peer.sin_family == AF_INET;
            Hand({.descriptor = descriptor,
                  .address = isV4 ? std::optional(ntohl(peer.sin_addr.s_addr)) : std::nullopt});
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
            Printf(kLogError, " %s: accept failed: %s\n", kServerLogName, std::strerror(errno));
            if (PauseFor(kAcceptRetryDelay)) {
                return;
            }
        }
    }
}

bool AcceptThread::PauseFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    return m_change.wait_for(lock, duration, [this] { return m_bStopping; });
}

/// A stranger beyond those kept closes one of them here, chosen as the server's thread would choose among strangers
/// that have said nothing yet, the newcomer among them: so the server's thread takes no more of a flood than it could
/// keep, and a cabinet's newcomer never waits behind more than that.
void AcceptThread::Hand(const Newcomer& newcomer) {
    bool tell = false;
    {
        const std::lock_guard lock(m_mutex);
        const bool isCabinets = IsCabinetAddress(newcomer.address, std::chrono::steady_clock::now());
        m_arrived.push_back({.newcomer = newcomer, .isCabinets = isCabinets});
        if (!isCabinets) {
            std::vector<Stranger> strangers;
            std::vector<size_t> where;
            for (size_t index = 0; index < m_arrived.size(); ++index) {
                if (!m_arrived[index].isCabinets) {
                    strangers.push_back({.address = m_arrived[index].newcomer.address});
                    where.push_back(index);
                }
            }
            if (strangers.size() > m_niStrangersKept) {
                if (const std::optional<size_t> shed = ChooseStrangerToShed(strangers)) {
                    CloseDescriptor(m_arrived[where[*shed]].newcomer.descriptor);
                    m_arrived.erase(m_arrived.begin() + static_cast<long>(where[*shed]));
                    ++m_niShed;
                }
            }
        }
        tell = !m_arrived.empty() && !std::exchange(m_bTold, true);
    }
    if (tell) {
        m_onArrival();
    }
}

}  // namespace Sys::Http::Detail
