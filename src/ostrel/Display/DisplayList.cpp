/*
 * Keeps the children of one display object by depth and finds them by name. Negative depths map to
 * fixed slots in m_static, and depths from 0 up live in m_dynamic, sorted and without gaps; read
 * one after the other they give the drawing order from bottom to top. Exchanging an entry and
 * unloading the displaced object are separate steps, so objects can also be moved without being
 * ended. During a jump, begin_rebuild() sets the static objects aside in m_spare, take_back()
 * rescues those that are placed again, and finish_rebuild() unloads the rest.
 */
#include "ostrel/Display/DisplayList.h"

#include <algorithm>

#include "ostrel/Display/DisplayObject.h"

namespace ostrel {
namespace {

/// A depth below the lowest gives a slot beyond any array.
size_type slot_of(si32 depth) {
    // Depth -kDepthOffset is slot 0. The depth below it gives -1, which wraps to the greatest
    // size_type and so fails every comparison with an array size.
    return static_cast<size_type>(depth + kDepthOffset);
}

}  // namespace

DisplayList::DisplayList(const abstract::Alloc& alloc, size_type slot_count)
    : m_static(slot_count, &alloc), m_spare(slot_count, &alloc), m_dynamic(&alloc), m_names(alloc) {}

bool DisplayList::check_slot(size_type slot) const {
    return verify(slot < m_static.size(), "depth < m_static->size()");
}

// Unlike check_slot(), this reports nothing, so callers can use it to probe a depth. Depths from 0
// up always pass, as m_dynamic grows on demand.
bool DisplayList::has_depth(si32 depth) const {
    return depth >= 0 || slot_of(depth) < m_static.size();
}

bool DisplayList::contains(const DisplayObject& object) const {
    // An object counts as contained only if the list has that very object at the object's own
    // depth, so a stale depth cannot hit a stranger.
    return has_depth(object.depth()) && get_object(object.depth()) == &object;
}

DisplayObject* DisplayList::get_static_object(size_type slot) const {
    return check_slot(slot) ? m_static[slot] : nullptr;
}

DisplayObject* DisplayList::get_object(si32 depth) const {
    if (depth < 0) {
        return get_static_object(slot_of(depth));
    }
    const size_type position = dynamic_position(depth);
    // The position is that of the first entry not below `depth`, so the depth must still be
    // compared. With entries at 2, 5 and 9, asking for 5 gives position 1 and a match, 6 gives
    // position 2, which holds 9, and 10 gives the end; the last two return null.
    return position < m_dynamic.size() && m_dynamic[position].depth == depth ? m_dynamic[position].object : nullptr;
}

void DisplayList::mark_texts() const {
    for (const auto& slot : m_names.slots()) {
        if (slot.key != nullptr) {
            slot.key->mark_in_use();
        }
    }
}

DisplayObject* DisplayList::find_by_name(const Symbol* name) const {
    DisplayObject* const* object = m_names.find(name);
    return object != nullptr ? *object : nullptr;
}

// Names of this list win over deeper ones. The search descends only through sprites that have a
// name themselves, in the order of the name table and not of depth.
DisplayObject* DisplayList::find_descendant(const Symbol* name) const {
    DisplayObject* found = find_by_name(name);
    for (const auto& [key, child] : m_names.slots()) {
        if (found == nullptr && key != nullptr && child->type() == TYPE_SPRITE) {
            found = child->children()->find_descendant(name);
        }
    }
    return found;
}

void DisplayList::add_static_object(DisplayObject& object, size_type slot) {
    if (!check_slot(slot)) {
        // An object that gets no slot would be held by nobody here, so it is ended at once.
        object.unload();
        return;
    }
    verify(m_static[slot] == nullptr, "(*m_static)[depth] == nullptr");
    // The former occupant goes before the new name is entered. In the other order, two objects of
    // the same name would leave the new one without its entry.
    unload(std::exchange(m_static[slot], &object));
    if (object.name() != nullptr) {
        m_names[object.name()] = &object;
    }
}

void DisplayList::remove_static_object(size_type slot) {
    if (check_slot(slot) && verify(m_static[slot] != nullptr, "obj != nullptr")) {
        unload(std::exchange(m_static[slot], nullptr));
    }
}

void DisplayList::add_dynamic_object(DisplayObject& object, si32 depth) {
    unload(exchange(depth, &object));
    if (object.name() != nullptr) {
        claim_name(object);
    }
}

void DisplayList::remove_object(DisplayObject& object) {
    if (contains(object)) {
        unload(exchange(object.depth(), nullptr));
    }
}

void DisplayList::rename_object(DisplayObject& object, const Symbol* name) {
    // An object without a name does not gain one here, and an object outside this list must not
    // claim a name in it.
    if (object.name() != nullptr && name != nullptr && name != object.name() && contains(object)) {
        m_names.erase(std::exchange(object.m_name, name));
        claim_name(object);
    }
}

void DisplayList::swap_depths(si32 from, si32 to) {
    if (from != to && has_depth(from) && has_depth(to)) {
        // The inner exchange puts the object from `from` at `to` and returns what was there, which
        // the outer one puts at `from`. With A at 3 and nothing at 7, A is briefly at both, then
        // the returned null erases 3. The objects' own depth() is not changed here, and contains()
        // relies on it matching the list.
        exchange(from, exchange(to, get_object(from)));
    }
}

void DisplayList::unload_all() {
    for (size_type place = 0; place < place_count(); ++place) {
        if (DisplayObject* object = object_at_place(place)) {
            object->unload();
        }
    }
    // Objects set aside by an unfinished rebuild are in neither list that the loop visits, so they
    // are unloaded here.
    finish_rebuild();
    clear_static();
    m_dynamic.clear();
    m_names.clear();
}

// Forgets the objects without unloading them, so they must have been ended beforehand.
void DisplayList::clear_static() {
    std::ranges::fill(m_static, nullptr);
}

void DisplayList::resize_static(size_type slot_count) {
    // Shrinking from 8 slots to 5 unloads slots 5, 6 and 7; growing skips the loop. Both arrays
    // keep one size because begin_rebuild() swaps them.
    for (size_type slot = slot_count; slot < m_static.size(); ++slot) {
        unload(m_static[slot]);
    }
    m_static.resize(slot_count);
    m_spare.resize(slot_count);
}

void DisplayList::begin_rebuild() {
    // A script that runs in the middle of one jump may start another.
    finish_rebuild();
    // finish_rebuild() has left m_spare all null, so the swap gives an empty m_static and sets the
    // old objects aside. Their names are withdrawn, so that lookups do not find an object that may
    // not come back.
    m_static.swap(m_spare);
    for (const DisplayObject* object : m_spare) {
        if (object != nullptr && object->name() != nullptr) {
            m_names.erase(object->name());
        }
    }
}

DisplayObject* DisplayList::take_back(size_type slot, si32 placement_id) {
    DisplayObject* object = slot < m_spare.size() ? m_spare[slot] : nullptr;
    // An object comes back only for the same slot and the same placement. Null means that nothing
    // set aside fits.
    if (object == nullptr || object->placement_id() != placement_id) {
        return nullptr;
    }
    // Clearing the slot keeps finish_rebuild() from unloading the object, and adding it again
    // restores its name.
    m_spare[slot] = nullptr;
    add_static_object(*object, slot);
    return object;
}

void DisplayList::finish_rebuild() {
    for (DisplayObject*& object : m_spare) {
        if (object != nullptr) {
            // The slot is emptied first, so a nested call cannot unload the object twice. The name
            // table is left alone: begin_rebuild() took these names out, and a new object may hold
            // one by now.
            std::exchange(object, nullptr)->unload();
        }
    }
}

void DisplayList::update_transform() const {
    for (size_type place = 0; place < place_count(); ++place) {
        if (DisplayObject* object = object_at_place(place)) {
            object->update_transform();
        }
    }
}

void DisplayList::render(abstract::Renderer& renderer) const {
    constexpr si32 kNoOpenMask = kIntMax;
    si32 masked_up_to = kNoOpenMask;
    int open_masks = 0;
    for (size_type place = 0; place < place_count(); ++place) {
        DisplayObject* object = object_at_place(place);
        if (object == nullptr) {
            continue;
        }
        // A mask at depth 1 with clip depth 4 covers depths 2 to 4, and the object at 5 closes it
        // before being drawn. This works because places come in rising depth. With no mask open
        // the limit is kIntMax, which no depth exceeds.
        if (masked_up_to < object->depth()) {
            renderer.end_masked();
            masked_up_to = kNoOpenMask;
            --open_masks;
        }
        if (object->clip_depth() == kNotAMask) {
            object->render(renderer);
            continue;
        }
        renderer.begin_mask();
        object->render(renderer);
        renderer.end_mask();
        renderer.begin_masked();
        masked_up_to = object->clip_depth();
        ++open_masks;
    }
    // A mask whose range reaches past the last object is still open here, and each begin_masked()
    // needs its end_masked().
    for (; open_masks > 0; --open_masks) {
        renderer.end_masked();
    }
}

bool DisplayList::hit_test(flt x, flt y) const {
    for (size_type place = 0; place < place_count(); ++place) {
        const DisplayObject* object = object_at_place(place);
        if (object != nullptr && object->hit_test(x, y)) {
            return true;
        }
    }
    return false;
}

// Places count the static slots first, then the dynamic entries: with 4 slots, place 4 is
// m_dynamic[0]. The place must be below place_count().
DisplayObject* DisplayList::object_at_place(size_type place) const {
    return place < m_static.size() ? m_static[place] : m_dynamic[place - m_static.size()].object;
}

size_type DisplayList::dynamic_position(si32 depth) const {
    return static_cast<size_type>(std::ranges::lower_bound(m_dynamic, depth, {}, &Entry::depth) - m_dynamic.begin());
}

// Unloads nothing: the previous object is returned and is the caller's to end or to place
// elsewhere. A null object removes the entry, and nothing happens if there was none. A negative
// depth indexes m_static directly, so it must have a slot.
DisplayObject* DisplayList::exchange(si32 depth, DisplayObject* object) {
    if (depth < 0) {
        return std::exchange(m_static[slot_of(depth)], object);
    }
    DisplayObject* previous = get_object(depth);
    const auto entry = m_dynamic.begin() + static_cast<std::ptrdiff_t>(dynamic_position(depth));
    if (previous != nullptr && object != nullptr) {
        entry->object = object;
    } else if (previous != nullptr) {
        m_dynamic.erase(entry);
    } else if (object != nullptr) {
        // dynamic_position() is also where a new depth belongs, so inserting there keeps the
        // entries sorted.
        m_dynamic.insert(entry, {depth, object});
    }
    return previous;
}

void DisplayList::unload(DisplayObject* object) {
    if (object == nullptr) {
        return;
    }
    if (object->name() != nullptr) {
        m_names.erase(object->name());
    }
    object->unload();
}

void DisplayList::claim_name(DisplayObject& object) {
    // The newest object takes the name. An earlier holder stays in the list and is still drawn,
    // but the name no longer leads to it.
    const DisplayObject* holder = std::exchange(m_names[object.name()], &object);
    if (holder != nullptr && holder != &object) {
        debug_print("\nwarning, object name [\"%s\"] conflict!!\n", object.name()->text());
    }
}

}  // namespace ostrel
