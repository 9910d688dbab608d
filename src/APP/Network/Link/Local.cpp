/*
 * Exchanges protobuf messages with other cabinets over one UDP socket. A posted message is
 * serialised on the caller's thread, handed to a strand, queued, framed, sealed when a sealer is
 * set, and sent, one at a time. A received datagram is decoded, filtered by id, group and seal,
 * and merged into a message stored per id and address, which a session timer removes after
 * silence. One mutex guards the state that callers and handlers share. Each start makes a new
 * channel, and a send or receive handler of an older one does no further work. After a failed
 * receive, a stop must come before a start opens a new socket.
 */
#include "APP/Network/Link/Local.h"

#include <array>
#include <atomic>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "APP/Network/Error/NetworkCategory.h"
#include "APP/Network/Link/LinkFrame.h"
#include "APP/Network/Link/LinkSeal.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Sys::Net {
namespace {

namespace asio = boost::asio;
using boost::system::error_code;
using k529::protobuf::Message;
using Udp = asio::ip::udp;
using Strand = asio::strand<asio::io_context::executor_type>;

constexpr char kLogName[] = "local";
// Counts the message in flight too, so at most nine wait behind it.
constexpr size_t kMaxQueuedMessages = 10;
constexpr size_t kReceiveBytes = 1460;
constexpr int kDefaultSessionSeconds = 3;
/// What a receiver takes at most, seal included.
constexpr size_t kMaxFrameBytes = kMaxLinkPayloadBytes + 8;
/// A signer that has had no frame taken for this long is believed again with a smaller counter: its clock may have
/// been set back. A frame heard again can pass for new only while the signer itself says nothing.
constexpr std::chrono::seconds kSealPatience(10);
constexpr std::chrono::seconds kDropReportInterval(1);

/// Room for the operations that the link starts one after another: asio takes an operation's memory from its
/// handler's allocator, and the room that a finished operation gives back serves the next, so that a steady link
/// takes nothing from the C library. Operations that find no free room, or need more, take it from the heap. Any
/// thread may take and give.
class HandlerMemory {
public:
    void* Take(std::size_t size) {
        if (size <= kRoomBytes) {
            for (Room& room : m_rooms) {
                // `exchange` returns the former value, so only the thread that saw false owns the
                // room. The acquire pairs with the release in `Give`: the last user's writes are
                // over before the bytes are used again.
                if (!room.isTaken.exchange(true, std::memory_order_acquire)) {
                    return room.bytes;
                }
            }
        }
        return ::operator new(size);
    }

    void Give(void* memory) {
        // The address alone tells a room from heap memory, so `Take` need not record which of the
        // two it gave.
        for (Room& room : m_rooms) {
            if (memory == room.bytes) {
                room.isTaken.store(false, std::memory_order_release);
                return;
            }
        }
        ::operator delete(memory);
    }

private:
    static constexpr std::size_t kRoomBytes = 512;  ///< More than a receive, a send or a wait with its handler needs.
    static constexpr int kRooms = 8;  ///< An operation, the strand's step for its handler, and a few peers' waits.

    struct Room {
        // Aligned as `operator new` would align, since asio builds its own operation objects in
        // these bytes.
        alignas(std::max_align_t) std::byte bytes[kRoomBytes];
        std::atomic<bool> isTaken = false;
    };
    std::array<Room, kRooms> m_rooms;
};

template <typename T>
class HandlerAllocator {
public:
    using value_type = T;

    explicit HandlerAllocator(HandlerMemory& memory) : m_pMemory(&memory) {}
    // Asio rebinds the allocator to its internal types, which needs this conversion. The copy
    // points to the same memory, so either can free what the other allocated.
    template <typename U>
    HandlerAllocator(const HandlerAllocator<U>& other) : m_pMemory(other.m_pMemory) {}

    T* allocate(std::size_t count) { return static_cast<T*>(m_pMemory->Take(sizeof(T) * count)); }
    void deallocate(T* memory, std::size_t) { m_pMemory->Give(memory); }

