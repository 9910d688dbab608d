#include "ostrel/Script/Function.h"

#include <algorithm>
#include <bitset>

#include "ostrel/Display/DisplayObject.h"
#include "ostrel/Format/ActionCodes.h"
#include "ostrel/Format/Resource.h"
#include "ostrel/Script/VM.h"

namespace ostrel {

ObjectPtr make_plain_instance(VM& vm) {
    return vm.make<Object>();
}

void NativeFunction2::finalise() {
    Object::finalise();
    m_instance_prototype = nullptr;
}

Function::Function(VM& vm, Definition&& definition) : Constructor(vm, kType), m_definition(std::move(definition)) {
    const ui16 flags = m_definition.flags;
    const bool this_only = flags == kThisOnlyFlags;
    m_lean_frame =
        (flags == 0 || flags == kPlainFunctionFlags || (this_only && m_definition.register_count >= 1)) &&
        std::all_of(m_definition.parameters.begin(), m_definition.parameters.end(), [this](const Parameter& p) {
            return p.register_index != 0 && p.register_index <= m_definition.register_count;
        });
    m_lean_call_work = m_definition.parameters.size() + m_definition.code.size();
    std::bitset<256> taken;
    m_parameters_apart = true;
    for (const Parameter& parameter : m_definition.parameters) {
        m_parameters_apart = m_parameters_apart && !taken.test(parameter.register_index);
        taken.set(parameter.register_index);
    }
}

Function::~Function() {
    if (m_definition.scope) {
        vm().release_pooled_scope(m_definition.scope.get());
    }
}

void Function::find_body() {
    m_body = vm().function_body({.resource = m_definition.resource.get(),
                                 .code = m_definition.code.data(),
                                 .size = m_definition.code.size(),
                                 .register_count = m_definition.register_count});
}

FunctionBody::FunctionBody(VM& vm, const Key& key) : m_vm(vm), m_key(key), m_decoded(vm.alloc()), m_slots(vm.alloc()) {
    const std::span<const ui8> code(key.code, key.size);
    m_decoded.build(code, key.resource->get_symbols2(), key.register_count);
    m_slots.build(code, key.resource->get_symbols2(), key.register_count);
}

void FunctionBody::destroy() {
    m_vm.forget_function_body(m_key);
    dispose(m_vm.alloc(), this);
}

void Function::create_frame(FunFrame& frame, Any this_value, ui32 argument_count) {
    if (m_lean_frame) {
        create_lean_frame(frame, std::move(this_value), argument_count, vm().stack().open().end);
        return;
    }
    frame.resource = m_definition.resource.get();
    frame.target = m_definition.target;
    frame.registers.extend(m_definition.register_count + 1U);
    frame.scope = m_definition.scope;
    frame.locals_deferred = true;
    frame.this_value = std::move(this_value);
    frame.argument_count = argument_count;

    Stack& stack = vm().stack();
    ui32 position = 0;
    for (const Parameter& parameter : m_definition.parameters) {
        Any argument = position < argument_count ? stack[position] : Any::undefined();
        if (parameter.register_index != 0) {
            frame.registers.store(parameter.register_index, std::move(argument));
        } else {
            vm().scope_head(frame)->variables().put(parameter.name, std::move(argument));
        }
        ++position;
    }
    vm().spend(position);

    if (m_definition.flags == kThisOnlyFlags) {
        frame.registers.store(1, frame.this_value);
    } else if (m_definition.flags != 0 && m_definition.flags != kPlainFunctionFlags) {
        preload(frame);
    }
}

void Function::preload(FunFrame& frame) const {
    VM& machine = vm();
    const auto has = [flags = m_definition.flags](FunctionFlag flag) { return (flags & flag) != 0; };
    ui32 next_register = 1;
    const auto provide = [&](bool in_register, SymbolId name, Any value) {
        if (in_register) {
            frame.registers.store(next_register++, std::move(value));
        } else {
            machine.scope_head(frame)->variables().put(machine.symbol(name), std::move(value));
        }
    };

    if (!has(kSuppressThis)) {
        provide(has(kPreloadThis), SymbolId::This, frame.this_value);
    }
    if (!has(kSuppressArguments)) {
        provide(has(kPreloadArguments), SymbolId::Arguments, Any());
    }
    if (!has(kSuppressSuper)) {
        provide(has(kPreloadSuper), SymbolId::Super, machine.make<SuperObject>(machine.found_in()));
    }

    DisplayObject* target = frame.target.get();
    if (has(kPreloadRoot)) {
        frame.registers.store(next_register++, target != nullptr ? machine.script_object(target->root()) : Any());
    }
    if (has(kPreloadParent)) {
        DisplayObject* parent = target != nullptr ? target->parent() : nullptr;
        frame.registers.store(next_register++, parent != nullptr ? machine.script_object(*parent) : Any());
    }
    if (has(kPreloadGlobal)) {
        frame.registers.store(next_register++, Any(&machine.global_object()).weak_copy());
    }
}

void Function::finalise() {
    Object::finalise();
    if (m_definition.scope) {
        vm().release_pooled_scope(m_definition.scope.get());
        m_definition.scope = nullptr;
    }
}

Any SuperObject::get_inherited(const Symbol* key) const {
    const ObjectPtr superclass = m_home ? m_home->prototype() : nullptr;
    return superclass ? superclass->get_member(key) : Any::undefined();
}

void SuperObject::finalise() {
    Object::finalise();
    m_home = nullptr;
}

const TypeDescriptor Closure::kType = TypeDescriptor::draw();

Closure::Closure(VM& vm, Any function, const Any& this_value, ui32 argument_count)
    : Base(vm, kType), m_function(std::move(function)), m_frame(vm.alloc()) {
    m_frame.this_value = this_value;
    m_frame.argument_count = argument_count;
    if (Function* script = m_function.as<Function>()) {
        script->create_frame(m_frame, this_value, argument_count);
    }
}

}  // namespace ostrel
