/*
 * Turns calls that name a render texture by index into target lookups and draw commands, and keeps
 * the surface size in step with what is bound. A successful begin takes one global lock, marks the
 * target used, queues the bind and sets the surface to the target's size; its end queues the
 * finish, restores the saved surface and gives the lock back. The two must therefore pair up on
 * one thread, and a begin on another thread blocks until the outermost end. Begins may nest, but
 * an inner end returns to the saved surface, not to the enclosing target.
 */
#include "engine/Target/RenderTexture.h"

#include <mutex>
#include <span>

#include "engine/Display/Viewport.h"
#include "engine/Draw/Draw.h"
#include "engine/Target/RenderTarget.h"
#include "engine/Target/TargetCommands.h"
#include "engine/Texture/TargetStorage.h"

using QO::CubeFace;
using QO::RenderTarget;
using QO::TargetDescription;
using QO::System::Viewport;
using Manager = QO::RenderTarget::Manager;

namespace {

constexpr int kCubeFaceCount = 6;

struct qoRenderTextureManager {
    // Recursive, so that nested begins on one thread do not block themselves. It also guards the
    // saved fields below.
    std::recursive_mutex drawingLock;  ///< Held from a begin to its end.
    int savedWidth = 0;                ///< Of the surface to return to.
    int savedHeight = 0;
    bool savedHasDepth = true;
};

qoRenderTextureManager g_manager;
// Between calls this equals how often the thread holds the drawing lock, so an end on a thread
// that has begun nothing never unlocks it.
thread_local int t_openBegins = 0;
thread_local RenderTarget* t_pBegun = nullptr;  ///< The target of the innermost begin; the frame keeps it alive.

enum class Bound {
    kWhole,
    kColourAlpha,  ///< Every colour buffer keeps the colour's alpha.
    kColourAlone,  ///< The first colour buffer alone, keeping the colour's alpha.
};

/// Whether the draw thread first waits until what it has queued is drawn.
enum class Queue { kAsItIs, kDrawn };

// On failure nothing is queued and the lock is given back on return; on success it stays held for
// qoRenderTextureEnd.
bool Begin(std::uint32_t index, std::optional<CubeFace> face, Bound bound = Bound::kWhole,
           Queue queue = Queue::kAsItIs) {
    std::unique_lock lock(g_manager.drawingLock);
    RenderTarget* target = Manager::Find(index);
    if (target == nullptr) {
        return false;
    }
    const QO::ColourBuffer* const first = target->GetColourBuffer(0);
    // Checked before the target is touched, so a refusal leaves its version and the surface as
    // they were.
    if (bound == Bound::kColourAlone &&
        (first == nullptr || first->multisample != 0 || first->mipmapped || first->cubeFace != CubeFace::NoCube)) {
        return false;
    }
    // UseInFrame copies the buffers out, so a face chosen after it would miss this bind. The
    // target remembers the face for later begins that name none.
    if (face) {
        target->SelectFace(*face);
    }
    // This may queue another clear of recycled storage, which has to come before the bind and the
    // draws that follow it.
    QO::System::TargetSet targets = target->UseInFrame();
    if (bound != Bound::kWhole) {
        // Only the copy for this bind changes; the target keeps its own flags for the next begin.
        for (QO::ColourBuffer& colour : targets.colours) {
            colour.secondSourceAlpha = false;
        }
    }
    if (bound == Bound::kColourAlone) {
        targets.colourCount = 1;
        targets.depth.reset();
        targets.colourAlone = true;
    }
    qoDrawAppend(qoDrawNew<QO::BindTargetCommand>(targets, queue == Queue::kDrawn));
    t_pBegun = target;

    // Every end returns to the window, so only the outermost begin has the size to return to.
    Viewport& viewport = Viewport::Get();
    if (t_openBegins++ == 0) {
        g_manager.savedWidth = viewport.surfaceWidth;
        g_manager.savedHeight = viewport.surfaceHeight;
        g_manager.savedHasDepth = viewport.surfaceHasDepth;
    }
    viewport.SetSurface(target->GetWidth(), target->GetHeight());
    viewport.surfaceHasDepth = bound != Bound::kColourAlone && target->GetDepthBuffer() != nullptr;
    // Lets go of the guard without unlocking the mutex.
    lock.release();
    return true;
}

// Leaves the output untouched when there is no buffer.
template <class Buffer>
bool Copy(Buffer* out, const Buffer* buffer) {
    if (buffer != nullptr) {
        *out = *buffer;
    }
    return buffer != nullptr;
}

}  // namespace

