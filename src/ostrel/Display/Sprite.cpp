// A sprite's life, drawing, events, children and loaded movies. Its timeline is in SpriteTimeline.cpp.
#include "ostrel/Display/Sprite.h"

#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Display/ActionPlayer.h"
#include "ostrel/Display/ObjectList.h"
#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

constexpr std::string_view kParentStep = "..";

void cancel(Ptr<LoadEventImpl>& slot) {
    // The slot is emptied before cancel() runs, because that calls the Loader, and so perhaps code
    // that looks at the slot. The local reference keeps the event alive meanwhile.
    if (const Ptr<LoadEventImpl> event = std::exchange(slot, nullptr)) {
        event->cancel();
    }
}

DisplayObject* find_child_by_text(Sprite& sprite, std::string_view name) {
    // Charges the lookup to the VM by the length of the name. take_child_step() may try many
    // prefixes of one long path, and it gives up once scripts_stopped() is true.
    sprite.vm().spend(name.size());
    const Symbol* symbol = sprite.context().symbols().find(name);
    return symbol != nullptr ? sprite.find_child(symbol) : nullptr;
}

Sprite* as_sprite(DisplayObject* object) {
    return object != nullptr ? object->as<Sprite>() : nullptr;
}

/// Takes the shortest leading name that is a child sprite, and its separator, off `path`. Names may hold separators.
Sprite* take_child_step(Sprite& sprite, std::string_view& path) {
    constexpr std::string_view kSeparators = "./";
    // With a child sprite "a.b" but none called "a", the path "a.b/c" is tried as "a", then as
    // "a.b", which leaves "c". The search starts at index 1, so the name tried is never empty. A
    // path without a further separator gives null and is left to the caller.
    for (size_type end = path.find_first_of(kSeparators, 1); end != path.npos && !sprite.vm().scripts_stopped();
         end = path.find_first_of(kSeparators, end + 1)) {
        if (Sprite* child = as_sprite(find_child_by_text(sprite, path.substr(0, end)))) {
            path.remove_prefix(end + 1);
            return child;
        }
    }
    return nullptr;
}

}  // namespace

// A null definition makes an empty clip with no slots, which start() leaves stopped.
Sprite::Sprite(const Origin& origin, const SpriteDefinition* definition)
    : InteractiveObject(origin, definition != nullptr ? definition->chunk.slot_count : 0),
      m_define(definition),
      m_frame_record(alloc()) {
    if (definition != nullptr) {
        m_definition_name = m_resource->get_optional_symbol(definition->chunk.name);
    }
}

Sprite* Sprite::create_root(Content& content, Resource& resource) {
    const ui32 character = resource.properties().root_character;
    const Origin origin{&content, &resource, nullptr, character, 0, -kDepthOffset};
    auto* root = create<Sprite>(content.alloc(), origin, resource.get_sprite_definition(character));
    root->start();
    return root;
}

void Sprite::start() {
    if (m_define == nullptr) {
        stop();
        return;
    }
    // A class registered for the definition must be in place before the first frame's scripts.
    if (!is_content_root() && m_definition_name != nullptr && !m_definition_name->empty()) {
        // Called for its effect alone: it makes sure that the script object exists.
        vm().script_object(*this);
    }
    m_total_frames = static_cast<si32>(m_define->frames.size());
    // A root stays before its first frame and raises no Load here; update() moves it on through
    // next_frame().
    if (is_content_root()) {
        m_current_frame = kNoFrame;
        return;
    }
    // Raised before frame 0 is entered, so Load reaches the action player ahead of anything that
    // frame adds.
    raise(ClipEvent::Load);
    if (m_total_frames > 0) {
        goto_frame_core(0, 0, Placements::Apply);
    }
}

void Sprite::update() {
    // unload_movie() only sets this flag, so the old members last until this update. Emptying must
    // come before the take-over below: it would wipe the new definition, and it cancels the
    // current load event, which the take-over requires to be gone.
    if (std::exchange(m_unloaded, false)) {
        become_empty();
    }
    if (m_pending_load_event && m_pending_load_event->loaded_content() != nullptr) {
        take_over_loaded_movie();
    }
    raise(ClipEvent::EnterFrame);
    if (!m_stopped) {
        next_frame();
    }
}

