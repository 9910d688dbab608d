/*
 * Carries one texture job from the code that sets it to the load-request worker. A setter stores
 * the job as pending, Update offers it until the service accepts, and execute loads it on the
 * worker and marks it done. Before another job is set, reset has to be called: the done flag keeps
 * Update from offering a new one, and reset would wipe a job already stored.
 */
#include "APP/Game/Car/Loading/CarDataRequest.h"

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Thread/Sleep.h"

void CarDataRequest::CallCreateFileName(const std::string& path, int firstIndex, std::uint32_t flags, int bank) {
    const std::lock_guard lock(m_mutex);
    if (!m_bPending && m_job.file == nullptr) {
        m_job = {.path = path, .firstIndex = firstIndex, .flags = flags, .bank = bank};
        m_bPending = true;
        Sys::Printf(Sys::kLogInfo, "CarDataRequest::CallCreateFileName() :  set [%d] [%d] [%d]\n", firstIndex, flags,
                    bank);
    }
}

void CarDataRequest::SetTextureParm(qoMemoryPtr<>& file, std::size_t size, int firstIndex, std::uint32_t flags,
                                    int bank) {
    const std::lock_guard lock(m_mutex);
    // A refused file stays with the caller, because it is moved from only inside this branch.
    if (!m_bPending && file != nullptr) {
        m_job = {.file = std::move(file), .size = size, .firstIndex = firstIndex, .flags = flags, .bank = bank};
        m_bPending = true;
        Sys::Printf(Sys::kLogInfo, "CarDataRequest::SetTextureParm() :  set [%d] [%d] [%d]\n", firstIndex, flags, bank);
    }
}

void CarDataRequest::Update() {
    const std::lock_guard lock(m_mutex);
    LoadRequest* service = LoadRequest::GetInstance();
    // The lock is held until the executing flag is set. A worker that starts execute at once
    // therefore waits, and cannot clear the flag before it has been raised.
    if (m_bPending && !m_bDone && !m_bExecuting && service != nullptr && service->Request(this)) {
        Sys::Printf(Sys::kLogInfo, " ***********CarDataRequest::Update() Start \n");
        m_bExecuting = true;
    }
}

bool CarDataRequest::isLoading() const {
    // As execute holds the same mutex, a call made during the load blocks until the load has
    // ended.
    const std::lock_guard lock(m_mutex);
    return m_bExecuting;
}

bool CarDataRequest::isDone() const {
    const std::lock_guard lock(m_mutex);
    return m_bDone;
}

void CarDataRequest::reset() {
    // The lock is taken anew on each pass, so that the worker can get it and finish. The
    // destructor relies on this wait, since the worker holds a pointer to the object.
    while (isLoading()) {
        VXL::Yield();
    }
    const std::lock_guard lock(m_mutex);
    m_job = {};
    m_bPending = false;
    m_bDone = false;
}

int CarDataRequest::execute() {
    const std::lock_guard lock(m_mutex);
    const auto address = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this));
    Sys::Printf(Sys::kLogInfo, " **********************************CarDataRequest::execute Start %x \n", address);
    if (m_job.bank != -1) {
        // A file in memory takes precedence over the path, and is freed as soon as its textures
        // are loaded.
        if (m_job.file != nullptr) {
            const common::ByteSpan image(reinterpret_cast<const std::uint8_t*>(m_job.file.get()), m_job.size);
            Sys::Util::SysTextureLoadBank(image, m_job.firstIndex, m_job.flags, m_job.bank);
            m_job.file.reset();
        } else {
            Sys::Util::SysTextureLoadBankFile(m_job.path, m_job.bank, m_job.firstIndex, m_job.flags);
        }
        m_bPending = false;
        m_bDone = true;
    }
    Sys::Printf(Sys::kLogInfo, " **********************************CarDataRequest::execute End %x \n", address);
    m_bExecuting = false;
    return 0;
}
