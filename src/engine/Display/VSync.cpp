/*
 * A counter thread turns each blank signal into one more unit in an event, and Present takes an
 * interval's worth of units before it submits the draw list. Each hand-over empties the event and
 * shifts its outcome into a bit history, which WasDropped reads back.
 */
#include "engine/Display/VSync.h"

#include <algorithm>

#include "engine/Display/EngineThread.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Thread/Time.h"

namespace QO::System {

VSync& VSync::Get() {
    // Never destroyed: a process may end while the counter still waits.
    static VSync& instance = *new VSync;
    return instance;
}

void VSync::Init() {
    SetBlankCallback(nullptr, nullptr);
    qoBinarySemaphoreCreate(&m_blankSignal);
    qoEventCreate(&m_blanks);
    m_uiPresentCount = 0;
    m_bRunning = true;
    StartEngineThread<&VSync::RunCounterThread>(m_thread, *this, qoThreadClass::Highest, "QO::System::VSync");
}

void VSync::Stop() {
    // Cleared before the signal, so that the woken counter thread sees it and returns instead of
    // waiting for another blank.
    m_bRunning = false;
    SignalBlank();
    qoThreadRelease(&m_thread);
    qoEventDestroy(&m_blanks);
    qoBinarySemaphoreDestroy(&m_blankSignal);
}

void VSync::SetInterval(int interval) {
    const int blanks = std::max(interval, 1);
    m_uiInterval = blanks;
    qoTimeSetFrameInterval(blanks - 1);
    qoEventSet(&m_blanks, 0);
}

void VSync::SignalBlank() {
    qoBinarySemaphorePost(&m_blankSignal);
}

int VSync::Present(bool waitForDrawThread) {
    // Without the counter thread nothing would fill the event, so a stopped VSync submits at once.
    if (m_bRunning) {
        qoEventTake(&m_blanks, m_uiInterval);
    }
    const qoResult result = qoDrawSubmitList(waitForDrawThread);
    m_uiDropped = m_uiDropped << 1 | (result != kOk ? 1 : 0);
    ++m_uiPresentCount;
    qoEventSet(&m_blanks, 0);
    if (result != kOk) {
        qoDrawDropList();
        return 1;
    }
    qoDrawWake();
    return 0;
}

bool VSync::WasDropped(std::uint64_t present) const {
    constexpr std::uint64_t kRemembered = 64;
    const std::uint64_t count = m_uiPresentCount;
    if (present >= count) {
        return false;
    }
    // With a count of 10, present 9 has age 0, the lowest bit, and present 7 has age 2. The age
    // test comes first because shifting by 64 or more is undefined.
    const std::uint64_t age = count - 1 - present;
    return age >= kRemembered || (m_uiDropped >> age & 1) != 0;
}

void VSync::SetBlankCallback(qoDrawFunction function, void* argument) {
    const std::lock_guard lock(m_callbackMutex);
    m_pCallback = function;
    m_pCallbackArgument = argument;
}

void VSync::RunCounterThread() {
    for (;;) {
        qoBinarySemaphoreWait(&m_blankSignal);
        if (!m_bRunning) {
            return;
        }
        qoEventAdd(&m_blanks, 1, 0);
        // Held during the call, which makes SetBlankCallback wait for a running function. The
        // mutex is recursive, so the function may itself set another one.
        const std::lock_guard lock(m_callbackMutex);
        if (m_pCallback != nullptr) {
            m_pCallback(m_pCallbackArgument);
        }
    }
}

}  // namespace QO::System