void Sprite::update_transform() {
    update_world();
    if (content().is_hit_test_enabled()) {
        // Emptied so that the children can merge their present bounds into it during the next
        // call.
        set_bounds({});
    }
    m_children.update_transform();
    merge_bounds_into_parent();
    clear_dirty_flags();
}

void Sprite::render(abstract::Renderer& renderer) {
    if (!get_visible()) {
        return;
    }
    // Only the outermost sprite with a blend mode sets it. Sprites nested inside find m_blending
    // true, leave the mode alone and do not reset it afterwards.
    const bool starts_blending = m_blend_mode != BlendMode::Unset && !context().m_blending;
    if (starts_blending) {
        context().m_blending = true;
        renderer.set_blend_mode(m_blend_mode);
    }
    const ZScope z(*this, renderer);
    const Symbol* const own_name = name();
    if (renderer.begin_children(own_name != nullptr ? own_name->text() : "", this, get_world_matrix(),
                                get_world_color_transform())) {
        render_children(renderer);
    }
    // Called whether or not begin_children() let the children be drawn.
    renderer.end_children();
    if (starts_blending) {
        context().m_blending = false;
        renderer.set_blend_mode(BlendMode::Unset);
    }
}

void Sprite::render_children(abstract::Renderer& renderer) {
    // Without a load event the children are drawn in the present render content. With one, the
    // loaded content takes its place and the outer one is put back afterwards, so loads can nest.
    // If the loaded content no longer exists, nothing is drawn.
    if (!m_current_load_event) {
        m_children.render(renderer);
    } else if (Content* loaded = m_current_load_event->loaded_content()) {
        Content* const outer = context().get_render_content();
        context().set_render_content(loaded);
        m_children.render(renderer);
        context().set_render_content(outer);
    }
}

void Sprite::on_mouse_down() {
    if (!m_takes_mouse) {
        return;
    }
    raise(ClipEvent::MouseDown);
    // m_over dates from the last on_mouse_move(), as the button event brings no position of its
    // own.
    if (m_over) {
        raise(ClipEvent::Press);
        m_pressed = true;
    }
}

void Sprite::on_mouse_move(flt x, flt y) {
    if (!m_takes_mouse) {
        return;
    }
    const bool over = hit_test(x, y);
    raise(ClipEvent::MouseMove);
    if (over != std::exchange(m_over, over)) {
        raise(over ? ClipEvent::RollOver : ClipEvent::RollOut);
        // After a press on the sprite, moving out raises RollOut and DragOut, and moving back
        // raises RollOver and DragOver. m_pressed lasts until on_mouse_up().
        if (m_pressed) {
            raise(over ? ClipEvent::DragOver : ClipEvent::DragOut);
        }
    }
}

void Sprite::on_mouse_up() {
    if (!m_takes_mouse) {
        return;
    }
    raise(ClipEvent::MouseUp);
    // Release needs only the pointer to be over the sprite, even if the button went down
    // elsewhere. ReleaseOutside needs a press that began here.
    if (m_over) {
        raise(ClipEvent::Release);
    } else if (m_pressed) {
        raise(ClipEvent::ReleaseOutside);
    }
    m_pressed = false;
}

void Sprite::on_key_down() {
    if (m_takes_keys) {
        raise(ClipEvent::KeyDown);
        // KeyPressed lies just past the handler array, so it goes to the clip actions alone and
        // must not pass through raise().
        do_clip_action(ClipEvent::KeyPressed);
    }
}

void Sprite::on_key_up() {
    if (m_takes_keys) {
        raise(ClipEvent::KeyUp);
    }
}

bool Sprite::hit_test(flt x, flt y) const {
    // Bounds are collected afresh only while hit testing is enabled, so without it the answer is
    // no.
    return content().is_hit_test_enabled() && m_children.hit_test(x, y);
}

void Sprite::unload() {
    // Keeps Unload from being raised for an object that is already removed. Children are unloaded
    // first, and the sprite's own Unload is a forced event, so it still runs after the removal.
    if (!is_removed()) {
        m_children.unload_all();
        raise(ClipEvent::Unload);
        DisplayObject::unload();
    }
}

