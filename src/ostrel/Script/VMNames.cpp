// Variables, members, and the script objects of display objects.
#include "ostrel/Content.h"
#include "ostrel/Display/Button.h"
#include "ostrel/Display/DynamicText.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/VM.h"
#include "ostrel/Script/Wrappers.h"
#include "ostrel/Support/Text.h"

namespace ostrel {
namespace {

/// Puts the name of one step of a target path in front of `path`.
void prepend_name(String& path, const DisplayObject& object) {
    // Declared at function level because `name` may still view it when the insertions run. Eight
    // hex digits fill it exactly: identity 255 gives "mc_000000ff".
    char invented[sizeof("mc_00000000")];
    std::string_view name;
    // Tested before the object's own name, so a content root is written as the level name even if
    // it has another.
    if (object.is_content_root()) {
        name = kBuiltinSymbolNames[static_cast<size_type>(SymbolId::Level0)];
    } else if (object.name() != nullptr) {
        name = object.name()->view();
    } else {
        sprintf_s(invented, sizeof(invented), "mc_%08x", object.identity());
        name = invented;
    }
    // The separator goes in before the name since both are inserted at the front: "b" becomes
    // ".b", then "a.b". An empty path gets no dot, which avoids a trailing one.
    path.insert(0, path.empty() ? "" : ".");
    path.insert(0, name);
}

}  // namespace

// Builds the frame's own locals on first need; clearing the flag in the same step ensures that
// this happens once. The returned pointer is owned by the frame's scope and may be null if the
// frame has none.
EnvList* VM::scope_head(FunFrame& frame) {
    if (std::exchange(frame.locals_deferred, false)) {
        // The old scope is passed in as the outer node before the assignment replaces it, which
        // keeps the chain intact.
        frame.scope = make<EnvList>(frame.scope, make_object());
    }
    return frame.scope.get();
}

// Gives the node where a walk for `name` must start. Null makes the callers' loops run zero times,
// so they go straight to what follows the loop.
EnvList* VM::scope_for(const Symbol* name) {
    if (m_frame == nullptr) {
        return nullptr;
    }
    // Deferred locals can be stepped over, unless the name is one that even an empty object answers.
    if (m_frame->locals_deferred && class_prototype(SOTYPE_OBJECT)->lookup(name) != nullptr) {
        return scope_head(*m_frame);
    }
    return m_frame->scope.get();
}

// `holder` ends up as the object that answered, which call_variable hands on with the call. If no
// scope knows the name, it is the global object, whose answer is returned whether or not the name
// was found.
Any VM::find_variable(const Symbol* name, ObjectPtr& holder) {
    bool found = false;
    for (const EnvList* node = scope_for(name); node != nullptr; node = node->outer()) {
        holder = &node->variables();
        Any value = holder->get_member(name, found);
        if (found) {
            return value;
        }
    }
    holder = m_scope->global;
    return holder->get_member(name, found);
}

// Finds the property itself without running getters or building deferred locals. Null means only
// that this simple search gave no answer, not that the variable is missing; the global object, for
// one, is not searched. Rely on `node` only when the result is not null.
Property* VM::plain_variable(const Symbol* name, Object*& node) {
    // The test of scope_for, but here the search gives up where scope_for would create the locals.
    if (m_frame == nullptr || (m_frame->locals_deferred && class_prototype(SOTYPE_OBJECT)->lookup(name) != nullptr)) {
        return nullptr;
    }
    for (const EnvList* scope = m_frame->scope.get(); scope != nullptr; scope = scope->outer()) {
        Object& object = scope->variables();
        const TypeId type = object.descriptor().id;
        if (type != SOTYPE_OBJECT && type != SOTYPE_MOVIE_CLIP) {
            return nullptr;
        }
        if (Property* property = object.lookup_with_class(name)) {
            node = &object;
            return property->is_accessor() ? nullptr : property;
        }
        // The walk ends at a movie clip even when the name was not found there, so an outer
        // variable of the same name is not returned.
        if (type == SOTYPE_MOVIE_CLIP) {
            return nullptr;
        }
    }
    return nullptr;
}

// Stricter than plain_variable because the result is meant to be written to: the property must
// belong to the scope object itself.
Property* VM::assignable_variable(const Symbol* name, Object*& node) {
    if (m_frame == nullptr || (m_frame->locals_deferred && class_prototype(SOTYPE_OBJECT)->lookup(name) != nullptr)) {
        return nullptr;
    }
    for (const EnvList* scope = m_frame->scope.get(); scope != nullptr; scope = scope->outer()) {
        Object& object = scope->variables();
        if (Property* property = object.find_own(name)) {
            node = &object;
            return property->is_accessor() ? nullptr : property;
        }
        // The name is inherited here. Returning that property would expose the prototype's slot,
        // and walking on would reach an outer variable that this one hides.
        if (object.lookup_with_class(name) != nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

Any VM::variable(const Symbol* name) {
    ObjectPtr holder;
    return find_variable(name, holder);
}

Any VM::call_variable(const Symbol* name, ui32 count) {
    ObjectPtr holder;
    const Any callee = find_variable(name, holder);
    return call_value(callee, holder, count);
}

// The first scope that accepts the write ends the walk. Otherwise the value goes to the target
// sprite's script object, not to the global object where find_variable ends. With no target sprite
// the assignment has no effect.
void VM::set_variable(const Symbol* name, const Any& value) {
    for (const EnvList* node = scope_for(name); node != nullptr; node = node->outer()) {
        if (node->variables().set_member(name, value)) {
            return;
        }
    }
    if (Sprite* sprite = target_sprite()) {
        // script_object may create the wrapper here and so run a registered constructor before the
        // value is stored.
        put_if_object(script_object(*sprite), name, value);
    }
}

void VM::delete_variable(const Symbol* name) {
    for (const EnvList* node = scope_for(name); node != nullptr; node = node->outer()) {
        if (node->variables().remove(name)) {
            return;
        }
    }
    global_object().remove(name);
}

void VM::declare_local(const Symbol* name) {
    // scope_head, unlike scope_for, always builds deferred locals, so the declaration lands in
    // this call's own variables and not in an enclosing scope.
    if (const EnvList* head = m_frame != nullptr ? scope_head(*m_frame) : nullptr) {
        declare_if_object(&head->variables(), name);
    }
}

void VM::define_local(const Symbol* name, const Any& value) {
    if (const EnvList* head = m_frame != nullptr ? scope_head(*m_frame) : nullptr) {
        // Written straight to the head without a walk outwards, so an outer variable of the same
        // name keeps its value and is hidden.
        head->variables().put(name, value);
    }
}

// A primitive has no members of its own, so the prototype for its type answers, and a getter found
// there runs with the primitive itself as its object. A missing prototype or property gives
// undefined.
Any VM::get_member(const Any& value, const Symbol* name) {
    if (Object* object = value.as<Object>()) {
        return object->get_member(name);
    }
    Object* prototype = class_prototype(value.type());
    const Property* property = prototype != nullptr ? prototype->lookup(name) : nullptr;
    if (property == nullptr) {
        return Any::undefined();
    }
    return property->is_accessor() ? call_no_args(property->getter, value) : property->value;
}

void VM::set_member(const Any& value, const Symbol* name, const Any& member) {
    if (Object* object = value.as<Object>()) {
        if (!object->set_member(name, member)) {
            // Reached when set_member did not take the value; put then stores it on the object
            // itself.
            object->put(name, member);
        }
        return;
    }
    Object* prototype = class_prototype(value.type());
    const Property* property = prototype != nullptr ? prototype->lookup(name) : nullptr;
    // On a primitive only an accessor has any effect; assigning to a plain or unknown member does
    // nothing, and the shared prototype stays unchanged.
    if (property != nullptr && property->is_accessor()) {
        // For an accessor, `value` holds the setter, next to `getter`, which get_member calls.
        call_one_arg(property->value, value, member);
    }
}

void VM::put_if_object(const Any& value, const Symbol* name, Any member) {
    if (Object* object = value.as<Object>()) {
        object->put(name, std::move(member));
    }
}

void VM::declare_if_object(const Any& value, const Symbol* name) {
    if (Object* object = value.as<Object>()) {
        object->declare(name);
    }
}

void VM::delete_if_object(const Any& value, const Symbol* name) {
    if (Object* object = value.as<Object>()) {
        object->remove(name);
    }
}

// Null covers three cases: no running frame, a frame without a target, and a target that is not a
// sprite.
Sprite* VM::target_sprite() const {
    DisplayObject* target = m_frame != nullptr ? m_frame->target.get() : nullptr;
    return target != nullptr ? target->as<Sprite>() : nullptr;
}

Sprite* VM::resolve_sprite(const Any& target) {
    // A string is looked up as one variable name; it is not split at dots here.
    return sprite_of(target.is_string() ? variable(target.symbol()) : target);
}

// The wrapper is made on first request and kept on the display object, so later calls return the
// same one and the constructor is not run again. Kinds other than sprite, button and dynamic text
// get a default value, and nothing is stored for them.
Any VM::script_object(DisplayObject& object) {
    if (object.get_script_object().is_object()) {
        return object.get_script_object();
    }

    Any wrapper;
    if (Sprite* sprite = object.as<Sprite>()) {
        wrapper = make<MovieClip>(*sprite);
    } else if (Button* button = object.as<Button>()) {
        wrapper = make<ButtonObject>(*button);
    } else if (DynamicText* text = object.as<DynamicText>()) {
        wrapper = make<TextObject>(*text);
    } else {
        return wrapper;
    }
    // Stored first, so that the class's constructor finds it.
    object.set_script_object(wrapper);
    apply_registered_class(object, wrapper);
    return wrapper;
}

void VM::apply_registered_class(const DisplayObject& object, const Any& wrapper) {
    if (!m_scope->classes || object.definition_name() == nullptr) {
        return;
    }
    const Any registered = m_scope->classes->get_own(object.definition_name());
    if (const Object* constructor = registered.as<Object>()) {
        // `wrapper` must hold an object; script_object ensures this by returning early for
        // unsupported kinds.
        Object& instance = *wrapper.as<Object>();
        // Set before the constructor runs, so that its body can already reach the methods of the
        // class.
        instance.set_prototype(constructor->get_own(symbol(SymbolId::Prototype)).as<Object>());
        m_found_in = instance.prototype();  // The home of `super` in the constructor, as under `new`.
        call_no_args(registered, wrapper);
    }
}

// Walks from the object outwards and puts each name in front, so the outermost comes first: for
// "b" inside "a" the path grows from "b" to "a.b". Null gives an empty path.
const Symbol* VM::target_path(const DisplayObject* object) {
    String path(&alloc());
    while (object != nullptr) {
        prepend_name(path, *object);
        // A parent that is not a sprite ends the path, just as having no parent does.
        object = object->parent() != nullptr ? object->parent()->as<Sprite>() : nullptr;
    }
    return intern(path);
}

}  // namespace ostrel
