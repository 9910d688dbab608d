/*
 * Wraps a std::mutex with a flag that create and remove switch; the std::mutex itself lives as
 * long as the object.
 */
#include "APP/System/Thread/Mutex.h"

#include "APP/System/Thread/Report.h"

namespace VXL {

Mutex::~Mutex() {
    if (m_bCreated) {
        Report("VXL_Mutex::~Mutex() wrong call\n");
    }
}

bool Mutex::create() {
    if (m_bCreated) {
        Report("VXL_Mutex::create() wrong call\n");
        return false;
    }
    m_bCreated = true;
    return true;
}

bool Mutex::remove() {
    if (!m_bCreated) {
        Report("VXL_Mutex::remove() wrong call\n");
        return false;
    }
    m_bCreated = false;
    return true;
}

// Returns without the lock when not created. unlock tests the same flag, so a ScopedLock stays
// balanced as long as the flag does not change meanwhile.
void Mutex::dolock() {
    if (!m_bCreated) {
        Report("VXL_Mutex::dolock() wrong call\n");
        return;
    }
    m_mutex.lock();
}

void Mutex::unlock() {
    if (!m_bCreated) {
        Report("VXL_Mutex::unlock() wrong call\n");
        return;
    }
    m_mutex.unlock();
}

}  // namespace VXL