    template <typename U>
    bool operator==(const HandlerAllocator<U>& other) const {
        return m_pMemory == other.m_pMemory;
    }

private:
    template <typename>
    friend class HandlerAllocator;
    HandlerMemory* m_pMemory;
};

/// A handler whose operations take their memory from `memory`, which lives as long as what the handler holds.
template <typename Handler>
struct MemoryHandler {
    using allocator_type = HandlerAllocator<Handler>;
    // Asio finds the memory through `allocator_type` and this method. `bind_executor` passes on
    // the allocator of the handler it wraps, so `WithMemory` goes inside it.
    allocator_type get_allocator() const noexcept { return allocator_type(*memory); }

    // Calls the handler as an lvalue, so that `std::bind_front` passes its stored arguments by
    // reference. That is how `Enqueue` can take a `std::string&` and swap the text out.
    template <typename... Arguments>
    void operator()(Arguments&&... arguments) {
        handler(std::forward<Arguments>(arguments)...);
    }

    HandlerMemory* memory;
    Handler handler;
};

template <typename Handler>
MemoryHandler<Handler> WithMemory(HandlerMemory& memory, Handler handler) {
    return {&memory, std::move(handler)};
}

/// The serialised messages waiting to be sent; the front one is in flight. A message taken in leaves with the room of
/// the text whose slot it fills, for the sender to serialise a later one into.
class SendQueue {
public:
    std::size_t size() const { return m_niCount; }
    bool empty() const { return m_niCount == 0; }
    const std::string& front() const { return m_slots[m_niFront]; }
    void push_back(std::string& payload) {
        // The slots form a ring: with the front at 8 and 3 queued, the next goes to (8 + 3) % 10 =
        // 1. The caller must check for room first, as an eleventh message would land on the front
        // one.
        std::swap(m_slots[(m_niFront + m_niCount) % kMaxQueuedMessages], payload);
        ++m_niCount;
    }
    void pop_front() {
        m_niFront = (m_niFront + 1) % kMaxQueuedMessages;
        --m_niCount;
    }
    // The texts stay in their slots, so their room can still be swapped out later.
    void clear() { m_niCount = 0; }

private:
    std::array<std::string, kMaxQueuedMessages> m_slots;
    std::size_t m_niFront = 0;
    std::size_t m_niCount = 0;
};

// Ordered by pcb id, then by address. Two cabinets with the same pcb id are thus two peers, next
// to each other in the maps.
struct SessionKey {
    int pcbId;
    uint32_t address;

    auto operator<=>(const SessionKey&) const = default;
};

/// What lasts from one start to the next stop. Handlers hold their own, so that those left over from before a restart
/// cannot disturb the new one. The socket and the timers run on the plain executor and their handlers are bound to
/// the strand: a strand held as any executor is copied to the heap for every operation.
struct Channel {
    explicit Channel(asio::io_context::executor_type executor) : socket(executor) {}

    Udp::socket socket;
    SendQueue sendQueue;
    // Holds the encoded frame while asio sends from it, so it must not change until the send's
    // handler runs. The same goes for `receiveBuffer` and `sender` during a receive, which is why
    // just one of each is under way.
    common::Bytes sendBuffer;
    HandlerMemory sendMemory;
    HandlerMemory receiveMemory;
    std::array<uint8_t, kReceiveBytes> receiveBuffer;
    Udp::endpoint sender;
};
using ChannelPtr = std::shared_ptr<Channel>;

void LogTransferError(LogLevel level, const char* handler, size_t size, error_code error) {
    Printf(level, " %s: %s(%d): %s\n", kLogName, handler, static_cast<int>(size), error.message().c_str());
}

bool DecodeOrLog(common::ByteSpan datagram, LinkFrame& frame) {
    switch (DecodeFrame(datagram, frame)) {
    case FrameCheck::Good:
        return true;
    case FrameCheck::TooLong:
        Printf(kLogError, " %s: packet overflow, size=%d\n", kLogName, static_cast<int>(datagram.size()));
        break;
    case FrameCheck::TooShort:
        Printf(kLogError, " %s: too short\n", kLogName);
        break;
    case FrameCheck::WrongLength:
        Printf(kLogError, " %s: illegal lengtht\n", kLogName);
        break;
    case FrameCheck::WrongChecksum:
        Printf(kLogError, " %s: illegal checksum\n", kLogName);
        break;
    }
    return false;
}

bool SerializeOrLog(const google::protobuf::Message* message, std::string& payload) {
    constexpr char kCaller[] = "post_message";
    // Null and missing required fields are ruled out before serialising. The size can only be
    // checked afterwards; a payload of exactly the maximum still passes.
    if (!message) {
        Printf(kLogError, " %s: %s(): fatal: message is null", kLogName, kCaller);
    } else if (!message->IsInitialized()) {
        Printf(kLogError, " %s: %s(): fatal: message is not initialize", kLogName, kCaller);
    } else if (!message->SerializeToString(&payload)) {
        Printf(kLogError, " %s: %s(): message is illegal", kLogName, kCaller);
    } else if (payload.size() > kMaxLinkPayloadBytes) {
        Printf(kLogError, " %s: %s(): message size over", kLogName, kCaller);
    } else {
        return true;
    }
    return false;
}

}  // namespace

