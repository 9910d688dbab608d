/*
 * Implements the engine's texture interface as free functions over one global Manager, which owns
 * a single buffer holding the bank registry's entries and the texture pool. Loading and reloading
 * a file share WalkPictures, which checks the whole file, works out each picture's index and hands
 * the picture to a registry function. Pixels from memory go to the registry directly. The buffer
 * has to be created before textures are loaded. The index base and default bank belong to the
 * calling thread, while the registry and the pacing are shared by all threads.
 */
#include "engine/Texture/Texture.h"

#include "engine/Display/GLContext.h"
#include "engine/Memory/Memory.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/BankRegistry.h"
#include "engine/Texture/TexturePool.h"
#include "engine/Texture/UnitBindings.h"

namespace QO::Texture {
namespace {

// Keeps the registry, the pool and the memory under them in step: both are pointed at the buffer
// when it is made and detached before it is freed.
class Manager {
public:
    // Any earlier buffer goes first, with its textures, so a failed allocation leaves no buffer at
    // all rather than the old one.
    bool CreateBuffer(std::size_t count) {
        ReleaseBuffer();
        const std::size_t entryBytes = count * BankRegistry::kEntrySize;
        m_pBuffer = static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, 0, entryBytes + PoolBytes(count)));
        if (m_pBuffer == nullptr) {
            return false;
        }
        m_uiBufferSize = entryBytes + PoolBytes(count);
        registry.Init(m_pBuffer, count);
        InitPool(m_pBuffer + entryBytes, count);
        return true;
    }

    /// The textures still loaded live in the buffer, so they are destroyed first: else their GL textures would
    /// outlive the memory that is their only trace. The banks let go of theirs; what others still hold goes too.
    void ReleaseBuffer() {
        if (m_pBuffer == nullptr) {
            return;
        }
        // The buffers of render textures are textures too.
        qoRenderTextureStop();
        // What the banks let go of may be waiting as retired, so the retired are destroyed next,
        // and then whatever is still registered.
        registry.RemoveAll();
        Resource::DestroyRetired();
        DestroyRegistered();
        // Registry and pool point into the buffer, so both are emptied before it is freed.
        registry.Init(nullptr, 0);
        InitPool(nullptr, 0);
        qoMemoryFree(m_pBuffer);
        m_pBuffer = nullptr;
        m_uiBufferSize = 0;
    }

    MemoryUsage GetMemoryUsage() const {
        return {.free = m_uiBufferSize - registry.BytesInUse() - PoolBytesInUse(), .total = m_uiBufferSize};
    }

    // An unpaced load gets sizes of 0 but still carries the sleeps, so the sizes are what tell the
    // two apart.
    Pacing GetPacing(bool isPaced) const {
        return {chunkSleep, isPaced ? chunkSize.load() : 0, bandSleep, isPaced ? bandSize.load() : 0};
    }

    BankRegistry registry;
    // Atomic, so that one thread can change the pacing while another is loading.
    std::atomic<std::uint32_t> chunkSleep = 0;
    std::atomic<std::uint32_t> chunkSize = 0;
    std::atomic<std::uint32_t> bandSleep = 0;
    std::atomic<std::uint32_t> bandSize = 0;

private:
    std::byte* m_pBuffer = nullptr;  ///< The registry's entries, then the pool.
    std::size_t m_uiBufferSize = 0;
};

Manager g_manager;
// Each thread starts at 0 and has to set its own base; a base set on one thread does not affect
// loads on another.
thread_local std::uint32_t t_indexBase = 0;
thread_local int t_defaultBank = 0;

/// Nothing of a file is loaded unless all of it is sound.
bool IsSound(FileReader file) {
    // The reader is taken by value, so this walk leaves the caller's reader at the first picture.
    if (!file.IsLoadable()) {
        return Resource::Refuse("not a texture file");
    }
    for (int i = 0; i < file.Head().PictureCount; ++i) {
        Picture picture;
        if (const Fault* fault = file.Next(picture)) {
            return Resource::Refuse(fault->reason);
        }
    }
    return true;
}

/// Hands every picture, with its index, to `handle`.
template <typename Handler>
int WalkPictures(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, Handler handle) {
    // Returns the number of pictures handled, or a load error. When a picture fails, the walk
    // stops there and the pictures before it stay loaded.
    Resource::ClearRefusal();
    FileReader file(image);
    if (!IsSound(file)) {
        return kLoadBadFormat;
    }
    const bool isPaced = (flags & kPaced) != 0;
    const Pacing pacing = g_manager.GetPacing(isPaced);
    for (int i = 0; i < file.Head().PictureCount; ++i) {
        Picture picture;
        // The result can be ignored because IsSound has already read each picture without a fault.
        file.Next(picture);
        // With kNumberFromFirst and a first index of 100, the third picture gets 102; without the
        // flag, firstIndex is unused and the file must name the index. Either way ResolveIndex
        // then applies the thread's base.
        const std::optional<std::uint32_t> index = (flags & kNumberFromFirst) ? firstIndex + i : picture.globalIndex;
        if (!index) {
            Resource::Refuse("a picture has no index");
            return kLoadBadIndex;
        }
        if (const qoResult result = handle(ResolveIndex(*index, t_indexBase), picture, pacing); result != kOk) {
            return Resource::ToLoadError(result);
        }
        if (isPaced) {
            qoGLWaitAndPause(pacing.ChunkSleep);
        }
    }
    return file.Head().PictureCount;
}

