/*
 * Ties counted script objects to their VM's heap: an object joins the live list when constructed
 * and leaves it in destroy(). The live and dying lists share the same links, so an object is on
 * one of them at a time. Weak references expire before the heap takes the object apart.
 */
#include "ostrel/Script/Base.h"

#include <atomic>

#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

constinit std::atomic<ui32> g_last_type_id{SOTYPE_FIXED_COUNT};

}  // namespace

TypeDescriptor TypeDescriptor::draw() {
    // The increment comes first: SOTYPE_FIXED_COUNT is 19, so the first id drawn is 20.
    return {static_cast<TypeId>(++g_last_type_id), &Object::kType};
}

Base::Base(VM& vm, const TypeDescriptor& descriptor) : m_vm(&vm), m_descriptor(&descriptor) {
    vm.heap().add(*this);
}

const abstract::Alloc& Base::alloc() const {
    return m_vm->alloc();
}

void Base::destroy() {
    expire_weak_references();
    m_vm->heap().destroy(*this);
}

void Heap::add(Base& object) {
    object.m_next = std::exchange(m_live, &object);
    if (object.m_next != nullptr) {
        object.m_next->m_previous = &object;
    }
}

void Heap::destroy(Base& object) {
    unlink(object);
    object.m_next = std::exchange(m_dying, &object);
    // A nested call, made while dispose() runs below, only queues its object; the outermost call's
    // loop frees it.
    if (std::exchange(m_destroying, true)) {
        return;
    }
    while (m_dying != nullptr) {
        // The link is read before dispose(), after which the object's memory is gone.
        Base* dead = std::exchange(m_dying, m_dying->m_next);
        dispose(dead->alloc(), dead);
    }
    m_destroying = false;
}

void Heap::finalise_all() {
    // Holding the current object, and the next one before letting go, keeps the walk on the list.
    for (Ptr<Base> object = m_live; object; object = object->m_next) {
        object->finalise();
    }
}

void Heap::mark_texts() const {
    for (const Base* object = m_live; object != nullptr; object = object->m_next) {
        object->mark_texts();
    }
}

void Heap::unlink(Base& object) {
    // Without a previous object this is the head, so m_live itself is the link to change.
    Base*& link = object.m_previous != nullptr ? object.m_previous->m_next : m_live;
    link = object.m_next;
    if (object.m_next != nullptr) {
        object.m_next->m_previous = object.m_previous;
    }
}

}  // namespace ostrel
