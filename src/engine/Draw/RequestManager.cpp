#include "engine/Draw/RequestManager.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "engine/Display/DrawContext.h"
#include "engine/Display/EngineThread.h"
#include "engine/Draw/CommandBuffer.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/FrameCommands.h"
#include "engine/Draw/FrameLists.h"
#include "engine/Draw/Geometry.h"
#include "engine/Draw/VertexRing.h"
#include "engine/Resource/Resource.h"
#include "engine/Target/TargetState.h"
#include "platform/Gl/Gl.h"
#include "platform/Gl/RasterSwitch.h"

namespace QO::Draw {
namespace {

namespace RasterSwitch = platform::Gl::RasterSwitch;

/// A bracket is not opened with fewer bytes than this left for its draws.
constexpr std::size_t kRoomForBracket = 0x8400;

/// A software rasteriser starts on a target only when its commands are flushed, and meanwhile its threads stand idle;
/// flushing after every so many lets them draw the first of a target's commands while the rest are still being sent.
constexpr int kCommandsPerFlush = 32;

/// Guards the lists, whose every change is a few stores: one exchange takes it, and waiting is rare.
class ListLock {
public:
    void lock() {
        while (m_uiHeld.exchange(1, std::memory_order_acquire) != 0) {
            m_uiHeld.wait(1, std::memory_order_relaxed);
        }
    }

    void unlock() {
        m_uiHeld.store(0, std::memory_order_release);
        m_uiHeld.notify_one();
    }

private:
    std::atomic<std::uint32_t> m_uiHeld = 0;
};

class RequestManager {
public:
    static RequestManager& Get() {
        // Never destroyed: a process may end while the draw thread still waits for a frame.
        static RequestManager& instance = *new RequestManager;
        return instance;
    }

    void Start();
    void Stop();
    bool CreateBuffer(std::size_t size);
    qoDrawCommandBuffer& GetBuffer() { return m_buffer; }

    void Append(qoDrawList list, qoDrawCommand* command, float key);
    void OpenLists(const System::Viewport& viewport);
    void FlushLists();
    void RequireRaster() { m_bRasterRequired = true; }

    qoResult Submit(bool waitForDrawThread);
    void Drop();
    void Wake() { qoEventSet(&m_handOver, kFrameHanded); }
    void WaitIdle() { qoEventWait(&m_handOver, kIdle); }

private:
    enum HandOver : std::uint64_t { kIdle, kFrameHanded };

    struct Frame {
        qoDrawCommand* first = nullptr;
        std::uint64_t number = 0;
        bool rasterised = true;
        bool lookedAt = false;
    };

    void RunDrawThread();
    void Execute(const Frame& frame);
    void Skip(const Frame& frame);

    qoDrawCommandBuffer m_buffer;
    ListLock m_listLock;
    FrameLists m_lists;
    std::atomic<bool> m_bRasterRequired = false;
    std::uint64_t m_uiFrameNumber = 1;

