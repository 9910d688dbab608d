// The actions on members, calls, functions, classes and scopes.
#include <algorithm>

#include "common/ByteReader.h"
#include "ostrel/Display/DisplayObject.h"
#include "ostrel/Interpreter/Interpreter.h"
#include "ostrel/Script/Array.h"

namespace ostrel {
namespace {

/// The array when `object` is one and `name` is exactly an integer, which `index` receives; else null.
Array* as_element_of(const Any& object, const Any& name, si32& index) {
    // The type is tested first, so a name is never converted for an object that is not an array.
    if (object.type() != SOTYPE_ARRAY) {
        return nullptr;
    }
    bool exact = false;
    // The index is written even where the name is no exact integer, so a caller may use it only
    // when the result is not null.
    index = VM::to_int_exact(name, exact);
    return exact ? object.as<Array>() : nullptr;
}

Any member_of(VM& vm, const Any& object, const Symbol* name) {
    return object.type() == SOTYPE_SUPER ? object.as<SuperObject>()->get_inherited(name) : vm.get_member(object, name);
}

/// Gives a new function its "prototype", and both their links to the built-in classes.
void link_function(VM& vm, Function& function) {
    // The new prototype object itself inherits from the built-in object class, so members of that
    // class are found through it.
    const ObjectPtr prototype = vm.make_object(vm.class_prototype(SOTYPE_OBJECT));
    // The link back is a weak copy: the function holds this prototype from the next step on, and a
    // strong link would close a cycle between the two.
    prototype->put(vm.symbol(SymbolId::Constructor), Any(&function).weak_copy());
    function.put(vm.symbol(SymbolId::Prototype), prototype);
    function.put(vm.symbol(SymbolId::Constructor), vm.function_constructor());
    function.set_prototype(vm.class_prototype(SOTYPE_FUNCTION));
}

// Finds the prototype that the constructor stands for, then searches the value's chain for it. A
// NativeFunction2 gives its instance prototype directly, another function its "prototype" member,
// and where neither yields an object the answer is false.
bool is_instance_of(VM& vm, const Any& value, const Any& constructor) {
    const NativeFunction2* native_class = constructor.as<NativeFunction2>();
    ObjectPtr prototype = native_class != nullptr ? native_class->instance_prototype() : nullptr;
    // A function value is answered without a walk of its chain: it counts as an instance of the
    // built-in function and object classes, and of no other native class.
    if (value.is_function()) {
        return prototype.get() == vm.class_prototype(SOTYPE_FUNCTION) ||
               prototype.get() == vm.class_prototype(SOTYPE_OBJECT);
    }
    if (!value.is_object()) {
        return false;
    }
    if (native_class == nullptr && constructor.is_function()) {
        prototype = vm.get_member(constructor, vm.symbol(SymbolId::Prototype)).as<Object>();
    }
    return prototype && prototype->is_prototype_of(*value.as<Object>());
}

}  // namespace

// Operands come off in the reverse of their pushing, the name first and then the object. An exact
// integer on an array reads the element at once, with no text made of the index; any other name is
// converted to a symbol and looked up.
void Interpreter::get_member() {
    const Any name = pop();
    const Any object = pop();
    si32 index = 0;
    if (Array* array = as_element_of(object, name, index)) {
        push(array->get(index));
    } else {
        push(member_of(m_vm, object, m_vm.to_string(name)));
    }
}

// The value lies on top, above the name and the object. The three must be popped in this order,
// since the stack does not mark which is which.
void Interpreter::set_member() {
    Any value = pop();
    const Any name = pop();
    const Any object = pop();
    si32 index = 0;
    if (Array* array = as_element_of(object, name, index)) {
        array->set(index, std::move(value));
    } else {
        m_vm.set_member(object, m_vm.to_string(name), value);
    }
}

// Takes only the count off the stack and leaves the arguments there for the VM's call to consume.
// A negative count goes on as 0, so -1 makes a call without arguments. False means that the stack
// holds fewer operands than the count, and the callers then neither call nor push.
bool Interpreter::pop_argument_count(ui32& count) {
    const si32 given = m_stack.pop().rawi();
    count = verify(given >= 0, "num_args >= 0") ? static_cast<ui32>(given) : 0;
    return has_operands(count);
}

// Takes the call as a function object so that the target's state can be read before anything of
// the call runs. The block ends if the target was on stage before and is removed after, or if
// scripts were stopped meanwhile.
template <class Call>
void Interpreter::call_and_check_target(Call call) {
    // An unload handler starts on a removed target, and runs to its end.
    const DisplayObject* target = m_frame.target.get();
    const bool was_on_stage = target != nullptr && !target->is_removed();
    // The result is pushed before the test, so the stack holds it even where the block ends here.
    push(call());
    if ((was_on_stage && target->is_removed()) || m_vm.scripts_stopped()) {
        end_block();
    }
}

void Interpreter::call_function() {
    const Any name = pop();
    ui32 count = 0;
    if (pop_argument_count(count)) {
        // The name is converted inside the call, after the target's state was read, because a
        // conversion can itself run script code.
        call_and_check_target([&] { return m_vm.call_variable(m_vm.to_string(name), count); });
    }
}

[[gnu::flatten]] void Interpreter::call_method() {
    const Any name = pop();
    const Any object = pop();
    ui32 count = 0;
    if (pop_argument_count(count)) {
        call_and_check_target([&] { return call_member(object, name, count); });
    }
}

// Chooses the callee and its `this`. An undefined or empty name calls the object itself with the
// frame's `this`; an integer on an array calls that element with the array as `this`; any other
// name calls the member with the object as `this`.
Any Interpreter::call_member(const Any& object, const Any& name, ui32 count) {
    if (name.is_undefined()) {
        return m_vm.call_value(object, m_frame.this_value, count);
    }
    si32 index = 0;
    if (Array* array = as_element_of(object, name, index)) {
        return m_vm.call_value(array->get(index), object, count);
    }
    const Symbol* method = m_vm.to_string(name);
    // Tested after the conversion, so whatever converts to an empty text counts as well.
    if (method->empty()) {
        return m_vm.call_value(object, m_frame.this_value, count);
    }
    // A method reached through super runs on the current `this`, not on the super object, which
    // only directs the lookup.
    const Any& this_value = object.type() == SOTYPE_SUPER ? m_frame.this_value : object;
    return m_vm.call_value(member_of(m_vm, object, method), this_value, count);
}

void Interpreter::new_object() {
    const Any name = pop();
    ui32 count = 0;
    if (pop_argument_count(count)) {
        push(m_vm.construct(m_vm.variable(m_vm.to_string(name)), count));
    }
}

// An undefined name constructs the object itself; otherwise the constructor is an array's element
// or a member.
void Interpreter::new_method() {
    const Any name = pop();
    const Any object = pop();
    ui32 count = 0;
    if (!pop_argument_count(count)) {
        return;
    }
    si32 index = 0;
    if (name.is_undefined()) {
        push(m_vm.construct(object, count));
    } else if (Array* array = as_element_of(object, name, index)) {
        push(m_vm.construct(array->get(index), count));
    } else {
        push(m_vm.construct(m_vm.get_member(object, m_vm.to_string(name)), count));
    }
}

// Decodes a function record, whose body follows it in the block. DefineFunction2 adds a register
// count, flags and a register byte for each parameter; the plain form takes fixed flags and
// register 0 for those.
void Interpreter::define_function(ActionCode code, Data data) {
    const bool has_registers = code == ActionCode::DefineFunction2;
    common::ByteReader header(data);
    const Symbol* name = m_resource.get_symbol2(header.Read<ui16>());
    const auto parameter_count = header.Read<ui16>();
    const ui8 register_count = has_registers ? header.Read<ui8>() : 0;
    const ui16 flags = has_registers ? header.Read<ui16>() : kPlainFunctionFlags;
    Vector<Function::Parameter> parameters(&m_vm.alloc());
    // Stops as soon as the reader fails, so a large count in a short record does not keep adding
    // parameters.
    while (parameters.size() < parameter_count && header.IsOk()) {
        const ui8 register_index = has_registers ? header.Read<ui8>() : 0;
        parameters.push_back({register_index, m_resource.get_symbol2(header.Read<ui16>())});
    }
    const auto body_size = header.Read<ui16>();
    // Tested before the body is taken, so a cut record neither moves the position nor makes a
    // function.
    if (!is_whole(header)) {
        return;
    }

    // take_body() also moves execution past the body, so the defining code does not run it. The
    // function keeps the target and the scope of its definition.
    const Ptr<Function> function =
        m_vm.make<Function>(Function::Definition{&m_resource, take_body(body_size), flags, register_count,
                                                 std::move(parameters), m_frame.target, m_vm.scope_head(m_frame)});
    link_function(m_vm, *function);
    // Only an unnamed function leaves a value on the stack; a named one is stored as a variable.
    if (name->empty()) {
        push(function);
    } else {
        m_vm.set_variable(name, function);
    }
}

Interpreter::Data Interpreter::take_body(size_type size) {
    // Compares with the bytes that remain, rather than forming a pointer that could lie past the
    // end.
    if (size > static_cast<size_type>(m_end - m_next)) {
        fail("a body runs past the end of its block");
        return {};
    }
    // Gives the old position and stores the new one: with the position at 20 and a size of 10, the
    // body is 20 to 29 and the code goes on at 30.
    return {std::exchange(m_next, m_next + size), size};
}

void Interpreter::init_array() {
    const si32 given = pop_int();
    const si32 count = verify(given >= 0, "lsize >= 0") ? given : 0;
    if (!has_operands(static_cast<size_type>(count))) {
        return;
    }
    const Ptr<Array> array = m_vm.make<Array>();
    array->set_prototype(m_vm.class_prototype(SOTYPE_ARRAY));
    const size_type base = m_stack.size() - static_cast<size_type>(count);
    array->resize(count);
    // The top of the stack becomes element 0: pushing c, b, a and then 3 gives [a, b, c].
    std::ranges::generate(array->elements(), [this] { return pop(); });
    m_stack.resize(base);
    push(array);
}

// Each pair lies with its value above its name, so the value must be popped first. A negative
// count makes an object without pairs.
void Interpreter::init_object() {
    const auto count = static_cast<size_type>(std::max(pop_int(), 0));
    if (!has_operands(2 * count)) {
        return;
    }
    const ObjectPtr object = m_vm.make_object(m_vm.class_prototype(SOTYPE_OBJECT));
    for (size_type pair = 0; pair < count; ++pair) {
        Any value = pop();
        object->put(pop_string(), std::move(value));
    }
    // Put after the pairs, so this is the last write under that name.
    object->put(m_vm.symbol(SymbolId::Constructor), m_vm.object_constructor());
    push(object);
}

void Interpreter::instance_of() {
    const Any constructor = pop();
    const Any value = pop();
    push(is_instance_of(m_vm, value, constructor));
}

// Gives the subclass a fresh prototype object that inherits from the superclass's. It takes the
// place of the earlier one, so members put on that one before are not on the new one.
void Interpreter::extends() {
    const Any superclass = pop();
    const Any subclass = pop();
    Function* derived = subclass.as<Function>();
    // The factory is read through the superclass's object, so it must be both a function and an
    // object.
    if (derived != nullptr && superclass.is_function() && superclass.is_object()) {
        derived->set_factory(static_cast<const Constructor*>(superclass.as<Object>())->factory());
    }

    const ObjectPtr prototype = m_vm.make_object(m_vm.class_prototype(SOTYPE_OBJECT));
    const Any inherited = m_vm.get_member(superclass, m_vm.symbol(SymbolId::Prototype));
    if (inherited.is_object()) {
        prototype->set_prototype(inherited.as<Object>());
    }
    prototype->put(m_vm.symbol(SymbolId::HiddenConstructor), superclass);
    m_vm.put_if_object(subclass, m_vm.symbol(SymbolId::Prototype), prototype);
}

void Interpreter::with(Data data) {
    common::ByteReader operands(data);
    const auto body_size = operands.Read<ui16>();
    if (!is_whole(operands)) {
        return;
    }
    // Taken before the object is looked at, so the position is past the body on each path and the
    // body does not run a second time.
    const Data body = take_body(body_size);
    const ObjectPtr object = pop().as<Object>();
    // Without an object the body still runs, in the scope as it stands.
    if (!object) {
        return m_vm.execute_inner(body.data(), static_cast<ui32>(body.size()));
    }

    // The object, and above it a fresh one that takes the body's `var`s.
    const Ptr<EnvList> outer = m_vm.scope_head(m_frame);
    m_frame.scope = m_vm.make<EnvList>(m_vm.make<EnvList>(outer, object), m_vm.make_object());
    m_vm.execute_inner(body.data(), static_cast<ui32>(body.size()));
    // Code after the body must no longer find names on the object.
    m_frame.scope = outer;
}

}  // namespace ostrel