/// Every entry point and every handler takes the one lock; the helpers below them expect it held.
class Local::Impl : public std::enable_shared_from_this<Impl> {
public:
    Impl(asio::io_context& ioService, const Message& prototype, int highestPcbId, const Udp::endpoint& group)
        : pcbIdMax(highestPcbId), m_strand(ioService.get_executor()), m_group(group), m_pReceived(prototype.New()) {}

    bool Start(int newPcbId, int newGroupId);
    bool Stop();
    bool Post(std::string payload);
    /// A text to serialise a message into, with the room of one sent before.
    std::string TakeText();
    State GetStatus(error_code& error) const;
    void ClearPeers();
    void GetMessages(std::vector<Message>& messages, bool clear);
    std::vector<Peer> GetPeers() const;

    void SealFrames(std::unique_ptr<LinkSealer> sealer);
    void RequireSeal(int pcbId, std::unique_ptr<LinkSealChecker> checker,
                     std::function<bool(const std::string&)> mayClaim);

    // These are read and set without the lock, hence const or atomic. A change of an id applies
    // from the next frame encoded or judged.
    const int pcbIdMax;
    std::atomic<int> pcbId = -1;
    std::atomic<int> groupId = -1;
    std::atomic<int> sessionSeconds = kDefaultSessionSeconds;

private:
    bool Open(Udp::socket& socket);
    void Fail(error_code error);

    void Enqueue(const ChannelPtr& channel, std::string& payload);
    void SendFront(const ChannelPtr& channel);
    void SendBuffer(const ChannelPtr& channel);
    void on_send_message(const ChannelPtr& channel, error_code error, size_t size);

    void Receive(const ChannelPtr& channel);
    void on_recv_message(const ChannelPtr& channel, error_code error, size_t size);
    void TakeDatagram(common::ByteSpan datagram, uint32_t address);
    bool IsSealedWell(const LinkFrame& frame, common::ByteSpan datagram, uint32_t address);
    void ForgetPeerAt(uint32_t address);

    void RestartSessionTimer(const SessionKey& key);
    void on_session_timer(const SessionKey& key, error_code error);

    const Strand m_strand;
    const Udp::endpoint m_group;

    HandlerMemory m_postMemory;             ///< Of the messages handed to the strand.
    std::vector<std::string> m_spareTexts;  ///< Under the lock.
    HandlerMemory m_timerMemory;            ///< Of the peers' session timers.
    mutable std::mutex m_mutex;
    // Its content is valid only within one `TakeDatagram`, under the lock.
    const std::unique_ptr<Message> m_pReceived;  ///< Reused, so that its strings are allocated once.
    ChannelPtr m_pChannel;                       ///< Null while stopped.
    State m_state = State::Stopped;
    error_code m_error;
    std::map<SessionKey, Message> m_peers;
    std::map<SessionKey, asio::steady_timer> m_sessionTimers;  ///< Steady, since cabinets set each other's clocks.

