/*
 * Checks the arguments of native members and turns tables of members into script objects. A
 * checked reader that meets a wrong type goes through reject, which reports it, charges for the
 * report and cancels the result, so the member has only to return. Registration runs through
 * define_class: the prototype is made, filled and registered first, and then the constructor is
 * built on it and stored in the holder. Object has to be defined before the other classes, because
 * their prototypes are linked to its prototype at that moment.
 */
#include "ostrel/Library/Binding.h"

namespace ostrel::library {

const Symbol* Call::checked_string(ui32 number, const char* parameter) {
    const Any argument = value(number);
    if (!argument.is_string()) {
        reject("const Symbol*", parameter, number);
        return nullptr;
    }
    return argument.symbol();
}

std::optional<si32> Call::checked_integer(ui32 number, const char* parameter) {
    if (!value(number).is_number()) {
        reject("si32", parameter, number);
        return std::nullopt;
    }
    return integer(number);
}

std::optional<flt> Call::checked_real(ui32 number, const char* parameter) {
    if (!value(number).is_number()) {
        reject("flt", parameter, number);
        return std::nullopt;
    }
    return real(number);
}

Any Call::reject(const char* type, const char* parameter, ui32 number) {
    report_argument_error(m_binding, type, parameter, static_cast<int>(number));
    // Reports cost work, so a script that keeps passing wrong arguments uses up its budget sooner.
    m_vm.spend(VM::kReportWork);
    return no_result();
}

Ptr<Array> make_array(VM& vm) {
    Ptr<Array> array = vm.make<Array>();
    array->set_prototype(vm.class_prototype(SOTYPE_ARRAY));
    return array;
}

void add_members(Object& object, std::span<const Member> members) {
    for (const Member& member : members) {
        object.define_accessor(member.name, member.getter != nullptr ? member.getter : Any(),
                               member.value != nullptr ? member.value : Any());
        if (member.direct_getter != nullptr) {
            // The direct form is filed under the native function and not under the member's name,
            // so members that share a getter share its direct form too.
            object.vm().add_direct_getter(member.getter, member.direct_getter);
        }
        if (member.direct_setter != nullptr) {
            object.vm().add_direct_setter(member.value, member.direct_setter);
        }
    }
}

Object& define_prototype(VM& vm, TypeId type, std::span<const Member> members) {
    const ObjectPtr prototype = vm.make_object();
    add_members(*prototype, members);
    vm.set_class_prototype(type, prototype);
    return *prototype;
}

Object& define_object(Object& holder, const char* name) {
    const ObjectPtr object = holder.vm().make_object();
    holder.put(name, object);
    return *object;
}

void do_nothing(VM& /*vm*/) {}

NativeFunction2& define_class(Object& holder, const ClassDefinition& definition) {
    VM& vm = holder.vm();
    Object& prototype = define_prototype(vm, definition.type, definition.members);
    // Object's own prototype ends the chain. Linked here, it would become its own parent.
    if (definition.type != SOTYPE_OBJECT) {
        prototype.set_prototype(vm.class_prototype(SOTYPE_OBJECT));
    }
    const Ptr<NativeFunction2> constructor = vm.make<NativeFunction2>(definition.call, ObjectPtr(&prototype));
    constructor->set_factory(definition.factory);
    add_members(*constructor, definition.statics);
    holder.put(definition.name, constructor);
    return *constructor;
}

}  // namespace ostrel::library
