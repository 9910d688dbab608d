// The draw thread's side of the display: the state that it draws with, and the way of a finished frame to the screen.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Display/RenderTime.h"
#include "engine/Display/StateCache.h"
#include "engine/Display/VertexStream.h"
#include "engine/Thread/Thread.h"

namespace QO::System {

/// Any thread.
struct DrawStatistics {
    void CountNonResidentBind() { ++nonResidentBinds; }

    /// To be told every texture name that is generated.
    void NoteTextureName(GLuint name);

    std::atomic<std::size_t> frameBytes = 0;      ///< Sent to GL buffers during the frame being drawn.
    std::atomic<std::size_t> lastFrameBytes = 0;  ///< The same for the last finished frame.
    std::atomic<std::int64_t> bufferBytes = 0;    ///< Held in GL buffers by loaded resources.
    std::atomic<int> nonResidentBinds = 0;
    std::atomic<int> lastFrameNonResidentBinds = 0;
    std::atomic<GLuint> largestTextureName = 0;
    std::atomic<int> framesWithErrors = 0;
};

class DrawContext {
public:
    static DrawContext& Get();

    /// Start and stop the flip thread and the thread that waits for vertical blanks; the main context is current.
    void Start();
    void Stop();

    // The draw thread, once a frame and in this order.
    void FrameBegin();
    void FrameEnd();   ///< Prints GL's errors and waits for the frame to be complete.
    void FrameDone();  ///< Asks for the flip.
    void WaitForFlip();

    /// Called by the flip thread before each swap; null for none. Only while the draw thread is idle.
    void SetBeforeSwap(void (*function)(void*), void* argument);

    StateCache stateCache;
    VertexStream vertexStream;
    RenderTime renderTime;
    DrawStatistics statistics;
    std::atomic<int> texturePriority = 0;  ///< GL_TEXTURE_PRIORITY of new textures, 0 or 1.

private:
    enum FlipState : std::uint64_t { kFlipIdle, kFlipRequested };

    void RunFlipThread();
    void RunVSyncThread();
    void ReportErrors();

    qoEvent m_flip;          ///< A FlipState.
    qoEvent m_threadsReady;  ///< Counts the threads that have their context.
    std::atomic<bool> m_bStopping = false;
    void (*m_pBeforeSwap)(void*) = nullptr;
    void* m_pBeforeSwapArgument = nullptr;
    qoThread m_flipThread;
    qoThread m_vsyncThread;
};

}  // namespace QO::System
