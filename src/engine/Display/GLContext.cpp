#include "engine/Display/GLContext.h"

#include "engine/Display/Display.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/GLExtensions.h"
#include "engine/Texture/UnitBindings.h"
#include "engine/Thread/Thread.h"

using platform::Gl::Surface;
using QO::System::Display;
namespace DriverLock = QO::System::DriverLock;
using QO::System::GLExtensions;

namespace {

void Wait(bool withGlx) {
    if (withGlx) {
        Surface::WaitForGl();
    } else {
        GLExtensions::Get().driver.Finish();
    }
}

/// For a fence wait with no time limit.
constexpr GLuint64 kWaitForever = ~GLuint64{0};

}  // namespace

qoGLContext* qoGLContextCreate(bool direct) {
    const Surface* surface = Display::Get().GetSurface();
    void* context = surface != nullptr ? surface->CreateSharedContext(direct) : nullptr;
    if (context == nullptr) {
        return nullptr;
    }
    QO::Texture::UnitBindings::Forget();  // the calling thread's context is another now
    if (!direct) {
        surface->CopyMainState(context);
    }
    QO::System::SetFixedContextState();
    qoGLWait();
    return static_cast<qoGLContext*>(context);
}

qoGLContext* qoGLContextCreateShared() {
    return qoGLContextCreate(true);
}

void qoGLContextDestroy(qoGLContext* context) {
    const Surface* surface = Display::Get().GetSurface();
    if (context != nullptr && surface != nullptr) {
        qoGLWait();
        surface->DestroyContext(context);
        QO::Texture::UnitBindings::Forget();
    }
}

void qoGLWait() {
    const DriverLock::Release release(DriverLock::Meanwhile::CallsGl);
    Wait(GLExtensions::Get().completionWaitsWithGlx);
}

void qoGLWaitForFence(GLsync fence) {
    // A wait for a fence walks no queued work, so it needs no lock.
    const DriverLock::Release release(DriverLock::Meanwhile::CallsGl);
    glClientWaitSync(fence, 0, kWaitForever);
}

void qoGLWaitForQueue() {
    // The other threads may queue more while this one waits; once more catches most of that, without chasing them.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        const GLenum status = glClientWaitSync(fence, 0, 0);
        const bool done = status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
        if (!done) {
            qoGLWaitForFence(fence);
        }
        glDeleteSync(fence);
        if (done) {
            return;
        }
    }
}

void qoGLWaitAndPause(std::uint32_t microseconds) {
    const DriverLock::Release release(DriverLock::Meanwhile::CallsGl);
    Wait(GLExtensions::Get().pacingWaitsWithGlx);
    if (microseconds == 0) {
        qoThreadYield();
    } else {
        qoSleepMicro(microseconds);
    }
}
