/*
 * Polls the I/O board from a thread of its own and keeps copies of its inputs and outputs, so that
 * the getters and setters cause no bus traffic themselves. The call operator connects, checks the
 * board and repeats Poll until Stop is called or too many polls in a row have failed. Setters
 * leave outputs, count changes and serial bytes in m_nodes, from where FlushAdjustments and
 * TransferOutputs pass them to the library's records before each send. After the wait for the
 * reply SetJvioData copies the records back for the getters. m_libraryMutex guards the library,
 * m_dataMutex guards m_nodes and m_received.
 */
#include "APP/Device/Jvs/JvioThread.h"

#include <sched.h>

#include <system_error>
#include <thread>

#include "APP/Device/Jvs/Library/Q9JVIO.h"
#include "APP/Device/Wire/JvsWire.h"
#include "APP/System/Error/BasicCategory.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Log/Log.h"
#include "engine/Thread/Scheduling.h"

namespace Sys::Device {
namespace {

using namespace std::chrono_literals;
using Error::IoError;

constexpr auto kStartUpPause = 17ms;
constexpr auto kReplyPause = 12ms;  ///< Between a poll and the first look for its reply.
constexpr auto kReplyTimeout = 20ms;
constexpr auto kReplyRetry = 250us;
constexpr auto kCyclePause = 3ms;

constexpr int kMaxRefusedAddresses = 5;
// The link is given up at the 181st failure in a row. Without any reply a cycle lasts about 12 +
// 20 + 3 = 35 ms, so that takes some six seconds.
constexpr int kMaxFailedPolls = 180;
// At about 15 ms a poll, 900 polls are some 13.5 seconds.
constexpr int kWatchdogPolls = 900;
constexpr std::size_t kMaxSerialWrite = 128;
constexpr std::size_t kReceiveCapacity = 1023;
constexpr float kPriorityWeight = 0.5f;

constexpr std::string_view kBoardModel = "QX-JV";
constexpr std::string_view kMainBoardId = "orvel ltd.;Q9;Ver0.50;JPN";
constexpr std::uint8_t kBoardParamValue = 254;
constexpr std::array<std::uint8_t, 2> kSerialConfig = {32, 6};
constexpr std::uint16_t kMechCoinMode = 3;

struct FeatureRequest {
    int (*use)(int node, char letter, int count);
    char letter;
    int count;
};

// The count is a wish: the library lowers it to what the board offers, and CheckBoard is content
// with one or more. For P it means players, for B switches of each player and for G single
// outputs, so 18 of those travel as three bytes.
constexpr FeatureRequest kFeatureRequests[] = {
    {Q9JVIO_UseFunction, 'P', 2}, {Q9JVIO_UseFunction, 'B', 16}, {Q9JVIO_UseFunction, 'C', 2},
    {Q9JVIO_UseFunction, 'A', 8}, {Q9JVIO_UseFunction, 'G', 18}, {Q9JVIO_UseFunction, 'O', 2},
    {Q9JVIO_UseOption, 'D', 1},   {Q9JVIO_UseOption, 'S', 16},
};

template <class Range>
bool IsIndex(int index, const Range& range) {
    return index >= 0 && index < std::ssize(range);
}

int Total(const JvioCounter& counter) {
    return counter.count + counter.pendingIncrease - counter.pendingDecrease;
}

/// Hands the adjustment to the library's record and clears it, if the record can take it now.
template <class Slot>
bool RequestChange(Slot& record, Slot& image, int& adjustment) {
    // One change at a time: a coin change stays pending until the board has confirmed it, a
    // service change until the cycle ends. The adjustment waits meanwhile and is tried again at
    // the next poll.
    if (record.pendingIncrease != 0 || record.pendingDecrease != 0) {
        return false;
    }
    // With a count of 2, an adjustment of -3 waits until the count has reached 3, since a count
    // cannot go below zero.
    if (adjustment >= JvsWire::kMaxCoinCount - record.count || adjustment < -record.count) {
        return false;
    }
    // A count of 5 with an adjustment of -3 becomes increase 0 and decrease 3. Total then gives 2,
    // the same sum as before the handover.
    record.pendingIncrease = std::max(adjustment, 0);
    record.pendingDecrease = std::max(-adjustment, 0);
    adjustment = 0;
    image = record;  // Keeps the count that the main thread reads continuous.
    return true;
}

// The caller holds the library mutex.
void LogBoards() {
    constexpr int kLineCounts[] = {2, 3, 3};  // Of the master and of two boards.
    Printf(kLogInfo, "node_n=%d\n\n", Q9JVIO_GetNodeCount());
    for (int kind = 0; kind < std::ssize(kLineCounts); ++kind) {
        for (int index = 0; index < kLineCounts[kind]; ++index) {
            Printf(kLogInfo, "%s\n", Q9JVIO_GetStatusText(kind, index).c_str());
        }
        Printf(kLogInfo, "\n");
    }
}

}  // namespace

void JvioThread::operator()() {
    // Without a bus the thread idles until Stop, and IsReady stays false.
    if (!Connect()) {
        JvioDummyLoop();
        return;
    }
    std::this_thread::sleep_for(kStartUpPause);
    CheckBoard();
    std::this_thread::sleep_for(kStartUpPause);
    // Set after the check, so whoever sees the board ready also sees the WrongBoard error that the
    // check may have found.
    m_bReady = true;
    while (!m_bStop) {
        // A lost link ends the thread without the last poll below.
        if (!Poll()) {
            return;
        }
        m_clock.SleepFor(kCyclePause);
        FeedWatchdog();
    }
    Poll();  // Carries the last outputs, such as the wheel motor's switching off.
}

boost::system::error_code JvioThread::GetErrorCode() const {
    const int error = m_niError;
    return error != 0 ? static_cast<IoError>(error) : Error::Success();
}

bool JvioThread::Connect() {
    if (!m_bEnabled) {
        return false;
    }
    std::string report;
    // The lock lasts to the end of the if statement, so it is free again before the first pause of
    // the loop.
    if (const std::lock_guard lock(m_libraryMutex); Q9JVIO_Open("", report) <= 0) {
        m_niError = static_cast<int>(IoError::NoBus);
        return false;
    }
    while (!m_bStop) {
        // The pause comes before the lock, so that nobody has to wait for the library through it.
        std::this_thread::sleep_for(kStartUpPause);
        const std::lock_guard lock(m_libraryMutex);
        if (Q9JVIO_Initialize(report) == 0) {
            // Only a thread that has a bus to serve gets the real-time priority; the dummy loop
            // does without.
            qoThreadSetSelfPriorityWeight(SCHED_RR, kPriorityWeight, "JvioThread");
            return true;
        }
        // The sixth refusal raises the error, but the loop goes on trying until Stop.
        if (Q9JVIO_GetRefusedAddressCount() > kMaxRefusedAddresses) {
            m_niError = static_cast<int>(IoError::NoBus);
        }
    }
    return false;
}

// Polling starts whatever the outcome. A wrong board sets the error and goes without the serial
// and coin counter settings.
void JvioThread::CheckBoard() {
    const std::lock_guard lock(m_libraryMutex);
    Q9JVIO_Node& board = Q9JVIO_GetNode(kIoBoardNode);
    const bool isOurModel = board.identity.find(kBoardModel) != std::string::npos;
    if (isOurModel) {
        Q9JVIO_SetMainBoardId(0, kMainBoardId);
        Q9JVIO_SetBoardParam(0, Q9JVIO_REPEATED_PARAM, kBoardParamValue, 0);
    }

    // Of another model too, so that the operator's switches work on it.
    const bool hasFeatures = std::ranges::all_of(kFeatureRequests, [](const FeatureRequest& request) {
        // The first refusal ends the search, so the order of the table decides which features a
        // lesser board still gets.
        return request.use(kIoBoardNode, request.letter, request.count) > 0;
    });
    if (!isOurModel || !hasFeatures) {
        m_niError = static_cast<int>(IoError::WrongBoard);
        return;
    }

    board.serialConfig = kSerialConfig;
    board.serialConfigRequested = true;
    SetMechCoin(kIoBoardNode, kCoinSlot, kMechCoinMode);
    LogBoards();
}

void JvioThread::JvioDummyLoop() {
    Printf(kLogInfo, "JvioDummyLoop()\n");
    while (!m_bStop) {
        std::this_thread::sleep_for(kStartUpPause);
    }
}

/// False when the link is given up.
bool JvioThread::Poll() {
    {
        // Both mutexes are needed, since the calls below move data between m_nodes and the
        // library's records. The data mutex is released before the send, so that the setters do
        // not wait for the port.
        const std::scoped_lock lock(m_libraryMutex, m_dataMutex);
        FlushAdjustments();
        TransferOutputs();
        Q9JVIO_SetParamRepeat(kIoBoardNode, true);
    }
    {
        const std::lock_guard lock(m_libraryMutex);
        Q9JVIO_Send(kIoBoardNode);
    }
    ++m_uiPollCount;
    m_clock.SleepFor(kReplyPause);
    const bool answered = AwaitReply();

    const std::lock_guard lock(m_libraryMutex);
    if (answered) {
        m_ErrorCount = 0;
    } else {
        CountFailure();
    }
    // Must come before SetJvioData, so that service presses counted in this cycle are part of the
    // image.
    Q9JVIO_EndCycle();
    SetJvioData();
    return m_ErrorCount <= kMaxFailedPolls;
}

void JvioThread::FlushAdjustments() {
    for (int number = 0; number < kNodeCount; ++number) {
        Node& node = m_nodes[number];
        Q9JVIO_Node& record = Q9JVIO_GetNode(number);
        for (int slot = 0; slot < JvioNodeImage::kSlots; ++slot) {
            if (int& coins = node.coinAdjustments[slot]; coins != 0) {
                Printf(kLogInfo, "DecCoin[%d][%d][%d] = %d\n", number, slot, 0, coins);
                if (RequestChange(record.coins[slot], node.image.coins[slot], coins)) {
                    Printf(kLogInfo, "Clear Coin[%d][%d][%d] = %d\n", number, slot, 0, coins);
                }
            }
            int& services = node.serviceAdjustments[slot];
            if (services != 0 && RequestChange(record.services[slot], node.image.services[slot], services)) {
                Printf(kLogInfo, "Clear Service[%d][%d] = %d\n", number, slot, services);
            }
        }
    }
}

void JvioThread::TransferOutputs() {
    const bool mainLoopHangs = m_niPollsWithoutRequest > kWatchdogPolls;
    for (int number = 0; number < kNodeCount; ++number) {
        Node& node = m_nodes[number];
        Q9JVIO_Node& record = Q9JVIO_GetNode(number);
        // The wanted outputs stay in node.generalOutputs, so they return with the main loop's next
        // sign of life. The analog outputs are sent on regardless.
        record.generalOutputs = mainLoopHangs ? JvioNodeImage::GeneralOutputs() : node.generalOutputs;
        record.analogOutputs = node.analogOutputs;
        // With nothing new, transmitCount is left alone, as it may count bytes that the board had
        // no room for last time.
        if (!node.serialToSend.empty()) {
            // The full size is kept even if the record has less room. BeginTransaction then sends
            // none of the bytes, rather than a message cut short.
            record.transmitCount = node.serialToSend.size();
            std::copy_n(node.serialToSend.begin(), std::min(record.transmitCount, record.transmitBytes.size()),
                        record.transmitBytes.begin());
            node.serialToSend.clear();
        }
    }
}

bool JvioThread::AwaitReply() {
    const auto deadline = std::chrono::steady_clock::now() + kReplyTimeout;
    for (bool lastLook = false; !lastLook; std::this_thread::sleep_for(kReplyRetry)) {
        // The clock is read before the look, so one look still follows the deadline even if the
        // thread was held up on the way.
        lastLook = std::chrono::steady_clock::now() >= deadline;
        const std::lock_guard lock(m_libraryMutex);
        if (const int result = Q9JVIO_Receive(); result != 0) {
            // A library that is reconnecting counts as answered. That sets m_ErrorCount back to 0,
            // so the thread does not give up while the bus is being brought up again. Any other
            // error ends the wait at once.
            return result > 0 || result == Q9JVIO_TRY_RECONNECTION;
        }
    }
    return false;
}

void JvioThread::CountFailure() {
    if (++m_ErrorCount > kMaxFailedPolls) {
        m_niError = static_cast<int>(IoError::LinkLost);
        Printf(kLogError, "jvs error\n");
    }
    const int error = Q9JVIO_GetLastError();
    Printf(kLogInfo, "errno(%d)[%s]\n", error, std::generic_category().message(error).c_str());
    Printf(kLogInfo, "m_ErrorCount = %d/%d\n", m_ErrorCount, m_uiPollCount);
}

void JvioThread::SetJvioData() {
    const std::lock_guard lock(m_dataMutex);
    for (int number = 0; number < kNodeCount; ++number) {
        // Count and pending change are replaced together, so the total does not jump: 5 with a
        // decrease of 3 pending becomes 2 with none.
        m_nodes[number].image = Q9JVIO_GetNode(number);
    }
    const JvioNodeImage& board = m_nodes[kIoBoardNode].image;
    // Q9JVIO_Send zeroes serialCount, so a poll without a sound reply does not add the bytes of an
    // earlier one again.
    for (const std::uint8_t byte : std::span(board.serialBytes).first(board.serialCount)) {
        // When the queue is full, the waiting bytes are kept and the rest of this poll's bytes are
        // dropped.
        if (m_received.size() == kReceiveCapacity) {
            Printf(kLogWarning, "JvioThread::SetJvioData() : Serial ringbuf overflow\n");
            break;
        }
        m_received.push_back(byte);
    }
}

void JvioThread::FeedWatchdog() {
    // A request sets the counter back to 1. Otherwise it climbs to 901 and stops there, so each
    // hang is logged once.
    if (m_bOutputRequested.exchange(false)) {
        m_niPollsWithoutRequest = 1;
    } else if (m_niPollsWithoutRequest <= kWatchdogPolls && ++m_niPollsWithoutRequest > kWatchdogPolls) {
        Printf(kLogError, "Gout Update Timeout!!!!\n");
    }
}

JvioNodeImage JvioThread::GetNodeImage(int node) const {
    const std::lock_guard lock(m_dataMutex);
    return IsIndex(node, m_nodes) ? m_nodes[node].image : JvioNodeImage();
}

int JvioThread::GetCoinCount(int node, int slot) const {
    if (!IsIndex(node, m_nodes) || !IsIndex(slot, m_nodes[node].coinAdjustments)) {
        return 0;
    }
    const std::lock_guard lock(m_dataMutex);
    // The image includes the change that the library has already been given, and the adjustment is
    // what still waits here.
    return Total(m_nodes[node].image.coins[slot]) + m_nodes[node].coinAdjustments[slot];
}

int JvioThread::GetServiceCount(int node, int slot) const {
    if (!IsIndex(node, m_nodes) || !IsIndex(slot, m_nodes[node].serviceAdjustments)) {
        return 0;
    }
    const std::lock_guard lock(m_dataMutex);
    return Total(m_nodes[node].image.services[slot]) + m_nodes[node].serviceAdjustments[slot];
}

int JvioThread::AddCoin(int node, int slot, int n) {
    if (IsIndex(node, m_nodes) && IsIndex(slot, m_nodes[node].coinAdjustments)) {
        const std::lock_guard lock(m_dataMutex);
        // FlushAdjustments passes the change on later. Taking 3 from a count of 5 stores -3, and
        // GetCoinCount answers 2 at once. A negative n raises the count.
        const int adjustment = m_nodes[node].coinAdjustments[slot] -= n;
        Printf(kLogInfo, "AddCoin[%d][%d][%d] = %d\n", node, slot, 0, adjustment);
    }
    return 1;
}

int JvioThread::AddService(int node, int slot, int n) {
    if (IsIndex(node, m_nodes) && IsIndex(slot, m_nodes[node].serviceAdjustments)) {
        const std::lock_guard lock(m_dataMutex);
        const int adjustment = m_nodes[node].serviceAdjustments[slot] -= n;
        Printf(kLogInfo, "AddService[%d][%d][%d] = %d\n", node, slot, 0, adjustment);
    }
    return 1;
}

void JvioThread::SetGeneralOutput(int node, int index, std::uint8_t value, std::uint8_t mask) {
    if (IsIndex(node, m_nodes) && IsIndex(index, m_nodes[node].generalOutputs)) {
        const std::lock_guard lock(m_dataMutex);
        std::uint8_t& output = m_nodes[node].generalOutputs[index];
        // Output 12, value 3 and mask 5 give 9: bits 0 and 2 come from the value, the others stay.
        output = (output & ~mask) | (value & mask);
    }
}

void JvioThread::SetAnalogOutput(int node, int channel, std::uint16_t value, std::uint16_t mask) {
    if (IsIndex(node, m_nodes) && IsIndex(channel, m_nodes[node].analogOutputs)) {
        const std::lock_guard lock(m_dataMutex);
        std::uint16_t& output = m_nodes[node].analogOutputs[channel];
        output = (output & ~mask) | (value & mask);
    }
}

void JvioThread::WriteSerial(int node, common::ByteSpan bytes) {
    if (IsIndex(node, m_nodes) && bytes.size() <= kMaxSerialWrite) {
        const std::lock_guard lock(m_dataMutex);
        // Replaces what no poll has taken yet, so an empty span cancels it.
        m_nodes[node].serialToSend.assign(bytes.begin(), bytes.end());
    }
}

int JvioThread::ReadSerial(std::span<std::uint8_t> buffer) {
    const std::lock_guard lock(m_dataMutex);
    // Oldest bytes first; what does not fit the buffer stays for the next call.
    const int count = std::min(buffer.size(), m_received.size());
    std::copy_n(m_received.begin(), count, buffer.begin());
    m_received.erase(m_received.begin(), m_received.begin() + count);
    return count;
}

}  // namespace Sys::Device
