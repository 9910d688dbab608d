// The record of one running piece of code: its registers, its scope chain, its target and its `this`.
#pragma once

#include <memory>
#include <span>

#include "ostrel/Script/Object.h"

namespace ostrel {

class DisplayObject;
class Function;
class Resource;
class SlotPath;

/// One node of a scope chain.
class EnvList final : public Base {
public:
    static constexpr TypeDescriptor kType{SOTYPE_ENV_LIST};

    EnvList(VM& vm, Ptr<EnvList> outer, ObjectPtr variables)
        : Base(vm, kType), m_outer(std::move(outer)), m_variables(std::move(variables)) {}
    /// Another node may take its address, so what was cached for its chain no longer holds.
    ~EnvList() override;

    EnvList* outer() const { return m_outer.get(); }
    Object& variables() const { return *m_variables; }

private:
    // Nodes never change, so a cycle through one also runs through an object, whose finalise() breaks it.
    const Ptr<EnvList> m_outer;
    const ObjectPtr m_variables;
};

/// What a register beyond the end of a file holds.
extern const Any kUndefinedRegister;

/// The registers of a frame. The few that most functions use live inside it, so a call allocates nothing.
class RegisterFile {
public:
    explicit RegisterFile(const abstract::Alloc& alloc) : m_alloc(&alloc) {}
    RegisterFile(const RegisterFile&) = delete;
    RegisterFile& operator=(const RegisterFile&) = delete;
    ~RegisterFile() {
        clear();
        free_storage();
    }

    ui32 size() const { return m_size; }

    /// Undefined beyond the end.
    Any load(ui32 index) const { return index < m_size ? m_data[index] : Any::undefined(); }
    /// As load(), without a copy; valid until the next store.
    const Any& at(ui32 index) const { return index < m_size ? m_data[index] : undefined_value(); }
    /// As at(), for an index below size().
    const Any& in_file(ui32 index) const { return m_data[index]; }

    /// Grows the file when it is too short.
    void store(ui32 index, Any value) {
        if (index >= m_size) [[unlikely]] {
            extend(2 * (index + 1));
        }
        m_data[index] = std::move(value);
    }

    /// Adds null registers until there are `count`, which is no less than size().
    void extend(ui32 count) {
        if (count > m_capacity) [[unlikely]] {
            reallocate(count);
        }
        std::uninitialized_value_construct(m_data + m_size, m_data + count);
        m_size = count;
    }

    void clear() { std::destroy_n(m_data, std::exchange(m_size, 0)); }

    /// Makes every register null again and keeps them, so that a file of the same size can serve again as it is.
    void reset() {
        for (Any *value = m_data, *const end = m_data + m_size; value != end; ++value) {
            std::destroy_at(value);
            std::construct_at(value);
        }
    }
    /// Exactly `count` null registers, from a file whose registers are all null.
    void make_null_registers(ui32 count) {
        if (count != m_size) [[unlikely]] {
            clear();
            extend(count);
        }
    }

    /// The first register; the next size() - 1 follow it.
    Any* data() { return m_data; }
    std::span<const Any> values() const { return {m_data, m_size}; }

private:
    static constexpr ui32 kInlineCapacity = 8;

    static const Any& undefined_value() { return kUndefinedRegister; }

    void reallocate(ui32 capacity);
    void free_storage() {
        if (m_capacity > kInlineCapacity) {
            m_alloc->free(m_data);
        }
    }

    const abstract::Alloc* m_alloc;
    union {
        Any m_inline[kInlineCapacity];  ///< Constructed only up to m_size.
    };
    Any* m_data = m_inline;
    ui32 m_size = 0;
    ui32 m_capacity = kInlineCapacity;
};

/// A sprite keeps one for its timeline code and a closure one for its handler; every call has one of its own.
struct FunFrame {
    explicit FunFrame(const abstract::Alloc& alloc) : registers(alloc) {}

    Resource* resource = nullptr;   ///< Whose symbols the code names; null for a native.
    WeakPtr<DisplayObject> target;  ///< What timeline actions act on; null for a native.
    RegisterFile registers;
    Ptr<EnvList> scope;  ///< The innermost node. VM::scope_head() gives it with the locals in place.
    /// The chain starts with a function's locals, but there are none yet and their object has not been made.
    bool locals_deferred = false;
    Any this_value;
    ui32 argument_count = 0;
    size_type base = 0;  ///< The stack's size below the arguments.
    /// A pooled frame's: the caller's found-in object, for after the call. Not counted; null once it has gone.
    Object* saved_found_in = nullptr;

    // A pooled frame's, for a call whose body runs in the loop of the slot path that called it.

    /// The function whose body runs, which the body may overwrite the last reference to: counted while it runs.
    Function* running = nullptr;
    /// The callee's path, made at the first such call at this depth and kept with the record.
    SlotPath* slot_path = nullptr;

    /// For a collection of the symbol table.
    void mark_texts() const {
        for (const Any& value : registers.values()) {
            mark_text(value);
        }
        mark_text(this_value);
    }
};

}  // namespace ostrel
