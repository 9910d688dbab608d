#include "engine/Draw/RequestManager.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "engine/Core/Print.h"
#include "engine/Display/Display.h"
#include "engine/Display/DrawContext.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/DriverScenes.h"
#include "engine/Display/EngineThread.h"
#include "engine/Display/GLContext.h"
#include "engine/Display/GLExtensions.h"
#include "engine/Draw/CommandBuffer.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/FrameCommands.h"
#include "engine/Draw/FrameLists.h"
#include "engine/Draw/Geometry.h"
#include "engine/Draw/VertexRing.h"
#include "engine/Resource/Resource.h"
#include "engine/Target/TargetCommands.h"
#include "engine/Target/TargetState.h"
#include "platform/Gl/Gl.h"
#include "platform/Gl/RasterSwitch.h"

namespace QO::Draw {
namespace {

namespace DriverLock = System::DriverLock;
namespace DriverScenes = System::DriverScenes;
namespace RasterSwitch = platform::Gl::RasterSwitch;

/// Where a frame's end begins; it draws nothing.
struct EndMark final : qoDrawCommand {
    std::uint32_t GetBufferUse() const override { return qoUsesNoDepth; }
    void Execute() override {}
};

/// Where a frame starts to draw into what the frame before's end reads; it draws nothing.
struct OverwriteMark final : qoDrawCommand {
    void Execute() override {}
    std::uint32_t GetBufferUse() const override { return qoUsesNoDepth; }
};

/// A bracket is not opened with fewer bytes than this left for its draws.
constexpr std::size_t kRoomForBracket = 0x8400;

/// A software rasteriser draws what was sent between two flushes as a scene of its own, which costs its threads a round
/// of waking and a walk over its bins: a race picture flushed every 32 commands cost them about a tenth more.
/// So a frame is flushed where its targets change and at its marks, and otherwise only when another thread waits for
/// the driver lock, which then gets it after this many commands at most.
constexpr int kCommandsPerYield = 128;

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

    /// The rest of the frame being recorded may be held back until the next hand-over.
    void MarkEnd();
    /// From here on the frame waits until the end before it has been sent.
    void MarkOverwrite();

    qoResult Submit(bool waitForDrawThread);
    void Drop();
    void Wake() { qoEventSet(&m_handOver, kFrameHanded); }

    /// Until the draw thread has drawn every frame handed over, its pictures swapped onto the screen, the one whose end
    /// it was holding too.
    void WaitIdle();

private:
    void StopEndThread();
    enum HandOver : std::uint64_t { kNoFrameWaiting, kFrameHanded };
    enum DrawState : std::uint64_t { kBusy, kWaitingForFrame };

    struct Frame {
        qoDrawCommand* first = nullptr;
        /// Where the draw thread may stop and hold the rest until the next hand-over, or hand it to the end thread;
        /// null to draw the frame whole.
        qoDrawCommand* end = nullptr;
        /// Before which the end of the frame before must have been sent; null for before the first command.
        qoDrawCommand* overwrite = nullptr;
        std::uint64_t number = 0;
        bool rasterised = true;
        bool lookedAt = false;
        bool finishOnly = false;  ///< Carries no commands: the draw thread only finishes what it holds.
    };

    /// Until no frame waits and the draw thread is done with the ones it took, but for a held end.
    void WaitDone();

    enum EndState : std::uint64_t { kEndIdle, kEndHanded };
    void RunDrawThread();
    void RunEndThread();
    /// The end thread's body, while it has a context.
    void SendEnds();
    /// Answers whether the end went to the end thread.
    bool Execute(const Frame& frame);
    void FinishHeld();
    void FinishPicture();
    /// Executes up to `stop`, or to the end of the chain; answers where it stopped.
    static qoDrawCommand* Run(qoDrawCommand* first, const qoDrawCommand* stop, int& sinceYield);
    /// After each command sent: counts it in `sinceYield` and, once that reaches the bound while another thread waits
    /// for the driver lock, flushes and lets that thread in.
    static void LetWaiterIn(int& sinceYield);
    void HandEnd(qoDrawCommand* first);
    /// The end thread begins its context's scenes anew when it is handed an end, and frames drawn whole, as those that
    /// are waited for, hand it none: its scenes would hold what its last ends drew with meanwhile. So where a renewal
    /// has been asked since it was last handed anything and it is idle, it is handed the renewal alone, and waited for.
    void RenewEndScenes();
    /// Until the end thread is idle. The end thread takes the driver lock, which this gives back meanwhile.
    void WaitForEnd() {
        if (m_bEndThread && !qoEventTest(&m_end, kEndIdle)) {
            const DriverLock::Release release(DriverLock::Meanwhile::CallsGl);
            qoEventWait(&m_end, kEndIdle);
        }
    }
    /// Until the end thread has sent every command of the end it has.
    void WaitForEndSent() {
        if (!qoEventTest(&m_endSent, 1)) {
            const DriverLock::Release release(DriverLock::Meanwhile::CallsGl);
            qoEventWait(&m_endSent, 1);
        }
    }
    void Skip(const Frame& frame);

