/*
 * Hands connections from one accepting thread to two worker threads and answers the packets that
 * arrive on them from the store. LanDlServerRun accepts and passes a connection through the single
 * slot m_accepted; a Worker takes it, answers requests until one fails or five seconds pass
 * without one, and closes it. m_mutex guards the slot, the group, the packet sequence and the
 * status, into whose jobs the workers write their progress. The store has a lock of its own, which
 * is released before anything is sent.
 */
#include "APP/Network/MakerService/engine/Lan/LanDlServer.h"

#include "APP/Network/MakerService/engine/Store/ChunkLists.h"

namespace kovra {
namespace {

constexpr int kFirstWorkerNice = 8;
constexpr int kRelistenPauseMs = 1000;
constexpr int kTimeoutMs = 5000;
// A busy server pauses at three points of each chunk: 3 * 166 = 498 ms.
constexpr int kThrottlePauseMs = 166;
constexpr SocketBuffers kListenerBuffers = {.send = 4096, .receive = 4096};

constexpr const char* kStateNames[] = {
    "REQWAIT",
    "REQACK",
    "TERM",
    "RECV",
    "DISCONN",
    "IMG_CHKCNK_LOCK",
    "IMG_CHKCNK",
    "IMG_INFO",
    "IMG_UNIQ",
    "IMG_SENDHDR",
    "IMG_INFOSENDERR",
    "IMG_RET",
    "IMG_CNKIMGGET",
    "IMG_CNKIMGGET_SLEEP",
    "IMG_SENDIMG",
    "IMG_SENDIMG_SLEEP",
    "IMG_CNKIMGREL",
    "IMG_CNKIMGREL_SLEEP",
    "IMG_INFOUPDATE",
    "IMG_INFOEND",
};
// Catches a missing or surplus name but not a wrong order: NameOf indexes with the state's value,
// so a new state needs its name at the same place.
static_assert(std::size(kStateNames) == static_cast<std::size_t>(WorkerState::IMG_INFOEND) + 1);

LanPacket Refusal(const LanPacket& request) {
    return {.type = request.type, .flags = kFlagNotAvailable, .version = request.version};
}

// The last index is inclusive: a count of 3 gives 0 to 2, and a count of 0 wraps to 4294967295.
// The result only goes into the job for the status; the sending loop takes its run from the store.
ChunkRun AllChunks(std::uint64_t count) {
    return {0, static_cast<std::uint32_t>(count - 1)};
}

}  // namespace

const char* NameOf(WorkerState state) {
    return kStateNames[static_cast<std::size_t>(state)];
}

/// Answers one connection after another. A reply that cannot be finished ends its connection.
class LanDlServer::Worker {
public:
    Worker(LanDlServer& server, LanJob& job) : m_server(server), m_store(server.m_store), m_job(job) {}
    // Run never leaves its loop, so this happens when the thread's stack is unwound.
    ~Worker() { Enter(WorkerState::TERM); }

    void Run() {
        for (;;) {
            Enter(WorkerState::REQWAIT);
            m_connection = m_server.TakeConnection();
            Enter(WorkerState::REQACK);
            // Asked anew for each connection, because Encode scrambles the replies with it.
            m_ownAddress = GetEth0Address();
            while (AnswerRequest()) {
            }
            Enter(WorkerState::DISCONN);
            SocketClose(m_connection.socket);
        }
    }

private:
    template <typename Change>
    void ChangeJob(Change change) {
        // m_job lies in the server's m_status, which LanDlServerGetStatus copies under the same
        // mutex. The change must not call anything that locks it again, such as Enter or Encode.
        const std::scoped_lock lock(m_server.m_mutex);
        change(m_job);
    }

    void Enter(WorkerState state) {
        ChangeJob([state](LanJob& job) { job.state = state; });
    }