    struct Taken {
        uint64_t counter = 0;
        std::chrono::steady_clock::time_point when;
    };
    std::unique_ptr<LinkSealer> m_pSealer;
    // Neither this nor `m_lastTaken` is reset by a stop, so counters keep rising and old frames
    // stay refused across a restart.
    uint64_t m_niLastCounter = 0;  ///< Of the frames sealed here.
    std::optional<int> m_sealedPcbId;
    std::unique_ptr<LinkSealChecker> m_pSealChecker;
    std::function<bool(const std::string&)> m_mayClaim;
    std::map<std::string, Taken> m_lastTaken;  ///< By signer.
    int m_niDroppedSealed = 0;                 ///< Since the last report.
    std::chrono::steady_clock::time_point m_lastDropReport{};
};

void Local::Impl::SealFrames(std::unique_ptr<LinkSealer> sealer) {
    const std::scoped_lock lock(m_mutex);
    m_pSealer = std::move(sealer);
}

void Local::Impl::RequireSeal(int sealedPcbId, std::unique_ptr<LinkSealChecker> checker,
                              std::function<bool(const std::string&)> mayClaim) {
    const std::scoped_lock lock(m_mutex);
    m_sealedPcbId = sealedPcbId;
    m_pSealChecker = std::move(checker);
    m_mayClaim = std::move(mayClaim);
}

bool Local::Impl::Start(int newPcbId, int newGroupId) {
    const std::scoped_lock lock(m_mutex);
    // A second start changes nothing, not even the ids: the new ones are ignored until a stop.
    if (m_pChannel) {
        Printf(kLogWarning, " %s: already started\n", kLogName);
        return true;
    }
    // `Post` refuses while an error is set, so a start after a failure has to clear it.
    m_error.clear();
    m_state = State::Starting;
    pcbId = newPcbId;
    groupId = newGroupId;

    auto channel = std::make_shared<Channel>(m_strand.get_inner_executor());
    if (!Open(channel->socket)) {
        Fail(Sys::Error::DebugError::General);
        return false;
    }
    // Published only once the socket is open, so a failed start leaves nothing to stop and can
    // simply be tried again.
    m_pChannel = std::move(channel);
    m_state = State::Running;
    Receive(m_pChannel);
    return true;
}

bool Local::Impl::Open(Udp::socket& socket) {
    error_code error;
    socket.open(Udp::v4(), error);
    if (error) {
        Printf(kLogError, " %s: fatal: can't open socket\n", kLogName);
        return false;
    }
    // Has to come before `bind` to take effect; it lets several sockets of one host share the
    // port.
    socket.set_option(Udp::socket::reuse_address(true));
    // Lets multicast frames reach sockets on the sending host as well.
    socket.set_option(asio::ip::multicast::enable_loopback(true));
    socket.bind(Udp::endpoint(Udp::v4(), m_group.port()), error);
    if (error) {
        Printf(kLogError, " %s: fatal: can't bind socket\n", kLogName);
        return false;
    }
    if (m_group.address().is_multicast()) {
        socket.set_option(asio::ip::multicast::join_group(m_group.address()));
    }
    return true;
}

void Local::Impl::Fail(error_code error) {
    m_error = error;
    m_state = State::Failed;
}

/// False when there was nothing to stop.
bool Local::Impl::Stop() {
    const std::scoped_lock lock(m_mutex);
    if (!m_pChannel) {
        return false;
    }
    Printf(kLogInfo, " %s: close udp\n", kLogName);
    for (const auto& [key, timer] : m_sessionTimers) {
        Printf(kLogWarning, " %s: session close: pcb_id=%d, ip=%08X\n", kLogName, key.pcbId, key.address);
    }
    // Destroying a timer cancels its wait. A handler that was already queued finds no timer under
    // its key and returns.
    m_sessionTimers.clear();
    m_peers.clear();
    m_state = State::Stopped;
    // The member is null before the socket closes, and the lock is still held, so the aborted
    // handlers see a channel that is no longer current. They own it too, which keeps its buffers
    // alive until the last has run.
    std::exchange(m_pChannel, nullptr)->socket.close();
    return true;
}

bool Local::Impl::Post(std::string payload) {
    const std::scoped_lock lock(m_mutex);
    if (m_error || !m_pChannel) {
        return false;
    }
    // The handler takes along the channel of this moment, so a message posted before a stop is not
    // sent after the next start. True means handed over, not sent: `Enqueue` can still drop it.
    asio::post(m_strand, WithMemory(m_postMemory, std::bind_front(&Impl::Enqueue, shared_from_this(), m_pChannel,
                                                                  std::move(payload))));
    return true;
}

