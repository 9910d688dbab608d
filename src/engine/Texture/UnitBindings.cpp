#include "engine/Texture/UnitBindings.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/Display/DriverLock.h"

namespace QO::Texture::UnitBindings {
namespace {

constexpr int kKnownUnits = 32;  ///< Beyond these, every bind is sent.
constexpr int kUnknownUnit = -1;

enum TargetSlot { kSlot2D, kSlotCube, kSlotCount };

/// Counts the calls of `Forget` on any thread.
std::atomic<std::uint32_t> g_forgotten = 0;

struct Known {
    std::uint32_t forgotten = 0;  ///< `g_forgotten` when these were last true.
    std::array<std::array<GLuint, kSlotCount>, kKnownUnits> names{};
    std::array<std::array<bool, kSlotCount>, kKnownUnits> isKnown{};
    int active = kUnknownUnit;  ///< The unit that the context has active.
};

thread_local Known t_known;

/// The unit named by the calling thread's last `Bind`: the one that the calls for the texture just bound go to.
thread_local int t_boundUnit = 0;

/// The calling thread's, once it has forgotten what a `Forget` since it last looked made untrue.
Known& Current() {
    Known& known = t_known;
    const std::uint32_t forgotten = g_forgotten.load(std::memory_order_acquire);
    if (forgotten != known.forgotten) {
        known.isKnown = {};
        known.active = kUnknownUnit;
        known.forgotten = forgotten;
    }
    return known;
}

/// Counts the calls of `AskToUnbind`; each thread that draws notes how many it has answered.
std::atomic<std::uint32_t> g_unbindsAsked = 0;
thread_local std::uint32_t t_unbindsAnswered = 0;

/// The fence put in after the last draw into a texture, by the name's low bits; none while the texture is being drawn
/// into, and none for a name that shares its bits with one drawn into later. The textures whose drawing ends at one
/// point share that point's fence, which goes once the last of them lets it go: each fence is an object that the
/// driver allocates, and the targets of a picture end a few at a time.
constexpr std::size_t kWrittenNames = kFencedNames;
constexpr int kNoFence = -1;

struct Written {
    GLuint name = 0;
    int fence = kNoFence;  ///< In `g_fences`.
};

struct SharedFence {
    GLsync fence = nullptr;
    int users = 0;  ///< Entries of `g_written` that hold it.
};

/// Every fence has a user in `g_written`, so one more than its entries always leaves one free for a new fence.
constexpr std::size_t kFences = kWrittenNames + 1;

std::mutex g_writtenMutex;
std::array<Written, kWrittenNames> g_written{};
std::array<SharedFence, kFences> g_fences{};
std::array<int, kFences> g_freeFences{};
std::size_t g_niFreeFences = 0;
bool g_bFencesReady = false;

/// With `g_writtenMutex` held.
void ResetFences() {
    g_written = {};
    g_fences = {};
    for (std::size_t each = 0; each < kFences; ++each) {
        g_freeFences[each] = static_cast<int>(kFences - 1 - each);
    }
    g_niFreeFences = kFences;
    g_bFencesReady = true;
}

/// With `g_writtenMutex` held. The fence's slot, with no user yet.
int TakeFence(GLsync fence) {
    if (!g_bFencesReady) {
        ResetFences();
    }
    const int slot = g_freeFences[--g_niFreeFences];
    g_fences[slot] = {.fence = fence, .users = 0};
    return slot;
}

/// With `g_writtenMutex` held.
void LetGo(Written& written) {
    if (written.fence == kNoFence) {
        return;
    }
    SharedFence& shared = g_fences[written.fence];
    if (--shared.users == 0) {
        glDeleteSync(shared.fence);
        shared.fence = nullptr;
        g_freeFences[g_niFreeFences++] = written.fence;
    }
    written.fence = kNoFence;
}

/// With `g_writtenMutex` held. `fence` may be `kNoFence`. The new hold comes first: two names of one end that share
/// their low bits meet in one entry, which already holds that fence.
void SetWritten(GLuint name, int fence) {
    if (fence != kNoFence) {
        ++g_fences[fence].users;
    }
    Written& written = g_written[name % kWrittenNames];
    LetGo(written);
    written = {.name = name, .fence = fence};
}

/// The textures that the calling thread draws into since it last put in their fences.
struct Drawing {
    static constexpr int kMax = 8;  ///< Beyond these a texture gets no fence, and is never known to be done.
    std::array<GLuint, kMax> names{};
    int count = 0;
};
thread_local Drawing t_drawing;

/// `name` is being drawn into: no fence answers for it until it is put in again.
void DropWritten(GLuint name) {
    const std::lock_guard lock(g_writtenMutex);
    Written& written = g_written[name % kWrittenNames];
    if (written.name == name) {
        LetGo(written);
    }
}

int SlotOf(GLenum target) {
    switch (target) {
    case GL_TEXTURE_2D:
        return kSlot2D;
    case GL_TEXTURE_CUBE_MAP:
        return kSlotCube;
    default:
        return -1;
    }
}

void MakeActive(Known& known, int unit) {
    if (known.active != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        known.active = unit;
    }
}

}  // namespace

bool Bind(int unit, GLenum target, GLuint name) {
    Known& known = Current();
    t_boundUnit = unit;
    const int slot = SlotOf(target);
    if (unit < 0 || unit >= kKnownUnits || slot < 0) {
        glActiveTexture(GL_TEXTURE0 + unit);
        known.active = kUnknownUnit;
        glBindTexture(target, name);
        return true;
    }
    if (known.isKnown[unit][slot] && known.names[unit][slot] == name) {
        return false;
    }
    MakeActive(known, unit);
    // A texture drawn into lately is bound without a wait of its own: the draw after the bind waits inside the driver,
    // with the driver lock held, for the work queued by then. A wait here first with the lock given back let the other
    // sender in, but put this one behind that sender's next flush, and cost both a round of flushes, fences and wakes.
    // The driver waits only for work that was flushed: what another context drew into the texture is, because every
    // sender flushes before it lets the lock go.
    glBindTexture(target, name);
    known.names[unit][slot] = name;
    known.isKnown[unit][slot] = true;
    return true;
}

void NoteDrawnInto(GLuint name) {
    if (name == 0) {
        return;
    }
    NoteDrawnBeside(name);
    Drawing& drawing = t_drawing;
    for (int each = 0; each < drawing.count; ++each) {
        if (drawing.names[each] == name) {
            return;
        }
    }
    if (drawing.count < Drawing::kMax) {
        drawing.names[drawing.count++] = name;
    }
}

bool IsDrawnWorkDone(GLuint name) {
    const std::lock_guard lock(g_writtenMutex);
    const Written& written = g_written[name % kWrittenNames];
    if (name == 0 || written.name != name || written.fence == kNoFence) {
        return false;
    }
    const GLenum status = glClientWaitSync(g_fences[written.fence].fence, 0, 0);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

void NoteDrawnBeside(GLuint name) {
    if (name != 0) {
        DropWritten(name);
    }
}

void NoteDrawingEnds() {
    Drawing& drawing = t_drawing;
    // Outside the driver lock a fence would start the queued work; without one the work is never known to be done.
    if (drawing.count == 0 || !System::DriverLock::IsHeld()) {
        drawing.count = 0;
        return;
    }
    const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const std::lock_guard lock(g_writtenMutex);
    const int shared = fence != nullptr ? TakeFence(fence) : kNoFence;
    for (int each = 0; each < drawing.count; ++each) {
        SetWritten(drawing.names[each], shared);
    }
    drawing.count = 0;
}

void ForgetFences() {
    const std::lock_guard lock(g_writtenMutex);
    ResetFences();
}

void AskToUnbind() {
    g_unbindsAsked.fetch_add(1, std::memory_order_acq_rel);
}

void UnbindIfAsked() {
    const std::uint32_t asked = g_unbindsAsked.load(std::memory_order_acquire);
    if (asked == t_unbindsAnswered) {
        return;
    }
    t_unbindsAnswered = asked;
    GLint units = 0;
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (GLint unit = 0; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    glActiveTexture(active);
    Forget();
}

void ActivateBound() {
    Known& known = Current();
    if (t_boundUnit < 0 || t_boundUnit >= kKnownUnits) {
        glActiveTexture(GL_TEXTURE0 + t_boundUnit);
        known.active = kUnknownUnit;
        return;
    }
    MakeActive(known, t_boundUnit);
}

void Forget() {
    g_forgotten.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace QO::Texture::UnitBindings
