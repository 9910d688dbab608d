// What sprites and buttons share: children, and the event handlers that scripts assign.
#pragma once

#include <array>

#include "ostrel/Display/DisplayList.h"
#include "ostrel/Display/DisplayObject.h"
#include "ostrel/Script/Function.h"

namespace ostrel {

class InteractiveObject : public DisplayObject {
public:
    ~InteractiveObject() override;

    DisplayList* children() final { return &m_children; }
    void release() override;
    void mark_texts() const override;

    /// A function becomes the handler, bound to this object's script object; any other value removes it.
    /// Ids that name no event of this kind of object are ignored.
    void set_handler(SymbolId id, const Any& handler);
    /// The function that was assigned, or undefined.
    Any get_handler(SymbolId id) const;

protected:
    InteractiveObject(const Origin& origin, size_type slot_count);

    virtual bool has_handler_for(ClipEvent event) const = 0;

    /// Queues the handler's call, if there is one.
    void call_handler(ClipEvent event);
    void clear_handlers() { m_handlers = {}; }
    void resize_slots(size_type slot_count);
    bool is_key_down(ui16 key_code) const;

    /// Those that also run for an object that has been removed.
    static bool is_forced(ClipEvent event) { return event == ClipEvent::Load || event == ClipEvent::Unload; }

    DisplayList m_children;
    /// Set by the movie or by assigning a handler, and never cleared.
    bool m_takes_mouse = false;
    bool m_takes_keys = false;

private:
    static constexpr size_type kHandlerCount = static_cast<size_type>(ClipEvent::KeyPressed);

    /// kHandlerCount when there is none.
    size_type handler_slot(SymbolId id) const;

    std::array<Ptr<Closure>, kHandlerCount> m_handlers;
};

}  // namespace ostrel
