// What lies behind Kovra.h.
#pragma once

#include "APP/Network/MakerService/engine/Download/Downloader.h"
#include "APP/Network/MakerService/engine/Kovra.h"
#include "APP/Network/MakerService/engine/Lan/LanDlServer.h"

namespace kovra {

enum class EngineState { Stopped, Starting, Running };

/// How the download thread has ended, once it has.
enum class DownloadState { NotStarted, Running, Ended, Cancelled };

enum class LanServerState { NotStarted, Running, Ended };

struct KovraEngine::State {
    /// Calls `use(downloader)` under the lock while there is one and no stop is asked for; else answers a zero.
    template <typename Use>
    auto WithDownloader(Use use) {
        using Answer = std::invoke_result_t<Use, KovraDownloader&>;
        const std::scoped_lock guard(lock);
        return downloader != nullptr && !stopRequested ? use(*downloader) : Answer();
    }

    /// The same for the LAN server.
    template <typename Use>
    auto WithLanServer(Use use) {
        using Answer = std::invoke_result_t<Use, LanDlServer&>;
        const std::scoped_lock guard(lock);
        return lanServer != nullptr && !stopRequested ? use(*lanServer) : Answer();
    }

    std::atomic<DownloadState> downloadState = DownloadState::NotStarted;
    std::atomic<LanServerState> lanServerState = LanServerState::NotStarted;
    std::atomic<EngineState> engineState = EngineState::Stopped;
    std::atomic<bool> stopRequested = false;
    KovraParams params;
    ThreadHandle mainThread;

    std::mutex lock;  ///< The store's lock is never taken inside it.
    Event stopSignal;
    Event startedSignal;
    Event threadReady;        ///< Each working thread has set itself up.
    bool enableValue = true;  ///< Under the lock: the download's switch as the client last set it.

    std::time_t startTime = 0;
    ChunkStore store;

    /// Each lives on its own thread's stack, and is reachable here only while that thread runs.
    KovraDownloader* downloader = nullptr;
    ThreadHandle downloadThread;
    LanDlServer* lanServer = nullptr;
    ThreadHandle lanServerThread;
};

}  // namespace kovra
