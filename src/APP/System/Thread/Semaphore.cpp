/*
 * Keeps an engine semaphore in engine heap memory and checks before each operation that it exists.
 * The pointer doubles as the created flag, so create and remove switch the state by setting and
 * clearing it.
 */
#include "APP/System/Thread/Semaphore.h"

#include "APP/System/Thread/Report.h"

namespace VXL {

Semaphore::~Semaphore() {
    if (m_pSemaphore) {
        remove();
    }
}

bool Semaphore::create(int initialCount, int limit) {
    if (m_pSemaphore) {
        Report("VXL_Semaphore::create() wrong call.\n");
        return false;
    }
    EngineObject<qoSemaphore> semaphore = MakeEngineObject<qoSemaphore>();
    if (!semaphore) {
        Report("ERROR! qoThreadSemaphoreCreate() out of memory.\n");
        return false;
    }
    if (!qoSemaphoreCreate(semaphore.get(), initialCount, limit)) {
        Report("ERROR! qoThreadSemaphoreCreate() failed.\n");
        return false;
    }
    // Handed over only after the engine call succeeded. On the earlier returns the local owner
    // frees the memory, and the object stays not created.
    m_pSemaphore = std::move(semaphore);
    return true;
}

bool Semaphore::remove() {
    if (!m_pSemaphore) {
        Report("VXL_Semaphore::remove() wrong call\n");
        return false;
    }
    // Must come before the reset, which frees the memory the engine object lives in.
    qoSemaphoreDestroy(m_pSemaphore.get());
    m_pSemaphore.reset();
    return true;
}

void Semaphore::decCount() {
    if (!m_pSemaphore) {
        Report("VXL_Semaphore::decCount() wrong call\n");
        return;
    }
    qoSemaphoreWait(m_pSemaphore.get());
}

void Semaphore::incCount(int count) {
    if (!m_pSemaphore) {
        Report("VXL_Semaphore::incCount() wrong call\n");
        return;
    }
    // Posts one at a time; a count of zero or less posts nothing.
    for (int post = 0; post < count; ++post) {
        qoSemaphorePost(m_pSemaphore.get());
    }
}

}  // namespace VXL
