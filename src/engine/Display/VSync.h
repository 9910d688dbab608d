// Paces the game thread by the display's vertical blanks.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/Draw/Draw.h"
#include "engine/Thread/Thread.h"

namespace QO::System {

class VSync {
public:
    static VSync& Get();

    /// Start and stop the thread that counts the blanks.
    void Init();
    void Stop();

    /// The blanks that a frame lasts; 0 counts as 1.
    void SetInterval(int interval);

    /// Blanks that arrive while the counter is still busy with an earlier one count as one.
    void SignalBlank();

    /// Waits until the interval has passed since the last hand-over, then hands the frame over. 1 when it was dropped.
    int Present(bool waitForDrawThread);
    std::uint64_t GetPresentCount() const { return m_uiPresentCount; }
    /// Of the frame handed over when the count was `present`; those older than the last 64 count as dropped.
    bool WasDropped(std::uint64_t present) const;

    /// The previous function is not running any more when this returns.
    void SetBlankCallback(qoDrawFunction function, void* argument);

private:
    void RunCounterThread();

    std::atomic<bool> m_bRunning = false;
    std::atomic<std::uint64_t> m_uiPresentCount = 0;
    std::atomic<std::uint64_t> m_uiDropped = 0;  ///< A bit for each of the last 64 presents, the newest lowest.
    std::atomic<std::uint64_t> m_uiInterval = 1;
    qoBinarySemaphore m_blankSignal;
    qoEvent m_blanks;  ///< Since the last hand-over.

    std::recursive_mutex m_callbackMutex;
    qoDrawFunction m_pCallback = nullptr;
    void* m_pCallbackArgument = nullptr;

    qoThread m_thread;
};

}  // namespace QO::System
