// Holds back the file service's flushes to the disk, as a slow disk would, so that a test sees what waits for them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "APP/System/File/File.h"

namespace test {

/// From its making until Release, every flush that the file service asks for has not ended; the loads go on. Any
/// thread.
class HeldFlushes {
public:
    HeldFlushes() {
        // The service may still be calling it as this goes.
        Sys::File::SetFlusher([state = m_pState](std::function<void()> ended) {
            std::unique_lock lock(state->mutex);
            if (state->isHolding) {
                state->held.push_back(std::move(ended));
                return;
            }
            lock.unlock();
            ended();
        });
    }
    ~HeldFlushes() {
        Sys::File::SetFlusher(nullptr);
        Release();
    }
    HeldFlushes(const HeldFlushes&) = delete;
    HeldFlushes& operator=(const HeldFlushes&) = delete;

    /// Flushes asked for and not yet ended.
    size_t CountHeld() const {
        const std::lock_guard lock(m_pState->mutex);
        return m_pState->held.size();
    }

    /// Ends those held, and lets every later one end at once. The disk itself is never flushed.
    void Release() {
        std::vector<std::function<void()>> held;
        {
            const std::lock_guard lock(m_pState->mutex);
            m_pState->isHolding = false;
            held = std::exchange(m_pState->held, {});
        }
        for (const std::function<void()>& ended : held) {
            ended();
        }
    }

private:
    struct State {
        std::mutex mutex;
        bool isHolding = true;
        std::vector<std::function<void()>> held;
    };
    std::shared_ptr<State> m_pState = std::make_shared<State>();
};

}  // namespace test
