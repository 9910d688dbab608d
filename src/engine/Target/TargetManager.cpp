/*
 * Creates render targets from packed format words and flag bits, and keeps the live ones in a list
 * that is searched by buffer index. The creating calls turn their arguments into a
 * TargetDescription, from which Add builds the target in a block of a fixed pool and appends it to
 * g_targets. Releasing takes a target off the list, but its block stays taken until GiveBack
 * destroys the object, so the list and the pool have a lock each. Start must run before the first
 * target is made, because it sets up the pool.
 */
#include <algorithm>
#include <mutex>

#include "engine/Resource/BlockPool.h"
#include "engine/Target/RenderTarget.h"
#include "engine/Target/RenderTexture.h"

namespace QO {
namespace {

using Manager = RenderTarget::Manager;

/// By their codes, from 1.
constexpr GLenum kColourFormats[] = {
    GL_RGBA8,
    GL_RGB8,
    GL_RGBA16F,
    GL_R32F,
    GL_RG32F,
    GL_RG16F,
    GL_RGB,
    GL_RGB5_A1,
    GL_LUMINANCE8,
    GL_LUMINANCE16F_ARB,
    GL_LUMINANCE32F_ARB,
};
constexpr GLenum kDepthFormats[] = {
    GL_DEPTH24_STENCIL8,  GL_DEPTH_COMPONENT24,  GL_DEPTH32F_STENCIL8, GL_DEPTH_COMPONENT16,
    GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32F, GL_DEPTH32F_STENCIL8,
};

// A format word holds the colour code in its low 16 bits and the depth code above them: 0x00010003
// is colour code 3, GL_RGBA16F, with depth code 1, GL_DEPTH24_STENCIL8.
constexpr std::uint32_t kColourCodeMask = 0xFFFF;
constexpr int kDepthCodeShift = 16;
constexpr std::uint32_t kSamplesMask = 0xF;
constexpr std::uint32_t kDepthModeMask = qoTargetDepthNeverReversed | qoTargetDepthAlwaysReversed;

/// 0 for the code 0, and for one that names no format.
GLenum FormatOf(std::span<const GLenum> formats, std::uint32_t code) {
    // Code 0 wraps round to the largest unsigned value and so fails the bounds test as well. With
    // the 11 colour formats, code 11 reads the last entry and code 12 gives 0.
    return code - 1 < formats.size() ? formats[code - 1] : 0;
}

// The sample bits form one value and not separate flags, so they are compared as a whole; an
// unlisted value means no multisampling.
std::uint32_t MultisampleOf(std::uint32_t flags) {
    switch (flags & kSamplesMask) {
    case qoTargetSamples2:
    case qoTargetSamples4:
    case qoTargetSamples4Coverage8:
    case qoTargetSamples8:
    case qoTargetSamples8Coverage16:
        return flags & kSamplesMask;
    default:
        return 0;
    }
}

bool IsReversed(GLenum depthFormat, std::uint32_t flags) {
    switch (flags & kDepthModeMask) {
    case qoTargetDepthNeverReversed:
        return false;
    case qoTargetDepthAlwaysReversed:
        return true;
    default:
        return depthFormat == GL_DEPTH_COMPONENT32F || depthFormat == GL_DEPTH32F_STENCIL8;
    }
}

/// Reads the caller's words; there is one format word for each index, and at least one. None when they make no sense.
std::optional<TargetDescription> Describe(std::span<const std::uint32_t> indices, std::uint32_t depthIndex, int width,
                                          int height, const std::uint32_t* formats, std::uint32_t flags) {
    // The depth code comes from the first word alone; the upper halves of the others are ignored.
    // Code 0 means no depth buffer, while an unknown code refuses the whole description.
    const std::uint32_t depthCode = formats[0] >> kDepthCodeShift;
    const GLenum depthFormat = FormatOf(kDepthFormats, depthCode);
    if (width <= 0 || height <= 0 || indices.size() > TargetDescription::kMaxColours ||
        (depthCode != 0 && depthFormat == 0)) {
        return std::nullopt;
    }
    // With two or more colour buffers the sample flags are dropped without an error.
    TargetDescription description = {
        .width = width,
        .height = height,
        .colourCount = indices.size(),
        .depthIndex = depthIndex,
        .depthFormat = depthFormat,
        .multisample = indices.size() > 1 ? 0 : MultisampleOf(flags),
        .mipmapped = (flags & qoTargetMipmapped) != 0,
        .secondSourceAlpha = (flags & qoTargetSecondSourceAlpha) != 0,
        .windowRows = (flags & qoTargetWindowRows) != 0,
        .reversedDepth = IsReversed(depthFormat, flags),
    };
    for (std::size_t slot = 0; slot < indices.size(); ++slot) {
        description.colours[slot] = {indices[slot], FormatOf(kColourFormats, formats[slot] & kColourCodeMask)};
        // Colour code 0 is refused here just like an unknown one, so a slot in use has a format. A
        // target with depth alone has no slots and skips the loop.
        if (description.colours[slot].format == 0) {
            return std::nullopt;
        }
    }
    return description;
}

/// The index goes to the colour buffer or, when there is none, to the depth buffer.
std::optional<TargetDescription> DescribeSingle(std::uint32_t index, int width, int height, std::uint32_t formats,
                                                std::uint32_t flags) {
    if ((formats & kColourCodeMask) == 0) {
        return Describe({}, index, width, height, &formats, flags);
    }
    // The depth buffer beside a single colour buffer is private, an index that Find never answers,
    // so no later target can share it.
    return Describe({&index, 1}, TargetBuffer::kPrivate, width, height, &formats, flags);
}

/// The memory of the live targets, and of as many released ones that recorded frames still draw into.
class TargetPool {
public:
    void Init() {
        const std::lock_guard lock(m_mutex);
        m_blocks.Init(sizeof(RenderTarget), kBlockCount, m_memory);
    }