std::string Local::Impl::TakeText() {
    const std::scoped_lock lock(m_mutex);
    if (m_spareTexts.empty()) {
        return {};
    }
    std::string text = std::move(m_spareTexts.back());
    m_spareTexts.pop_back();
    return text;
}

void Local::Impl::Enqueue(const ChannelPtr& channel, std::string& payload) {
    const std::scoped_lock lock(m_mutex);
    // The link was stopped or restarted since `Post`.
    if (channel != m_pChannel) {
        return;
    }
    if (channel->sendQueue.size() >= kMaxQueuedMessages) {
        Printf(kLogError, " %s: message_queue overflow\n", kLogName);
        return;
    }
    channel->sendQueue.push_back(payload);
    // After the swap, `payload` holds an old text from the slot. Clearing it keeps its capacity
    // for the next `TakeText`, and the limit keeps the spares from piling up.
    if (m_spareTexts.size() < kMaxQueuedMessages) {
        payload.clear();
        m_spareTexts.push_back(std::move(payload));
    }
    // A size of 1 means that nothing was in flight, so sending starts here. Otherwise
    // `on_send_message` gets to this message in its turn; starting a second send would overwrite
    // `sendBuffer` under the first.
    if (channel->sendQueue.size() == 1) {
        SendFront(channel);
    }
}

void Local::Impl::SendFront(const ChannelPtr& channel) {
    EncodeFrame({.groupId = static_cast<uint8_t>(groupId),
                 .pcbId = static_cast<uint8_t>(pcbId),
                 .payload = common::AsBytes(channel->sendQueue.front())},
                channel->sendBuffer);
    if (m_pSealer) {
        const auto now =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
        // Microseconds of the wall clock, but at least one more than the last: after 1000, a clock
        // at 990 gives 1001 and one at 5000 gives 5000. The counter thus grows past its earlier
        // values even after a restart of the program, as long as the clock has not gone back.
        m_niLastCounter = std::max(static_cast<uint64_t>(now.count()), m_niLastCounter + 1);
        const common::Bytes seal = m_pSealer->Seal(channel->sendBuffer, m_niLastCounter);
        // The seal shares the room of the payload: both together may take `kMaxLinkPayloadBytes`.
        // A frame whose seal fails or does not fit goes out without one, and receivers that
        // require a seal for this pcb id drop it.
        if (seal.empty() || channel->sendBuffer.size() + seal.size() > kMaxFrameBytes) {
            Printf(kLogError, " %s: cannot seal a frame of %zu bytes\n", kLogName, channel->sendBuffer.size());
        } else {
            channel->sendBuffer.insert(channel->sendBuffer.end(), seal.begin(), seal.end());
        }
    }
    SendBuffer(channel);
}

// Sends whatever `sendBuffer` holds, so that an interrupted or partial send can go on without
// encoding again. Asio does not run a handler inside the call that starts its operation, so
// starting one under the lock cannot deadlock.
void Local::Impl::SendBuffer(const ChannelPtr& channel) {
    channel->socket.async_send_to(
        asio::buffer(channel->sendBuffer), m_group,
        asio::bind_executor(m_strand, WithMemory(channel->sendMemory, std::bind_front(&Impl::on_send_message,
                                                                                      shared_from_this(), channel))));
}

