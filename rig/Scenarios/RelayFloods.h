// What a host on the shop's network can do to the relay beside slow connections: hold every place that strangers may
// have with requests that are complete, or with handshakes that never end, and flood it with TLS handshakes that are
// begun and dropped as fast as it can. And how a cabinet fares meanwhile that has no connection kept: one request
// after the other, each on a connection and a handshake of its own.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "APP/Network/Http/Tls.h"
#include "rig/Network/ShopNetwork.h"

namespace rig {

/// One request on a client of its own; the result is the status, or the client's negative code.
struct Exchange {
    int32_t result = 0;
    std::string body;
    std::chrono::steady_clock::duration took{};
};

/// A POST of `body` to `url` in the name of `serial`, with a handshake of its own.
Exchange Fetch(const std::string& url, const std::string& serial, const std::string& body,
               const std::filesystem::path& caFile, const std::optional<Sys::Http::TlsIdentity>& identity);

/// Requests of a cabinet's, from a thread inside its host's network, each on a new client.
class FreshRequests {
public:
    struct Figures {
        int made = 0;
        int failed = 0;           ///< Without an answer below 400.
        int32_t lastFailure = 0;  ///< The status, or the client's negative code.
        std::chrono::milliseconds slowest{};
    };

    /// A request to `url` every `interval`, in the name of `serial`.
    FreshRequests(const ShopHost& host, const std::string& url, const std::string& serial,
                  const std::filesystem::path& caFile, const Sys::Http::TlsIdentity& identity,
                  std::chrono::milliseconds interval);
    ~FreshRequests();

    /// Waits for the request under way.
    Figures Stop();

private:
    Figures m_figures;
    std::exception_ptr m_failure;
    std::jthread m_thread;  ///< Last: it uses the others.
};

/// How the place holders keep what they took.
enum class Hold {
    UpgradeThenSilence,  ///< A whole request in the clear that asks for TLS, and then no handshake.
    UnreadReplies,       ///< Many whole requests in one go, and none of their answers taken.
    StalledHandshake,    ///< The start of a TLS handshake record, and nothing more.
};

/// Connections of one kind from the given addresses, each opened again as soon as the relay closes it.
class PlaceHolders {
public:
    PlaceHolders(const ShopHost& host, std::uint32_t relay, std::vector<std::uint32_t> sources, int connections,
                 Hold hold);
    ~PlaceHolders();

    bool IsUnderWay() const { return m_bUnderWay; }
    /// The times that the relay closed one of them.
    int Stop();

private:
    std::atomic<bool> m_bUnderWay = false;
    int m_niClosed = 0;
    std::exception_ptr m_failure;
    std::jthread m_thread;
};

/// Threads that begin TLS handshakes as fast as they can from the given addresses: most send the client's first
/// flight and close, at once or once the relay has answered it; one goes through whole handshakes without a
/// certificate and closes.
class HandshakeFlood {
public:
    HandshakeFlood(const ShopHost& host, std::uint32_t relay, std::vector<std::uint32_t> sources,
                   const std::filesystem::path& caFile);
    ~HandshakeFlood();

    /// The handshakes begun.
    long Stop();

private:
    std::atomic<long> m_niBegun = 0;
    std::vector<std::jthread> m_threads;
};

/// The processor time of each thread of `process`, user and system, by thread id.
std::map<pid_t, std::chrono::milliseconds> ThreadTimes(pid_t process);

/// What a process's threads spent between two readings: in all, and the busiest thread alone.
struct ProcessorShare {
    double all = 0;      ///< Of one processor, over the wall time.
    double busiest = 0;  ///< Of one processor.
};
ProcessorShare ShareBetween(const std::map<pid_t, std::chrono::milliseconds>& before,
                            const std::map<pid_t, std::chrono::milliseconds>& after,
                            std::chrono::steady_clock::duration wall);

}  // namespace rig
