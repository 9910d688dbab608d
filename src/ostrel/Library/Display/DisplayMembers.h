// What the prototypes of clips, buttons and text fields share.
#pragma once

#include "ostrel/Display/InteractiveObject.h"
#include "ostrel/Library/Binding.h"
#include "ostrel/Script/Wrappers.h"

namespace ostrel::library {

/// Makes the prototype of a kind of display object: its own members, and those that all kinds have.
void define_display_prototype(VM& vm, TypeId type, std::span<const Member> members);

/// `_lockroot`, which is checked like the shared members though only clips have it.
extern const Member kLockRoot;

/// The script object, or undefined for null.
Any script_object_or_undefined(VM& vm, DisplayObject* object);

/// Runs `Any body(T& object, Call&)` on the display object behind `this`; undefined once that has gone.
template <class Wrapper, auto Body>
Any on_displayed(Wrapper& wrapper, Call& call) {
    return wrapper.display_object() != nullptr ? Body(*wrapper.display_object(), call) : Any::undefined();
}

template <SymbolId Event>
Any get_handler(InteractiveObject& object, Call& /*call*/) {
    return object.get_handler(Event);
}

template <SymbolId Event>
Any set_handler(InteractiveObject& object, Call& call) {
    object.set_handler(Event, call.value(1));
    return Any::undefined();
}

/// The property that holds an event's handler.
template <class Wrapper, SymbolId Event, BindingName GetterName, BindingName SetterName>
inline constexpr Member kHandler = accessor(kBuiltinSymbolNames[static_cast<size_type>(Event)],
                                            bind_self<on_displayed<Wrapper, get_handler<Event>>, GetterName>,
                                            bind_self<on_displayed<Wrapper, set_handler<Event>>, SetterName>);

}  // namespace ostrel::library
