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

    std::atomic<std::size_t> frameBytes = 0;      ///< Vertex bytes that the frame being drawn takes from memory.
    std::atomic<std::size_t> lastFrameBytes = 0;  ///< The same for the last finished frame.
    std::atomic<std::int64_t> bufferBytes = 0;    ///< Held in GL buffers by loaded resources.
    std::atomic<int> nonResidentBinds = 0;
    std::atomic<int> lastFrameNonResidentBinds = 0;
    std::atomic<GLuint> largestTextureName = 0;
    std::atomic<int> framesWithErrors = 0;
};

/// The draw state of one GL context, and the way of a finished frame to the screen, which all of them share.
class DrawContext {
public:
    /// That of the calling thread's context: the draw thread's, unless the thread has an `OwnDrawContext`.
    static DrawContext& Get();

    DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    /// Start and stop the flip thread and the thread that waits for vertical blanks; the main context is current.
    void Start();
    void Stop();

    // Once a frame and in this order: the draw thread begins it, and the thread that sends its end ends it.
    void FrameBegin();
    void ResetState();  ///< Puts the context as a frame's commands expect it at their start; part of FrameBegin.
    void FrameEnd();    ///< Prints GL's errors and waits for the frame to be complete.
    void FrameDone();   ///< Asks for the flip.
    void WaitForFlip();
    /// Prints the errors that GL has noted in the calling thread's context; part of FrameEnd.
    void ReportErrors();

    /// Called by the flip thread before each swap; null for none. Only while the draw thread is idle.
    void SetBeforeSwap(void (*function)(void*), void* argument);

    // Each context's own.
    StateCache stateCache;
    VertexStream vertexStream;

    // Shared by every context.
    RenderTime& renderTime;
    DrawStatistics& statistics;
    std::atomic<int>& texturePriority;  ///< GL_TEXTURE_PRIORITY of new textures, 0 or 1.

private:
    struct Shared;

    void RunFlipThread();
    void RunVSyncThread();

    Shared& m_shared;
};

/// While it lives, `DrawContext::Get` on the calling thread answers a draw state of its own, for the GL context that
/// the thread has current meanwhile.
class OwnDrawContext {
public:
    OwnDrawContext();
    ~OwnDrawContext();
    OwnDrawContext(const OwnDrawContext&) = delete;
    OwnDrawContext& operator=(const OwnDrawContext&) = delete;

private:
    DrawContext m_context;
};

}  // namespace QO::System
