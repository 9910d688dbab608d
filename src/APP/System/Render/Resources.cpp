/*
 * Wraps the engine's calls that load, create and release resources, adding error lines and, for
 * some, a lock. The functions that work on memory or render textures hold a TerminalLock, which
 * takes the shared render mutex when the installed query says so. Those that take a path go
 * through LoadFile instead, which reads the file, hands its bytes to the engine and frees them,
 * and takes no lock itself.
 */
#include "APP/System/Render/Resources.h"

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "engine/qo.h"

namespace Sys::Util {
namespace {

constexpr std::size_t kModelSphereOffset = 32;

// Guards the making and freeing of g_renderMutex, not the textures. GetRenderMutex lets go of it
// before its caller locks the render mutex, so a long load does not hold up others that ask for
// the reference.
std::mutex g_creationMutex;
std::optional<VXL::Mutex> g_renderMutex;
std::atomic<bool (*)()> g_isTerminal = nullptr;

/// Holds the render mutex for a scope, on a terminal.
class TerminalLock {
public:
    TerminalLock() {
        // Loaded once, so that the null test and the call use the same pointer even if
        // SetTerminalQuery runs in between.
        const auto isTerminal = g_isTerminal.load();
        if (isTerminal != nullptr && isTerminal()) {
            m_pMutex = &GetRenderMutex();
            m_pMutex->dolock();
        }
    }

    ~TerminalLock() {
        if (m_pMutex != nullptr) {
            m_pMutex->unlock();
        }
    }

    TerminalLock(const TerminalLock&) = delete;
    TerminalLock& operator=(const TerminalLock&) = delete;

private:
    // Remembers what the constructor locked, so the destructor unlocks exactly that, even if the
    // query would answer differently by then.
    VXL::Mutex* m_pMutex = nullptr;
};

bool LogUnless(bool succeeded, const char* failure) {
    if (!succeeded) {
        Printf(kLogError, "%s", failure);
    }
    return succeeded;
}

// Answers 0 without calling `load` when the file cannot be read. The bytes that `load` receives
// are freed right after it returns, so nothing may keep pointing into them.
template <class Load>
int LoadFile(std::string_view path, Load load) {
    File::Handle file;
    if (!File::LoadSync(path, file) || file.result != File::Handle::kSucceeded) {
        return 0;
    }
    const int result = load(file.GetBytes());
    if (result < 0) {
        Printf(kLogError, "Sys::Util : %s was refused [%d] %s\n", std::string(path).c_str(), result,
               qoResourceGetRefusal());
    }
    File::FreeData(file);
    return result;
}

}  // namespace

VXL::Mutex& GetRenderMutex() {
    const std::lock_guard lock(g_creationMutex);
    if (!g_renderMutex) {
        g_renderMutex.emplace().create();
    }
    return *g_renderMutex;
}

// No thread may hold the mutex, or keep a reference to it, across this call. A later
// GetRenderMutex makes a new one.
void FreeRenderMutex() {
    const std::lock_guard lock(g_creationMutex);
    if (g_renderMutex) {
        g_renderMutex->remove();
        g_renderMutex.reset();
    }
}

void SetTerminalQuery(bool (*isTerminal)()) {
    g_isTerminal = isTerminal;
}

int SysTextureLoadBank(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, int bank) {
    const TerminalLock lock;
    const int result = qoTextureLoadBank(image, firstIndex, flags, bank);
    if (result < 0) {
        Printf(kLogError, "SysTextureLoadBankBase nBank [%d] Error![%d]\n", bank, result);
    }
    return result;
}

int SysTextureReleaseBank(int bank) {
    const TerminalLock lock;
    qoTextureReleaseBank(bank);
    return 0;
}

bool SysRenderTextureCreate(std::uint32_t index, int width, int height, std::uint32_t formats, std::uint32_t flags) {
    const TerminalLock lock;
    return LogUnless(qoRenderTextureCreate(index, width, height, formats, flags),
                     "SysRenderTextureCreateBase qoRenderTextureCreate Error!\n");
}

bool SysRenderTextureCreateMultiple(int count, const std::uint32_t* indices, std::uint32_t depthIndex, int width,
                                    int height, std::uint32_t formats, std::uint32_t flags) {
    const TerminalLock lock;
    return LogUnless(qoRenderTextureCreateMultiple(count, indices, depthIndex, width, height, formats, flags),
                     "SysRenderTextureCreateMultipleBase qoRenderTextureCreateMultiple Error!\n");
}

bool SysRenderTextureCreateMultipleEx(int count, const std::uint32_t* indices, std::uint32_t depthIndex, int width,
                                      int height, const std::uint32_t* formats, std::uint32_t flags) {
    const TerminalLock lock;
    return LogUnless(qoRenderTextureCreateMultipleEx(count, indices, depthIndex, width, height, formats, flags),
                     "SysRenderTextureCreateMultipleExBase qoRenderTextureCreateMultiple Error!\n");
}

void SysRenderTextureRelease(std::uint32_t index) {
    const TerminalLock lock;
    qoRenderTextureRelease(index);
}

int SysTextureLoadBankFile(std::string_view path, int bank, std::uint32_t firstIndex, std::uint32_t flags) {
    // qoTextureLoad takes no bank, so the bank has to be set first; it changes even when the file
    // then cannot be read.
    qoTextureSetDefaultBank(bank);
    return LoadFile(path, [&](common::ByteSpan image) { return qoTextureLoad(image, firstIndex, flags); });
}

int SysModelLoad(std::string_view path, std::uint32_t index, std::uint32_t flags, qoVector4* sphere) {
    return LoadFile(path, [&](common::ByteSpan image) {
        // An image shorter than the offset of 32 plus the vector leaves *sphere untouched, so the
        // caller should preset it. The copy is made before the engine sees the model, and so
        // happens even for one that is refused.
        if (sphere != nullptr && image.size() >= kModelSphereOffset + sizeof *sphere) {
            std::memcpy(sphere, image.data() + kModelSphereOffset, sizeof *sphere);
        }
        // The image is freed at once, so the model must not point into it.
        return qoModelLoad(image, index, flags & ~QO::Model::kInPlace);
    });
}

int SysShaderLoadBankFile(std::string_view path, int bank, std::uint32_t firstIndex, std::uint32_t flags) {
    return LoadFile(path, [&](common::ByteSpan image) { return qoShaderLoadBank(image, firstIndex, flags, bank); });
}

}  // namespace Sys::Util
