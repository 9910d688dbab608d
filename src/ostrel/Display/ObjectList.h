// All the display objects of one content: the live ones, newest first, and the removed ones that wait to be destroyed.
#pragma once

#include "ostrel/Display/DisplayObject.h"

namespace ostrel {

class Sprite;

class ObjectList {
public:
    /// What keeps a sprite that places itself from filling the stack or the memory.
    static constexpr ui32 kMaxNesting = 64;
    static constexpr size_type kMaxObjects = 1 << 14;
    static constexpr size_type kMaxSlots = 1 << 20;  ///< Of all display lists together.

    explicit ObjectList(Context& context);
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList();

    /// Whether there is room for one more object with that many ancestors. The first refusal is reported.
    bool admits(ui32 nesting);
    /// Sprites and buttons account for their display lists here.
    void add_slots(size_type count) { m_slots += count; }
    void remove_slots(size_type count) { m_slots -= count; }

    void add(DisplayObject& object);
    void mark_removed(DisplayObject& object);
    /// Moves a live object to the front.
    void revive(DisplayObject& object);
    void destroy_removed();
    /// Has every object, the removed ones too, mark its texts.
    void mark_texts() const;

    /// Calls `pass` once on each object that is live now and still is when its turn comes.
    template <class... Arguments>
    void walk(void (DisplayObject::*pass)(Arguments...), Arguments... arguments) {
        // A pass can run scripts that remove or reorder objects, so it works from a copy of the list.
        Vector<DisplayObject*> objects = take_snapshot();
        for (DisplayObject* object : objects) {
            if (!object->is_removed()) {
                (object->*pass)(arguments...);
            }
        }
        m_spare_snapshot = std::move(objects);
    }
    void update_all() { walk(&DisplayObject::update); }

    /// The newest live sprite with that instance name, or null.
    Sprite* find_sprite_by_name(const Symbol* name) const;
    Sprite* find_sprite_by_name(std::string_view name) const;

private:
    static void push_front(DisplayObject*& list, DisplayObject& object);
    static void unlink(DisplayObject*& list, DisplayObject& object);

    Vector<DisplayObject*> take_snapshot();

    Context* m_context;
    DisplayObject* m_list = nullptr;
    DisplayObject* m_removed = nullptr;
    Vector<DisplayObject*> m_spare_snapshot;  ///< Kept so that a walk need not allocate.
    size_type m_count = 0;
    size_type m_slots = 0;
    bool m_reported_full = false;
};

}  // namespace ostrel
