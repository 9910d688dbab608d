/*
 * Implements script objects: their own properties, the prototype chain, and the reports that keep
 * the VM's remembered lookups valid. Reads go through lookup(), which walks the chain and records
 * the holder as the VM's found-in object, and then fall back to the prototype of the object's
 * built-in class. Adding or removing properties, or changing the prototype, calls
 * note_property_change(). Once finalise() has run, an object takes no new properties and no
 * prototype.
 */
#include "ostrel/Script/Object.h"

#include "ostrel/Script/VM.h"

namespace ostrel {

Object::Object(VM& vm, const TypeDescriptor& type) : Object(vm, type, nullptr) {}

Object::Object(VM& vm, const TypeDescriptor& type, Object* prototype)
    : Base(vm, type), m_properties(vm.alloc()), m_prototype(prototype) {}

Object::~Object() {
    // A method call remembers a plain object that it was made on by its address, which a new object may take. The
    // objects that it found members in are on such a receiver's chain, and go only after the receiver or a change of
    // the chain, so the others may come and go without a change, as every `super` and many `new` do.
    if (descriptor().id == SOTYPE_OBJECT) {
        vm().note_property_change();
    }
    // The VM's found-in pointer must not outlive the object it points to.
    if (vm().found_in() == this) {
        vm().set_found_in(nullptr);
    }
    if (m_kept_as_found_in) [[unlikely]] {
        vm().forget_found_in(this);
    }
}

Context& Object::context() const {
    return vm().context();
}

void Object::put(const Symbol* key, Any value) {
    // A plain property has an empty getter and its value in the second field. An accessor keeps
    // its setter in that same field, which is why set_member() calls `property->value`.
    define_accessor(key, Any(), std::move(value));
}

void Object::put(const char* key, Any value) {
    put(vm().intern(key), std::move(value));
}

void Object::define_accessor(const Symbol* key, Any getter, Any setter) {
    if (!m_dead) {
        vm().note_property_change();
        m_properties[key] = {std::move(getter), std::move(setter)};
    }
}

void Object::define_accessor(const char* key, Any getter, Any setter) {
    define_accessor(vm().intern(key), std::move(getter), std::move(setter));
}

bool Object::remove(const Symbol* key) {
    vm().note_property_change();
    return m_properties.erase(key);
}

void Object::remove_all() {
    vm().note_property_change();
    m_properties.clear();
}

void Object::declare(const Symbol* key) {
    if (!has_own(key)) {
        put(key, Any::undefined());
    }
}

[[gnu::flatten]] Any Object::get_member(const Symbol* key, bool& found) {
    const Property* property = lookup_with_class(key);
    found = property != nullptr;
    if (!found) {
        return Any::undefined();
    }
    if (property->is_accessor()) {
        // The getter runs with the object that was asked as its `this`, not the prototype that
        // holds the property.
        return vm().call_no_args(property->getter, this);
    }
    return property->value;
}

// False means that nothing was stored: the key is unknown, or a prototype holds it as a plain
// value, which must not change for all its heirs. The caller then has to add an own property.
bool Object::set_member(const Symbol* key, const Any& value) {
    Property* property = m_properties.find(key);
    if (property != nullptr && !property->is_accessor()) {
        // Overwriting a value in place adds and moves no property, so no change is reported.
        property->value = value;
        return true;
    }
    if (property == nullptr) {
        property = lookup_with_class(key);
    }
    if (property == nullptr || !property->is_accessor()) {
        return false;
    }
    vm().call_one_arg(property->value, this, value);
    return true;
}

Property* Object::lookup(const Symbol* key) {
    Object* holder = this;
    // Looks at the object itself and up to kMaxChainLength ancestors, the same length that
    // set_prototype() accepts.
    for (int links = 0; holder != nullptr && links <= kMaxChainLength; ++links) {
        if (Property* property = holder->m_properties.find(key)) {
            vm().set_found_in(holder);
            return property;
        }
        holder = holder->prototype();
    }
    return nullptr;
}

Any Object::get_own(const Symbol* key) const {
    const Property* property = m_properties.find(key);
    return property != nullptr && !property->is_accessor() ? property->value : Any::undefined();
}

void Object::set_prototype(Object* prototype) {
    int links = 0;
    for (const Object* ancestor = prototype; ancestor != nullptr; ancestor = ancestor->prototype()) {
        // A prototype that would close a cycle or make the chain too long is ignored silently.
        // Only this object's chain is measured; heirs may end up with a longer one, so lookup()
        // keeps its own limit.
        if (ancestor == this || ++links > kMaxChainLength) {
            return;
        }
    }
    if (!m_dead) {
        vm().note_property_change();
        m_prototype = prototype;
    }
}

bool Object::is_prototype_of(const Object& object) const {
    const Object* ancestor = object.prototype();
    for (int links = 1; ancestor != nullptr && ancestor != this && links < kMaxChainLength; ++links) {
        ancestor = ancestor->prototype();
    }
    return ancestor == this;
}

void Object::mark_texts() const {
    for (const auto& [key, property] : m_properties.slots()) {
        if (key != nullptr) {
            key->mark_in_use();
            mark_text(property.getter);
            mark_text(property.value);
        }
    }
}

void Object::finalise() {
    vm().note_property_change();
    // Set before anything is released, so that code run by the releases cannot add properties or a
    // prototype again.
    m_dead = true;
    m_properties.clear();
    m_prototype = nullptr;
}

// The object's own chain comes first, so a script can override a built-in member. The second
// search also updates the found-in object.
Property* Object::lookup_with_class(const Symbol* key) {
    if (Property* property = lookup(key)) {
        return property;
    }
    Object* class_prototype = vm().class_prototype(descriptor().id);
    return class_prototype != nullptr ? class_prototype->lookup(key) : nullptr;
}

}  // namespace ostrel
