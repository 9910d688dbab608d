#include "rig/Network/NetworkNamespace.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "rig/Host/Process.h"

namespace rig {
namespace {

constexpr std::chrono::seconds kCommandTimeout(60);

thread_local bool t_isIsolated = false;

int Check(int result, const char* what) {
    if (result < 0) {
        throw std::system_error(errno, std::generic_category(), what);
    }
    return result;
}

[[noreturn]] void ThrowUnavailable() {
    throw NamespacesUnavailable(
        std::string("Cannot make a private network for the cabinets (") + std::strerror(errno) +
        "). This machine must allow unprivileged user and network namespaces: `unshare -Urn true` has to succeed, and "
        "the process must not have started a thread yet.");
}

void WriteProcessFile(const char* path, const std::string& text) {
    if (!(std::ofstream(path) << text << std::flush)) {
        ThrowUnavailable();
    }
}

/// As the root of a user namespace, since only root keeps its rights over the network when it runs `ip`.
void BecomeRootOfOwnNamespace() {
    const std::string userMap = "0 " + std::to_string(::geteuid()) + " 1";
    const std::string groupMap = "0 " + std::to_string(::getegid()) + " 1";
    if (::unshare(CLONE_NEWUSER) != 0) {
        ThrowUnavailable();
    }
    WriteProcessFile("/proc/self/setgroups", "deny");
    WriteProcessFile("/proc/self/uid_map", userMap);
    WriteProcessFile("/proc/self/gid_map", groupMap);
}

void BringLoopbackUp() {
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    request.ifr_flags = IFF_UP;
    const int socket = Check(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0), "socket");
    const int result = ::ioctl(socket, SIOCSIFFLAGS, &request);
    ::close(socket);
    Check(result, "bringing the loopback interface up");
}

void MoveToNewNamespace() {
    if (::unshare(CLONE_NEWNET) != 0) {
        BecomeRootOfOwnNamespace();
        if (::unshare(CLONE_NEWNET) != 0) {
            ThrowUnavailable();
        }
    }
    BringLoopbackUp();
}

int OpenCurrentNamespace() {
    return Check(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC), "opening the network namespace");
}

/// Debian keeps `ip` in /bin, other systems where an ordinary user's PATH does not lead.
std::string FindIpProgram() {
    constexpr char kSystemPath[] = "/sbin/ip";
    return std::filesystem::exists(kSystemPath) ? kSystemPath : "ip";
}

}  // namespace

void IsolateNetwork() {
    if (!t_isIsolated) {
        MoveToNewNamespace();
        t_isIsolated = true;
    }
}

NetworkNamespace::Visit::Visit(const NetworkNamespace& destination) : m_origin(OpenCurrentNamespace()) {
    if (::setns(destination.m_descriptor, CLONE_NEWNET) != 0) {
        ::close(m_origin);
        Check(-1, "entering a network namespace");
    }
}

NetworkNamespace::Visit::~Visit() {
    ::setns(m_origin, CLONE_NEWNET);
    ::close(m_origin);
}

NetworkNamespace::NetworkNamespace() {
    // From inside a user namespace there is no way back into the host's network, so the caller needs a home first.
    IsolateNetwork();
    m_descriptor = OpenCurrentNamespace();
    const Visit comeBack(*this);
    MoveToNewNamespace();
    ::close(std::exchange(m_descriptor, OpenCurrentNamespace()));
}

NetworkNamespace::~NetworkNamespace() {
    ::close(m_descriptor);
}

void NetworkNamespace::Configure(const std::vector<std::string>& commands) const {
    const Visit visit(*this);
    for (const std::string& command : commands) {
        ProcessSettings settings{.command = {FindIpProgram()}};
        std::istringstream words(command);
        std::copy(std::istream_iterator<std::string>(words), {}, std::back_inserter(settings.command));
        if (Process(settings).Wait(kCommandTimeout) != 0) {
            throw std::runtime_error("Cannot set up the private network: `ip " + command + "` failed.");
        }
    }
}

std::string NetworkNamespace::Path() const {
    return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(m_descriptor);
}

}  // namespace rig
