#include "engine/Texture/UnitBindings.h"

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/Display/DriverLock.h"
#include "engine/Display/GLContext.h"

namespace QO::Texture::UnitBindings {
namespace {

constexpr int kKnownUnits = 32;  ///< Beyond these, every bind is sent.

enum TargetSlot { kSlot2D, kSlotCube, kSlotCount };

/// Counts the calls of `Forget` on any thread.
std::atomic<std::uint32_t> g_forgotten = 0;

struct Known {
    std::uint32_t forgotten = 0;  ///< `g_forgotten` when these were last true.
    std::array<std::array<GLuint, kSlotCount>, kKnownUnits> names{};
    std::array<std::array<bool, kSlotCount>, kKnownUnits> isKnown{};
};

thread_local Known t_known;

/// The frame in which each texture name was last drawn into, 0 for never, by the name's low bits: a name that shares
/// them with another only waits where it need not.
constexpr std::size_t kDrawnNames = 1 << 16;
std::array<std::atomic<std::uint32_t>, kDrawnNames> g_drawnInFrame{};
std::atomic<std::uint32_t> g_frame = 1;

bool WasDrawnLately(GLuint name, std::uint32_t frame) {
    const std::uint32_t drawn = g_drawnInFrame[name % kDrawnNames].load(std::memory_order_relaxed);
    return name != 0 && drawn != 0 && frame - drawn <= 1;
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

}  // namespace

void Bind(int unit, GLenum target, GLuint name) {
    const int slot = SlotOf(target);
    if (unit < 0 || unit >= kKnownUnits || slot < 0) {
        glBindTexture(target, name);
        return;
    }
    Known& known = t_known;
    const std::uint32_t forgotten = g_forgotten.load(std::memory_order_acquire);
    if (forgotten != known.forgotten) {
        known.isKnown = {};
        known.forgotten = forgotten;
    }
    if (known.isKnown[unit][slot] && known.names[unit][slot] == name) {
        return;
    }
    // The draw after this bind would wait for that work with the lock held; the other senders go on meanwhile.
    if (System::DriverLock::IsHeld() && WasDrawnLately(name, g_frame.load(std::memory_order_relaxed))) {
        qoGLWaitForQueue();
    }
    glBindTexture(target, name);
    known.names[unit][slot] = name;
    known.isKnown[unit][slot] = true;
}

void NoteDrawnInto(GLuint name) {
    if (name != 0) {
        g_drawnInFrame[name % kDrawnNames].store(g_frame.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
}

void NoteFrame() {
    g_frame.fetch_add(1, std::memory_order_relaxed);
}

void Forget() {
    g_forgotten.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace QO::Texture::UnitBindings
