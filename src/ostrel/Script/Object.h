// The script object: a table of properties and a link to a prototype.
#pragma once

#include "ostrel/Script/Any.h"
#include "ostrel/Script/SymbolMap.h"

namespace ostrel {

class Context;

struct Property {
    Any getter;  ///< Null for a plain property.
    Any value;   ///< Of an accessor: its setter, null when it is read-only.

    bool is_accessor() const { return !getter.is_null(); }
};

/// A member is looked for in the object, along its prototype chain, and then in the VM's class prototype of its type.
///
/// A subclass names its `kType` and `kTypeText`, takes the VM as its constructor's first argument, and, when it holds
/// references of its own, lets go of them in finalise().
class Object : public Base {
public:
    static constexpr TypeDescriptor kType{SOTYPE_OBJECT};
    static constexpr const char* kTypeText = "Object*";  ///< For argument errors.
    /// No lookup follows more prototype links than this.
    static constexpr int kMaxChainLength = 256;

    explicit Object(VM& vm, const TypeDescriptor& type = kType);
    Object(VM& vm, const TypeDescriptor& type, Object* prototype);
    ~Object() override;

    Context& context() const;

    /// Creates or replaces an own plain property.
    void put(const Symbol* key, Any value);
    void put(const char* key, Any value);
    /// Creates or replaces an own accessor; a null setter makes it read-only.
    void define_accessor(const Symbol* key, Any getter, Any setter);
    void define_accessor(const char* key, Any getter, Any setter);
    /// Creates an own property that holds undefined, unless there is one.
    void declare(const Symbol* key);
    /// Deletes an own property and says whether there was one.
    bool remove(const Symbol* key);
    void remove_all();

    /// The member's value, from its getter if it has one; undefined when it is not `found`.
    virtual Any get_member(const Symbol* key, bool& found);
    Any get_member(const Symbol* key) {
        bool found = false;
        return get_member(key, found);
    }
    /// Assigns an own property or calls an inherited setter. False when neither applies and the caller must put().
    virtual bool set_member(const Symbol* key, const Any& value);

    /// The property in this object or along its chain, or null; valid until a script runs. Its holder becomes the
    /// VM's found-in object.
    Property* lookup(const Symbol* key);
    /// As lookup(), and then in the VM's class prototype of the object's type.
    Property* lookup_with_class(const Symbol* key);
    /// The own plain value, or undefined.
    Any get_own(const Symbol* key) const;
    Property* find_own(const Symbol* key) const { return m_properties.find(key); }
    bool has_own(const Symbol* key) const { return find_own(key) != nullptr; }

    Object* prototype() const { return m_prototype.get(); }
    /// Ignored when it would close a cycle or make too long a chain.
    void set_prototype(Object* prototype);
    /// Whether this lies on the chain of `object`, which itself does not count.
    bool is_prototype_of(const Object& object) const;

    /// A call keeps the object, uncounted, to make it the found-in object again afterwards.
    void note_kept_as_found_in() { m_kept_as_found_in = true; }

    /// Empties the object for good: it takes no property and no prototype afterwards.
    void finalise() override;
    void mark_texts() const override;

private:
    SymbolMap<Property> m_properties;
    Ptr<Object> m_prototype;
    bool m_dead = false;
    bool m_kept_as_found_in = false;  ///< Once kept by a call, it tells the calls that keep it when it goes.
};

using ObjectPtr = Ptr<Object>;

}  // namespace ostrel
