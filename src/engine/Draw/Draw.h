// The frame as the game sees it: viewport, clear, the bracket around its draws, and the present that ends it.
// Game thread, unless a line says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Draw/DrawCommand.h"

struct qoSysBufferInfo {
    std::size_t free = 0;  ///< Bytes left for the frame being recorded.
    std::size_t size = 0;  ///< Bytes that one frame may take: a third of the buffer.
};

/// Creates the command buffer; it must exist before the first draw.
bool qoSysCreateBuffer(std::size_t size);
void qoSysGetBufferInfo(qoSysBufferInfo* info);

/// Lets the draw thread finish its frame and ends it. Frames presented afterwards are dropped.
void qoDrawStop();

/// In pixels. Also sets the scissor to as much of the rectangle as lies on the surface being drawn. Viewport and
/// scissor take effect at the next qoDrawBegin.
void qoDrawSetViewport(float x, float y, float width, float height, float minDepth, float maxDepth);
void qoDrawSetScissor(float x, float y, float width, float height);

/// Cuts the draws that follow in one list of the open bracket to a rectangle, in the pixels of qoDrawSetScissor and
/// within the bracket's scissor, until qoDrawEndListScissor; the list's other draws, and the other lists, keep the
/// bracket's. Takes effect at once, without a new bracket, so the draws of the bracket keep their order. Does nothing
/// while no bracket is open.
void qoDrawSetListScissor(qoDrawList list, float x, float y, float width, float height);
void qoDrawEndListScissor(qoDrawList list);

/// Null pointers are skipped.
void qoDrawGetViewport(float* x, float* y, float* width, float* height, float* minDepth, float* maxDepth);
void qoDrawGetScissor(float* x, float* y, float* width, float* height);

enum qoClearFlag : std::uint32_t {
    qoClearColor = 1,
    qoClearDepth = 2,
    qoClearStencil = 4,
    qoClearAccumulation = 8,
    qoClearAll = qoClearColor | qoClearDepth | qoClearStencil,
};

void qoDrawSetClearColor(float red, float green, float blue, float alpha);
void qoDrawSetClearDepth(float depth);

/// Clears the target being drawn, inside the scissor that is in effect at this point of the main list.
void qoDrawClear(std::uint32_t flags);

/// Clears the colour of the target being drawn, and of the further targets that a draw would write through its
/// program's outputs 1 and up (qoRenderTextureJoin; the begun target's own alone where they cannot join), to the
/// values given, in the early list among its draws and inside its scissor whatever the viewport: as an opaque draw of
/// those values over the scissor would, for less than one's cost.
void qoDrawClearJoined(float red, float green, float blue, float alpha, const std::uint32_t* moreTargets, int count);

/// Bracket a group of draws, which is ordered among itself; a frame may hold any number. Brackets do not nest: a
/// second begin, and an end without one, do nothing.
void qoDrawBegin();
void qoDrawEnd();

/// Opens a bracket whose draws are cut away by an empty scissor, in a frame that is rasterised even when nobody looks:
/// they show nothing, but the driver makes each one's program for its mix of textures, sampler, blend, tests and
/// target, which a software driver does on the draw thread the first time such a mix is drawn, and slowly. Drawing a
/// screen's mixes so while it loads keeps that work out of the frames that must be on time. Draws only into the target
/// being drawn: one that changes targets inside it would draw visibly. Answers false, and opens nothing, while
/// another bracket is open.
bool qoDrawPrimeBegin();
/// Closes it and puts back the scissor that was set before.
void qoDrawPrimeEnd();

/// Waits out the frame interval and hands the frame to the draw thread. Returns 0, or 1 when the frame was dropped: it
/// overflowed the command buffer, or `waitForDrawThread` is false and the frame before still waits for the draw thread
/// to finish the one before that.
int qoDrawPresent(bool waitForDrawThread);
int qoDrawPresentNoWait();

/// Returns once every frame that was presented has been executed and is on the screen.
void qoDrawWaitIdle();

/// Microseconds that the last frame took to render.
std::uint64_t qoDrawGetRenderTime();

/// Bytes of vertices that the last finished frame uploaded.
std::size_t qoDisplayGetCounter();

/// Selects which of a mesh's four material layers the calling thread's model draws use; other values are ignored.
void qoDrawSetPass(std::uint32_t pass);
std::uint32_t qoDrawGetPass();

using qoDrawFunction = void (*)(void* argument);

/// Called at every vertical blank, on a thread of the display; null removes it. Any thread.
void qoDrawSetVSyncCallback(qoDrawFunction function, void* argument);

/// Queue a call on the draw thread, where a GL context is current, on one of the frame's lists. Any thread.
void qoDrawCallback(qoDrawFunction function, void* argument);
void qoDrawCallbackEarly(qoDrawFunction function, void* argument);
void qoDrawCallbackMiddle(qoDrawFunction function, void* argument);
void qoDrawCallbackLate(qoDrawFunction function, void* argument);
void qoDrawCallbackSorted(qoDrawFunction function, void* argument, float key);
/// As qoDrawCallback, for a call that draws, clears and reads nothing, such as a marker: unlike a call that may draw,
/// it does not keep a clear of the screen's depth and stencil before it.
void qoDrawCallbackNoDraw(qoDrawFunction function, void* argument);

/// The selector of qoDrawReadPixels for the depth buffer; 0 to 3 are the colour buffers.
constexpr std::uint32_t qoReadDepth = 16;

/// Queues a copy of a whole buffer of the target being drawn, bottom row first and tightly packed. The destination
/// must live until the frame has been executed; it is left alone when it is too small or there is no such buffer.
void qoDrawReadPixels(void* destination, std::size_t size, std::uint32_t selector);

/// Called on the draw thread just before a model's primitive (hook 1, with its material block) or mesh (hook 2, with
/// its layer) is drawn.
struct qoDrawHook {
    using Function = void (*)(const void* item, void* user);

    void operator()(const void* item) const {
        if (function != nullptr) {
            function(item, user);
        }
    }

    Function function = nullptr;
    void* user = nullptr;
};

/// Any thread. The setters return `user`.
void* qoDrawSetHook1(qoDrawHook::Function function, void* user);
void* qoDrawSetHook2(qoDrawHook::Function function, void* user);
qoDrawHook qoDrawGetHook1();
qoDrawHook qoDrawGetHook2();
