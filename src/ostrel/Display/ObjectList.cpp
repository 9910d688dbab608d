/*
 * Keeps the display objects of a content in two linked lists threaded through the objects
 * themselves, one for the live and one for the removed. An object enters by add(), changes lists
 * in mark_removed() and is freed by destroy_removed(). Passes work on a snapshot of the live list,
 * and admits() compares nesting, objects and slots with fixed limits.
 */
#include "ostrel/Display/ObjectList.h"

#include "ostrel/Context.h"
#include "ostrel/Display/Sprite.h"

namespace ostrel {

ObjectList::ObjectList(Context& context) : m_context(&context), m_spare_snapshot(&context) {}

ObjectList::~ObjectList() {
    verify(m_list == nullptr, "m_list == nullptr");
}

bool ObjectList::admits(ui32 nesting) {
    // The nesting limit is inclusive, the other two are not: 64 ancestors pass and 65 do not,
    // while with 16384 objects there is no room for another.
    const bool has_room = nesting <= kMaxNesting && m_count < kMaxObjects && m_slots < kMaxSlots;
    if (!has_room && !std::exchange(m_reported_full, true)) {
        report_error("A movie has too many objects, or nests them too deeply; the rest are left out.\n");
    }
    return has_room;
}

void ObjectList::add(DisplayObject& object) {
    push_front(m_list, object);
    ++m_count;
}

// m_count stays as it is, since a removed object counts against the limit until destroy_removed()
// frees it.
void ObjectList::mark_removed(DisplayObject& object) {
    unlink(m_list, object);
    push_front(m_removed, object);
}

// The object must be live. A removed one is linked into m_removed, and unlinking it through m_list
// could overwrite the head of the live list.
void ObjectList::revive(DisplayObject& object) {
    unlink(m_list, object);
    push_front(m_list, object);
}

void ObjectList::destroy_removed() {
    // Releasing calls the Loader, and so perhaps scripts; nothing is freed until all of that is over.
    DisplayObject* released = nullptr;
    // The head is read anew in each round, so objects that are removed during a release are
    // handled by this same loop.
    while (DisplayObject* object = m_removed) {
        unlink(m_removed, *object);
        push_front(released, *object);
        object->release();
    }
    while (DisplayObject* object = released) {
        // Unlinked first, because the object's links are gone once it is destroyed.
        unlink(released, *object);
        object->destroy();
        --m_count;
    }
}

void ObjectList::mark_texts() const {
    for (const DisplayObject* list : {m_list, m_removed}) {
        for (const DisplayObject* object = list; object != nullptr; object = object->m_next) {
            object->mark_texts();
        }
    }
}

Sprite* ObjectList::find_sprite_by_name(const Symbol* name) const {
    for (DisplayObject* object = m_list; object != nullptr; object = object->m_next) {
        // Names are compared by address, which relies on equal names sharing one Symbol.
        if (object->name() == name && object->type() == TYPE_SPRITE) {
            return object->as<Sprite>();
        }
    }
    return nullptr;
}

Sprite* ObjectList::find_sprite_by_name(std::string_view name) const {
    const Symbol* symbol = m_context->symbols().find(name);
    return symbol != nullptr ? find_sprite_by_name(symbol) : nullptr;
}

void ObjectList::push_front(DisplayObject*& list, DisplayObject& object) {
    // A null m_previous is how unlink() recognises the head of a list, so a stale value must not
    // stay here.
    object.m_previous = nullptr;
    object.m_next = std::exchange(list, &object);
    if (object.m_next != nullptr) {
        object.m_next->m_previous = &object;
    }
}

void ObjectList::unlink(DisplayObject*& list, DisplayObject& object) {
    // Refers to whichever pointer leads to the object, the predecessor's m_next or the list head,
    // so the first object needs no case of its own.
    DisplayObject*& link = object.m_previous != nullptr ? object.m_previous->m_next : list;
    link = object.m_next;
    if (object.m_next != nullptr) {
        object.m_next->m_previous = object.m_previous;
    }
}

Vector<DisplayObject*> ObjectList::take_snapshot() {
    // Moves the buffer out, so that a walk started from inside a pass gets a buffer of its own and
    // cannot overwrite the outer walk's copy.
    Vector<DisplayObject*> objects = std::move(m_spare_snapshot);
    objects.clear();
    for (DisplayObject* object = m_list; object != nullptr; object = object->m_next) {
        objects.push_back(object);
    }
    return objects;
}

}  // namespace ostrel
