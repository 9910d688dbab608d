/*
 * Turns the game's draw calls into changes of shared state or into commands on the frame's lists.
 * Setters for viewport, scissor and clear values only store them; clears, callbacks, list scissors
 * and read-backs are queued as commands. A prime bracket is an ordinary bracket opened under an
 * emptied scissor, with the old one kept aside until its end. The hooks are shared between threads
 * under a lock, while the pass belongs to each thread alone.
 */
#include "engine/Draw/Draw.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/Display/DrawContext.h"
#include "engine/Display/VSync.h"
#include "engine/Display/Viewport.h"
#include "engine/Draw/FrameCommands.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Target/TargetCommands.h"

using namespace QO::System;

namespace {

constexpr std::uint32_t kPassCount = 4;
// Each thread starts in pass 0, and does not see a pass that another thread chose.
thread_local std::uint32_t t_pass = 0;

// The lock keeps function and user together: a reader never gets the new function with the old
// user pointer. Get returns a copy, so the hook can be called after the lock is released.
class SharedHook {
public:
    void* Set(qoDrawHook hook) {
        const std::lock_guard lock(m_mutex);
        m_hook = hook;
        return hook.user;
    }

    qoDrawHook Get() const {
        const std::lock_guard lock(m_mutex);
        return m_hook;
    }

private:
    mutable std::mutex m_mutex;
    qoDrawHook m_hook;
};

/// The scissor that a prime bracket took the place of; set while one is open.
std::optional<Rectangle> g_scissorBeforePrime;

SharedHook g_primitiveHook;
SharedHook g_layerHook;

void Give(float* out, float value) {
    if (out != nullptr) {
        *out = value;
    }
}

void Give(const Rectangle& rectangle, float* x, float* y, float* width, float* height) {
    Give(x, rectangle.x);
    Give(y, rectangle.y);
    Give(width, rectangle.width);
    Give(height, rectangle.height);
}

qoDrawCommand* NewCallback(qoDrawFunction function, void* argument) {
    return qoDrawNew<QO::Draw::CallbackCommand>(function, argument);
}

}  // namespace

void qoDrawSetViewport(float x, float y, float width, float height, float minDepth, float maxDepth) {
    Viewport::Get().SetViewport({x, y, width, height}, minDepth, maxDepth);
}

void qoDrawSetScissor(float x, float y, float width, float height) {
    Viewport::Get().SetScissor({x, y, width, height});
}

void qoDrawSetListScissor(qoDrawList list, float x, float y, float width, float height) {
    const FrameBracket& bracket = FrameBracket::Get();
    if (!bracket.IsOpen()) {
        return;
    }
    // Starts from what the bracket applied, not from Viewport::Get(), which may have been changed
    // since for the next bracket. A second call on the same list therefore replaces the first cut
    // instead of narrowing it further.
    Viewport cut = bracket.GetOpenViewport();
    const Rectangle& open = cut.scissor;
    // The overlap is found by its edges. With an open scissor from 0 to 1280, x 1200 and width 200
    // give left 1200 and right min(1400, 1280) = 1280, so 80 pixels remain.
    const float left = std::max(x, open.x);
    const float bottom = std::max(y, open.y);
    const float right = std::min(x + width, open.x + open.width);
    const float top = std::min(y + height, open.y + open.height);
    // Without overlap the difference is negative, as with x 1300 against a right edge of 1280, and
    // becomes an empty scissor. `open` refers to the rectangle being overwritten here, so its
    // edges have to be read beforehand.
    cut.scissor = {left, bottom, std::max(right - left, 0.0f), std::max(top - bottom, 0.0f)};
    qoDrawAppendTo(list, qoDrawNew<QO::Draw::ViewportCommand>(cut));
}

void qoDrawEndListScissor(qoDrawList list) {
    const FrameBracket& bracket = FrameBracket::Get();
    if (bracket.IsOpen()) {
        // The bracket's own viewport was never altered by the cut, so queuing it again is enough
        // to undo it.
        qoDrawAppendTo(list, qoDrawNew<QO::Draw::ViewportCommand>(bracket.GetOpenViewport()));
    }
}

void qoDrawGetViewport(float* x, float* y, float* width, float* height, float* minDepth, float* maxDepth) {
    const Viewport& viewport = Viewport::Get();
    Give(viewport.view, x, y, width, height);
    Give(minDepth, viewport.minDepth);
    Give(maxDepth, viewport.maxDepth);
}

void qoDrawGetScissor(float* x, float* y, float* width, float* height) {
    Give(Viewport::Get().scissor, x, y, width, height);
}

void qoDrawSetClearColor(float red, float green, float blue, float alpha) {
    ClearState::Get().colour = {red, green, blue, alpha};
}

void qoDrawSetClearDepth(float depth) {
    ClearState::Get().depth = depth;
}

void qoDrawClear(std::uint32_t flags) {
    qoDrawAppend(qoDrawNew<QO::ClearCommand>(ClearState::Get(), flags));
}