bool qoRenderTextureCreate(std::uint32_t index, int width, int height, std::uint32_t formats, std::uint32_t flags) {
    return Manager::Create(index, width, height, formats, flags) != nullptr;
}

bool qoRenderTextureCreateEx(std::uint32_t index, int width, int height, int /*depth*/, std::uint32_t formats,
                             std::uint32_t flags) {
    return qoRenderTextureCreate(index, width, height, formats, flags);
}

bool qoRenderTextureCreateTextureTarget(std::uint32_t index, int width, int height, std::uint32_t formats,
                                        std::uint32_t flags) {
    return Manager::CreateCube(index, width, height, formats, flags) != nullptr;
}

bool qoRenderTextureCreateMultiple(int count, const std::uint32_t* indices, std::uint32_t depthIndex, int width,
                                   int height, std::uint32_t formats, std::uint32_t flags) {
    std::array<std::uint32_t, TargetDescription::kMaxColours> allFormats;
    allFormats.fill(formats);
    return qoRenderTextureCreateMultipleEx(count, indices, depthIndex, width, height, allFormats.data(), flags);
}

bool qoRenderTextureCreateMultipleEx(int count, const std::uint32_t* indices, std::uint32_t depthIndex, int width,
                                     int height, const std::uint32_t* formats, std::uint32_t flags) {
    // A negative count would turn into a huge span length, so it is refused first. Zero is passed
    // on, since a target may have no colours.
    return count >= 0 &&
           Manager::CreateMultiple(std::span(indices, count), depthIndex, width, height, formats, flags) != nullptr;
}

void qoRenderTextureRelease(std::uint32_t index) {
    Manager::Release(index);
}

bool qoRenderTextureBegin(std::uint32_t index) {
    return Begin(index, std::nullopt);
}

bool qoRenderTextureBeginKept(std::uint32_t index) {
    return Begin(index, std::nullopt, Bound::kWhole, Queue::kDrawn);
}

bool qoRenderTextureBeginWithColourAlpha(std::uint32_t index) {
    return Begin(index, std::nullopt, Bound::kColourAlpha);
}

bool qoRenderTextureBeginColourAlone(std::uint32_t index) {
    return Begin(index, std::nullopt, Bound::kColourAlone);
}

bool qoRenderTextureBeginCube(std::uint32_t index, int face) {
    // A face out of range falls back to the first: 2 selects PositiveX + 2, while 6 or -1 selects
    // PositiveX.
    const int fromFirst = face >= 0 && face < kCubeFaceCount ? face : 0;
    return Begin(index, static_cast<CubeFace>(static_cast<int>(CubeFace::PositiveX) + fromFirst));
}

void qoRenderTextureEnd() {
    // Callers end a target whose begin failed, too.
    if (t_openBegins == 0) {
        return;
    }
    if (--t_openBegins == 0) {
        t_pBegun = nullptr;
    }
    qoDrawAppend(qoDrawNew<QO::FinishTargetCommand>());
    // With a 1280 by 720 window and targets of 512 and 256 pixels nested, the first end already
    // sets 1280 by 720, and so does the second.
    Viewport::Get().SetSurface(g_manager.savedWidth, g_manager.savedHeight);
    Viewport::Get().surfaceHasDepth = g_manager.savedHasDepth;
    // Unlocked last, because another thread's begin may overwrite the saved size as soon as it
    // gets the lock.
    g_manager.drawingLock.unlock();
}

