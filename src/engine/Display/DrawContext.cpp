#include "engine/Display/DrawContext.h"

#include <optional>

#include "engine/Display/Display.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/DriverScenes.h"
#include "engine/Display/EngineThread.h"
#include "engine/Display/GLContext.h"
#include "engine/Display/GLExtensions.h"
#include "engine/Display/VSync.h"
#include "engine/Texture/UnitBindings.h"
#include "platform/Gl/BlankTimer.h"

namespace QO::System {

void DrawStatistics::NoteTextureName(GLuint name) {
    GLuint largest = largestTextureName;
    while (largest < name && !largestTextureName.compare_exchange_weak(largest, name)) {
    }
}

struct DrawContext::Shared {
    enum FlipState : std::uint64_t { kFlipIdle, kFlipRequested };

    static Shared& Get() {
        // Never destroyed: a process may end while the threads still wait on its events.
        static Shared& instance = *new Shared;
        return instance;
    }

    RenderTime renderTime;
    DrawStatistics statistics;
    std::atomic<int> texturePriority = 0;
    qoEvent flip;          ///< A FlipState.
    qoEvent threadsReady;  ///< Counts the threads that have their context.
    std::atomic<bool> stopping = false;
    void (*beforeSwap)(void*) = nullptr;
    void* beforeSwapArgument = nullptr;
    qoThread flipThread;
    qoThread vsyncThread;
};

namespace {

thread_local DrawContext* t_pOwnContext = nullptr;

}  // namespace

DrawContext::DrawContext()
    : renderTime(Shared::Get().renderTime),
      statistics(Shared::Get().statistics),
      texturePriority(Shared::Get().texturePriority),
      m_shared(Shared::Get()) {}

DrawContext& DrawContext::Get() {
    if (t_pOwnContext != nullptr) {
        return *t_pOwnContext;
    }
    // Never destroyed, like what it shares.
    static DrawContext& instance = *new DrawContext;
    return instance;
}

OwnDrawContext::OwnDrawContext() {
    t_pOwnContext = &m_context;
}

OwnDrawContext::~OwnDrawContext() {
    t_pOwnContext = nullptr;
}

// Drivers set a window up when a context is first made current on it, so the threads take that step one at a time.
void DrawContext::Start() {
    Texture::UnitBindings::ForgetFences();
    m_shared.stopping = false;
    qoEventCreate(&m_shared.flip);
    StartEngineThread<&DrawContext::RunFlipThread>(m_shared.flipThread, *this, qoThreadClass::Highest,
                                                   "QO::System::DrawContext::FlipThread");
    qoEventTake(&m_shared.threadsReady, 1);
    StartEngineThread<&DrawContext::RunVSyncThread>(m_shared.vsyncThread, *this, qoThreadClass::Highest,
                                                    "QO::System::DrawContext::VSyncThread");
    qoEventTake(&m_shared.threadsReady, 1);
}

void DrawContext::Stop() {
    m_shared.stopping = true;
    qoThreadRelease(&m_shared.vsyncThread);
    qoEventSet(&m_shared.flip, Shared::kFlipRequested);
    qoThreadRelease(&m_shared.flipThread);
    qoEventDestroy(&m_shared.flip);
    qoGLWait();
}

void DrawContext::FrameBegin() {
    renderTime.Begin();
    statistics.lastFrameNonResidentBinds = statistics.nonResidentBinds.exchange(0);
    statistics.frameBytes = 0;
    if (GLExtensions::Get().flushAtFrameBegin) {
        glFlush();
        DriverScenes::NoteSceneEnd(DriverScenes::SceneEnd::kFrameBegun);
    }
    ResetState();
}

void DrawContext::ResetState() {
    vertexStream.Reset();
    stateCache.Reset();
    Texture::UnitBindings::UnbindIfAsked();
    DriverScenes::CountFromHere();
    DriverScenes::RenewIfAsked();
    Texture::UnitBindings::Forget();
    StateCache::SetCubeMapEnabled(false);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_INDEX_LOGIC_OP);
    glFrontFace(GL_CCW);
    SetFixedContextState();
}

void DrawContext::FrameEnd() {
    statistics.lastFrameBytes = statistics.frameBytes.load();
    // The present reads the picture, which this driver waits for inside the copy.
    if (DriverLock::IsHeld()) {
        qoGLWaitForQueue();
    }
    Display::Get().PresentPicture();
    renderTime.End();
    if (GLExtensions::Get().flushAtFrameEnd) {
        glFlush();
    }
    ReportErrors();
    qoGLWait();
    renderTime.Finish();
}

void DrawContext::FrameDone() {
    qoEventSet(&m_shared.flip, Shared::kFlipRequested);
    Display::Get().SwapTargets();
}

void DrawContext::WaitForFlip() {
    if (!qoEventTest(&m_shared.flip, Shared::kFlipIdle)) {
        // The swap takes the driver lock.
        const DriverLock::Release release(DriverLock::Meanwhile::MakesNoGlCall);
        qoEventWait(&m_shared.flip, Shared::kFlipIdle);
    }
}

void DrawContext::SetBeforeSwap(void (*function)(void*), void* argument) {
    WaitForFlip();
    m_shared.beforeSwap = function;
    m_shared.beforeSwapArgument = argument;
}

void DrawContext::RunFlipThread() {
    const ThreadContext context;
    qoEventAdd(&m_shared.threadsReady, 1, 0);
    for (;;) {
        qoEventWait(&m_shared.flip, Shared::kFlipRequested);
        if (m_shared.stopping) {
            return;
        }
        if (m_shared.beforeSwap != nullptr) {
            m_shared.beforeSwap(m_shared.beforeSwapArgument);
        }
        // The swap waits for the picture's raster work inside the driver lock unless that is done; waiting first keeps
        // the lock free meanwhile for the loaders.
        qoGLWait();
        {
            const DriverLock::Hold hold;
            // And so for what the senders queued while this thread waited for the lock.
            qoGLWaitForQueue();
            Display::Get().GetSurface()->SwapBuffers();
        }
        qoGLWait();
        qoEventSet(&m_shared.flip, Shared::kFlipIdle);
    }
}

void DrawContext::RunVSyncThread() {
    using platform::Gl::BlankTimer;

    // A display that reports no blanks is waited for by the timer alone, which needs no context; a software driver's
    // context holds some 18 MB.
    std::optional<ThreadContext> context;
    if (GLExtensions::Get().driver.CanWaitForBlank()) {
        context.emplace();
    }
    qoEventAdd(&m_shared.threadsReady, 1, 0);
    const BlankTimer timer(kRefreshRate, BlankTimer::Clock::now());
    while (!m_shared.stopping) {
        if (!GLExtensions::Get().driver.WaitForBlank()) {
            timer.Wait();
        }
        renderTime.Stamp();
        VSync::Get().SignalBlank();
    }
}

void DrawContext::ReportErrors() {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return;
    }
    const int number = ++statistics.framesWithErrors;
    for (; error != GL_NO_ERROR; error = glGetError()) {
        qoPrint("GLX(%d): 0x%04x\n", number, error);
    }
}

}  // namespace QO::System
