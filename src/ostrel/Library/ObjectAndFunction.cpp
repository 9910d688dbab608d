// The script classes Object and Function.
#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"
#include "ostrel/Script/Array.h"

namespace ostrel::library {
namespace {

// Defines the members that scripts find on Object's prototype, and the call and apply with which a
// script chooses the `this` of a function. Members that need an object fetch it with call.self and
// do nothing, or give a default answer, when there is none. The two install functions build the
// classes from the tables, enter their prototypes for some further types and return the
// constructors, which setup_library keeps.
template <TypeId Type>
Any class_prototype(Call& call) {
    return call.vm().class_prototype(Type);
}

Any add_property(Call& call) {
    // Null is accepted, so a property may lack its getter or setter. Any other value that is no
    // function means that nothing is defined.
    const auto is_usable = [](const Any& function) { return function.is_null() || function.is_function(); };
    Object* object = call.self<Object>();
    if (object != nullptr && is_usable(call.value(2)) && is_usable(call.value(3))) {
        object->define_accessor(call.string(1), call.value(2), call.value(3));
    }
    return call.no_result();
}

// Serves isPropertyEnumerable as well as hasOwnProperty, so a change here alters both.
Any has_own_property(Call& call) {
    const Object* object = call.self<Object>();
    return object != nullptr && object->has_own(call.string(1));
}

Any is_prototype_of(Call& call) {
    const Object* object = call.self<Object>();
    const ObjectPtr other = call.vm().to_object(call.value(1));
    return object != nullptr && other && object->is_prototype_of(*other);
}

// Does not look at `this`: toString and valueOf give the same text for every receiver.
Any describe(Call& call) {
    return call.vm().intern("[object Object]");
}

Any get_constructor(Call& call) {
    Object* object = call.self<Object>();
    const Property* stored =
        object != nullptr ? object->lookup(call.vm().symbol(SymbolId::HiddenConstructor)) : nullptr;
    // A stored accessor gives undefined; its getter is not run.
    return stored != nullptr && !stored->is_accessor() ? stored->value : Any::undefined();
}

Any get_proto(Call& call) {
    const Object* object = call.self<Object>();
    return Any::or_null(object != nullptr ? object->prototype() : nullptr);
}

Any set_proto(Call& call) {
    Object* object = call.self<Object>();
    // Assigning something that is no object leaves the prototype as it was.
    if (object != nullptr && call.value(1).is_object()) {
        object->set_prototype(call.value(1).as<Object>());
    }
    return Any::undefined();
}

// Both the factory and, through call_object, the plain call Object(x) use this, so they convert
// argument 1 alike.
ObjectPtr make_object(VM& vm) {
    return vm.to_object(vm.argument(1));
}

Any call_object(Call& call) {
    return Any::or_null(make_object(call.vm()).get());
}

Any register_class(Call& call) {
    call.vm().register_class(call.string(1), call.value(2));
    return Any::undefined();
}

constexpr Member kObjectMembers[] = {
    method("addProperty", bind<add_property, "Object_addProperty">),
    method("hasOwnProperty", bind<has_own_property, "Object_hasOwnProperty">),
    method("isPropertyEnumerable", bind<has_own_property, "Object_isPropertyEnumerable">),
    method("isPrototypeOf", bind<is_prototype_of, "Object_isPrototypeOf">),
    method("toString", bind<describe>),
    method("valueOf", bind<describe>),
    read_only("constructor", bind<get_constructor, "Object_constructor">),
    accessor("__proto__", bind<get_proto, "Object_proto">, bind<set_proto, "Object_set_proto">),
};

constexpr Member kObjectStatics[] = {
    method("registerClass", bind<register_class>),
    read_only("prototype", bind<class_prototype<SOTYPE_OBJECT>>),
};

/// The `this` that call and apply give their function.
Any receiver(Call& call) {
    return Any::or_null(call.vm().to_object(call.value(1)).get());
}

/// call(thisObject, ...arguments).
Any function_call(Call& call) {
    // Must be read before the stack is cut, because downsize drops argument 1.
    const Any this_value = receiver(call);
    const ui32 taken = call.has(1) ? 1 : 0;
    // The first argument lies on top of the stack. Dropping it turns (thisObject, a, b) into (a,
    // b), and the count passed on goes from 3 to 2. A call without arguments has nothing to drop.
    call.vm().stack().downsize(taken);
    // The function to run is the `this` of the script's call; this_value is what that function
    // will see as its own.
    call.vm().call_in_frame(call.this_value(), this_value, call.count() - taken);
    return call.no_result();
}

/// apply(thisObject, arguments).
Any function_apply(Call& call) {
    VM& vm = call.vm();
    const Any this_value = receiver(call);
    // This Ptr keeps the array alive once its stack entry is dropped, while `arguments` still
    // points into its elements.
    const Ptr<Array> array = call.value(2).as<Array>();
    const std::span<const Any> arguments = array ? array->elements() : std::span<Any>();
    // Paid by size before anything is pushed. On refusal the stack has not been touched and the
    // function does not run.
    if (!vm.spend(arguments.size_bytes())) {
        return Any::undefined();
    }
    vm.stack().downsize(call.count());
    // Pushed from last to first, so that the first argument ends on top, as in an ordinary call:
    // [a, b] is pushed as b, then a.
    for (size_type index = arguments.size(); index > 0; --index) {
        vm.push(arguments[index - 1]);
    }
    vm.call_in_frame(call.this_value(), this_value, static_cast<ui32>(arguments.size()));
    return call.no_result();
}

// Function called as a plain function gives a new object, whatever its arguments are.
Any call_function_class(Call& call) {
    return call.vm().make_object();
}

constexpr Member kFunctionMembers[] = {
    method("apply", bind<function_apply>),
    method("call", bind<function_call>),
};

constexpr Member kFunctionStatics[] = {
    read_only("prototype", bind<class_prototype<SOTYPE_FUNCTION>>),
};

}  // namespace

NativeFunction2& install_object(Object& global) {
    NativeFunction2& constructor = define_class(global, {.name = "Object",
                                                         .type = SOTYPE_OBJECT,
                                                         .members = kObjectMembers,
                                                         .call = bind<call_object>,
                                                         .factory = make_object,
                                                         .statics = kObjectStatics});
    // Objects of this type get no class of their own; they share Object's prototype.
    global.vm().set_class_prototype(SOTYPE_SUPER, constructor.instance_prototype());
    return constructor;
}

NativeFunction2& install_function(Object& global) {
    NativeFunction2& constructor = define_class(global, {.name = "Function",
                                                         .type = SOTYPE_FUNCTION,
                                                         .members = kFunctionMembers,
                                                         .call = bind<call_function_class>,
                                                         .statics = kFunctionStatics});
    // Both native types share Function's prototype, which is where call and apply are found.
    global.vm().set_class_prototype(SOTYPE_NATIVE, constructor.instance_prototype());
    global.vm().set_class_prototype(SOTYPE_NATIVE_FUNCTION, constructor.instance_prototype());
    return constructor;
}

}  // namespace ostrel::library
