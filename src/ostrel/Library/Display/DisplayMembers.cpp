/*
 * Implements the members that clips, buttons and text fields have in common and adds them to each
 * kind's prototype. Most go through on_object(), which turns `this` into a live DisplayObject or
 * rejects the call, and then runs a small body. Numeric properties also have a direct pair of
 * functions that work on plain values without a Call. The exceptions are `_root`, the pointer
 * coordinates and hitTest, which look after their receiver themselves.
 */
#include "ostrel/Library/Display/DisplayMembers.h"

#include "ostrel/Context.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Platform.h"

namespace ostrel::library {
namespace {

// Tells two failures apart: a receiver that is no display wrapper, and a wrapper whose object has
// gone. Each is rejected with its own text, and Body runs only with a live object.
template <auto Body>
Any on_object(Call& call) {
    const Any self = call.this_value();
    if (!is_display_wrapper(self)) {
        return call.reject("DisplayObject*", "a", 0);
    }
    DisplayObject* object = display_object_of(self);
    return object != nullptr ? Body(*object, call) : call.reject("DisplayObject", "DisplayObject", 0);
}

// The checked form of a member: Body gets the object and never sees a bad receiver.
template <auto Body, BindingName Name>
constexpr Native shared = bind<on_object<Body>, Name>;

template <auto Getter>
Any get(DisplayObject& object, Call& /*call*/) {
    return (object.*Getter)();
}

template <auto Setter>
Any set_real(DisplayObject& object, Call& call) {
    (object.*Setter)(call.real(1));
    return Any::undefined();
}

/// get() and set_real() done directly, for a receiver that is a clip's wrapper and a number to set.
template <auto Getter>
bool get_directly(const Any& self, Any& value) {
    // The wrapper test has to come first, since display_object_of() is meant for wrappers. On
    // false `value` is untouched and nothing has been rejected.
    const DisplayObject* object = is_display_wrapper(self) ? display_object_of(self) : nullptr;
    if (object == nullptr) {
        return false;
    }
    value = Any((object->*Getter)());
    return true;
}

template <auto Setter>
bool set_real_directly(const Any& self, const Any& value) {
    // Only true numbers are taken. For a string or other value this returns false and changes
    // nothing, as the conversion belongs to set_real().
    DisplayObject* object = value.is_number() && is_display_wrapper(self) ? display_object_of(self) : nullptr;
    if (object == nullptr) {
        return false;
    }
    (object->*Setter)(VM::to_float(value));
    return true;
}

/// A number of the clip, read and set by its getter and setter.
template <auto Getter, auto Setter, BindingName GetterName, BindingName SetterName>
constexpr Member real_property(const char* name) {
    // Both routes are built from the same Getter and Setter, so they cannot come to differ in what
    // they read or write.
    return direct_accessor(name, shared<get<Getter>, GetterName>, shared<set_real<Setter>, SetterName>,
                           get_directly<Getter>, set_real_directly<Setter>);
}

template <auto Setter>
Any set_flag(DisplayObject& object, Call& call) {
    (object.*Setter)(call.boolean(1));
    return Any::undefined();
}

Any get_blend_mode(DisplayObject& object, Call& call) {
    return call.vm().intern(object.get_blend_mode());
}

Any set_blend_mode(DisplayObject& object, Call& call) {
    // An integer is cut to 16 bits before it becomes a mode, so 65537 acts as 1. Anything else is
    // read as text and looked up by name.
    if (call.value(1).is_integer()) {
        object.set_blend_mode(static_cast<BlendMode>(static_cast<ui16>(call.integer(1))));
    } else {
        object.set_blend_mode_by_name(call.string(1)->view());
    }
    return Any::undefined();
}

Any get_name(DisplayObject& object, Call& call) {
    // The content root answers with a fixed symbol, whatever name it has. An object without a name
    // gives an empty string, not null.
    if (object.is_content_root()) {
        return call.vm().symbol(SymbolId::Level0);
    }
    return object.name() != nullptr ? object.name() : call.vm().intern("");
}

Any get_parent(DisplayObject& object, Call& call) {
    // script_object() takes a reference, so an object without a parent has to be caught first.
    return object.parent() != nullptr ? call.vm().script_object(*object.parent()) : Any();
}

/// Unlike the other members, silent once the object has gone.
Any get_root(Call& call) {
    if (!is_display_wrapper(call.this_value())) {
        return call.reject("DisplayObject*", "a", 0);
    }
    DisplayObject* object = display_object_of(call.this_value());
    return object != nullptr ? call.vm().script_object(object->root()) : call.no_result();
}

// The receiver is not looked at, so the coordinates are the same whichever object is asked.
// Without a mouse input there is no result.
template <auto Coordinate>
Any get_pointer(Call& call) {
    abstract::MouseInput* input = call.vm().context().mouse_input;
    return input != nullptr ? (input->*Coordinate)() : call.no_result();
}

Any hit_test_object(const Sprite* sprite, Call& call) {
    // The argument is checked before the sprite, so a wrong argument is rejected even if the clip
    // itself has gone.
    if (!is_display_wrapper(call.value(1))) {
        return call.reject("DisplayObject*", "mc", 1);
    }
    const DisplayObject* other = display_object_of(call.value(1));
    // Undefined if either side has gone; otherwise the answer of the sprite's own test.
    return sprite != nullptr && other != nullptr ? sprite->hit_test_object(*other) : Any::undefined();
}

Any hit_test(MovieClip& clip, Call& call) {
    const Sprite* sprite = clip.display_object();
    // The number of arguments picks the form: one is an object, two are a point. Any other number
    // gives no result.
    if (call.count() == 1) {
        return hit_test_object(sprite, call);
    }
    // checked_real() serves only as a test here, and y is not checked once x has failed. The
    // values are read again below.
    if (call.count() != 2 || !call.checked_real(1, "x") || !call.checked_real(2, "y")) {
        return call.no_result();
    }
    return sprite != nullptr ? sprite->hit_test(call.real(1), call.real(2)) : Any::undefined();
}

using D = DisplayObject;

// `_root` uses bind directly because on_object() would reject an object that has gone, which
// get_root() must not do. hitTest uses bind_self as its body wants a MovieClip.
constexpr Member kSharedMembers[] = {
    method("getDepth", shared<get<&D::depth>, "DisplayObject_depth">),
    accessor("blendMode", shared<get_blend_mode, "DisplayObject_get_blend_mode">,
             shared<set_blend_mode, "DisplayObject_set_blend_mode">),
    accessor("_visible", shared<get<&D::get_visible>, "DisplayObject_get_visible">,
             shared<set_flag<&D::set_visible>, "DisplayObject_set_visible">),
    real_property<&D::get_x, &D::set_x, "DisplayObject_get_x", "DisplayObject_set_x">("_x"),
    real_property<&D::get_y, &D::set_y, "DisplayObject_get_y", "DisplayObject_set_y">("_y"),
    real_property<&D::get_z, &D::set_z, "DisplayObject_get_z", "DisplayObject_set_z">("_z"),
    real_property<&D::get_xscale, &D::set_xscale, "DisplayObject_get_scale_x", "DisplayObject_set_scale_x">("_xscale"),
    real_property<&D::get_yscale, &D::set_yscale, "DisplayObject_get_scale_y", "DisplayObject_set_scale_y">("_yscale"),
    real_property<&D::get_rotation, &D::set_rotation, "DisplayObject_get_rotation", "DisplayObject_set_rotation">(
        "_rotation"),
    real_property<&D::get_alpha, &D::set_alpha, "DisplayObject_get_alpha", "DisplayObject_set_alpha">("_alpha"),
    real_property<&D::get_width, &D::set_width, "DisplayObject_get_width", "DisplayObject_set_width">("_width"),
    real_property<&D::get_height, &D::set_height, "DisplayObject_get_height", "DisplayObject_set_height">("_height"),
    read_only("_xmouse", bind<get_pointer<&abstract::MouseInput::get_x>>),
    read_only("_ymouse", bind<get_pointer<&abstract::MouseInput::get_y>>),
    read_only("_name", shared<get_name, "DisplayObject_get_name">),
    read_only("_parent", shared<get_parent, "DisplayObject_get_parent">),
    read_only("_root", bind<get_root, "DisplayObject_root">),
    method("hitTest", bind_self<hit_test, "DisplayObject_hit_test">),
};

}  // namespace

// constinit makes this ready before any code runs, so other source files can use it whatever the
// order of their initialisation.
constinit const Member kLockRoot = accessor("_lockroot", shared<get<&D::get_lockroot>, "DisplayObject_get_lockroot">,
                                            shared<set_flag<&D::set_lockroot>, "DisplayObject_set_lockroot">);

void define_display_prototype(VM& vm, TypeId type, std::span<const Member> members) {
    // The kind's own members go in first, and the shared ones are then added to the prototype that
    // define_prototype() returns.
    add_members(define_prototype(vm, type, members), kSharedMembers);
}

Any script_object_or_undefined(VM& vm, DisplayObject* object) {
    return object != nullptr ? vm.script_object(*object) : Any::undefined();
}

}  // namespace ostrel::library
