// The script types, and the base of everything that a script value can point to.
#pragma once

#include "ostrel/Support/Ptr.h"

namespace ostrel {

class VM;

/// Scripts can see the order of these numbers: the plain comparison actions fall back on it.
enum TypeId : ui32 {
    SOTYPE_NULL,
    SOTYPE_UNDEFINED,
    SOTYPE_BOOLEAN,
    SOTYPE_INTEGER,
    SOTYPE_FLOAT,
    SOTYPE_NATIVE,
    SOTYPE_STRING,
    SOTYPE_ENV_LIST,  ///< The first counted type.
    SOTYPE_OBJECT,    ///< The first object type.
    SOTYPE_SUPER,
    SOTYPE_MOVIE_CLIP,
    SOTYPE_TEXT,
    SOTYPE_BUTTON,
    SOTYPE_ARRAY,
    SOTYPE_BOOLEAN_OBJECT,
    SOTYPE_NUMBER_OBJECT,
    SOTYPE_STRING_OBJECT,
    SOTYPE_FUNCTION,
    SOTYPE_NATIVE_FUNCTION,
    SOTYPE_FIXED_COUNT,  ///< Never a type; further classes are numbered from the next one up.
};

/// One static record for each script type. A class of objects names its own `kType`.
struct TypeDescriptor {
    TypeId id = SOTYPE_NULL;
    const TypeDescriptor* parent = nullptr;

    /// For a further class of objects, at namespace scope: `const TypeDescriptor Date::kType = TypeDescriptor::draw();`
    static TypeDescriptor draw();

    bool is_a(const TypeDescriptor& ancestor) const {
        const TypeDescriptor* type = this;
        while (type != nullptr && type != &ancestor) {
            type = type->parent;
        }
        return type != nullptr;
    }
};

/// A counted thing that belongs to one VM. Made by VM::make(); whatever is left when the VM ends is finalised and
/// freed.
class Base : public RefCountingBase, public WeakTarget {
public:
    ~Base() override = default;

    VM& vm() const { return *m_vm; }
    const abstract::Alloc& alloc() const;
    const TypeDescriptor& descriptor() const { return *m_descriptor; }

    /// Marks in use every symbol that the object holds, for a collection of the symbol table.
    virtual void mark_texts() const {}

protected:
    Base(VM& vm, const TypeDescriptor& descriptor);
    void destroy() final;

private:
    friend class Heap;

    VM* m_vm;
    const TypeDescriptor* m_descriptor;
    Base* m_previous = nullptr;  ///< In the heap's lists.
    Base* m_next = nullptr;
};

/// Knows every Base of a VM, since counting alone never frees a cycle.
class Heap {
public:
    void add(Base& object);
    /// Frees an object that nothing refers to, and what dies with it, without recursion: scripts can build long chains.
    void destroy(Base& object);
    /// Finalises every object, which frees all that are not held from outside.
    void finalise_all();
    /// Has every object mark its texts.
    void mark_texts() const;

private:
    void unlink(Base& object);

    Base* m_live = nullptr;
    Base* m_dying = nullptr;
    bool m_destroying = false;
};

}  // namespace ostrel