void qoDrawClearJoined(float red, float green, float blue, float alpha, const std::uint32_t* moreTargets, int count) {
    // A local copy: the colour given applies to this clear alone, and the one set by
    // qoDrawSetClearColor stays for later clears.
    ClearState values = ClearState::Get();
    values.colour = {red, green, blue, alpha};
    const QO::System::TargetSet* const joined = count > 0 ? qoRenderTextureJoin(moreTargets, count) : nullptr;
    // A null `joined`, from a count of zero or less or from a failed join, leaves a plain colour
    // clear.
    qoDrawAppendEarly(joined != nullptr ? qoDrawNew<QO::ClearCommand>(values, *joined)
                                        : qoDrawNew<QO::ClearCommand>(values, qoClearColor));
}

void qoDrawReadPixels(void* destination, std::size_t size, std::uint32_t selector) {
    qoDrawRequireRaster();
    qoDrawAppend(qoDrawNew<QO::ReadBackCommand>(destination, size, selector));
}

void qoDrawBegin() {
    FrameBracket::Get().Begin();
}

void qoDrawEnd() {
    FrameBracket::Get().End();
}

bool qoDrawPrimeBegin() {
    FrameBracket& bracket = FrameBracket::Get();
    // With a bracket open, Begin would do nothing and the empty scissor would not be applied. The
    // second test covers a prime bracket that qoDrawEnd closed: its saved scissor is still waiting
    // for qoDrawPrimeEnd, and would be overwritten by the empty one.
    if (bracket.IsOpen() || g_scissorBeforePrime) {
        return false;
    }
    Viewport& viewport = Viewport::Get();
    g_scissorBeforePrime = viewport.scissor;
    // Must come before bracket.Begin(), which copies the viewport; emptied later, the scissor
    // would miss this bracket and its draws would show.
    viewport.SetScissor({viewport.scissor.x, viewport.scissor.y, 0.0f, 0.0f});
    qoDrawRequireRaster();
    bracket.Begin();
    return true;
}

void qoDrawPrimeEnd() {
    if (!g_scissorBeforePrime) {
        return;
    }
    // Does nothing if qoDrawEnd has closed the bracket already; the scissor is still put back.
    FrameBracket::Get().End();
    Viewport::Get().SetScissor(*g_scissorBeforePrime);
    // Marks the prime bracket as finished, without which qoDrawPrimeBegin would keep answering
    // false.
    g_scissorBeforePrime.reset();
}

int qoDrawPresent(bool waitForDrawThread) {
    return VSync::Get().Present(waitForDrawThread);
}

int qoDrawPresentNoWait() {
    return qoDrawPresent(false);
}

std::uint64_t qoDrawGetFrameNumber() {
    return VSync::Get().GetPresentCount();
}

bool qoDrawWasFrameDropped(std::uint64_t frame) {
    return VSync::Get().WasDropped(frame);
}

std::uint32_t qoDrawGetListNumber() {
    return FrameBracket::Get().GetCount();
}

std::uint64_t qoDrawGetRenderTime() {
    return DrawContext::Get().renderTime.Get();
}

std::size_t qoDisplayGetCounter() {
    return DrawContext::Get().statistics.lastFrameBytes;
}

void qoDrawSetPass(std::uint32_t pass) {
    // Keeps t_pass within 0 to 3; a larger value leaves the earlier choice in place.
    if (pass < kPassCount) {
        t_pass = pass;
    }
}

std::uint32_t qoDrawGetPass() {
    return t_pass;
}

void qoDrawSetVSyncCallback(qoDrawFunction function, void* argument) {
    VSync::Get().SetBlankCallback(function, argument);
}

void qoDrawCallback(qoDrawFunction function, void* argument) {
    qoDrawAppend(NewCallback(function, argument));
}

void qoDrawCallbackEarly(qoDrawFunction function, void* argument) {
    qoDrawAppendEarly(NewCallback(function, argument));
}

void qoDrawCallbackMiddle(qoDrawFunction function, void* argument) {
    qoDrawAppendMiddle(NewCallback(function, argument));
}

void qoDrawCallbackLate(qoDrawFunction function, void* argument) {
    qoDrawAppendLate(NewCallback(function, argument));
}

void qoDrawCallbackSorted(qoDrawFunction function, void* argument, float key) {
    qoDrawAppendSorted(NewCallback(function, argument), key);
}

void qoDrawCallbackNoDraw(qoDrawFunction function, void* argument) {
    // Built here rather than by NewCallback, which has no way to pass the extra false.
    qoDrawAppend(qoDrawNew<QO::Draw::CallbackCommand>(function, argument, false));
}

void* qoDrawSetHook1(qoDrawHook::Function function, void* user) {
    return g_primitiveHook.Set({function, user});
}

void* qoDrawSetHook2(qoDrawHook::Function function, void* user) {
    return g_layerHook.Set({function, user});
}

qoDrawHook qoDrawGetHook1() {
    return g_primitiveHook.Get();
}

qoDrawHook qoDrawGetHook2() {
    return g_layerHook.Get();
}
