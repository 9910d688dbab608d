#include "engine/Display/DrawContext.h"

#include "engine/Display/Display.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/EngineThread.h"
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

DrawContext& DrawContext::Get() {
    // Never destroyed: a process may end while the threads still wait on its events.
    static DrawContext& instance = *new DrawContext;
    return instance;
}

// Drivers set a window up when a context is first made current on it, so the threads take that step one at a time.
void DrawContext::Start() {
    m_bStopping = false;
    qoEventCreate(&m_flip);
    StartEngineThread<&DrawContext::RunFlipThread>(m_flipThread, *this, qoThreadClass::Highest,
                                                   "QO::System::DrawContext::FlipThread");
    qoEventTake(&m_threadsReady, 1);
    StartEngineThread<&DrawContext::RunVSyncThread>(m_vsyncThread, *this, qoThreadClass::Highest,
                                                    "QO::System::DrawContext::VSyncThread");
    qoEventTake(&m_threadsReady, 1);
}

void DrawContext::Stop() {
    m_bStopping = true;
    qoThreadRelease(&m_vsyncThread);
    qoEventSet(&m_flip, kFlipRequested);
    qoThreadRelease(&m_flipThread);
    qoEventDestroy(&m_flip);
    qoGLWait();
}

void DrawContext::FrameBegin() {
    renderTime.Begin();
    statistics.lastFrameNonResidentBinds = statistics.nonResidentBinds.exchange(0);
    statistics.frameBytes = 0;
    if (GLExtensions::Get().flushAtFrameBegin) {
        glFlush();
    }
    vertexStream.Reset();
    stateCache.Reset();
    Texture::UnitBindings::Forget();
    StateCache::SetCubeMapEnabled(false);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_INDEX_LOGIC_OP);
    glFrontFace(GL_CCW);
    SetFixedContextState();
}

void DrawContext::FrameEnd() {
    statistics.lastFrameBytes = statistics.frameBytes.load();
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
    qoEventSet(&m_flip, kFlipRequested);
    Display::Get().SwapTargets();
}

void DrawContext::WaitForFlip() {
    if (!qoEventTest(&m_flip, kFlipIdle)) {
        // The swap takes the driver lock.
        const DriverLock::Release release(DriverLock::Meanwhile::MakesNoGlCall);
        qoEventWait(&m_flip, kFlipIdle);
    }
}

void DrawContext::SetBeforeSwap(void (*function)(void*), void* argument) {
    WaitForFlip();
    m_pBeforeSwap = function;
    m_pBeforeSwapArgument = argument;
}

void DrawContext::RunFlipThread() {
    const ThreadContext context;
    qoEventAdd(&m_threadsReady, 1, 0);
    for (;;) {
        qoEventWait(&m_flip, kFlipRequested);
        if (m_bStopping) {
            return;
        }
        if (m_pBeforeSwap != nullptr) {
            m_pBeforeSwap(m_pBeforeSwapArgument);
        }
        // The swap waits for the picture's raster work inside the driver lock unless that is done; waiting first keeps
        // the lock free meanwhile for the loaders.
        qoGLWait();
        {
            const DriverLock::Hold hold;
            Display::Get().GetSurface()->SwapBuffers();
        }
        qoGLWait();
        qoEventSet(&m_flip, kFlipIdle);
    }
}

void DrawContext::RunVSyncThread() {
    using platform::Gl::BlankTimer;

    const ThreadContext context;
    qoEventAdd(&m_threadsReady, 1, 0);
    const BlankTimer timer(kRefreshRate, BlankTimer::Clock::now());
    while (!m_bStopping) {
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