    bool AnswerRequest() {
        WirePacket wire;
        if (SocketRecvWithTimeout(m_connection.socket, wire, kTimeoutMs) != kOk) {
            return false;
        }
        Enter(WorkerState::RECV);
        // A packet of another group, key or sender address does not decode, and the connection
        // ends without a reply.
        const std::optional<LanPacket> request = LanPacketDecode(wire, GetGroup(), m_connection.peer);
        if (!request) {
            return false;
        }
        switch (request->type) {
        case PacketType::NTFY:
            // The reply is a default packet: type NTFY, version 0 and both values 0.
            BeginJob({.request = *request});
            return EndJob(SendHeader({}));
        case PacketType::VER:
            return AnswerVersion(*request);
        case PacketType::CNK:
            return AnswerTable(*request);
        case PacketType::IMG:
            return AnswerImage(*request);
        }
        // The type is a byte from the peer and may match no case. Such a packet gets no reply, and
        // the connection stays open.
        return true;
    }

    bool AnswerVersion(const LanPacket& request) {
        LanPacket reply = Refusal(request);
        // The lock lasts to the end of the if statement, so the figures belong together. The entry
        // is found by the major number alone, so the reply may name another minor version than the
        // request.
        if (const auto lock = m_store.FileLock(); const auto entry = FindMajor(request)) {
            const std::uint32_t chunkCount = m_store.StoreChunkCount(entry->version);
            const std::uint8_t flags = chunkCount != 0 && m_store.StoreMarked(entry->version) != 0 ? kFlagMarked : 0;
            reply = {PacketType::VER, flags, entry->version, chunkCount, m_store.StoreImageSize(entry->version)};
        }
        BeginJob({.request = request,
                  .version = reply.version,
                  .servedStart = reply.valueA,
                  .bytesToSend = reply.valueB,
                  .chunks = AllChunks(reply.valueA)});
        return EndJob(SendHeader(reply));
    }

    bool AnswerTable(const LanPacket& request) {
        LanPacket reply = Refusal(request);
        ChunkList chunks;
        if (const auto lock = m_store.FileLock(); const auto entry = FindMajor(request)) {
            // Set before the exact match is tested: a peer that asks for another minor version is
            // refused, but learns which one is held here.
            reply.version = entry->version;
            chunks = entry->version == request.version ? ReadTable(*entry) : ChunkList();
        }
        const common::Bytes table = WritePeerTable(chunks);
        if (!chunks.empty()) {
            // Widened to 64 bits so that it can be shifted by 32. A checksum of 0x12345678 and
            // three chunks give 0x1234567800000003.
            const std::uint64_t crc = Crc32Update(table);
            reply = {PacketType::CNK, 0, request.version, crc << 32 | chunks.size(), table.size()};
        }
        BeginJob({.request = request,
                  .version = reply.version,
                  .servedStart = chunks.size(),
                  .bytesToSend = table.size(),
                  .chunks = AllChunks(chunks.size())});
        return EndJob(SendHeader(reply) && SendBody(table));
    }

    bool AnswerImage(const LanPacket& request) {
        LanPacket reply = Refusal(request);
        std::optional<ReceivedChunks> served;
        Enter(WorkerState::IMG_CHKCNK_LOCK);
        if (const auto lock = m_store.FileLock(); const auto entry = FindMajor(request)) {
            // Enter takes m_mutex while the store is locked. Keep to this order: taking the
            // store's lock under m_mutex could deadlock.
            Enter(WorkerState::IMG_CHKCNK);
            served = m_store.FileGetReceivedChunks(entry->version, {request.valueA, request.valueB});
            if (served) {
                reply = {PacketType::IMG, 0, entry->version, served->range.offset, served->range.length};
            }
        }
        Enter(WorkerState::IMG_INFO);
        BeginJob({.request = request,
                  .version = reply.version,
                  .servedStart = reply.valueA,
                  .bytesToSend = reply.valueB,
                  .chunks = served ? served->run : ChunkRun()});
        Enter(WorkerState::IMG_UNIQ);
        const WirePacket header = Encode(reply);
        Enter(WorkerState::IMG_SENDHDR);
        bool isSent = Send(header);
        // A refusal also takes the else branch, since nothing follows its header. It still counts
        // as sent, so the connection stays open for another request.
        if (isSent && served) {
            for (std::uint32_t index = served->run.first; isSent && index <= served->run.last; ++index) {
                // The header has promised the whole range. If a chunk fails, the connection has to
                // end, or the peer would take the next header for the missing bytes.
                isSent = SendChunk(reply.version, index, served->range);
            }
            Enter(WorkerState::IMG_INFOEND);
        } else {
            Enter(WorkerState::IMG_INFOSENDERR);
        }
        EndJob(isSent);
        Enter(WorkerState::IMG_RET);
        return isSent;
    }

