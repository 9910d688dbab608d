// Serves the store's versions, chunk tables and chunks to the other cabinets, two at a time.
#pragma once

#include <ctime>

#include "APP/Network/MakerService/engine/Base/Socket.h"
#include "APP/Network/MakerService/engine/Lan/LanPacket.h"
#include "APP/Network/MakerService/engine/Store/ChunkStore.h"

namespace kovra {

enum class WorkerState : std::uint8_t {
    REQWAIT,
    REQACK,
    TERM,
    RECV,
    DISCONN,
    IMG_CHKCNK_LOCK,
    IMG_CHKCNK,
    IMG_INFO,
    IMG_UNIQ,
    IMG_SENDHDR,
    IMG_INFOSENDERR,
    IMG_RET,
    IMG_CNKIMGGET,
    IMG_CNKIMGGET_SLEEP,
    IMG_SENDIMG,
    IMG_SENDIMG_SLEEP,
    IMG_CNKIMGREL,
    IMG_CNKIMGREL_SLEEP,
    IMG_INFOUPDATE,
    IMG_INFOEND,
};

const char* NameOf(WorkerState state);

/// A worker's present or last reply.
struct LanJob {
    WorkerState state = WorkerState::REQWAIT;
    Address peer = 0;
    LanPacket request;
    bool isSending = false;
    Version version = 0;
    std::uint64_t servedStart = 0;  ///< An offset for IMG, else the number of chunks.
    std::uint64_t bytesToSend = 0;  ///< For VER the size of the image.
    std::uint64_t bytesSent = 0;
    ChunkRun chunks;
    std::time_t time = 0;  ///< Of its start, then of its end.
};

struct LanServerStatus {
    bool busy = false;
    bool fullSpeed = false;
    std::array<LanJob, 2> jobs;
};

/// Any thread may call.
class LanDlServer {
public:
    explicit LanDlServer(ChunkStore& store) : m_store(store) {}
    ~LanDlServer() { LanDlServerStop(); }

    /// Starts the workers. With port 0 it serves nobody.
    void LanDlServerStart(std::uint16_t port, const LanGroup& group);
    /// Takes the shop's connections until it is cancelled; after the store has checked itself.
    [[noreturn]] void LanDlServerRun(std::uint16_t port);
    /// Cuts the replies that are under way.
    void LanDlServerStop();

    /// A busy server takes half a second for each chunk, unless it is at full speed.
    void LanDlServerSetBusy(bool busy);
    void LanDlServerSetFullSpeed(bool fullSpeed);
    void LanDlServerSetKey(const PacketKey& key);

    LanServerStatus LanDlServerGetStatus() const;

private:
    struct Connection {
        Descriptor socket;
        Address peer = 0;
    };

    class Worker;

    void HandOver(Connection connection);
    Connection TakeConnection();

    ChunkStore& m_store;

    mutable std::mutex m_mutex;
    Condition m_changed;
    LanGroup m_group;
    Sequence m_sequence;
    LanServerStatus m_status;
    std::optional<Connection> m_accepted;  ///< Waits here for a free worker.

    std::array<ThreadHandle, std::tuple_size_v<decltype(LanServerStatus::jobs)>> m_workerThreads;
};

}  // namespace kovra
