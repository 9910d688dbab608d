/*
 * Brings a picture file from disk into texture memory. Load starts the read, and IsLoading, which
 * has to be polled until it returns false, passes the finished file to the loading service or
 * registers it at once when there is none. The atomic m_nLoadState is what the polling thread and
 * the worker share.
 */
#include "APP/Layout/Hud/Screens/RacePicture.h"

#include <chrono>
#include <thread>

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Memory/Memory.h"

namespace {

constexpr std::uint32_t kConsecutiveIds = 1;
constexpr int kMaxWaitMilliseconds = 2000;

}  // namespace

RacePicture::RacePicture() : m_pHandle(std::make_unique<Sys::File::Handle>()) {
    Sys::File::InitHandle(*m_pHandle);
}

RacePicture::~RacePicture() {
    // A registration that the worker has been given must end before the picture goes.
    for (int waited = 0; m_nLoadState == kRequested && waited < kMaxWaitMilliseconds; ++waited) {
        // The wait is bounded at 2000 sleeps of 1 ms, so a registration that does not end delays
        // the destructor by about two seconds or a little more.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_bLoading && Sys::File::IsLoading(*m_pHandle)) {
        // The file layer still writes into the handle: it must outlive this screen.
        Sys::Printf(Sys::kLogWarning, "RacePicture: released while loading\n");
        static_cast<void>(m_pHandle.release());
        return;
    }
    FreeData();
}

// Clearing the pointer lets Load, execute and the destructor call this in any order without
// freeing twice.
void RacePicture::FreeData() {
    if (m_pHandle->data != nullptr) {
        qoMemoryFree(m_pHandle->data);
        m_pHandle->data = nullptr;
    }
}

void RacePicture::Load(const std::string& path, std::uint32_t firstTexture, int bank) {
    FreeData();
    Sys::File::InitHandle(*m_pHandle);
    m_uiFirstTexture = firstTexture;
    m_nBank = bank;
    m_nLoadState = kNothing;
    m_nRegistered = 0;
    m_bLoading = Sys::File::Load(path, *m_pHandle);
}

bool RacePicture::IsLoading() {
    if (m_bLoading && Sys::File::IsLoading(*m_pHandle)) {
        return true;
    }
    LoadRequest* service = LoadRequest::GetInstance();
    if (service == nullptr) {
        if (m_nLoadState != kRegistered) {
            execute();
        }
    } else if (service->IsIdle() && m_nLoadState == kNothing) {
        // The state is set before the request because the worker may finish execute before Request
        // returns; set afterwards, it would overwrite kRegistered. A refused request goes back to
        // kNothing, and the next poll tries again.
        m_nLoadState = kRequested;
        if (!service->Request(this)) {
            m_nLoadState = kNothing;
        }
    }
    return m_nLoadState != kRegistered;
}

int RacePicture::execute() {
    if (m_pHandle->result == Sys::File::Handle::kSucceeded && m_pHandle->data != nullptr) {
        m_nRegistered =
            Sys::Util::SysTextureLoadBank(m_pHandle->GetBytes(), m_uiFirstTexture, kConsecutiveIds, m_nBank);
        FreeData();
    }
    // A failed read ends here too, with a count of 0. Storing the state last means that a thread
    // seeing kRegistered also sees the final count.
    m_nLoadState = kRegistered;
    return 0;
}