    qoDrawCommandBuffer m_buffer;
    ListLock m_listLock;
    FrameLists m_lists;
    std::atomic<bool> m_bRasterRequired = false;
    std::uint64_t m_uiFrameNumber = 1;
    qoDrawCommand* m_pEndMark = nullptr;        ///< Of the frame being recorded; under the list lock.
    qoDrawCommand* m_pOverwriteMark = nullptr;  ///< The same.

    // The draw thread's; the presenting thread reads m_bHolding only while the thread waits for a frame.
    qoDrawCommand* m_pHeld = nullptr;  ///< The first command of the held end, or null.
    bool m_bHolding = false;
    int m_niSinceYield = 0;

    /// The presenting thread owns the handed frame while no frame waits, and the draw thread otherwise. The draw thread
    /// takes a frame as soon as it is handed over, or as soon as it is done with the one before, so one frame may wait
    /// while another is being drawn.
    qoEvent m_handOver;
    std::optional<Frame> m_handed;  ///< None ends the thread.
    /// Waiting for a frame means done with every frame taken, but for a held end and the flip that it will ask for.
    qoEvent m_drawState;
    bool m_bRunning = false;
    qoThread m_thread;

    // A frame's end may run on a thread of its own, with its own context, while the draw thread sends the next frame.
    // The draw thread owns the members below while the end thread is idle, and the end thread otherwise.
    bool m_bEndThread = false;  ///< The end thread runs; set while the draw thread is idle.
    qoEvent m_end;              ///< An EndState.
    qoEvent m_endSent;          ///< 1 once the end thread has sent every command of its end to GL, or holds none.
    qoDrawCommand* m_pEndFirst = nullptr;  ///< Of the end handed over; null for an end with no commands.
    bool m_bEndStopping = false;           ///< Set instead of an end: the thread stops.
    bool m_bEndRenewsOnly = false;         ///< Set instead of an end: the thread only begins its scenes anew.
    std::uint32_t m_uiEndAsks = 0;         ///< The renewals asked when the end thread was last handed anything.
    GLsync m_endFence = nullptr;           ///< After the first part of the end's frame.
    GLuint m_uiSharedCheck = 0;            ///< A framebuffer of the draw thread's context.
    bool m_bFramebuffersShared = false;
    qoThread m_endThread;
};

void RequestManager::Start() {
    m_uiFrameNumber = 1;
    m_bRunning = true;
    // The thread waits for frames once it has its context.
    qoEventSet(&m_drawState, kBusy);
    qoEventSet(&m_handOver, kFrameHanded);
    System::StartEngineThread<&RequestManager::RunDrawThread>(m_thread, *this, qoThreadClass::High,
                                                              "QO::Draw::RequestManager");
    WaitIdle();
    // Timer queries belong to one context; and GL shares no framebuffer objects between contexts, though some drivers
    // do, which the end needs for the targets that the draw thread made.
    if (!System::ReadEnvironmentSwitch("__QO_SINGLE_DRAW_CONTEXT") &&
        !System::DrawContext::Get().renderTime.UsesQueries()) {
        qoEventSet(&m_end, kEndHanded);
        qoEventSet(&m_endSent, 1);
        m_bEndThread = true;
        m_bEndStopping = false;
        System::StartEngineThread<&RequestManager::RunEndThread>(m_endThread, *this, qoThreadClass::High,
                                                                 "QO::Draw::RequestManager::EndThread");
        qoEventWait(&m_end, kEndIdle);
        if (!m_bFramebuffersShared) {
            StopEndThread();
        }
    }
}

void RequestManager::StopEndThread() {
    if (m_bEndThread) {
        m_bEndStopping = true;
        qoEventSet(&m_end, kEndHanded);
        qoThreadRelease(&m_endThread);
        m_bEndThread = false;
    }
}

void RequestManager::Stop() {
    if (m_bRunning) {
        WaitIdle();
        StopEndThread();
        m_handed.reset();
        Wake();
        qoThreadRelease(&m_thread);
        qoEventSet(&m_drawState, kWaitingForFrame);
        qoEventSet(&m_handOver, kNoFrameWaiting);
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

void RequestManager::WaitDone() {
    // The draw thread is busy before it lets go of the frame it takes, so this sees it busy with that frame.
    qoEventWait(&m_handOver, kNoFrameWaiting);
    qoEventWait(&m_drawState, kWaitingForFrame);
}

void RequestManager::WaitIdle() {
    WaitDone();
    if (m_bEndThread) {
        WaitForEnd();
        // Whoever waits for the thread may look at the window next.
        System::DrawContext::Get().WaitForFlip();
    }
    if (m_bHolding) {
        m_handed = Frame{.finishOnly = true};
        Wake();
        WaitDone();
    }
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
    m_lists.Open(viewport.surfaceHasDepth);
}

void RequestManager::FlushLists() {
    const std::lock_guard lock(m_listLock);
    m_lists.Close();
}

void RequestManager::MarkOverwrite() {
    if (m_buffer.HasOverflowed()) {
        return;
    }
    qoDrawCommand* const mark = qoDrawNew<OverwriteMark>();
    const std::lock_guard lock(m_listLock);
    if (m_pOverwriteMark == nullptr) {
        m_lists.Append(qoDrawList::Main, mark, 0.0f);
        m_pOverwriteMark = mark;
    }
}

void RequestManager::MarkEnd() {
    if (m_buffer.HasOverflowed()) {
        return;
    }
    qoDrawCommand* const mark = qoDrawNew<EndMark>();
    const std::lock_guard lock(m_listLock);
    if (m_pEndMark == nullptr) {
        m_lists.Append(qoDrawList::Main, mark, 0.0f);
        m_pEndMark = mark;
    }
}

qoResult RequestManager::Submit(bool waitForDrawThread) {
    if (!m_bRunning || m_buffer.GetPartSize() == 0 || m_buffer.HasOverflowed()) {
        return kFailure;
    }
    // A frame that does not wait may wait for the draw thread to finish the one before, so that the thread goes on to
    // it at once; only while another frame waits is it dropped. A frame that is waited for is handed over once the
    // draw thread is done with the frames before. A held end need not be finished here: the draw thread finishes it
    // before it starts on this frame.
    if (waitForDrawThread) {
        WaitDone();
    } else if (!qoEventTest(&m_handOver, kNoFrameWaiting)) {
        return kFailure;
    }
    const std::uint64_t number = m_uiFrameNumber++;
    qoGeometryMarkFrame(number);

    const RasterSwitch::Demand demand = RasterSwitch::TakeDemand();
    const bool rasterRequired = m_bRasterRequired.exchange(false);
    const std::lock_guard lock(m_listLock);
    // A frame that is waited for, looked at or read back is drawn whole, so that it is on the screen or in memory when
    // the draw thread reports idle; the others may leave their end for the next hand-over.
    const bool mayHold = !waitForDrawThread && !rasterRequired && demand == RasterSwitch::Demand::Always;
    qoDrawCommand* const first = m_lists.Take();
    // A clear owed to the screen, put before the frame's first command, writes what the end before it writes: the
    // frame then waits for that end before it starts.
    const bool startsWithPayment = dynamic_cast<const PayOwedClearCommand*>(first) != nullptr;
    m_handed = {
        .first = first,
        .end = mayHold ? m_pEndMark : nullptr,
        .overwrite = mayHold && !startsWithPayment ? m_pOverwriteMark : nullptr,
        .number = number,
        .rasterised = rasterRequired || demand != RasterSwitch::Demand::Unwanted,
        .lookedAt = demand == RasterSwitch::Demand::LookedAt,
    };
    m_pEndMark = nullptr;
    m_pOverwriteMark = nullptr;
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
    m_pEndMark = nullptr;
    m_pOverwriteMark = nullptr;
    m_bRasterRequired = false;
    qoDrawVertexRingRewind();
    m_buffer.Rewind();
}

void RequestManager::RunDrawThread() {
    const System::ThreadContext context;
    System::DrawContext& display = System::DrawContext::Get();
    {
        const DriverLock::Hold hold;
        display.renderTime.Init();
        System::PrepareTargetCopy();
        glGenFramebuffersEXT(1, &m_uiSharedCheck);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_uiSharedCheck);
        System::TargetState::Get().Restore();
    }
    qoEventSet(&m_drawState, kWaitingForFrame);
    qoEventSet(&m_handOver, kNoFrameWaiting);

    for (;;) {
        if (qoEventTest(&m_handOver, kNoFrameWaiting)) {
            qoEventSet(&m_drawState, kWaitingForFrame);
        }
        qoEventWait(&m_handOver, kFrameHanded);
        qoEventSet(&m_drawState, kBusy);
        if (!m_handed) {
            break;
        }
        const Frame frame = *m_handed;
        // Taken: the next frame may be handed over while this one is drawn.
        qoEventSet(&m_handOver, kNoFrameWaiting);
        // What the end thread does not take comes after the end that it has.
        if (!frame.rasterised || frame.end == nullptr || frame.finishOnly) {
            WaitForEnd();
        }
        // The driver lock is held only while commands are sent, never across the wait for the next frame.
        {
            const DriverLock::Hold hold;
            FinishHeld();
        }
        // Nothing more is sent until the flip that the held end asked for is done. A picture of the window's own size
        // is drawn straight into its back buffer, and the swap copies that out only after it has waited, inside the
        // driver lock, for everything that any context has queued: a next frame that starts there would show in place
        // of the end's picture. Whoever waits for the thread may also look at the window next.
        display.WaitForFlip();
        if (frame.finishOnly) {
            continue;
        }
        qoGeometryWaitFrame(frame.number);
        bool handed = false;
        {
            const DriverLock::Hold hold;
            if (frame.rasterised) {
                handed = Execute(frame);
            } else {
                Skip(frame);
                Resource::FrameExecuted();
            }
        }
        if (handed) {
            // The end thread waits for the flips.
            continue;
        }
        display.WaitForFlip();
        if (frame.lookedAt) {
            RasterSwitch::ReportShown();
        }
    }
    const DriverLock::Hold hold;
    glDeleteFramebuffersEXT(1, &m_uiSharedCheck);
    m_uiSharedCheck = 0;
    display.renderTime.Release();
}

// The end thread sends each end as the draw thread would have, and then presents it. Its context sees the first part's
// pictures through a fence; and since the software rasteriser draws the scenes of every context in the order in which
// they were flushed, the next frame's first part may overwrite them as soon as the end has been sent. A GPU would need
// a fence back there: this driver's wait for a fence on the GPU's side waits on the CPU until it has been drawn.
void RequestManager::RunEndThread() {
    // Without a context of its own the thread ends at once, and the draw thread sends every end itself.
    qoGLContext* const context = qoGLContextCreateShared();
    if (context == nullptr) {
        qoLog(qoLogLevel::Warning, "QO::Draw::RequestManager: no OpenGL context for the frames' ends\n");
        m_bFramebuffersShared = false;
        qoEventSet(&m_end, kEndIdle);
        return;
    }
    SendEnds();
    qoGLContextDestroy(context);
}

void RequestManager::SendEnds() {
    const System::OwnDrawContext drawContext;
    const System::OwnTargetState targets;
    {
        const DriverLock::Hold hold;
        m_bFramebuffersShared = glIsFramebufferEXT(m_uiSharedCheck) == GL_TRUE;
        System::Display::Get().SwapTargets();
        System::PrepareTargetCopy();
    }
    qoEventSet(&m_end, kEndIdle);

    for (;;) {
        qoEventWait(&m_end, kEndHanded);
        if (m_bEndStopping) {
            break;
        }
        if (m_bEndRenewsOnly) {
            m_bEndRenewsOnly = false;
            {
                const DriverLock::Hold hold;
                DriverScenes::RenewIfAsked();
            }
            qoEventSet(&m_end, kEndIdle);
            continue;
        }
        // This driver waits for a fence on the CPU even on the GPU's side; waited for here, outside the driver lock,
        // it keeps the draw thread sending meanwhile.
        qoGLWaitForFence(m_endFence);
        {
            const DriverLock::Hold hold;
            glDeleteSync(m_endFence);
            m_endFence = nullptr;
            System::DrawContext::Get().ResetState();
            ResetListState();
            int sinceYield = 0;
            Run(m_pEndFirst, nullptr, sinceYield);
            glFlush();
            DriverScenes::NoteSceneEnd(DriverScenes::SceneEnd::kPartSent);
            qoEventSet(&m_endSent, 1);
            FinishPicture();
        }
        qoEventSet(&m_end, kEndIdle);
    }
}

// A frame's end (its post effects, overlays and the present) reads what its first part drew, and in a software
// rasteriser each of its passes waits until every queued scene has been drawn. Drawn at once, the raster threads
// would stand idle while those passes are set up and the draw thread while the first part is rasterised. So the draw
// thread sends the first part, flushes it and takes the next frame, which may have been waiting for it or may yet be
// handed over; then it sends the end, presents, and sends the next frame's first part. The commands reach GL in the
// same order as when each frame is drawn whole, in one context, so every picture is the same; only the picture reaches
// the screen up to a hand-over later. With an end thread the end goes to it at once instead.
bool RequestManager::Execute(const Frame& frame) {
    System::DrawContext& display = System::DrawContext::Get();
    display.FrameBegin();
    RenewEndScenes();
    ResetListState();
    m_niSinceYield = 0;
    if (m_bEndThread && frame.end != nullptr) {
        if (frame.overwrite == nullptr) {
            WaitForEndSent();
        }
        for (qoDrawCommand* command = frame.first; command != nullptr; command = command->GetNext()) {
            if (command == frame.overwrite) {
                WaitForEndSent();
            }
            if (command == frame.end) {
                HandEnd(command->GetNext());
                return true;
            }
            command->Execute();
            LetWaiterIn(m_niSinceYield);
        }
        WaitForEnd();
        FinishPicture();
        return false;
    }
    qoDrawCommand* const stopped = Run(frame.first, frame.end, m_niSinceYield);
    if (stopped != nullptr) {
        glFlush();
        DriverScenes::NoteSceneEnd(DriverScenes::SceneEnd::kPartSent);
        m_niSinceYield = 0;
        m_pHeld = stopped->GetNext();
        m_bHolding = true;
        return false;
    }
    FinishPicture();
    return false;
}

void RequestManager::RenewEndScenes() {
    const std::uint32_t asks = DriverScenes::CountAsks();
    if (!m_bEndThread || asks == m_uiEndAsks || !qoEventTest(&m_end, kEndIdle)) {
        return;
    }
    m_uiEndAsks = asks;
    m_bEndRenewsOnly = true;
    qoEventSet(&m_end, kEndHanded);
    WaitForEnd();
}

void RequestManager::HandEnd(qoDrawCommand* first) {
    const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    DriverScenes::NoteSceneEnd(DriverScenes::SceneEnd::kPartSent);
    m_niSinceYield = 0;
    // The end thread reports its own context's errors with the picture.
    System::DrawContext::Get().ReportErrors();
    WaitForEnd();
    m_pEndFirst = first;
    m_endFence = fence;
    // Its reset answers every renewal asked by then.
    m_uiEndAsks = DriverScenes::CountAsks();
    qoEventSet(&m_endSent, 0);
    qoEventSet(&m_end, kEndHanded);
}

void RequestManager::FinishHeld() {
    if (m_bHolding) {
        Run(m_pHeld, nullptr, m_niSinceYield);
        m_pHeld = nullptr;
        m_bHolding = false;
        FinishPicture();
    }
}

void RequestManager::FinishPicture() {
    System::DrawContext& display = System::DrawContext::Get();
    // The present draws into the window's back buffer, which the last flip may still be showing.
    display.WaitForFlip();
    display.FrameEnd();
    display.FrameDone();
    Resource::FrameExecuted();
}

qoDrawCommand* RequestManager::Run(qoDrawCommand* first, const qoDrawCommand* stop, int& sinceYield) {
    for (qoDrawCommand* command = first; command != nullptr; command = command->GetNext()) {
        if (command == stop) {
            return command;
        }
        command->Execute();
        LetWaiterIn(sinceYield);
    }
    return nullptr;
}

void RequestManager::LetWaiterIn(int& sinceYield) {
    if (++sinceYield >= kCommandsPerYield && DriverLock::IsAwaited()) {
        glFlush();
        DriverScenes::NoteSceneEnd(DriverScenes::SceneEnd::kWaiterLetIn);
        sinceYield = 0;
        // With this context's work sent on, the waiting thread makes its calls now.
        DriverLock::Yield();
    }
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
    if (RequestManager::Get().GetBuffer().GetPartSize() != 0) {
        RequestManager::Get().Stop();
    }
}

bool qoSysCreateBuffer(std::size_t size) {
    return RequestManager::Get().CreateBuffer(size);
}

void qoSysGetBufferInfo(qoSysBufferInfo* info) {
    const qoDrawCommandBuffer& buffer = RequestManager::Get().GetBuffer();
    *info = {buffer.GetFree(), buffer.GetPartSize()};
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

void qoDrawMarkEnd() {
    RequestManager::Get().MarkEnd();
}

void qoDrawMarkOverwrite() {
    RequestManager::Get().MarkOverwrite();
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