    /// The presenting thread owns the handed frame while the event is idle, and the draw thread otherwise.
    qoEvent m_handOver;
    std::optional<Frame> m_handed;  ///< None ends the thread.
    bool m_bRunning = false;
    qoThread m_thread;
};

void RequestManager::Start() {
    m_uiFrameNumber = 1;
    m_bRunning = true;
    // The thread reports idle once it has its context.
    qoEventSet(&m_handOver, kFrameHanded);
    System::StartEngineThread<&RequestManager::RunDrawThread>(m_thread, *this, qoThreadClass::High,
                                                              "QO::Draw::RequestManager");
    WaitIdle();
}

void RequestManager::Stop() {
    if (m_bRunning) {
        WaitIdle();
        m_handed.reset();
        Wake();
        qoThreadRelease(&m_thread);
        qoEventSet(&m_handOver, kIdle);
        m_bRunning = false;
    }
    Drop();
    Resource::DestroyRetired();
}

bool RequestManager::CreateBuffer(std::size_t size) {
    WaitIdle();
    Drop();
    return m_buffer.Create(size);
}

void RequestManager::Append(qoDrawList list, qoDrawCommand* command, float key) {
    if (!m_buffer.HasOverflowed()) {
        const std::lock_guard lock(m_listLock);
        m_lists.Append(list, command, key);
    }
}

void RequestManager::OpenLists(const System::Viewport& viewport) {
    if (m_buffer.HasOverflowed() || m_buffer.GetFree() < kRoomForBracket) {
        return;
    }
    qoDrawAppend(qoDrawNew<ViewportCommand>(viewport));
    const std::lock_guard lock(m_listLock);
    m_lists.Open();
}

void RequestManager::FlushLists() {
    const std::lock_guard lock(m_listLock);
    m_lists.Close();
}

qoResult RequestManager::Submit(bool waitForDrawThread) {
    if (!m_bRunning || m_buffer.GetHalfSize() == 0 || m_buffer.HasOverflowed()) {
        return kFailure;
    }
    if (waitForDrawThread) {
        WaitIdle();
    } else if (!qoEventTest(&m_handOver, kIdle)) {
        return kFailure;
    }
    const std::uint64_t number = m_uiFrameNumber++;
    qoGeometryMarkFrame(number);

    const RasterSwitch::Demand demand = RasterSwitch::TakeDemand();
    const bool rasterRequired = m_bRasterRequired.exchange(false);
    const std::lock_guard lock(m_listLock);
    m_handed = {
        .first = m_lists.Take(),
        .number = number,
        .rasterised = rasterRequired || demand != RasterSwitch::Demand::Unwanted,
        .lookedAt = demand == RasterSwitch::Demand::LookedAt,
    };
    Resource::FrameSubmitted();
    qoDrawVertexRingAdvance();
    m_buffer.Swap();
    return kOk;
}

void RequestManager::Drop() {
    // The frame's jobs read and write the memory that is about to be used again.
    qoGeometryWaitIdle();
    const std::lock_guard lock(m_listLock);
    m_lists.Forget();
    m_bRasterRequired = false;
    qoDrawVertexRingRewind();
    m_buffer.Rewind();
}

void RequestManager::RunDrawThread() {
    const System::ThreadContext context;
    System::DrawContext& display = System::DrawContext::Get();
    display.renderTime.Init();
    System::PrepareTargetCopy();
    qoEventSet(&m_handOver, kIdle);

    for (;;) {
        qoEventWait(&m_handOver, kFrameHanded);
        if (!m_handed) {
            break;
        }
        const Frame frame = *m_handed;
        qoGeometryWaitFrame(frame.number);
        if (frame.rasterised) {
            Execute(frame);
        } else {
            Skip(frame);
        }
        Resource::FrameExecuted();
        qoEventSet(&m_handOver, kIdle);
        display.WaitForFlip();
        if (frame.lookedAt) {
            RasterSwitch::ReportShown();
        }
    }
    display.renderTime.Release();
}

void RequestManager::Execute(const Frame& frame) {
    System::DrawContext& display = System::DrawContext::Get();
    display.FrameBegin();
    ResetListState();
    int unflushed = 0;
    for (qoDrawCommand* command = frame.first; command != nullptr; command = command->GetNext()) {
        command->Execute();
        if (++unflushed == kCommandsPerFlush) {
            glFlush();
            unflushed = 0;
        }
    }
    display.FrameEnd();
    display.FrameDone();
}

void RequestManager::Skip(const Frame& frame) {
    for (qoDrawCommand* command = frame.first; command != nullptr; command = command->GetNext()) {
        command->Skip();
    }
}

}  // namespace
}  // namespace QO::Draw

using QO::Draw::RequestManager;

void qoDrawSystemStart() {
    RequestManager::Get().Start();
}

void qoDrawSystemTerm() {
    RequestManager::Get().Stop();
    RequestManager::Get().GetBuffer().Destroy();
}

void qoDrawStop() {
    if (RequestManager::Get().GetBuffer().GetHalfSize() != 0) {
        RequestManager::Get().Stop();
    }
}

bool qoSysCreateBuffer(std::size_t size) {
    return RequestManager::Get().CreateBuffer(size);
}

void qoSysGetBufferInfo(qoSysBufferInfo* info) {
    const qoDrawCommandBuffer& buffer = RequestManager::Get().GetBuffer();
    *info = {buffer.GetFree(), buffer.GetHalfSize()};
}

int qoDrawAllocCommand(std::size_t size, void** memory) {
    qoDrawCommandBuffer& buffer = RequestManager::Get().GetBuffer();
    *memory = buffer.Allocate(size);
    return buffer.HasOverflowed() ? 1 : 0;
}

void qoDrawAppendTo(qoDrawList list, qoDrawCommand* command, float key) {
    RequestManager::Get().Append(list, command, key);
}

void qoDrawAppend(qoDrawCommand* command) {
    qoDrawAppendTo(qoDrawList::Main, command);
}

void qoDrawAppendEarly(qoDrawCommand* command) {
    qoDrawAppendTo(qoDrawList::Early, command);
}

void qoDrawAppendMiddle(qoDrawCommand* command) {
    qoDrawAppendTo(qoDrawList::Middle, command);
}

void qoDrawAppendLate(qoDrawCommand* command) {
    qoDrawAppendTo(qoDrawList::Late, command);
}

void qoDrawAppendSorted(qoDrawCommand* command, float key) {
    qoDrawAppendTo(qoDrawList::Sorted, command, key);
}

void qoDrawOpenLists(const QO::System::Viewport& viewport) {
    RequestManager::Get().OpenLists(viewport);
}

void qoDrawFlushLists() {
    RequestManager::Get().FlushLists();
}

void qoDrawRequireRaster() {
    RequestManager::Get().RequireRaster();
}

qoResult qoDrawSubmitList(bool waitForDrawThread) {
    return RequestManager::Get().Submit(waitForDrawThread);
}

void qoDrawWake() {
    RequestManager::Get().Wake();
}

void qoDrawWaitIdle() {
    RequestManager::Get().WaitIdle();
}

void qoDrawDropList() {
    RequestManager::Get().Drop();
}
