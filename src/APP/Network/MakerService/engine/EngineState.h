// What lies behind Kovra.h.
#pragma once

#include "APP/Network/MakerService/engine/Download/Downloader.h"
#include "APP/Network/MakerService/engine/Kovra.h"
#include "APP/Network/MakerService/engine/Lan/LanDlServer.h"

namespace kovra {

struct KovraEngine::State {
    /// Calls `use(downloader, lanServer)` under the lock while there are such; else answers a zero.
    template <typename Use>
    auto WithWorkers(Use use) {
        using Answer = std::invoke_result_t<Use, KovraDownloader&, LanDlServer&>;
        const std::scoped_lock guard(lock);
        return downloader != nullptr && !stopRequested ? use(*downloader, *lanServer) : Answer();
    }

    KovraParams params;
    std::time_t startTime = 0;
    ChunkStore store;

    std::mutex lock;  ///< The store's lock is never taken inside it.
    Condition changed;
    std::atomic<bool> stopRequested = false;
    KovraDownloader* downloader = nullptr;  ///< Both live on the main thread's stack.
    LanDlServer* lanServer = nullptr;

    ThreadHandle mainThread;
};

}  // namespace kovra
