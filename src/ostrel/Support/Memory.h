// All of the player's memory comes from two callbacks of the embedder, that of its containers included.
#pragma once

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/Support/SourcePlace.h"
#include "ostrel/Support/Types.h"

namespace ostrel {

namespace abstract {

/// The embedder's allocator. Blocks must be aligned as malloc's are.
struct Alloc {
    void* (*alloc)(size_type bytes) = nullptr;  ///< A block, or null.
    void (*free)(void* block) = nullptr;
};

}  // namespace abstract

/// Reports that memory has run out and ends the process with status 1.
[[noreturn]] void fail_out_of_memory(SourcePlace where = SourcePlace::current());

/// Aborts: a container was used without an allocator.
[[noreturn]] void fail_missing_allocator();

/// A block; never null.
inline void* allocate(const abstract::Alloc& alloc, size_type bytes, SourcePlace where = SourcePlace::current()) {
    void* block = alloc.alloc(bytes);
    if (block == nullptr) {
        fail_out_of_memory(where);
    }
    return block;
}

/// A new T; never null.
template <class T, class... Args>
T* create(const abstract::Alloc& alloc, Args&&... args) {
    return new (allocate(alloc, sizeof(T))) T(std::forward<Args>(args)...);
}

/// A new T, or null when there is no memory for it.
template <class T, class... Args>
T* try_create(const abstract::Alloc& alloc, Args&&... args) {
    void* block = alloc.alloc(sizeof(T));
    return block != nullptr ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

/// Ends an object made by create(). `alloc` may be a part of the object.
template <class T>
void dispose(const abstract::Alloc& alloc, T* object) {
    const auto free_block = alloc.free;
    void* block = object;
    if constexpr (std::is_polymorphic_v<T>) {
        block = dynamic_cast<void*>(object);
    }
    object->~T();
    free_block(block);
}

/// The standard containers' way to the embedder's callbacks.
template <class T>
class Allocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    Allocator(const abstract::Alloc* alloc) : m_alloc(alloc) {}
    template <class U>
    Allocator(const Allocator<U>& other) : m_alloc(other.callbacks()) {}

    T* allocate(size_type count) { return static_cast<T*>(ostrel::allocate(checked(), count * sizeof(T))); }
    void deallocate(T* block, size_type /*count*/) { checked().free(block); }

    const abstract::Alloc* callbacks() const { return m_alloc; }
    bool operator==(const Allocator&) const = default;

private:
    const abstract::Alloc& checked() const {
        if (m_alloc == nullptr) {
            fail_missing_allocator();
        }
        return *m_alloc;
    }

    const abstract::Alloc* m_alloc;
};

/// Constructed from the callbacks: `Vector<Any> values(&vm.alloc());`.
template <class T>
using Vector = std::vector<T, Allocator<T>>;
using String = std::basic_string<char, std::char_traits<char>, Allocator<char>>;

}  // namespace ostrel