void Sprite::mark_texts() const {
    InteractiveObject::mark_texts();
    m_frame_record.mark_texts();
}

void Sprite::release() {
    // become_empty() cancels only the current load, so the pending one is dealt with here. After
    // both, no load event points to this sprite any more.
    cancel(m_pending_load_event);
    become_empty();
    InteractiveObject::release();
}

void Sprite::raise(ClipEvent event) {
    // The movie's own clip actions go first, then the handler that a script assigned.
    do_clip_action(event);
    call_handler(event);
}

void Sprite::do_clip_action(ClipEvent event, When when) {
    for (const ChunkFrameContentPlaceObjectAction& action : m_clip_actions.actions) {
        // Only the bits under kEventMask number the event, so the others are dropped before the
        // comparison.
        const auto number = static_cast<ui16>(action.event) & ChunkFrameContentPlaceObjectAction::kEventMask;
        if (static_cast<ClipEvent>(number) != event ||
            (event == ClipEvent::KeyPressed && !is_key_down(action.key_code))) {
            continue;
        }
        ActionPlayer& player = content().get_action_player();
        if (when == When::Now) {
            // The action is looked up in the resource that the clip actions came with. m_resource
            // will not do, since it changes when another movie is loaded into the sprite.
            player.run_now(*m_clip_actions.resource, action.action, *this);
        } else {
            player.add_movie_action(*m_clip_actions.resource, action.action, *this, is_forced(event));
        }
    }
}

// Walks the path one step at a time: "../a/b" goes to the parent, then to its child "a", and
// returns "b" there. An empty path gives this sprite, "a/" gives the sprite "a", and a step that
// leads nowhere gives null.
DisplayObject* Sprite::resolve_path(std::string_view path) {
    Sprite* sprite = this;
    while (sprite != nullptr && !path.empty()) {
        // This also applies in mid-path: "a//b" finds "a", is left with "/b", and so starts again
        // at the root.
        if (path.starts_with('/')) {
            path.remove_prefix(1);
            sprite = sprite->root().as<Sprite>();
        } else if (path.starts_with(kParentStep)) {
            path.remove_prefix(kParentStep.size());
            // The two dots must be a whole step, so "..x" ends the search with null, as does a
            // parent that is missing or not a sprite.
            sprite = path.empty() || path.starts_with('/') ? as_sprite(sprite->parent()) : nullptr;
            path.remove_prefix(path.empty() ? 0 : 1);
        } else if (Sprite* child = take_child_step(*sprite, path)) {
            sprite = child;
        } else {
            // The rest is tried as one name, separators included, and the child found may be of
            // any type, not just a sprite.
            return find_child_by_text(*sprite, path);
        }
    }
    return sprite;
}

Sprite* Sprite::attach_movie(const Symbol* definition_name, const Symbol* name, si32 depth) {
    // An emptied clip has no resource, so nothing can be attached to it until a movie has been
    // taken over.
    const SpriteDefinition* definition = m_resource ? m_resource->find_sprite_definition(definition_name) : nullptr;
    return definition != nullptr ? create_scripted_clip(*this, definition, name, depth, {}) : nullptr;
}

Sprite* Sprite::duplicate_movie_clip(const Symbol* name, si32 depth) {
    if (is_content_root()) {
        return nullptr;
    }
    // The copy becomes a sibling with the same definition and clip actions. The cast relies on the
    // parent of a sprite that is not a root being an InteractiveObject.
    return create_scripted_clip(static_cast<InteractiveObject&>(*parent()), m_define, name, depth, m_clip_actions);
}

Sprite* Sprite::create_empty_movie_clip(const Symbol* name, si32 depth) {
    return create_scripted_clip(*this, nullptr, name, depth, {});
}

