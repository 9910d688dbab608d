#include "engine/Texture/UnitBindings.h"

#include <array>
#include <atomic>
#include <cstdint>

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
    glBindTexture(target, name);
    known.names[unit][slot] = name;
    known.isKnown[unit][slot] = true;
}

void Forget() {
    g_forgotten.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace QO::Texture::UnitBindings
