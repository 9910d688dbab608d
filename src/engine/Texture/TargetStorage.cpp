#include "engine/Texture/TargetStorage.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Display/Viewport.h"
#include "engine/Resource/Resource.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Texture/UnitBindings.h"

namespace QO::Texture::TargetStorage {
namespace {

struct Kept {
    Shape shape;
    GLuint name = 0;
    std::uint64_t givenInFrame = 0;  ///< The last frame that can draw with it, counted as resources count frames.
};

std::size_t BytesOf(const Shape& shape) {
    return static_cast<std::size_t>(qoGLFormatBytesPerPixel(shape.format)) * static_cast<std::size_t>(shape.width) *
           static_cast<std::size_t>(shape.height);
}

std::mutex g_mutex;
std::vector<Kept> g_kept;  ///< Oldest first.
std::size_t g_bytes = 0;
std::thread::id g_takingThread;

}  // namespace

void SetTakingThread() {
    const std::lock_guard lock(g_mutex);
    g_takingThread = std::this_thread::get_id();
}

GLuint Take(const Shape& shape) {
    GLuint name = 0;
    {
        const std::lock_guard lock(g_mutex);
        if (std::this_thread::get_id() != g_takingThread || System::FrameBracket::Get().IsOpen()) {
            return 0;
        }
        const auto found = std::ranges::find(g_kept, shape, &Kept::shape);
        if (found == g_kept.end()) {
            return 0;
        }
        name = found->name;
        g_bytes -= BytesOf(shape);
        g_kept.erase(found);
    }
    qoTextureStorageReset2D(name, shape.format);
    return name;
}

bool Give(const Shape& shape, GLuint name) {
    const std::size_t bytes = BytesOf(shape);
    const std::lock_guard lock(g_mutex);
    if (name == 0 || bytes == 0 || bytes > kMaxBytes) {
        return false;
    }
    // The oldest make room, if no frame to come still draws with them; a newer texture is likelier to be asked for.
    // Presents that drop their frames do not count: the draw thread may still be on the frame that gave them.
    while (!g_kept.empty() && (g_kept.size() >= kMaxTextures || g_bytes + bytes > kMaxBytes) &&
           Resource::WasExecuted(g_kept.front().givenInFrame)) {
        glDeleteTextures(1, &g_kept.front().name);
        UnitBindings::Forget();
        g_bytes -= BytesOf(g_kept.front().shape);
        g_kept.erase(g_kept.begin());
    }
    if (g_kept.size() >= kMaxTextures || g_bytes + bytes > kMaxBytes) {
        return false;
    }
    g_kept.push_back({shape, name, Resource::GetRecordingFrame()});
    g_bytes += bytes;
    return true;
}

void Empty() {
    const std::lock_guard lock(g_mutex);
    for (const Kept& kept : g_kept) {
        glDeleteTextures(1, &kept.name);
    }
    UnitBindings::Forget();
    g_kept.clear();
    g_bytes = 0;
}

void EmptyDrawn() {
    const std::lock_guard lock(g_mutex);
    // The rest keep their order, oldest first.
    const auto drawn = std::ranges::stable_partition(
        g_kept, [](const Kept& kept) { return !Resource::WasExecuted(kept.givenInFrame); });
    for (const Kept& kept : drawn) {
        glDeleteTextures(1, &kept.name);
        g_bytes -= BytesOf(kept.shape);
    }
    if (!drawn.empty()) {
        UnitBindings::Forget();
    }
    g_kept.erase(drawn.begin(), drawn.end());
}

void Forget() {
    const std::lock_guard lock(g_mutex);
    g_kept.clear();
    g_bytes = 0;
}

std::size_t KeptTextures() {
    const std::lock_guard lock(g_mutex);
    return g_kept.size();
}

std::size_t KeptBytes() {
    const std::lock_guard lock(g_mutex);
    return g_bytes;
}

}  // namespace QO::Texture::TargetStorage