bool qoRenderTextureDrawCopy(std::uint32_t index) {
    RenderTarget* const target = Manager::Find(index);
    const QO::ColourBuffer* const colour = target != nullptr ? target->FindColourBuffer(index) : nullptr;
    const Viewport& viewport = Viewport::Get();
    if (colour == nullptr || colour->multisample != 0 || colour->cubeFace != CubeFace::NoCube ||
        colour->width != static_cast<int>(viewport.view.width) ||
        colour->height != static_cast<int>(viewport.view.height)) {
        return false;
    }
    // Reading the buffer keeps its target alive until the frame has been drawn.
    target->MarkUsed();
    // MarkUsed leaves the version alone, where UseInFrame would change it: two copies with no
    // begin between them carry the same version, which tells that the pictures are the same.
    qoDrawAppendEarly(qoDrawNew<QO::CopyColourCommand>(*colour, target->GetVersion()));
    return true;
}

bool qoRenderTextureIsBegun() {
    return t_openBegins != 0;
}

// Combines the begun target's single colour with those of other targets, in the order of the
// indices. Null means that nothing was marked or changed.
const QO::System::TargetSet* qoRenderTextureJoin(const std::uint32_t* indices, int count) {
    const RenderTarget* begun = t_pBegun;
    // The begun colour takes slot 0, so the others must leave room for it: three indices give a
    // colourCount of 4.
    if (begun == nullptr || begun->GetColourCount() != 1 || begun->GetDepthBuffer() != nullptr || count < 1 ||
        count >= static_cast<int>(QO::System::TargetSet::kMaxColours)) {
        return nullptr;
    }
    QO::System::TargetSet joined = {.colours = {*begun->GetColourBuffer(0)}, .colourCount = 1};
    if (joined.colours.front().multisample != 0) {
        return nullptr;
    }
    for (const std::uint32_t index : std::span(indices, count)) {
        RenderTarget* target = Manager::Find(index);
        const QO::ColourBuffer* colour = target != nullptr ? target->FindColourBuffer(index) : nullptr;
        if (colour == nullptr || colour->multisample != 0 || target->GetWidth() != begun->GetWidth() ||
            target->GetHeight() != begun->GetHeight()) {
            return nullptr;
        }
        joined.colours[joined.colourCount++] = *colour;
    }
    // Only now that every one is there: using a target keeps it alive until the frame has been drawn.
    for (const std::uint32_t index : std::span(indices, count)) {
        // UseInFrame rather than MarkUsed, because these targets are drawn into and their versions
        // must change. The begun target had this from its own begin.
        Manager::Find(index)->UseInFrame();
    }
    return qoDrawNew<QO::System::TargetSet>(joined);
}

// Sets the output to null on failure. An index that names only a target's depth buffer fails too,
// as just the colours are searched.
bool qoRenderTextureGetColorTarget(const QO::ColourBuffer** out, std::uint32_t index) {
    const RenderTarget* target = Manager::Find(index);
    *out = target != nullptr ? target->FindColourBuffer(index) : nullptr;
    return *out != nullptr;
}

bool qoRenderTextureGetDepthTarget(const QO::DepthBuffer** out, std::uint32_t index) {
    const RenderTarget* target = Manager::Find(index);
    *out = target != nullptr ? target->GetDepthBuffer() : nullptr;
    return *out != nullptr;
}

// A negative slot becomes a huge unsigned one and is answered with false, like any slot past the
// last colour.
bool qoRenderTextureCopyColorDescription(QO::ColourBuffer* out, std::uint32_t index, int slot) {
    const RenderTarget* target = Manager::Find(index);
    return target != nullptr && Copy(out, target->GetColourBuffer(slot));
}

bool qoRenderTextureCopyDepthDescription(QO::DepthBuffer* out, std::uint32_t index) {
    const RenderTarget* target = Manager::Find(index);
    return target != nullptr && Copy(out, target->GetDepthBuffer());
}

void qoRenderTextureDropKept() {
    // Without kept textures there may be no draw thread to wait for either.
    if (QO::Texture::TargetStorage::KeptTextures() == 0) {
        return;
    }
    // Frames still queued may draw with storage that released targets gave away, so they must
    // finish before it is dropped.
    qoDrawWaitIdle();
    QO::Texture::TargetStorage::EmptyDrawn();
}

void qoRenderTextureStart() {
    Manager::Start();
    QO::Texture::TargetStorage::SetTakingThread();
}

void qoRenderTextureStop() {
    // Released targets hand their storage to TargetStorage, so emptying that first would leave it
    // filled again.
    Manager::ReleaseAll();
    QO::Texture::TargetStorage::Empty();
}
