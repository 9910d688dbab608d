/*
 * Keeps texture objects in equal pool slots and finds them through a map from global index, both
 * laid over one block of memory that `InitPool` must get first. Creating takes a slot, constructs
 * the kind that the description asks for and registers it. Recycling destroys the object and gives
 * the slot back but leaves the map alone, so a registered object is removed from the map first.
 */
#include "engine/Texture/TexturePool.h"

#include "engine/Resource/Directory.h"

namespace QO::Texture {
namespace {

using ObjectPool = Resource::SlotPool<std::max({sizeof(Texture2D), sizeof(MipTexture2D), sizeof(CubeTexture)})>;
using IndexMap = Resource::Directory<Object>;

ObjectPool g_pool;
IndexMap g_map;
// Shared by all fixed indices without a registered object, so its address does not tell which
// index was looked up.
FixedSlot g_emptyFixedSlot;

/// What an index can hold of a description; nothing for one that no kind serves.
std::optional<Description> Admit(std::uint32_t index, Description description) {
    // Comes before the cube check: under a fixed index, a cube map of five levels is admitted as a
    // one-level 2D texture, not refused.
    if (Resource::IsFixedIndex(index)) {
        description.levelCount = 1;
        description.isCube = false;
    }
    if (description.isCube && description.levelCount != 1) {
        return std::nullopt;
    }
    return description;
}

// A slot has the size of the largest kind, so each kind fits. Cube maps are tested first, because
// an admitted one has a single level and would otherwise become a `Texture2D`.
Object* Construct(void* slot, std::uint32_t index, const Description& description, int references) {
    if (description.isCube) {
        return new (slot) CubeTexture(index, description, references);
    }
    if (description.levelCount == 1) {
        return new (slot) Texture2D(index, description, references);
    }
    return new (slot) MipTexture2D(index, description, references);
}

}  // namespace

Object* FindForFrame(std::uint32_t index) {
    Object* object = g_map.FindForFrame(index);
    return object != nullptr && object->IsComplete() ? object : nullptr;
}

Object* CreateStorageTexture(std::uint32_t index, const Description& description) {
    Object* object = qoTextureObjectCreate(index, description);
    if (object != nullptr) {
        object->AddRef();
        object->ShareTargetStorage();
        object->CreateStorage();
    }
    return object;
}

std::size_t PoolBytes(std::size_t count) {
    return count * (ObjectPool::kSlotSize + IndexMap::kNodeSize);
}

std::size_t PoolBytesInUse() {
    return g_pool.InUse() * ObjectPool::kSlotSize + g_map.Count() * IndexMap::kNodeSize;
}

void InitPool(std::byte* memory, std::size_t count) {
    g_pool.Init(memory, count);
    // The map starts right behind the last slot, the same split that `PoolBytes` adds up.
    g_map.Init(memory + count * ObjectPool::kSlotSize, count);
}

void RemoveFromMap(std::uint32_t index) {
    g_map.Remove(index);
}

void DestroyRegistered() {
    while (Object* object = g_map.FindAny()) {
        g_map.Remove(object->GetGlobalIndex());
        object->FreeGpu();
        qoTextureObjectRecycle(object);
    }
}

void StopManager() {
    // The GL contexts, and the textures with them, are gone or about to go.
    for (std::uint32_t slot = 0; slot < Resource::kFixedCount; ++slot) {
        if (Object* object = g_map.Find(Resource::kFirstFixedIndex + slot)) {
            g_map.Remove(object->GetGlobalIndex());
            qoTextureObjectRecycle(object);
        }
    }
    qoTextureSetLoadPacing(0, 0);
    qoTextureSetBandPacing(0, 0);
}

}  // namespace QO::Texture

using namespace QO::Texture;

Object* qoTextureObjectCreate(std::uint32_t index, const Description& description) {
    const std::optional<Description> admitted = Admit(index, description);
    void* slot = admitted ? g_pool.TakeFor(index) : nullptr;
    if (slot == nullptr) {
        return nullptr;
    }
    Object* object = Construct(slot, index, *admitted, 0);
    if (!g_map.Insert(index, object)) {
        // The new object never got into the map, so only its slot has to go back.
        qoTextureObjectRecycle(object);
        return nullptr;
    }
    return object;
}

Object* qoTextureObjectReinit(std::uint32_t index, const Description& description) {
    Object* object = g_map.Find(index);
    if (object == nullptr) {
        object = QO::Resource::IsFixedIndex(index) ? qoTextureObjectCreate(index, description) : nullptr;
        if (object != nullptr) {
            object->AddRef();
        }
        return object;
    }
    const std::optional<Description> admitted = Admit(index, description);
    if (!admitted || object->GetName() != 0) {
        return nullptr;
    }
    // Both refusals lie above, so a refused call adds no reference. The count is carried over the
    // rebuild, and as the address stays the same, the map entry still leads to the object.
    const int references = object->AddRef();
    object->~Object();
    return Construct(object, index, *admitted, references);
}

Object* qoTextureObjectFind(std::uint32_t index) {
    Object* object = g_map.Find(index);
    return object == nullptr && QO::Resource::IsFixedIndex(index) ? &g_emptyFixedSlot : object;
}

void qoTextureObjectRecycle(Object* object) {
    // Read before the destructor ends the object, because the pool needs the index to take the
    // slot back.
    const std::uint32_t index = object->GetGlobalIndex();
    object->~Object();
    g_pool.GiveFor(index, object);
}
