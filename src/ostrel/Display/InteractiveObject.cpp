/*
 * Holds the child display list and the script-assigned event handlers that sprites and buttons
 * build on. Handlers sit in an array indexed by event number; assigning one wraps the function in
 * a closure, and an event hands that closure to the action player. The size of the child list also
 * counts towards a total in the content's object list, so construction, resizing and destruction
 * must keep that total in balance.
 */
#include "ostrel/Display/InteractiveObject.h"

#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Display/ActionPlayer.h"
#include "ostrel/Display/ObjectList.h"
#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

bool is_key_event(ClipEvent event) {
    return event == ClipEvent::KeyDown || event == ClipEvent::KeyUp;
}

// Tests two ranges of the enumeration, so the order of the ClipEvent values matters here.
bool is_mouse_event(ClipEvent event) {
    return (event >= ClipEvent::MouseMove && event <= ClipEvent::MouseUp) ||
           (event >= ClipEvent::Press && event <= ClipEvent::DragOver);
}

}  // namespace

InteractiveObject::InteractiveObject(const Origin& origin, size_type slot_count)
    : DisplayObject(origin), m_children(alloc(), slot_count) {
    content().get_object_list().add_slots(slot_count);
}

// Takes off the list's present slot count, which resize_slots() may have changed since
// construction.
InteractiveObject::~InteractiveObject() {
    content().get_object_list().remove_slots(m_children.slot_count());
}

void InteractiveObject::mark_texts() const {
    DisplayObject::mark_texts();
    m_children.mark_texts();
}

void InteractiveObject::release() {
    clear_handlers();
    DisplayObject::release();
}

void InteractiveObject::set_handler(SymbolId id, const Any& handler) {
    const size_type slot = handler_slot(id);
    if (slot == kHandlerCount) {
        return;
    }
    if (!handler.is_function()) {
        m_handlers[slot] = nullptr;
        return;
    }
    m_handlers[slot] = vm().make<Closure>(handler, vm().script_object(*this), 0);
    // A slot number is the same as the ClipEvent value, which is what makes these casts valid.
    m_takes_keys |= is_key_event(static_cast<ClipEvent>(slot));
    m_takes_mouse |= is_mouse_event(static_cast<ClipEvent>(slot));
}

Any InteractiveObject::get_handler(SymbolId id) const {
    const size_type slot = handler_slot(id);
    return slot < kHandlerCount && m_handlers[slot] ? m_handlers[slot]->function() : Any::undefined();
}

void InteractiveObject::call_handler(ClipEvent event) {
    // The event indexes the array directly, so it must lie below ClipEvent::KeyPressed, which is
    // the array's size.
    if (const Ptr<Closure>& handler = m_handlers[static_cast<size_type>(event)]) {
        content().get_action_player().add_event_action(*handler, *this, is_forced(event));
    }
}

void InteractiveObject::resize_slots(size_type slot_count) {
    // The old count has to come off before resize_static() changes what slot_count() returns.
    content().get_object_list().remove_slots(m_children.slot_count());
    content().get_object_list().add_slots(slot_count);
    m_children.resize_static(slot_count);
}

bool InteractiveObject::is_key_down(ui16 key_code) const {
    return context().key_input != nullptr && context().key_input->is_down(key_code);
}

size_type InteractiveObject::handler_slot(SymbolId id) const {
    // The ids from OnLoad onwards run parallel to ClipEvent, so OnLoad itself gives slot 0. An id
    // below OnLoad wraps round to a huge unsigned number and fails the same range test.
    const size_type slot = static_cast<size_type>(id) - static_cast<size_type>(SymbolId::OnLoad);
    return slot < kHandlerCount && has_handler_for(static_cast<ClipEvent>(slot)) ? slot : kHandlerCount;
}

}  // namespace ostrel