void Local::Impl::on_send_message(const ChannelPtr& channel, error_code error, size_t size) {
    const std::scoped_lock lock(m_mutex);
    if (channel != m_pChannel) {
        // Turns even a successful send of an old channel into an abort, so that its queue is
        // cleared and no further send starts on it.
        error = asio::error::operation_aborted;
    }

    if (error == asio::error::interrupted) {
        LogTransferError(kLogWarning, __func__, size, error);
        SendBuffer(channel);
    } else if (error) {
        Printf(error == asio::error::operation_aborted ? kLogWarning : kLogError,
               " %s: %s(%d): %s, drop messages(%d)\n", kLogName, __func__, static_cast<int>(size),
               error.message().c_str(), static_cast<int>(channel->sendQueue.size()));
        // The failed message goes along with those behind it. The link itself stays up, and the
        // next `Enqueue` finds an empty queue and starts sending again.
        channel->sendQueue.clear();
    } else if (size < channel->sendBuffer.size()) {
        Printf(kLogWarning, " %s: data fragmentation\n", kLogName);
        // Only the unsent rest stays: after 60 bytes of 100, the next send carries the last 40.
        channel->sendBuffer.erase(channel->sendBuffer.begin(), channel->sendBuffer.begin() + size);
        SendBuffer(channel);
    } else {
        // The front message is removed only now, so that `Enqueue` saw a non-empty queue for as
        // long as the send was under way.
        channel->sendQueue.pop_front();
        if (!channel->sendQueue.empty()) {
            SendFront(channel);
        }
    }
}

void Local::Impl::Receive(const ChannelPtr& channel) {
    channel->socket.async_receive_from(
        asio::buffer(channel->receiveBuffer), channel->sender,
        asio::bind_executor(
            m_strand,
            WithMemory(channel->receiveMemory, std::bind_front(&Impl::on_recv_message, shared_from_this(), channel))));
}

void Local::Impl::on_recv_message(const ChannelPtr& channel, error_code error, size_t size) {
    const std::scoped_lock lock(m_mutex);
    // A new channel has a receive of its own, so the old one must not be renewed.
    if (channel != m_pChannel) {
        return;
    }
    if (!error) {
        TakeDatagram(std::span(channel->receiveBuffer).first(size), channel->sender.address().to_v4().to_uint());
    } else if (error == asio::error::interrupted) {
        LogTransferError(kLogWarning, __func__, size, error);
    } else {
        LogTransferError(kLogError, __func__, size, error);
        // No further receive is started. The error makes `Post` refuse, while the channel stays
        // set until `Stop`.
        Fail(Error::NetworkError::Disconnected);
        return;
    }
    // Renewed only after the datagram has been used up, since the next one overwrites
    // `receiveBuffer` and `sender`.
    Receive(channel);
}

void Local::Impl::TakeDatagram(common::ByteSpan datagram, uint32_t address) {
    LinkFrame frame;
    // The order matters: the later checks need the decoded frame, and a payload is parsed only
    // after its seal has passed. The limit on the pcb id also keeps the index in `GetMessages`
    // within its vector.
    if (!DecodeOrLog(datagram, frame) || frame.pcbId > pcbIdMax || frame.groupId != groupId ||
        !IsSealedWell(frame, datagram, address) || !ParsePayload(frame.payload, *m_pReceived)) {
        return;
    }
    const SessionKey key{frame.pcbId, address};
    // A new key first clears the entry of its address, so an address has at most one peer: when 5
    // at some address starts to send as 3, the entry for 5 goes.
    if (!m_peers.contains(key)) {
        ForgetPeerAt(address);  // The cabinet has changed its pcb id.
    }
    // A message without all its required fields is not merged and does not prolong the session.
    if (m_pReceived->IsInitialized()) {
        // Fields that this message leaves out keep their last value, and repeated fields are
        // appended to.
        m_peers[key].MergeFrom(*m_pReceived);
        RestartSessionTimer(key);
    }
}