    bool SendChunk(Version version, std::uint32_t index, const ByteRange& range) {
        Enter(WorkerState::IMG_CNKIMGGET);
        std::shared_ptr<const ChunkImage> image = LoadChunk(version, index);
        // Without an overlap the subtraction below would wrap round.
        if (image == nullptr || image->record.offset >= range.End() || image->record.End() <= range.offset) {
            return false;
        }
        // Cuts the chunk to the range. For a range from 1000 to 1500 and a chunk from 900 to 1200,
        // start is 1000 and length 200, taken from byte 100 of the chunk.
        const std::uint64_t start = std::max(range.offset, image->record.offset);
        const std::uint64_t length = std::min(range.End(), image->record.End()) - start;
        Throttle(WorkerState::IMG_CNKIMGGET_SLEEP);
        Enter(WorkerState::IMG_SENDIMG);
        const bool isSent = Send(image->Bytes().subspan(start - image->record.offset, length));
        Throttle(WorkerState::IMG_SENDIMG_SLEEP);
        Enter(WorkerState::IMG_CNKIMGREL);
        // Given back before the last pause, so that this worker does not hold the image while it
        // sleeps there.
        image.reset();
        Throttle(WorkerState::IMG_CNKIMGREL_SLEEP);
        if (isSent) {
            Enter(WorkerState::IMG_INFOUPDATE);
            CountSent(length);
        }
        return isSent;
    }

    std::optional<VersionEntry> FindMajor(const LanPacket& request) const {
        return m_store.StoreVersionOfMajor(MajorOf(request.version));
    }

    /// Empty unless the table is known.
    ChunkList ReadTable(const VersionEntry& entry) {
        ChunkList chunks;
        // The number of records read so far is the next index. A missing record ends the loop
        // early; a list that fails TilesImage is replaced by an empty one, which AnswerTable turns
        // into a refusal.
        while (m_store.StoreChunkInfoKnown(entry.version) && chunks.size() < entry.chunkCount) {
            const auto record = m_store.FileGetChunkInfo(entry.version, static_cast<std::uint32_t>(chunks.size()));
            if (!record) {
                break;
            }
            chunks.push_back(*record);
        }
        return TilesImage(chunks, entry.size) ? chunks : ChunkList();
    }

    std::shared_ptr<const ChunkImage> LoadChunk(Version version, std::uint32_t index) {
        // Covers only the lookup. The shared pointer keeps the image alive while it is sent
        // without the lock, so a slow peer does not hold up the store.
        const auto lock = m_store.FileLock();
        return m_store.FileGetChunkImageGetBuffer(version, index);
    }

    void Throttle(WorkerState state) {
        Enter(state);
        // Read anew at each pause, so a switch that changes in the middle of an image takes effect
        // at the next one.
        const LanServerStatus status = m_server.LanDlServerGetStatus();
        SleepMs(status.busy && !status.fullSpeed ? kThrottlePauseMs : 0);
    }

    void BeginJob(LanJob begun) {
        begun.peer = m_connection.peer;
        begun.isSending = true;
        begun.time = std::time(nullptr);
        ChangeJob([&begun](LanJob& job) {
            // The state belongs to Enter and is kept; all else is replaced, which also sets
            // bytesSent back to 0.
            begun.state = job.state;
            job = begun;
        });
    }

    void CountSent(std::uint64_t bytes) {
        ChangeJob([bytes](LanJob& job) { job.bytesSent += bytes; });
    }

    // The argument is evaluated first, so in EndJob(SendHeader(reply)) the end time is taken after
    // the sending.
    bool EndJob(bool isSent) {
        ChangeJob([](LanJob& job) {
            job.isSending = false;
            job.time = std::time(nullptr);
        });
        return isSent;
    }

    LanGroup GetGroup() const {
        const std::scoped_lock lock(m_server.m_mutex);
        return m_server.m_group;
    }