// Success is 1, the count of pictures loaded, to match what WalkPictures returns for a file.
int ToLoadResult(qoResult result) {
    return result == kOk ? 1 : Resource::ToLoadError(result);
}

}  // namespace
}  // namespace QO::Texture

using namespace QO::Texture;

// The first argument is ignored: the buffer's size follows from the count alone.
int qoTextureCreateBuffer(std::size_t, std::size_t count) {
    return g_manager.CreateBuffer(count);
}

int qoTextureReleaseBuffer() {
    g_manager.ReleaseBuffer();
    return 1;
}

void qoTextureSetIndexBase(std::uint32_t base) {
    t_indexBase = base;
}

std::uint32_t qoTextureGetIndexBase() {
    return t_indexBase;
}

void qoTextureSetDefaultBank(int bank) {
    t_defaultBank = bank;
}

std::uint32_t qoTextureSetLoadPacing(std::uint32_t chunkSleep, std::uint32_t chunkSize) {
    g_manager.chunkSleep = chunkSleep;
    // Returns the rounded size that was stored, which may differ from the one asked for.
    return g_manager.chunkSize = QO::Resource::RoundChunkSize(chunkSize);
}

void qoTextureSetBandPacing(std::uint32_t bandSleep, std::uint32_t bandSize) {
    g_manager.bandSleep = bandSleep;
    g_manager.bandSize = bandSize;
}

int qoTextureLoadBank(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, int bank) {
    return WalkPictures(image, firstIndex, flags, [bank](std::uint32_t index, const Picture& picture, Pacing pacing) {
        return g_manager.registry.RegisterPicture(bank, index, picture, pacing);
    });
}

int qoTextureLoad(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags) {
    return qoTextureLoadBank(image, firstIndex, flags, t_defaultBank);
}

// The bank is ignored, since RefreshPicture is given only the index, the picture and the pacing.
int qoTextureReloadBank(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, int) {
    return WalkPictures(image, firstIndex, flags, BankRegistry::RefreshPicture);
}

int qoTextureReload(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags) {
    return qoTextureReloadBank(image, firstIndex, flags, t_defaultBank);
}

int qoTextureLoadFromMemoryPointer(const void* pixels, std::uint32_t index, int width, int height, std::uint32_t format,
                                   std::uint32_t, int bank) {
    // Both sides must lie from 1 to kMaxDimension; anything else is refused before the registry is
    // touched.
    if (std::min(width, height) < 1 || std::max(width, height) > kMaxDimension) {
        return kLoadFailed;
    }
    const Description description = {.format = format, .width = width, .height = height};
    // The index is passed on as given, without the thread's index base that file loads apply here.
    // Loads from memory always use the paced settings.
    return ToLoadResult(g_manager.registry.RegisterMemory(bank, pixels, index, description, g_manager.GetPacing(true)));
}

int qoTextureUpdateFromMemoryPointer(const void* pixels, std::uint32_t index, std::uint32_t, int) {
    return ToLoadResult(BankRegistry::RefreshMemory(pixels, index, g_manager.GetPacing(true)));
}

qoResult qoTextureReleaseBank(int bank) {
    if (qoTextureGetCount(bank) == 0) {
        // An empty bank counts as a bad argument, so releasing the same bank twice in a row fails
        // the second time.
        return QO::kBadArgument;
    }
    // Takes the texture at position 0 until RemoveAt reports that nothing was removed.
    while (g_manager.registry.RemoveAt(bank, 0)) {
    }
    return QO::kOk;
}

void qoTextureReleaseAll() {
    g_manager.registry.RemoveAll();
}

int qoTextureGetCount(int bank) {
    return g_manager.registry.GetBankCount(bank);
}

std::uint32_t qoTextureGetIndex(int bank, int position) {
    return g_manager.registry.GetIndex(bank, position);
}

int qoTextureGetSize(std::uint32_t index, int* width, int* height) {
    const Object* texture = qoTextureObjectFind(index);
    if (texture == nullptr) {
        // The caller's width and height are left unwritten when no texture has the index.
        return 0;
    }
    texture->GetSize(width, height);
    return 1;
}

// Gives the caller a copy of the description in memory of its own, to be handed back through
// qoTextureReleaseInfo. On failure the pointer is null and the result 0.
int qoTextureGetInfo(std::uint32_t index, Info** info) {
    const Object* texture = qoTextureObjectFind(index);
    // Nothing is allocated for an unknown index, so the one null check below covers both a missing
    // texture and a failed allocation.
    void* memory = texture != nullptr ? qoMemoryAlloc(qoMemoryKind::Main, 0, sizeof(Info)) : nullptr;
    *info = nullptr;
    if (memory == nullptr) {
        return 0;
    }
    const Description& description = texture->GetDescription();
    *info = new (memory) Info{static_cast<std::int32_t>(description.format), description.width, description.height};
    return 1;
}

void qoTextureReleaseInfo(Info* info) {
    qoMemoryFree(info);
}

void qoTextureGetMemoryUsage(MemoryUsage* usage) {
    *usage = g_manager.GetMemoryUsage();
}

void qoTextureUnbindUnits() {
    QO::Texture::UnitBindings::AskToUnbind();
}
