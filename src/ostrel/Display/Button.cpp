/*
 * Turns pointer and key input into button states, queued actions and handler calls. Two flags
 * carry the state between events: m_over, set by pointer moves, and m_pressed, set by a press on
 * the button and cleared by any release. A press therefore counts only after a move has found the
 * pointer over the button. Each change of state throws the children away and builds those of the
 * new state from the definition's records.
 */
#include "ostrel/Display/Button.h"

#include "ostrel/Content.h"
#include "ostrel/Display/ActionPlayer.h"

namespace ostrel {

Button::Button(const Origin& origin, const ButtonDefinition& definition)
    : InteractiveObject(origin, definition.chunk.slot_count), m_define(&definition) {
    m_definition_name = m_resource->get_optional_symbol(definition.chunk.name);
    m_takes_mouse = definition.chunk.handles_mouse != 0;
    m_takes_keys = definition.chunk.handles_keys != 0;
}

void Button::update_transform() {
    // A button keeps its hit area up to date even while the content's hit tests are off.
    const bool was_enabled = content().is_hit_test_enabled();
    content().enable_hit_test();
    // update_world() has to run on every call, so it stands first; the area is set only when it
    // returns true and the definition has one.
    if (update_world() && m_define->chunk.hit_area != kNoIndex) {
        set_area(m_resource->get_rectangle(m_define->chunk.hit_area));
    }
    m_children.update_transform();
    // The flag is put back only after the children were updated, so their bounds are kept up to
    // date as well.
    if (!was_enabled) {
        content().disable_hit_test();
    }
    merge_bounds_into_parent();
    clear_dirty_flags();
}

void Button::render(abstract::Renderer& renderer) {
    if (get_visible()) {
        const ZScope z(*this, renderer);
        m_children.render(renderer);
    }
}

// Only a change raises events; moves that stay inside or outside do nothing. m_over changes last,
// so handlers run with its old value.
void Button::on_mouse_move(flt x, flt y) {
    const bool over = hit_test(x, y);
    if (over && !m_over) {
        on_roll_over();
    } else if (!over && m_over) {
        on_roll_out();
    }
    m_over = over;
}

void Button::on_roll_over() {
    raise(kOnRollOver, ClipEvent::RollOver);
    // Returning with the button still held shows the pressed look again and raises DragOver after
    // RollOver.
    show_state(m_pressed ? kButtonDown : kButtonOver);
    if (m_pressed) {
        raise(kOnDragOver, ClipEvent::DragOver);
    }
}

void Button::on_roll_out() {
    show_state(kButtonUp);
    raise(kOnRollOut, ClipEvent::RollOut);
    if (m_pressed) {
        raise(kOnDragOut, ClipEvent::DragOut);
    }
}

void Button::on_mouse_down() {
    if (m_over && !m_pressed) {
        show_state(kButtonDown);
        raise(kOnPress, ClipEvent::Press);
        m_pressed = true;
    }
}

void Button::on_mouse_up() {
    // The flag is cleared before anything is raised. A release whose press began elsewhere ends
    // here.
    if (!std::exchange(m_pressed, false)) {
        return;
    }
    if (m_over) {
        show_state(kButtonOver);
        raise(kOnRelease, ClipEvent::Release);
    } else {
        // No state is shown, because on_roll_out() already put the button back to its up state.
        raise(kOnReleaseOutside, ClipEvent::ReleaseOutside);
    }
}

void Button::on_key_down() {
    if (m_takes_keys) {
        // Each action with a key condition is further tested against its own key in
        // run_conditions().
        run_conditions(kOnKeyPress);
        call_handler(ClipEvent::KeyDown);
    }
}

void Button::on_key_up() {
    if (m_takes_keys) {
        call_handler(ClipEvent::KeyUp);
    }
}

void Button::unload() {
    m_children.unload_all();
    DisplayObject::unload();
}

bool Button::has_handler_for(ClipEvent event) const {
    // This relies on the order of the enumerators: KeyDown and everything after it, except Data.
    return event >= ClipEvent::KeyDown && event != ClipEvent::Data;
}

// A record can belong to several states, yet its child is made anew at each change and keeps
// nothing from the last one. The child is in the list before start() runs, and its placement is
// applied after that.
void Button::show_state(ButtonState state) {
    m_children.unload_all();
    for (const ChunkDefineButtonRecord& record : m_define->records) {
        if ((record.states & state) == 0 || !m_children.check_slot(record.slot)) {
            continue;
        }
        if (DisplayObject* child = create_child(record.character, kNoPlacement, record.slot)) {
            set_up_child(*child, nullptr, kNotAMask, record.blend_mode);
            m_children.add_static_object(*child, record.slot);
            child->start();
            apply_placement(*child, record.placement, *m_resource);
        }
    }
}

void Button::raise(ButtonCondition condition, ClipEvent event) {
    // A button that does not take the mouse still changes its look but raises nothing.
    if (m_takes_mouse) {
        run_conditions(condition);
        call_handler(event);
    }
}

void Button::run_conditions(ButtonCondition condition) {
    for (const ChunkDefineButtonAction& action : m_define->actions) {
        const bool needs_key = (action.conditions & kOnKeyPress) != 0;
        // One action may carry several conditions. If a key is among them it must be down for the
        // others too, so an action for press and key is queued on a press only while that key is
        // held.
        if ((action.conditions & condition) != 0 && (!needs_key || is_key_down(action.key_code))) {
            content().get_action_player().add_movie_action(*m_resource, action.action, *this, false);
        }
    }
}

}  // namespace ostrel
