// Counted and weak references. Nothing here is atomic: a context and all it owns belong to one thread at a time.
#pragma once

#include <concepts>
#include <utility>

#include "ostrel/Support/Memory.h"

namespace ostrel {

/// An object that lives while counted references point to it. It starts with none.
class RefCountingBase {
public:
    RefCountingBase() = default;
    RefCountingBase(const RefCountingBase&) = delete;
    RefCountingBase& operator=(const RefCountingBase&) = delete;
    virtual ~RefCountingBase() = default;

    void add_ref() { ++m_ref_count; }
    void release() {
        if (--m_ref_count == 0) {
            destroy();
        }
    }
    si32 ref_count() const { return m_ref_count; }

    /// Lets go of every reference that the object holds, which breaks any cycle through it.
    virtual void finalise() {}

protected:
    /// Runs the destructor and gives the memory back.
    virtual void destroy() = 0;

private:
    si32 m_ref_count = 0;
};

/// A counted reference, or null.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(T* object) : m_object(object) {
        if (object != nullptr) {
            object->add_ref();
        }
    }
    Ptr(const Ptr& other) : Ptr(other.m_object) {}
    Ptr(Ptr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <std::derived_from<T> U>
    Ptr(const Ptr<U>& other) : Ptr(other.get()) {}
    ~Ptr() {
        if (m_object != nullptr) {
            m_object->release();
        }
    }

    Ptr& operator=(Ptr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const Ptr&) const = default;

private:
    T* m_object = nullptr;
};

class WeakTarget;

/// What weak references share: it outlives its target and says whether the target is still there.
struct WeakCell {
    WeakTarget* target = nullptr;
    void (*free)(void*) = nullptr;
    ui32 users = 1;  ///< The weak references, and the target while it lives.

    void add_ref() { ++users; }
    void release() {
        if (--users == 0) {
            free(this);
        }
    }
};

/// An object that weak references can point to.
class WeakTarget {
public:
    WeakTarget(const WeakTarget&) = delete;
    WeakTarget& operator=(const WeakTarget&) = delete;

    /// Made on first use, so objects that nothing points to weakly pay one pointer.
    WeakCell* weak_cell(const abstract::Alloc& alloc) {
        if (m_cell == nullptr) {
            m_cell = create<WeakCell>(alloc, WeakCell{this, alloc.free});
        }
        return m_cell;
    }

protected:
    WeakTarget() = default;
    ~WeakTarget() { expire_weak_references(); }

    void expire_weak_references() {
        if (m_cell != nullptr) {
            m_cell->target = nullptr;
            std::exchange(m_cell, nullptr)->release();
        }
    }

private:
    WeakCell* m_cell = nullptr;
};

/// A reference that goes null when its target is destroyed. T is a WeakTarget that has alloc().
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* target) : m_cell(target != nullptr ? target->weak_cell(target->alloc()) : nullptr) {}

    T* get() const { return m_cell ? static_cast<T*>(m_cell->target) : nullptr; }
    /// Whether both were made from the same target, even one that is gone.
    bool shares_cell(const WeakPtr& other) const { return m_cell.get() == other.m_cell.get(); }

private:
    Ptr<WeakCell> m_cell;
};

}  // namespace ostrel