    void* Take() {
        const std::lock_guard lock(m_mutex);
        return m_blocks.Take();
    }

    void Give(void* block) {
        const std::lock_guard lock(m_mutex);
        m_blocks.Give(block);
    }

private:
    static constexpr std::size_t kBlockCount = 2 * Manager::kCapacity;

    // Separate from g_registryMutex, so that GiveBack needs only this one. Add takes it while
    // holding the registry's, so code that holds this one must not go on to take the other.
    std::mutex m_mutex;
    BlockPool m_blocks;
    alignas(RenderTarget) std::byte m_memory[kBlockCount * sizeof(RenderTarget)];
};

TargetPool g_pool;
// Recursive because Add and Release call Find, which locks again, while they hold it.
std::recursive_mutex g_registryMutex;
std::array<RenderTarget*, Manager::kCapacity> g_targets;  ///< Oldest first.
std::size_t g_targetCount = 0;

// The span keeps the length it had at the call, so ask for a new one after g_targetCount changes.
// The caller holds g_registryMutex.
std::span<RenderTarget*> LiveTargets() {
    return std::span(g_targets).first(g_targetCount);
}

}  // namespace

void Manager::Start() {
    g_pool.Init();
}

RenderTarget* Manager::Create(std::uint32_t index, int width, int height, std::uint32_t formats, std::uint32_t flags) {
    return Add(DescribeSingle(index, width, height, formats, flags));
}

RenderTarget* Manager::CreateCube(std::uint32_t index, int width, int height, std::uint32_t formats,
                                  std::uint32_t flags) {
    // Only the depth mode flags pass: a request for samples, mip levels or window rows is dropped
    // for a cube.
    std::optional<TargetDescription> description =
        DescribeSingle(index, width, height, formats, flags & kDepthModeMask);
    if (description) {
        description->isCube = true;
    }
    return Add(description);
}

RenderTarget* Manager::CreateMultiple(std::span<const std::uint32_t> indices, std::uint32_t depthIndex, int width,
                                      int height, const std::uint32_t* formats, std::uint32_t flags) {
    return Add(Describe(indices, depthIndex, width, height, formats, flags));
}

RenderTarget* Manager::Find(std::uint32_t index) {
    if (index == TargetBuffer::kPrivate) {
        return nullptr;
    }
    const std::lock_guard lock(g_registryMutex);
    const std::span targets = LiveTargets();
    // Searched from the newest back, so when several live targets hold the index, the last one
    // made is found.
    const auto newest = std::find_if(targets.rbegin(), targets.rend(),
                                     [index](const RenderTarget* target) { return target->HoldsIndex(index); });
    return newest != targets.rend() ? *newest : nullptr;
}

void Manager::Release(std::uint32_t index) {
    const std::lock_guard lock(g_registryMutex);
    if (RenderTarget* target = Find(index)) {
        Remove(target);
    }
}

void Manager::ReleaseAll() {
    const std::lock_guard lock(g_registryMutex);
    while (g_targetCount > 0) {
        // Taking the newest each time means that no entries have to be shifted.
        Remove(LiveTargets().back());
    }
}

RenderTarget* Manager::Add(const std::optional<TargetDescription>& description) {
    const std::lock_guard lock(g_registryMutex);
    // The pool can be empty even below kCapacity, when released targets still occupy their blocks;
    // creation then fails as it does for a full list.
    void* block = description && g_targetCount < kCapacity ? g_pool.Take() : nullptr;
    if (block == nullptr) {
        return nullptr;
    }
    // An index that another target has for a colour buffer is simply taken, and fails like any other taken one.
    const RenderTarget* holder = description->depthFormat != 0 ? Find(description->depthIndex) : nullptr;
    // Sharing needs the index to be the holder's depth buffer, and the new target to have a colour
    // buffer of its own to go with it.
    const bool shares = holder != nullptr && holder->m_depth && holder->m_depth->index == description->depthIndex &&
                        description->colourCount > 0;

    auto* target = new (block) RenderTarget;
    // The target joins the list only after Create succeeds, so on failure Release is enough and
    // Remove must not be called.
    if (!target->Create(*description, shares ? holder->GetDepthBuffer() : nullptr)) {
        target->Release();
        return nullptr;
    }
    g_targets[g_targetCount++] = target;
    return target;
}

// The target must be in the list, and the caller holds g_registryMutex.
void Manager::Remove(RenderTarget* target) {
    const std::span targets = LiveTargets();
    // Closes the gap and keeps the order by age that Find relies on: A, B, C without B becomes A,
    // C, and the lower count cuts off the leftover last slot.
    std::shift_left(std::ranges::find(targets, target), targets.end(), 1);
    --g_targetCount;
    // Private depth buffers have the same index without being shared, so they are left out. The
    // target is already off the list here and cannot match itself.
    if (target->m_depth && target->m_depth->index != TargetBuffer::kPrivate) {
        for (RenderTarget* other : LiveTargets()) {
            if (other->m_depth && other->m_depth->index == target->m_depth->index) {
                other->ForgetDepth();
                target->m_bDepthAttachedElsewhere = true;
            }
        }
    }
    target->Release();
}

void Manager::GiveBack(RenderTarget* target) {
    // The object was built by placement new in a pool block, so its destructor is called by hand,
    // and before the block can be taken again.
    target->~RenderTarget();
    g_pool.Give(target);
}

}  // namespace QO
