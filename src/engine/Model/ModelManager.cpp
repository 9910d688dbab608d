/*
 * Tells the encoding of a model image, builds the matching object in a slot of a fixed pool, and
 * keeps loaded models both in a directory by index and in a doubly linked list. CreateBuffer has
 * to succeed before Load can place a model. Load fills the object and then registers it; it leaves
 * through Remove, which unlinks it, and Recycle, which destroys it and gives its slot back. The
 * directory and the list change together under modelMutex.
 */
#include "engine/Model/ModelManager.h"

#include "engine/Memory/Memory.h"
#include "engine/Program/Shader.h"

namespace QO::Model {
namespace {

constexpr std::size_t kDataHeapAlignment = 64;

Manager g_manager;

/// Steps over an index container, and answers its index.
std::optional<std::uint32_t> Unwrap(common::ByteSpan& image) {
    const auto container = common::ByteReader(image).Read<ContainerHead>();
    if (image.size() < sizeof(container) || container.magic != kContainerMagic) {
        return std::nullopt;
    }
    image = image.subspan(sizeof(container));
    return container.globalIndex;
}

/// Nothing when the image is shorter than the head or has another magic.
template <typename Head>
std::optional<Head> ReadHead(common::ByteSpan image) {
    const auto head = common::ByteReader(image).Read<Head>();
    return image.size() >= sizeof(head) && head.magic == Head().magic ? std::optional(head) : std::nullopt;
}

}  // namespace

Kind DetectKind(common::ByteSpan image) {
    if (const auto head = ReadHead<PrimitiveHead>(image)) {
        return head->version == 1 || head->version == 2 ? Kind::Primitives : Kind::Unknown;
    }
    // Moves only this function's copy of the span, so Load has to unwrap again. Primitive blocks
    // were looked for before this step, so one inside a container is not recognised.
    Unwrap(image);
    const auto head = ReadHead<BlockHead>(image);
    const BlockHead known;
    const bool isKnown = head && head->majorVersion == known.majorVersion && head->minorVersion == known.minorVersion;
    return isKnown ? Kind::Block : Kind::Unknown;
}

Object* CreateObject(Pool& pool, Kind kind, std::uint32_t index) {
    void* slot = kind != Kind::Unknown ? pool.Take() : nullptr;
    if (slot == nullptr) {
        return nullptr;
    }
    if (kind == Kind::Primitives) {
        return new (slot) PrimitiveModel(index);
    }
    return new (slot) BlockModel(index);
}

Manager& Manager::Get() {
    return g_manager;
}

bool Manager::CreateBuffer(std::size_t size, std::size_t count) {
    ReleaseBuffer();
    const std::size_t poolBytes = count * Pool::kSlotSize;
    // One allocation serves both arrays: with a count of 8, eight slots come first and the eight
    // directory nodes start at 8 * kSlotSize. Neither array grows, so the count bounds the models
    // held at once.
    m_pBuffer = static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, 0, poolBytes + count * models.kNodeSize));
    if (m_pBuffer == nullptr || !dataHeap.Create(size, kDataHeapAlignment)) {
        ReleaseBuffer();
        return false;
    }
    m_pool.Init(m_pBuffer, count);
    models.Init(m_pBuffer + poolBytes, count);
    return true;
}

void Manager::ReleaseBuffer() {
    if (m_pBuffer == nullptr) {
        return;
    }
    // Recycling a model hands its slot back to m_pool, so retired models go while the pool still
    // stands.
    Resource::DestroyRetired();
    // What these hold may have gone with the texture buffer already, so they are dropped without releasing it.
    while (Object* model = m_pFirstLoaded) {
        // Unlinking the first model moves m_pFirstLoaded on, which is what ends this loop.
        Remove(*model);
        Recycle(model);
    }
    m_pool.Init(nullptr, 0);
    models.Init(nullptr, 0);
    // Comes after the models are destroyed, because their vectors give memory back to this heap.
    dataHeap.Destroy();
    qoMemoryFree(m_pBuffer);
    m_pBuffer = nullptr;
}

qoResult Manager::Load(common::ByteSpan image, std::uint32_t index, std::uint32_t flags) {
    const Kind kind = DetectKind(image);
    // Strips the container from `image` as well, so that the model's own Load starts at the
    // block's head.
    if (const std::optional<std::uint32_t> ownIndex = Unwrap(image); ownIndex && !(flags & kUseCallerIndex)) {
        index = *ownIndex;
    }
    // An index that is taken counts as success whatever the image holds: loading index 7 twice
    // leaves one model with one more reference.
    if (Object* loaded = models.Find(index)) {
        loaded->AddRef();
        return kOk;
    }
    if (kind == Kind::Unknown) {
        Resource::Refuse("not a model, or one of an unknown version");
    }
    Object* model = CreateObject(m_pool, kind, index);
    if (model == nullptr) {
        return kOutOfMemory;
    }
    const LoadSettings settings = {flags, uploadPause, (flags & kPaced) ? uploadChunkSize.load() : 0};
    qoResult result = model->Load(image, settings, dataHeap);
    if (result == kOk && !Register(*model)) {
        result = kFailure;
    }
    if (result != kOk) {
        // A model that failed to load or register is in neither the directory nor the list, so it
        // is destroyed without Remove.
        Recycle(model);
        return result;
    }
    // Outside the mutex, which the draws that are queued meanwhile take. The loader holds the model meanwhile.
    if (const Shader::LoadLinkBases bases = Shader::GetLoadLinkBases(); bases.count != 0) {
        model->ForEachProgram(bases.Get(), [](std::uint32_t program) { qoShaderLinkAhead(program); });
    }
    return result;
}

bool Manager::Register(Object& model) {
    const std::scoped_lock guard(modelMutex);
    // Comes first because it can fail, and Load then recycles the model with no resources held and
    // no links to undo.
    if (!models.Insert(model.GetGlobalIndex(), &model)) {
        return false;
    }
    model.HoldResources();
    model.AddRef();
    model.next = m_pFirstLoaded;
    if (model.next != nullptr) {
        model.next->previous = &model;
    }
    m_pFirstLoaded = &model;
    return true;
}

void Manager::ReleaseAll() {
    const std::scoped_lock guard(modelMutex);
    // Goes on only because Unload takes the first model off the list. Remove locks modelMutex
    // again on the same thread, hence the recursive mutex.
    while (m_pFirstLoaded != nullptr) {
        m_pFirstLoaded->Unload();
    }
}

void Manager::ForEachProgram(std::span<const std::uint32_t> bases, const Object::TakeProgram& take) {
    const std::scoped_lock guard(modelMutex);
    for (const Object* model = m_pFirstLoaded; model != nullptr; model = model->next) {
        model->ForEachProgram(bases, take);
    }
}

void Manager::Remove(Object& model) {
    const std::scoped_lock guard(modelMutex);
    models.Remove(model.GetGlobalIndex());
    (model.previous != nullptr ? model.previous->next : m_pFirstLoaded) = model.next;
    if (model.next != nullptr) {
        model.next->previous = model.previous;
    }
}

void Manager::Recycle(Object* model) {
    // The object was built by placement new in a pool slot, so it is destroyed by hand and not
    // deleted.
    model->~Object();
    m_pool.Give(model);
}

}  // namespace QO::Model
