// Owns the loaded models and their memory.
#pragma once

#include <mutex>

#include "engine/Model/BlockModel.h"
#include "engine/Model/PrimitiveModel.h"
#include "engine/Resource/Directory.h"
#include "engine/Resource/Heap.h"

namespace QO::Model {

using Pool = Resource::SlotPool<std::max(sizeof(BlockModel), sizeof(PrimitiveModel))>;

enum class Kind { Unknown, Primitives, Block };

/// By magic and version. An index container counts as the model block in it.
Kind DetectKind(common::ByteSpan image);

/// An object for that kind, still to be loaded; null for an unknown kind or an empty pool.
Object* CreateObject(Pool& pool, Kind kind, std::uint32_t index);

class Manager {
public:
    static Manager& Get();

    bool CreateBuffer(std::size_t size, std::size_t count);
    void ReleaseBuffer();

    qoResult Load(common::ByteSpan image, std::uint32_t index, std::uint32_t flags);
    void ReleaseAll();

    /// Of every loaded model.
    void ForEachProgram(std::span<const std::uint32_t> bases, const Object::TakeProgram& take);

    /// For a model whose last reference has gone: at once, and when no frame needs it any more.
    void Remove(Object& model);
    void Recycle(Object* model);

    /// Held while a model is drawn, and while one joins or leaves the loaded ones.
    std::recursive_mutex modelMutex;
    Resource::Directory<Object> models;
    Resource::Heap dataHeap;
    std::atomic<std::uint32_t> uploadPause = 0;
    std::atomic<std::uint32_t> uploadChunkSize = 0;

private:
    bool Register(Object& model);

    Pool m_pool;
    std::byte* m_pBuffer = nullptr;  ///< The pool's slots, then the directory's nodes.
    Object* m_pFirstLoaded = nullptr;
};

}  // namespace QO::Model
