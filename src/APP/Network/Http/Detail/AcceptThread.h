// Takes a server's new connections off the system's queue as fast as they come, on a thread of its own, and hands
// them to the server's thread. A server thread busy with handshakes would otherwise leave that queue to overflow
// under a flood, and a client whose connection request is dropped sends it again only a second later.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace Sys::Http::Detail {

/// How long an address whose handshake showed a certificate is taken for a cabinet's: a cabinet makes new
/// connections every minute or so, and a host has no other address than its own to make them from.
inline constexpr std::chrono::minutes kCabinetAddressMemory(10);

/// Started and stopped by the server's thread; the rest may be called from any thread.
class AcceptThread {
public:
    struct Newcomer {
        int descriptor = -1;              ///< Owned by whoever holds it.
        std::optional<uint32_t> address;  ///< IPv4, in host byte order.
    };
    struct Arrived {
        std::deque<Newcomer> newcomers;  ///< The oldest first.
        size_t niShed = 0;               ///< Closed here since the last time.
    };

    /// Accepts on `listening`, a non-blocking listening socket that outlives this. Of the newcomers not yet taken,
    /// at most `strangers` are kept from addresses that showed no certificate lately. `onArrival` is called on this
    /// thread once newcomers wait where none did; it must only hand the work to the server's thread.
    AcceptThread(int listening, size_t strangers, std::function<void()> onArrival);
    ~AcceptThread();  ///< Stops, and closes the newcomers not taken.
    AcceptThread(const AcceptThread&) = delete;
    AcceptThread& operator=(const AcceptThread&) = delete;

    void Stop();
    Arrived TakeArrived();
    /// A handshake from `address` has just shown a certificate: its newcomers pass for the while that a cabinet's
    /// address is remembered.
    void NoteCertificateShown(std::optional<uint32_t> address);

private:
    void Run();
    /// Waits out `duration`, or less if stopped. Whether it was stopped.
    bool PauseFor(std::chrono::milliseconds duration);
    void Hand(const Newcomer& newcomer);
    bool IsCabinetAddress(std::optional<uint32_t> address, std::chrono::steady_clock::time_point now) const;

    const int m_listening;
    const size_t m_niStrangersKept;
    const std::function<void()> m_onArrival;
    const int m_wakeUp;  ///< An event descriptor that stops the wait for a newcomer.

    std::mutex m_mutex;                ///< Guards all below but the thread.
    std::condition_variable m_change;  ///< Newcomers taken, or a stop.
    bool m_bStopping = false;
    struct Waiting {
        Newcomer newcomer;
        bool isCabinets = false;  ///< When it came.
    };
    std::deque<Waiting> m_arrived;
    size_t m_niShed = 0;
    bool m_bTold = false;                                                                    ///< Since the last take.
    std::unordered_map<uint32_t, std::chrono::steady_clock::time_point> m_certificateShown;  ///< The last time.

    std::thread m_thread;
};

}  // namespace Sys::Http::Detail
