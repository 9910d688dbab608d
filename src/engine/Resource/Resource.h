// What textures, models and shader programs share: a global index, a reference count, and a life that outlasts every
// frame that draws with them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/Core/Result.h"

/// What the loaders of textures, models and shaders answer in place of a count.
enum qoLoadError : int {
    kLoadFailed = -1,     ///< Also: out of memory.
    kLoadBadFormat = -2,  ///< The image is malformed, or asks for something that the engine cannot do.
    kLoadBadIndex = -3,
};

/// The state of a resource heap, in bytes.
struct qoBufferInfo {
    std::size_t free = 0;
    std::size_t largestFree = 0;
    std::size_t size = 0;
};

/// Why the calling thread's last load was refused as malformed, for the caller's error line; "" when it was not.
const char* qoResourceGetRefusal();

namespace QO::Resource {

/// The index of an object that has none.
inline constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;

/// The 16 texture and shader indices from here on name built-in slots, which need no resource buffer.
inline constexpr std::uint32_t kFirstFixedIndex = 0xFFFFFFF0;
inline constexpr std::uint32_t kFixedCount = 16;

constexpr bool IsFixedIndex(std::uint32_t index) {
    return index >= kFirstFixedIndex;
}

/// For a result that is not kOk.
constexpr qoLoadError ToLoadError(qoResult result) {
    return result == kNotSupported ? kLoadBadFormat : kLoadFailed;
}

/// The pieces of a paced upload are multiples of 16 bytes.
constexpr std::uint32_t RoundChunkSize(std::uint32_t size) {
    return size - size % 16;
}

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// Both answer the new count. At 0 the index is free at once, and the object is destroyed as soon as no queued
    /// frame uses it. Callers serialise the loads and releases of one index.
    int AddRef() { return ++m_niReferences; }
    int Release();

    std::uint32_t GetGlobalIndex() const { return m_uiIndex; }

    /// Whether the caller's reference is the only one.
    bool HasOneReference() const { return m_niReferences == 1; }

    /// Keeps the object alive until the frame being recorded has been drawn.
    void MarkUsed();

    /// Whether a frame that has not been drawn yet uses the object.
    bool IsInFlight() const;

protected:
    explicit Object(std::uint32_t index, int references = 0) : m_niReferences(references), m_uiIndex(index) {}

    /// Ends the object's life as if its last reference had gone.
    void Retire();

private:
    friend class RetiredList;

    /// Gives the index up. Runs on the releasing thread.
    virtual void Unregister() = 0;

    /// Frees everything, the object included. Runs on the releasing thread or, later, on the draw thread.
    virtual void Recycle() = 0;

    std::atomic<int> m_niReferences;
    std::uint32_t m_uiIndex;
    std::atomic<std::uint64_t> m_uiLastFrame = 0;  ///< The newest frame that uses the object.
    Object* m_pNextRetired = nullptr;
};

/// The frame being recorded has been handed to the draw thread. A dropped frame does not count.
void FrameSubmitted();

/// The draw thread has executed a frame: destroys the released objects that were kept for it.
void FrameExecuted();

/// The frame being recorded, counted as `FrameSubmitted` counts, and whether every frame up to one has been executed:
/// what the recording thread gave up while a frame was being recorded can go once that frame has been executed.
std::uint64_t GetRecordingFrame();
bool WasExecuted(std::uint64_t frame);

/// Destroys every released object. No frame may be running, and the one being recorded must never run.
void DestroyRetired();

/// Records `reason`, a literal, for `qoResourceGetRefusal`, and answers false for the failing check to return.
bool Refuse(const char* reason);

/// Every load begins with this.
void ClearRefusal();

}  // namespace QO::Resource
