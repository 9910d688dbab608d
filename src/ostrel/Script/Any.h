// The script value: a type tag and a payload, which is a primitive or a reference to a counted object.
#pragma once

#include <bit>
#include <concepts>

#include "ostrel/Script/Base.h"
#include "ostrel/Script/Symbol.h"
#include "ostrel/Support/Debug.h"
#include "ostrel/Value.h"

namespace ostrel {

class Closure;
class Object;

/// Null by default.
///
/// A weak value (weak_copy) does not keep its object alive. It stays weak when moved; a copy of it is an ordinary
/// value again, or undefined once the object is gone. So weak values exist only where they were stored, and whatever
/// is read from a property, a register or the stack is alive.
class Any {
public:
    constexpr Any() = default;
    Any(bool value) : m_tag(SOTYPE_BOOLEAN), m_payload(value ? 1 : 0) {}
    Any(si32 value) : m_tag(SOTYPE_INTEGER), m_payload(static_cast<ui32>(value)) {}
    Any(flt value) : m_tag(SOTYPE_FLOAT), m_payload(std::bit_cast<ui32>(value)) {}
    Any(Native native) : m_tag(SOTYPE_NATIVE), m_payload(reinterpret_cast<Payload>(required(native))) {}
    Any(const Symbol* text) : m_tag(SOTYPE_STRING), m_payload(reinterpret_cast<Payload>(required(text))) {}
    Any(Base* object) : m_tag(required(object)->descriptor().id), m_payload(reinterpret_cast<Payload>(object)) {
        object->add_ref();
    }
    template <class T>
    Any(const Ptr<T>& object) : Any(object.get()) {}

    Any(const char*) = delete;  ///< Would become a boolean; intern it.
    Any(Closure*) = delete;     ///< Not an object, and never seen by scripts.

    static Any undefined() { return {SOTYPE_UNDEFINED, 0}; }
    /// The object, or null.
    static Any or_null(Base* object) { return object != nullptr ? Any(object) : Any(); }

    Any(const Any& other) : m_tag(other.m_tag), m_payload(other.m_payload) {
        if (is_counted()) {
            pointer<Base>()->add_ref();
        } else if (is_weak()) [[unlikely]] {
            strengthen();
        }
    }
    Any(Any&& other) noexcept
        : m_tag(std::exchange(other.m_tag, SOTYPE_NULL)), m_payload(std::exchange(other.m_payload, 0)) {}
    ~Any() { release(m_tag, m_payload); }

    /// The old value is released last, so assigning a value to itself, or one that only the old value holds, is safe.
    Any& operator=(Any&& other) noexcept {
        if (this != &other) [[likely]] {
            const ui32 old_tag = m_tag;
            const Payload old_payload = m_payload;
            m_tag = std::exchange(other.m_tag, SOTYPE_NULL);
            m_payload = std::exchange(other.m_payload, 0);
            release(old_tag, old_payload);
        }
        return *this;
    }
    /// As the move: what `other` is stays alive even where only the old value held it.
    Any& operator=(const Any& other) {
        if (other.m_tag < SOTYPE_ENV_LIST) [[likely]] {
            return assign(other.m_tag, other.m_payload);
        }
        return *this = Any(other);
    }
    // A primitive is stored at once, with no value in between: a number over a number is two stores.
    /// Only a bool itself: a pointer must still become an object or a string.
    template <std::same_as<bool> Bool>
    Any& operator=(Bool value) {
        return assign(SOTYPE_BOOLEAN, value ? 1 : 0);
    }
    Any& operator=(si32 value) { return assign(SOTYPE_INTEGER, static_cast<ui32>(value)); }
    Any& operator=(flt value) { return assign(SOTYPE_FLOAT, std::bit_cast<ui32>(value)); }

    Any weak_copy() const;
    bool is_weak() const { return (m_tag & kWeakFlag) != 0; }

    TypeId type() const { return static_cast<TypeId>(m_tag & ~kWeakFlag); }
    const TypeDescriptor& descriptor() const;
    /// What the typeof operator says.
    const char* type_name() const;