/// Dropped whole, so that a forged frame neither changes what the signer said nor stands beside it under its pcb id.
/// A cabinet set to that pcb id itself hears every claim to it, so that the clash shows.
bool Local::Impl::IsSealedWell(const LinkFrame& frame, common::ByteSpan datagram, uint32_t address) {
    // While no pcb id is set to need a seal, the empty optional differs from each id and every
    // frame passes.
    if (frame.pcbId != m_sealedPcbId || frame.pcbId == pcbId) {
        return true;
    }
    // The difference of the two limits is the 8 bytes that a frame adds to its payload. With a
    // payload of 100 bytes, the first 108 are the frame and the rest is the seal.
    const size_t frameBytes = frame.payload.size() + (kMaxFrameBytes - kMaxLinkPayloadBytes);
    const std::optional<LinkSignature> signature =
        m_pSealChecker ? m_pSealChecker->Check(datagram.first(frameBytes), datagram.subspan(frameBytes)) : std::nullopt;
    const char* refusal = nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (!signature) {
        // Also the outcome when a pcb id is set without a checker: its frames are all refused.
        refusal = "no good seal";
    } else if (!m_mayClaim || !m_mayClaim(signature->signer)) {
        // A counter must exceed the last one taken. After 500, another 500 four seconds later is
        // dropped and 501 is taken; 300 is taken once the full ten seconds have passed. Dropped
        // frames do not renew `when`, so repeating an old one does not prolong the wait.
        refusal = "a seal of a cabinet that may not send it";
    } else if (const auto taken = m_lastTaken.find(signature->signer); taken != m_lastTaken.end() &&
                                                                       signature->counter <= taken->second.counter &&
                                                                       now - taken->second.when < kSealPatience) {
        return false;  // Heard before, or older: no news, and nobody's fault.
    }
    if (refusal) {
        // A forger may send many a second: one line a second tells of them all.
        ++m_niDroppedSealed;
        // The count runs on between reports: 50 refusals within the second after a line stay
        // silent, and the next one after it reports 51. They may differ in sender and reason, of
        // which the line gives the last.
        if (now - m_lastDropReport >= kDropReportInterval) {
            Printf(kLogError, " %s: dropped %d frame(s) of pcb_id=%d, the last from %08X: %s\n", kLogName,
                   m_niDroppedSealed, frame.pcbId, address, refusal);
            m_niDroppedSealed = 0;
            m_lastDropReport = now;
        }
        return false;
    }
    // Reached only after all checks, so a refused frame cannot raise the counter that the signer's
    // own frames must exceed.
    m_lastTaken[signature->signer] = {signature->counter, now};
    return true;
}

void Local::Impl::ForgetPeerAt(uint32_t address) {
    const auto peer = std::ranges::find(m_peers, address, [](const auto& entry) { return entry.first.address; });
    if (peer != m_peers.end()) {
        // The timer goes first, while `peer` still provides the key.
        m_sessionTimers.erase(peer->first);
        m_peers.erase(peer);
    }
}

void Local::Impl::RestartSessionTimer(const SessionKey& key) {
    const std::chrono::seconds timeout(sessionSeconds.load());
    // Zero or less turns expiry off: this peer then stays until a stop, a clear or a change of its
    // pcb id.
    if (timeout.count() <= 0) {
        m_sessionTimers.erase(key);
        return;
    }
    // `try_emplace` keeps a timer that exists, and `expires_after` cancels its pending wait, whose
    // handler then gets an error and returns.
    asio::steady_timer& timer = m_sessionTimers.try_emplace(key, m_strand.get_inner_executor()).first->second;
    timer.expires_after(timeout);
    timer.async_wait(asio::bind_executor(
        m_strand, WithMemory(m_timerMemory, std::bind_front(&Impl::on_session_timer, shared_from_this(), key))));
}

void Local::Impl::on_session_timer(const SessionKey& key, error_code error) {
    const std::scoped_lock lock(m_mutex);
    // A frame may have restarted the timer while this was already queued.
    const auto timer = m_sessionTimers.find(key);
    // With a timeout of 3 s, a frame at 10 s sets the end to 13 and one at 12 s moves it to 15. A
    // handler already queued at 13 carries no error, but finds 15 still ahead and leaves the peer
    // alone.
    if (error || timer == m_sessionTimers.end() || timer->second.expiry() > std::chrono::steady_clock::now()) {
        return;
    }
    Printf(kLogWarning, " %s: session timeout: pcb_id=%d, ip=%08X\n", kLogName, key.pcbId, key.address);
    m_sessionTimers.erase(timer);
    m_peers.erase(key);
}

Local::State Local::Impl::GetStatus(error_code& error) const {
    const std::scoped_lock lock(m_mutex);
    error = m_error;
    return m_state;
}

void Local::Impl::ClearPeers() {
    const std::scoped_lock lock(m_mutex);
    // The timers run on. One that expires later finds no peer to erase, which does no harm, and
    // the next complete frame makes the peer anew.
    m_peers.clear();
}

