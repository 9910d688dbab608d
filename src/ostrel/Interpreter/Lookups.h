// The property lookups that the fast paths make themselves, each finding what the VM's own lookup finds.
#pragma once

#include "ostrel/Script/DecodedCode.h"
#include "ostrel/Script/FunFrame.h"
#include "ostrel/Script/Function.h"
#include "ostrel/Script/VM.h"

namespace ostrel {

/// Each gives the property that the VM's lookup would find, or null where the VM must look itself. The caches belong
/// to the instruction that looks.
class Lookups {
public:
    Lookups(VM& vm, const FunFrame& frame) : m_vm(vm), m_frame(frame) {}

    /// Null also for the objects that read a name in a way of their own.
    static Object* ordinary_object(const Any& value) {
        return value.type() != SOTYPE_ARRAY && value.type() != SOTYPE_SUPER ? value.as<Object>() : nullptr;
    }

    static Property* own_plain_property(const Object* object, const Any& name) {
        Property* property = object != nullptr && name.is_string() ? object->find_own(name.symbol()) : nullptr;
        return property != nullptr && !property->is_accessor() ? property : nullptr;
    }

    /// As own_plain_property(), through the instruction's cache. A plain object's properties move or change kind
    /// only with a change of the VM's property version, and such an object's address is taken again only after one,
    /// so the cache stands for the search while the version and the object are the same.
    Property* own_plain_member(Object* object, const Any& name, DecodedCode::LookupCache& cache) const {
        if (object != nullptr && cache.receiver == object && cache.version == m_vm.property_version() &&
            cache.name == name.symbol() && !cache.inherited) {
            return cache.property;
        }
        Property* property = own_plain_property(object, name);
        if (property != nullptr && object->descriptor().id == SOTYPE_OBJECT) {
            cache = {m_vm.property_version(), object, name.symbol(), object, property};
        }
        return property;
    }

    /// The plain property that the name on the scope chain stands for, through the instruction's cache. The chain's
    /// nodes never change, and a node that goes changes the VM's property version, so the same head under the same
    /// version is the same chain with the same properties.
    Property* scope_property(const Symbol* name, DecodedCode::LookupCache& cache, bool for_assignment) const {
        const EnvList* scope = m_frame.scope.get();
        const bool deferred = m_frame.locals_deferred;
        if (cache.version == m_vm.property_version() && cache.scope == scope && cache.deferred == deferred &&
            cache.name == name) [[likely]] {
            return cache.property;
        }
        Object* node = nullptr;
        Property* property = for_assignment ? m_vm.assignable_variable(name, node) : m_vm.plain_variable(name, node);
        if (property != nullptr) {
            cache = {.version = m_vm.property_version(),
                     .name = name,
                     .holder = m_vm.found_in(),
                     .property = property,
                     .scope = scope,
                     .node = node,
                     .deferred = deferred};
        }
        return property;
    }

    /// The property that the VM's member access finds for a value that is not an array, a super object or a kind of
    /// its own; null when it finds none.
    Property* member_property(const Any& value, const Symbol* name) const {
        if (value.type() < SOTYPE_OBJECT) {
            Object* prototype = m_vm.class_prototype(value.type());
            return prototype != nullptr ? prototype->lookup(name) : nullptr;
        }
        const TypeId type = value.type();
        Object* object = type != SOTYPE_ARRAY && type != SOTYPE_SUPER ? value.as<Object>() : nullptr;
        return object != nullptr ? object->lookup_with_class(name) : nullptr;
    }

    /// As member_property(), through the instruction's cache. The receiver's own properties, its prototype chain and
    /// the class prototypes change only with the VM's property version; a receiver that goes and one that takes its
    /// address with another type or prototype, or with properties of its own, are told apart by them too.
    [[gnu::always_inline]] Property* inherited_member(const Any& value, const Symbol* name,
                                                      DecodedCode::LookupCache& cache) const {
        const TypeId type = value.type();
        Object* receiver = type < SOTYPE_OBJECT ? m_vm.class_prototype(type) : ordinary_object(value);
        if (receiver == nullptr) {
            return nullptr;
        }
        const Object* prototype = type < SOTYPE_OBJECT ? nullptr : receiver->prototype();
        if (cache.inherited && cache.receiver == receiver && cache.version == m_vm.property_version() &&
            cache.name == name && cache.prototype == prototype && cache.type == type) [[likely]] {
            m_vm.set_found_in(cache.holder);
            return cache.property;
        }
        return look_up_inherited_member(value, name, cache, receiver, prototype);
    }

    /// A script function found by a name that is not empty on a plain object or its prototypes, or null. The call
    /// site's cache stands for the lookup while no property of the VM has changed since, and gives the same property
    /// and the same found-in object.
    Function* script_method(const Any& object_value, const Symbol* name, DecodedCode::LookupCache& cache) const {
        Object* object = object_value.type() == SOTYPE_OBJECT ? object_value.as<Object>() : nullptr;
        if (object == nullptr || name->empty()) {
            return nullptr;
        }
        Property* property = nullptr;
        if (cache.version == m_vm.property_version() && cache.receiver == object && cache.name == name) {
            property = cache.property;
            m_vm.set_found_in(cache.holder);
        } else {
            property = object->lookup(name);
            if (property != nullptr) {
                cache = {m_vm.property_version(), object, name, m_vm.found_in(), property};
            }
        }
        return property != nullptr && !property->is_accessor() ? property->value.as<Function>() : nullptr;
    }

private:
    /// inherited_member() where its cache does not hold.
    [[gnu::noinline]] Property* look_up_inherited_member(const Any& value, const Symbol* name,
                                                         DecodedCode::LookupCache& cache, Object* receiver,
                                                         const Object* prototype) const {
        const TypeId type = value.type();
        Property* property = member_property(value, name);
        // An object's own members are for own_plain_member() to remember.
        if (property != nullptr && (type < SOTYPE_OBJECT || m_vm.found_in() != receiver)) {
            cache = {.version = m_vm.property_version(),
                     .receiver = receiver,
                     .name = name,
                     .holder = m_vm.found_in(),
                     .property = property,
                     .inherited = true,
                     .prototype = prototype,
                     .type = type};
        }
        return property;
    }

    VM& m_vm;
    const FunFrame& m_frame;
};

}  // namespace ostrel
