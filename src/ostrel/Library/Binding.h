// How the built-in library is written: members are small functions over a Call, and tables register them.
//
//     Any point_offset(Call& call) {
//         Point* point = call.self<Point>();
//         if (point == nullptr) {
//             return call.no_result();
//         }
//         point->x += call.real(1);
//         return Any::undefined();
//     }
//     constexpr Member kPointMembers[] = {method("offset", bind<point_offset, "Point_offset">)};
#pragma once

#include <algorithm>
#include <optional>
#include <span>

#include "ostrel/Script/Array.h"
#include "ostrel/Script/VM.h"

namespace ostrel::library {

/// The running native's view of its arguments, which count from 1.
class Call {
public:
    /// `binding` is the name under which wrong arguments are reported.
    Call(VM& vm, const char* binding) : m_vm(vm), m_binding(binding) {}

    VM& vm() const { return m_vm; }
    ui32 count() const { return m_vm.argument_count(); }
    bool has(ui32 number) const { return number <= count(); }

    // Converted, whatever was passed; a missing argument is undefined.

    Any this_value() const { return value(0); }
    Any value(ui32 number) const { return m_vm.argument(number); }
    const Symbol* string(ui32 number) const { return m_vm.to_string(value(number)); }
    si32 integer(ui32 number) const { return VM::to_int(value(number)); }
    flt real(ui32 number) const { return VM::to_float(value(number)); }
    bool boolean(ui32 number) const { return VM::to_boolean(value(number)); }

    // Checked: anything of another type is reported as an argument error and gives null or nothing.

    /// Alive for the length of the call.
    template <class T>
    T* self(const char* parameter = "a") {
        return object<T>(0, parameter).get();
    }
    /// Counted, because broken byte code in a getter can overwrite the arguments on the stack.
    template <class T>
    Ptr<T> object(ui32 number, const char* parameter) {
        T* object = value(number).template as<T>();
        if (object == nullptr) {
            reject(T::kTypeText, parameter, number);
        }
        return object;
    }
    const Symbol* checked_string(ui32 number, const char* parameter);
    std::optional<si32> checked_integer(ui32 number, const char* parameter);
    std::optional<flt> checked_real(ui32 number, const char* parameter);

    /// Reports an argument error and gives no result.
    Any reject(const char* type, const char* parameter, ui32 number);

    /// Nothing is pushed, whatever the member returns, so the script sees its argument 1.
    Any no_result() {
        m_has_result = false;
        return {};
    }
    bool has_result() const { return m_has_result; }

private:
    VM& m_vm;
    const char* m_binding;
    bool m_has_result = true;
};

/// A string literal as a template argument.
template <size_type Size>
struct BindingName {
    constexpr BindingName(const char (&literal)[Size]) { std::copy_n(literal, Size, text); }

    char text[Size] = {};
};

/// The native for `Any body(Call&)`: it pushes what the body returns, unless a check failed or it asked for no result.
template <auto Body, BindingName Name = "">
void bind(VM& vm) {
    Call call(vm, Name.text);
    Any result = Body(call);
    if (call.has_result()) {
        vm.push(std::move(result));
    }
}

template <class T>
Any call_on_self(Any (*body)(T&, Call&), Call& call, const char* parameter) {
    T* self = call.self<std::remove_const_t<T>>(parameter);
    return self != nullptr ? body(*self, call) : call.no_result();
}

template <auto Body, BindingName Parameter>
Any with_self(Call& call) {
    return call_on_self(Body, call, Parameter.text);
}

/// The native for `Any body(T& self, Call&)`, which runs only when `this` is a T.
template <auto Body, BindingName Name, BindingName Parameter = "a">
inline constexpr Native bind_self = bind<with_self<Body, Parameter>, Name>;

/// An array that scripts can use, with Array's prototype.
Ptr<Array> make_array(VM& vm);

/// One row of a prototype, of a constructor's statics or of the global object.
struct Member {
    const char* name = nullptr;
    Native getter = nullptr;  ///< Null for a method.
    Native value = nullptr;   ///< The method, or the setter; null for a read-only accessor.
    /// What the fast paths may do in place of calling the getter or the setter; null where they must call it.
    DirectGetter direct_getter = nullptr;
    DirectSetter direct_setter = nullptr;
};

constexpr Member method(const char* name, Native native) {
    return {name, nullptr, native};
}

constexpr Member accessor(const char* name, Native getter, Native setter) {
    return {name, getter, setter};
}

constexpr Member read_only(const char* name, Native getter) {
    return {name, getter, nullptr};
}

/// An accessor whose getter and setter can also be done directly.
constexpr Member direct_accessor(const char* name, Native getter, Native setter, DirectGetter direct_getter,
                                 DirectSetter direct_setter) {
    return {name, getter, setter, direct_getter, direct_setter};
}

constexpr Member direct_read_only(const char* name, Native getter, DirectGetter direct_getter) {
    return {name, getter, nullptr, direct_getter};
}

/// A later member replaces an earlier one of the same name.
void add_members(Object& object, std::span<const Member> members);

/// Makes the class prototype of a type. It has no prototype of its own.
Object& define_prototype(VM& vm, TypeId type, std::span<const Member> members);

/// A new plain object, stored in `holder`.
Object& define_object(Object& holder, const char* name);

/// The call function of the classes that only `new` builds.
void do_nothing(VM& vm);

struct ClassDefinition {
    const char* name = nullptr;
    TypeId type = SOTYPE_OBJECT;
    std::span<const Member> members = {};  ///< Of the prototype.
    Native call = do_nothing;              ///< When the class is called as a function.
    Factory factory = make_plain_instance;
    std::span<const Member> statics = {};  ///< Of the constructor.
};

/// Makes the class prototype, which inherits from Object's, and stores the constructor in `holder`.
NativeFunction2& define_class(Object& holder, const ClassDefinition& definition);

}  // namespace ostrel::library