    WirePacket Encode(LanPacket reply) {
        // Both workers draw from m_sequence, which has no lock of its own, and the key and the
        // busy flag may change at any time.
        const std::scoped_lock lock(m_server.m_mutex);
        reply.flags |= m_server.m_status.busy ? kFlagBusy : 0;
        return LanPacketEncode(reply, m_server.m_group, m_ownAddress, m_server.m_sequence.Next());
    }

    bool Send(common::ByteSpan bytes) { return SocketSendWithTimeout(m_connection.socket, bytes, kTimeoutMs) == kOk; }
    bool SendHeader(const LanPacket& reply) { return Send(Encode(reply)); }

    bool SendBody(common::ByteSpan bytes) {
        const bool isSent = Send(bytes);
        CountSent(isSent ? bytes.size() : 0);
        return isSent;
    }

    LanDlServer& m_server;
    ChunkStore& m_store;
    LanJob& m_job;
    Connection m_connection;
    Address m_ownAddress = 0;
};

void LanDlServer::LanDlServerStart(std::uint16_t port, const LanGroup& group) {
    // Needs no lock, as no worker runs yet.
    m_group = group;
    if (port == 0) {
        return;
    }
    for (int slot = 0; slot < std::ssize(m_workerThreads); ++slot) {
        // Each worker lives on its thread's stack and writes to one job. The slot is captured by
        // value, because the loop variable changes while the thread runs.
        m_workerThreads[slot].ThreadStart([this, slot] { Worker(*this, m_status.jobs[slot]).Run(); },
                                          kFirstWorkerNice + slot);
    }
}

void LanDlServer::LanDlServerStop() {
    for (ThreadHandle& thread : m_workerThreads) {
        // Must not be called with m_mutex held: a worker needs it to unwind, and the join would
        // never end.
        thread.ThreadCancel();
        thread.ThreadJoin();
    }
    m_accepted.reset();
}

void LanDlServer::LanDlServerSetBusy(bool busy) {
    const std::scoped_lock lock(m_mutex);
    m_status.busy = busy;
}

void LanDlServer::LanDlServerSetFullSpeed(bool fullSpeed) {
    const std::scoped_lock lock(m_mutex);
    m_status.fullSpeed = fullSpeed;
}

void LanDlServer::LanDlServerSetKey(const PacketKey& key) {
    const std::scoped_lock lock(m_mutex);
    // Acts on the next packet decoded or encoded, so a request read with the old key may be
    // answered with the new one.
    m_group.key = key;
}

LanServerStatus LanDlServer::LanDlServerGetStatus() const {
    const std::scoped_lock lock(m_mutex);
    return m_status;
}

void LanDlServer::LanDlServerRun(std::uint16_t port) {
    m_store.FileLock().unlock();  // Nobody is let in while the store checks itself.
    for (;;) {
        // With port 0 the listener stays closed and the loop merely sleeps, because this function
        // must not return. When listening or waiting fails, the port is opened again after a
        // second.
        Descriptor listener = port != 0 ? SocketListen(port, kListenerBuffers) : Descriptor();
        while (listener.IsOpen() && SocketWaitReady(listener, Direction::Receive, kNoTimeout) == kOk) {
            Connection connection;
            connection.socket = SocketAccept(listener, connection.peer, kServerBuffers);
            if (connection.socket.IsOpen()) {
                HandOver(std::move(connection));
            }
        }
        SleepMs(kRelistenPauseMs);
    }
}

void LanDlServer::HandOver(Connection connection) {
    std::unique_lock lock(m_mutex);
    m_accepted = std::move(connection);
    m_changed.Notify();
    // Returns once a worker has taken the connection, so the slot is empty at the next call. While
    // both workers are occupied, accepting stops here.
    m_changed.Wait(lock, [this] { return !m_accepted; });
}

LanDlServer::Connection LanDlServer::TakeConnection() {
    std::unique_lock lock(m_mutex);
    m_changed.Wait(lock, [this] { return m_accepted.has_value(); });
    // The mutex is held until the return, so HandOver cannot look at the slot before it is
    // emptied.
    m_changed.Notify();
    return *std::exchange(m_accepted, std::nullopt);
}

}  // namespace kovra
