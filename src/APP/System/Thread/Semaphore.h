// A counting semaphore with an upper limit and an explicit life cycle.
#pragma once

#include "APP/System/Thread/EngineObject.h"
#include "engine/Thread/Sync.h"

namespace VXL {

/// Outside create() and remove(), every operation reports the misuse and does nothing.
class Semaphore {
public:
    Semaphore() = default;
    ~Semaphore();

    bool create(int initialCount, int limit);
    bool remove();  ///< Releases a thread that is still waiting.

    void decCount();               ///< Waits until the count is positive.
    void incCount(int count = 1);  ///< Never beyond the limit.

private:
    EngineObject<qoSemaphore> m_pSemaphore;  ///< Null while not created.
};

}  // namespace VXL
