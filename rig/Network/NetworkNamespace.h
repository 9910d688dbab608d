// A network of its own, with nothing in it but a loopback interface: no packet sent there reaches the host's.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace rig {

/// Its text tells the user what the machine must allow.
struct NamespacesUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class NetworkNamespace {
public:
    /// While this lives, the calling thread is inside. The sockets that it opens meanwhile, and the threads and
    /// processes that it starts, stay inside for good.
    class Visit {
    public:
        explicit Visit(const NetworkNamespace& destination);
        ~Visit();
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

    private:
        int m_origin;
    };

    /// Isolates the calling thread first, unless it has been already; see IsolateNetwork.
    NetworkNamespace();
    ~NetworkNamespace();
    NetworkNamespace(const NetworkNamespace&) = delete;
    NetworkNamespace& operator=(const NetworkNamespace&) = delete;

    [[nodiscard]] Visit Enter() const { return Visit(*this); }

    /// Runs `ip` inside, once for each command ("route del default"). Throws std::runtime_error when one fails.
    void Configure(const std::vector<std::string>& commands) const;

    /// A file by which other processes can name it: `ip ... netns PATH`, `nsenter --net=PATH`.
    std::string Path() const;

private:
    int m_descriptor;
};

/// Moves the calling thread, and whatever it starts from now on, out of the host's network for good. Without root this
/// takes a user namespace, which a process can only enter before it has started a thread: call this first. Throws
/// NamespacesUnavailable.
void IsolateNetwork();

}  // namespace rig
