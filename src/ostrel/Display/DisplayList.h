// The children of a sprite or a button, by depth and by name.
#pragma once

#include "ostrel/Script/SymbolMap.h"

namespace ostrel {

class DisplayObject;

namespace abstract {
class Renderer;
}

/// The timeline's objects stand in an array of slots, at negative depths; scripts place theirs at depths from 0 up.
/// The list does not own them: whatever it drops, it unloads.
class DisplayList {
public:
    DisplayList(const abstract::Alloc& alloc, size_type slot_count);

    size_type slot_count() const { return m_static.size(); }
    /// Reports a slot beyond the array.
    bool check_slot(size_type slot) const;
    /// Whether an object could stand at that depth.
    bool has_depth(si32 depth) const;
    bool contains(const DisplayObject& object) const;

    /// Null for an empty place.
    DisplayObject* get_static_object(size_type slot) const;
    DisplayObject* get_object(si32 depth) const;
    DisplayObject* find_by_name(const Symbol* name) const;
    /// Marks the names that it finds children by, for a collection of the symbol table.
    void mark_texts() const;
    /// Depth first through the named child sprites.
    DisplayObject* find_descendant(const Symbol* name) const;

    void add_static_object(DisplayObject& object, size_type slot);
    void remove_static_object(size_type slot);
    /// Replaces whatever stands at that depth.
    void add_dynamic_object(DisplayObject& object, si32 depth);
    void remove_object(DisplayObject& object);
    void rename_object(DisplayObject& object, const Symbol* name);
    /// Exchanges two places, of which the second may be empty. The caller changes the objects' own depths.
    void swap_depths(si32 from, si32 to);
    void unload_all();
    void resize_static(size_type slot_count);

    // A jump rebuilds the timeline's objects: all are put aside, the frames take back those that they place again, and
    // the rest are unloaded.

    void begin_rebuild();
    /// The object put aside from that slot, back in its place, if it has that placement id; else null.
    DisplayObject* take_back(size_type slot, si32 placement_id);
    void finish_rebuild();

    // In drawing order: the slots, then the scripts' objects by depth.

    void update_transform() const;
    void render(abstract::Renderer& renderer) const;
    bool hit_test(flt x, flt y) const;

private:
    struct Entry {
        si32 depth = 0;
        DisplayObject* object = nullptr;
    };

    /// The position in drawing order, for walks during which scripts may change the list.
    size_type place_count() const { return m_static.size() + m_dynamic.size(); }
    DisplayObject* object_at_place(size_type place) const;

    size_type dynamic_position(si32 depth) const;
    /// Puts `object`, which may be null, at a depth and returns what stood there.
    DisplayObject* exchange(si32 depth, DisplayObject* object);
    void unload(DisplayObject* object);
    void claim_name(DisplayObject& object);
    void clear_static();

    Vector<DisplayObject*> m_static;
    Vector<DisplayObject*> m_spare;  ///< All null outside a rebuild.
    Vector<Entry> m_dynamic;         ///< Sorted by depth.
    SymbolMap<DisplayObject*> m_names;
};

}  // namespace ostrel
