// The VM's value stack.
#pragma once

#include <span>

#include "ostrel/Script/Any.h"

namespace ostrel {

/// Popping only moves a pointer: an element above the top keeps its value until a push overwrites it.
/// References to elements end with the next push, so with anything that can run a script.
/// Misuse is fatal; the interpreter checks its operands first.
class Stack {
public:
    explicit Stack(const abstract::Alloc& alloc) : m_storage(&alloc) {}
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    size_type size() const { return static_cast<size_type>(m_end - m_storage.data()); }
    size_type capacity() const { return m_storage.size(); }
    bool empty() const { return m_end == m_storage.data(); }

    Any& push(Any value) {
        if (m_end == m_limit) [[unlikely]] {
            grow(1);
        }
        return *m_end++ = std::move(value);
    }

    Any& top() {
        require(!empty(), "!empty()");
        return m_end[-1];
    }

    Any& pop() {
        require(!empty(), "!empty()");
        return *--m_end;
    }

    /// The element `depth` places below the top.
    Any& operator[](size_type depth) {
        require(depth < size(), "i<size()");
        return *(m_end - 1 - depth);
    }

    void resize(size_type count) {
        if (count > size()) [[unlikely]] {
            upsize(count - size());
        } else {
            m_end = m_storage.data() + count;
        }
    }

    /// The new elements hold whatever was left there.
    void upsize(size_type count);

    /// What a call returns: the top value moves down to the element at `base`, which becomes the top. With nothing
    /// above `base` the top is an undefined value there.
    void keep_top_at(size_type base) {
        Any* const target = m_storage.data() + base;
        if (m_end > target) [[likely]] {
            if (m_end - 1 != target) {
                *target = std::move(m_end[-1]);
            }
            m_end = target + 1;
        } else if (m_end == target && target != m_limit) [[likely]] {
            // A call that gave nothing left the stack at its base: the element there takes the undefined result.
            *target = Any::undefined();
            m_end = target + 1;
        } else {
            resize(base);
            push(Any::undefined());
        }
    }

    void downsize(size_type count) {
        require(size() >= count, "size()>=ds");
        m_end -= count;
    }

    /// For a loop that keeps the top to itself between open() and close(), and uses nothing else of the stack.
    struct Window {
        Any* bottom = nullptr;
        Any* end = nullptr;  ///< One past the top.
        Any* limit = nullptr;
    };
    Window open() { return {m_storage.data(), m_end, m_limit}; }
    void close(const Window& window) { m_end = window.end; }

    /// Releases what finished code has left above the top.
    void release_unused();

    /// Every value, those that finished code has left above the top included.
    std::span<const Any> storage() const { return m_storage; }

private:
    static void require(bool holds, const char* expression) {
        if (!holds) [[unlikely]] {
            fail(expression);
        }
    }
    [[noreturn]] static void fail(const char* expression);

    void grow(size_type extra);

    Vector<Any> m_storage;
    Any* m_end = nullptr;  ///< One past the top.
    Any* m_limit = nullptr;
};

}  // namespace ostrel