Sprite* Sprite::create_scripted_clip(InteractiveObject& parent, const SpriteDefinition* definition, const Symbol* name,
                                     si32 depth, const ClipActions& clip_actions) {
    if (depth < 0 || !may_create_child()) {
        return nullptr;
    }
    const ui32 character = definition != nullptr ? definition->chunk.character : 0;
    auto* clip =
        create<Sprite>(alloc(), Origin{&content(), resource(), &parent, character, kNoPlacement, depth}, definition);
    // All of this has to precede start(), which raises Load and enters the first frame: the
    // actions must be there to answer Load, and scripts must find the clip by name in its parent's
    // list.
    clip->m_clip_actions = clip_actions;
    set_up_child(*clip, name, kNotAMask, BlendMode::Unset);
    parent.children()->add_dynamic_object(*clip, depth);
    clip->start();
    return clip;
}

bool Sprite::load_movie(const char* url, LoadListener* listener) {
    if (is_content_root() || is_removed()) {
        return false;
    }
    // Comes before the test for a loader, so the present movie is given up even when no load can
    // begin.
    unload_movie();
    if (context().loader == nullptr) {
        return false;
    }
    // The local reference keeps the event alive even if the slot is emptied while the loader is
    // being called.
    const Ptr<LoadEventImpl> event = create<LoadEventImpl>(alloc(), *this, url, listener);
    cancel(m_pending_load_event);
    m_pending_load_event = event;
    if (context().loader->load_movie(*event)) {
        return true;
    }
    // The slot may have been emptied or given a newer request during the call, so it is cleared
    // only if it still holds this one.
    if (m_pending_load_event == event) {
        m_pending_load_event = nullptr;
    }
    return false;
}

void Sprite::unload_movie() {
    m_children.unload_all();
    raise(ClipEvent::Unload);
    m_unloaded = true;
    // Hides the old movie until a new one is taken over, as the emptying itself waits for the next
    // update.
    set_visible(false);
    cancel(m_pending_load_event);
    // revive() works on the live list, so a removed sprite must not reach it. At the front, this
    // sprite has its turn early in the next walk; a walk already under way uses its own snapshot.
    if (!is_removed()) {
        content().get_object_list().revive(*this);
    }
}

void Sprite::set_load_progress(si32 loaded, si32 total) {
    m_bytes_loaded = loaded;
    m_bytes_total = total;
}

void Sprite::become_empty() {
    m_define = nullptr;
    m_resource = nullptr;
    m_stopped = true;
    m_next_depth = 0;
    m_current_frame = kNoFrame;
    m_total_frames = 0;
    detach_from_timeline();
    clear_handlers();
    // Scripts that hold this object keep it, but lose the members that the old movie put there.
    if (Object* wrapper = get_script_object().as<Object>()) {
        wrapper->remove_all();
    }
    // `this` and `_global` went with the members, so the next script must set the record up again.
    m_frame_record.target = nullptr;
    // Comes after m_define and m_resource are cleared, because they may point into the content
    // that this gives back to the Loader.
    cancel(m_current_load_event);
}

void Sprite::take_over_loaded_movie() {
    // The root definition of the loaded movie becomes this sprite's timeline. Its clip actions
    // stay, so they also answer the Load and Data raised below.
    m_resource = &m_pending_load_event->loaded_content()->get_resource();
    m_define = m_resource->get_sprite_definition(m_resource->properties().root_character);
    m_current_frame = kNoFrame;
    m_total_frames = static_cast<si32>(m_define->frames.size());
    m_timeline_controlled = true;
    m_frame_record.target = nullptr;
    resize_slots(m_define->chunk.slot_count);
    // Undoes the stop from become_empty() and the hiding from unload_movie(). With the sprite
    // playing again, update() goes on to next_frame() in the same call.
    play();
    set_visible(true);
    raise(ClipEvent::Load);
    do_clip_action(ClipEvent::Data);

    if (LoadListener* listener = m_pending_load_event->listener()) {
        content().get_action_player().add_load_init_action(*listener, *this);
    }
    verify(!m_current_load_event, "m_current_load_event == nullptr");
    // From now on render_children() draws with this event's content, and the next become_empty()
    // cancels it. Emptying the pending slot also keeps update() from taking the same movie over
    // twice.
    m_current_load_event = std::exchange(m_pending_load_event, nullptr);
}

}  // namespace ostrel
