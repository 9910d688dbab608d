// Runs the JVS bus: brings it up, checks the I/O board, and polls it about every 15 ms. The call operator is the
// thread's body; everything else serves any thread. Arguments out of range are ignored.
#pragma once

#include <atomic>
#include <boost/system/error_code.hpp>
#include <deque>
#include <mutex>

#include "APP/Device/Jvs/JvioNodeImage.h"
#include "common/ByteReader.h"
#include "common/Clock.h"

namespace Sys::Device {

class JvioThread {
public:
    /// The clock times the pauses of the poll cycle.
    JvioThread(bool enabled, std::mutex& libraryMutex, common::Clock& clock = common::Clock::System())
        : m_bEnabled(enabled), m_libraryMutex(libraryMutex), m_clock(clock) {}

    void operator()();
    void Stop() { m_bStop = true; }

    bool IsReady() const { return m_bReady; }
    bool IsError() const { return m_niError != 0; }
    boost::system::error_code GetErrorCode() const;

    JvioNodeImage GetNodeImage(int node) const;

    /// With the changes that are on their way to the board.
    int GetCoinCount(int node, int slot) const;
    int GetServiceCount(int node, int slot) const;
    /// Both lower the count by n.
    int AddCoin(int node, int slot, int n);
    int AddService(int node, int slot, int n);

    void SetGeneralOutput(int node, int index, std::uint8_t value, std::uint8_t mask);
    void SetAnalogOutput(int node, int channel, std::uint16_t value, std::uint16_t mask);

    void WriteSerial(int node, common::ByteSpan bytes);
    int ReadSerial(std::span<std::uint8_t> buffer);

    /// The main loop's sign of life. Without one for 900 polls, the general outputs stay off until the next.
    void RequestOutputUpdate() { m_bOutputRequested = true; }

private:
    static constexpr int kNodeCount = kIoBoardNode + 1;

    struct Node {
        JvioNodeImage image;
        std::array<int, JvioNodeImage::kSlots> coinAdjustments{};
        std::array<int, JvioNodeImage::kSlots> serviceAdjustments{};
        JvioNodeImage::GeneralOutputs generalOutputs{};
        JvioNodeImage::AnalogOutputs analogOutputs{};
        common::Bytes serialToSend;
    };

    bool Connect();
    void CheckBoard();
    void JvioDummyLoop();

    bool Poll();
    void FlushAdjustments();
    void TransferOutputs();
    bool AwaitReply();
    void CountFailure();
    void SetJvioData();
    void FeedWatchdog();

    const bool m_bEnabled;
    std::mutex& m_libraryMutex;  ///< Taken before the data mutex, and never held through a pause.
    common::Clock& m_clock;

    std::atomic<bool> m_bStop = false;
    std::atomic<bool> m_bReady = false;
    std::atomic<bool> m_bOutputRequested = false;
    std::atomic<int> m_niError = 0;

    // The thread's own.
    int m_ErrorCount = 0;  ///< Failed polls in a row.
    unsigned m_uiPollCount = 0;
    int m_niPollsWithoutRequest = 0;

    mutable std::mutex m_dataMutex;
    std::array<Node, kNodeCount> m_nodes;
    std::deque<std::uint8_t> m_received;
};

}  // namespace Sys::Device