    bool is_null() const { return m_tag == SOTYPE_NULL; }
    bool is_undefined() const { return m_tag == SOTYPE_UNDEFINED; }
    bool is_boolean() const { return m_tag == SOTYPE_BOOLEAN; }
    bool is_integer() const { return m_tag == SOTYPE_INTEGER; }
    bool is_float() const { return m_tag == SOTYPE_FLOAT; }
    bool is_number() const { return is_integer() || is_float(); }
    bool is_string() const { return m_tag == SOTYPE_STRING; }
    bool is_object() const { return type() >= SOTYPE_OBJECT; }
    bool is_function() const {
        return type() == SOTYPE_NATIVE || type() == SOTYPE_FUNCTION || type() == SOTYPE_NATIVE_FUNCTION;
    }

    /// Gives an integer another value in place; the caller has looked at the type.
    void replace_integer(si32 value) { m_payload = static_cast<ui32>(value); }

    /// The payload without conversion; the caller has looked at the type.
    si32 rawi() const { return static_cast<si32>(m_payload); }
    flt rawf() const { return std::bit_cast<flt>(static_cast<ui32>(m_payload)); }
    const Symbol* symbol() const { return pointer<const Symbol>(); }
    Native native() const { return reinterpret_cast<Native>(m_payload); }

    /// The counted thing, or null for a primitive.
    Base* base() const {
        if (is_counted()) {
            return pointer<Base>();
        }
        return is_weak() ? static_cast<Base*>(pointer<WeakCell>()->target) : nullptr;
    }

    /// The object when it is a T, else null.
    template <class T>
    T* as() const {
        if constexpr (std::is_same_v<T, Object>) {
            return is_object() ? static_cast<T*>(base()) : nullptr;
        } else if constexpr (std::is_final_v<T>) {
            return type() == T::kType.id ? static_cast<T*>(base()) : nullptr;
        } else {
            return base() != nullptr && descriptor().is_a(T::kType) ? static_cast<T*>(base()) : nullptr;
        }
    }

    /// The same type and the same payload: the same object, the same string, or numbers with the same bits.
    bool is_same(const Any& other) const {
        return type() == other.type() &&
               (type() >= SOTYPE_ENV_LIST ? base() == other.base() : m_payload == other.m_payload);
    }

private:
    using Payload = std::uintptr_t;
    static constexpr ui32 kWeakFlag = 0x80000000;

    Any(ui32 tag, Payload payload) : m_tag(tag), m_payload(payload) {}

    /// The old value is released last, as by the move.
    Any& assign(ui32 tag, Payload payload) {
        const ui32 old_tag = std::exchange(m_tag, tag);
        const Payload old_payload = std::exchange(m_payload, payload);
        release(old_tag, old_payload);
        return *this;
    }

    template <class T>
    static T* required(T* address) {
        if (address == nullptr) [[unlikely]] {
            fail_assertion("p!=0");
        }
        return address;
    }

    template <class T>
    T* pointer() const {
        return reinterpret_cast<T*>(m_payload);
    }

    static bool is_counted(ui32 tag) { return static_cast<si32>(tag) >= static_cast<si32>(SOTYPE_ENV_LIST); }
    bool is_counted() const { return is_counted(m_tag); }

    static void release(ui32 tag, Payload payload) {
        if (tag < SOTYPE_ENV_LIST) {
            return;
        }
        if (is_counted(tag)) [[likely]] {
            reinterpret_cast<Base*>(payload)->release();
        } else {
            release_cell(payload);
        }
    }
    static void release_cell(Payload payload);

    /// Turns the uncounted bits of a weak value into a counted value.
    void strengthen() {
        Base* object = base();
        m_tag = object != nullptr ? type() : SOTYPE_UNDEFINED;
        m_payload = reinterpret_cast<Payload>(object);
        if (object != nullptr) {
            object->add_ref();
        }
    }

    ui32 m_tag = SOTYPE_NULL;
    Payload m_payload = 0;  ///< Of a weak value: its WeakCell.
};

/// For a collection of the symbol table: marks the value's text in use when it is one.
inline void mark_text(const Any& value) {
    if (value.is_string()) {
        value.symbol()->mark_in_use();
    }
}

/// A native accessor done straight on its receiver by the fast paths. It runs no script and needs no frame, and
/// declines (gives false, having done nothing) wherever the native would report or convert through a script, so that
/// the native is called then.
using DirectGetter = bool (*)(const Any& receiver, Any& value);
using DirectSetter = bool (*)(const Any& receiver, const Any& value);

}  // namespace ostrel