void Local::Impl::GetMessages(std::vector<Message>& messages, bool clear) {
    // Indexed by pcb id, from 0 to `pcbIdMax`; ids without a peer are left as empty messages. This
    // part touches only the caller's vector and so needs no lock.
    messages.resize(pcbIdMax + 1);
    for (Message& message : messages) {
        message.Clear();
    }
    const std::scoped_lock lock(m_mutex);
    for (auto& [key, state] : m_peers) {
        // Of two peers with the same pcb id, the one with the higher address comes later in the
        // map and replaces the other.
        messages[key.pcbId].CopyFrom(state);
        if (clear) {
            // Empties the message but keeps the peer: it still appears in `GetPeers`, and later
            // frames merge into a blank message.
            state.Clear();
        }
    }
}

std::vector<Local::Peer> Local::Impl::GetPeers() const {
    const std::scoped_lock lock(m_mutex);
    std::vector<Peer> peers;
    for (const auto& [key, state] : m_peers) {
        // The serial is empty until the peer has sent a heartbeat, and again after `GetMessages`
        // has cleared its message.
        peers.push_back({key.pcbId, key.address, state.heart_beat().pcb_serial()});
    }
    return peers;
}

Local::Local(asio::io_context& ioService, const Message& prototype, int pcbIdMax, const std::string& groupAddress,
             uint16_t port)
    : m_pImpl(std::make_shared<Impl>(ioService, prototype, pcbIdMax,
                                     Udp::endpoint(asio::ip::make_address_v4(groupAddress), port))) {
    Printf(kLogInfo, " %s: %s: pcb_id_max=%d\n", kLogName, prototype.GetTypeName().c_str(), pcbIdMax);
}

Local::~Local() {
    // Queued handlers share ownership of the `Impl`, so it can outlive this object; after the stop
    // they find nothing left to do.
    m_pImpl->Stop();
}

bool Local::start(int pcbId, int groupId) {
    Printf(kLogInfo, " %s: %s(): group_id=%d, pcb_id=%d\n", kLogName, __func__, groupId, pcbId);
    return m_pImpl->Start(pcbId, groupId);
}

void Local::stop() {
    if (!m_pImpl->Stop()) {
        Printf(kLogWarning, " %s: already stopped\n", kLogName);
    }
}

bool Local::post_message(const google::protobuf::Message* message) {
    std::string payload = m_pImpl->TakeText();
    // `Post` runs only when serialising succeeded. On failure the spare text is let go with its
    // room, and a later message allocates anew.
    return SerializeOrLog(message, payload) && m_pImpl->Post(std::move(payload));
}

Local::State Local::get_status(error_code& error) const {
    return m_pImpl->GetStatus(error);
}

void Local::clear_messages() {
    m_pImpl->ClearPeers();
}

void Local::GetMessages(std::vector<Message>& messages, bool clear) {
    m_pImpl->GetMessages(messages, clear);
}

std::vector<Local::Peer> Local::GetPeers() const {
    return m_pImpl->GetPeers();
}

int Local::GetPcbIdMax() const {
    return m_pImpl->pcbIdMax;
}

int Local::GetPcbId() const {
    return m_pImpl->pcbId;
}

void Local::SetPcbId(int pcbId) {
    // Besides marking the frames sent, this decides whose claims `IsSealedWell` lets through
    // without a seal.
    m_pImpl->pcbId = pcbId;
}

int Local::GetGroupId() const {
    return m_pImpl->groupId;
}

void Local::SetGroupId(int groupId) {
    m_pImpl->groupId = groupId;
}

void Local::SealFrames(std::unique_ptr<LinkSealer> sealer) {
    m_pImpl->SealFrames(std::move(sealer));
}

void Local::RequireSeal(int pcbId, std::unique_ptr<LinkSealChecker> checker,
                        std::function<bool(const std::string&)> mayClaim) {
    m_pImpl->RequireSeal(pcbId, std::move(checker), std::move(mayClaim));
}

int Local::GetSessionTimeout() const {
    return m_pImpl->sessionSeconds;
}

void Local::SetSessionTimeout(int seconds) {
    // Read when a peer's next frame restarts its timer; waits already running keep their old end.
    m_pImpl->sessionSeconds = seconds;
}

}  // namespace Sys::Net
