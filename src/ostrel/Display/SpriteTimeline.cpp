// Playing a sprite's frames and jumping between them.
#include <algorithm>

#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Display/ActionPlayer.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

// The player belongs to the context, so it is told which content the sound id comes from before
// either request. A nonzero `stop` wins, and the loop count is then not read. Without a player the
// sound is dropped.
void play_sound(Content& content, const ChunkFrameContentSound& sound) {
    abstract::SoundPlayer* player = content.context().sound_player;
    if (player == nullptr) {
        return;
    }
    player->set_content(&content);
    if (sound.stop != 0) {
        player->stop(sound.sound_id);
    } else {
        player->play(sound.sound_id, sound.loop_count);
    }
}

}  // namespace

// The new index is stored before anything is placed, so code run on the way already sees it and a
// jump made there is not overwritten afterwards. Past the end, a clip of two or more frames is
// rebuilt at index 0. A clip of one frame does nothing, so its scripts do not run again.
void Sprite::next_frame() {
    const si32 total = get_total_frames();
    if (m_current_frame + 1 < total) {
        const auto frame = static_cast<ui32>(++m_current_frame);
        goto_frame_core(frame, frame, Placements::Apply);
    } else if (total > 1) {
        m_current_frame = 0;
        rebuild(nullptr, 0);
    }
}

void Sprite::next_frame_and_stop() {
    next_frame();
    stop();
}

void Sprite::prev_frame_and_stop() {
    if (const si32 total = get_total_frames(); total > 0) {
        // Adding the total keeps the remainder from going negative at the first frame: with 5
        // frames, index 0 gives 4 % 5 + 1 = frame 5, and index 3 gives 7 % 5 + 1 = frame 3.
        goto_frame((total + m_current_frame - 1) % total + 1);
    }
    stop();
}

void Sprite::goto_frame(si32 number) {
    const si32 target = number >= 1 && number <= get_total_frames() ? number - 1 : 0;
    // A jump to the frame already shown ends here, so it does not repeat that frame's scripts or
    // sounds.
    if (is_removed() || get_total_frames() == 0 || target == m_current_frame) {
        return;
    }
    const auto next = static_cast<ui32>(std::exchange(m_current_frame, target) + 1);
    const auto last = static_cast<ui32>(target);
    const Keyframe* keyframe = search_keyframe(last);
    // Frame items only lead forward, so going back needs a rebuild. Going forward rebuilds only
    // when the keyframe saves frames: from index 2 to 12 with a keyframe at 10, frames 3 to 9 are
    // skipped, while a keyframe at 3 would save nothing.
    if (last < next || (keyframe != nullptr && next < keyframe->chunk.frame)) {
        rebuild(keyframe, last);
    } else {
        goto_frame_core(next, last, Placements::Apply);
    }
}

// Symbols are compared by address, and the first of several equal labels wins. True means that the
// label exists, even if the sprite already stood on its frame.
bool Sprite::goto_label(const Symbol* label) {
    vm().spend(static_cast<size_type>(get_label_count()));
    for (si32 index = 0; index < get_label_count(); ++index) {
        if (m_resource->get_symbol2(get_label(index)->name) == label) {
            goto_frame(get_label_frame(index));
            return true;
        }
    }
    return false;
}

bool Sprite::goto_label(const char* label) {
    return goto_label(context().get_symbol(label));
}

const ChunkDefineSpriteLabel* Sprite::get_label(si32 index) const {
    return index >= 0 && index < get_label_count() ? &m_define->labels[static_cast<size_type>(index)] : nullptr;
}

const char* Sprite::get_label_name(si32 index) const {
    const ChunkDefineSpriteLabel* label = get_label(index);
    return label != nullptr ? m_resource->get_symbol2(label->name)->text() : nullptr;
}

// Labels store frames from 0, and the added 1 makes the result fit goto_frame: a label on index 0
// gives 1.
si32 Sprite::get_label_frame(si32 index) const {
    const ChunkDefineSpriteLabel* label = get_label(index);
    return label != nullptr ? static_cast<si32>(label->frame + 1) : kNoFrame;
}

// Between begin_rebuild and finish_rebuild, create_object can take back a child with the same slot
// and placement id instead of making a new one. The keyframe must not lie after the target, which
// search_keyframe ensures.
void Sprite::rebuild(const Keyframe* keyframe, ui32 target) {
    vm().spend(m_children.slot_count());
    m_children.begin_rebuild();
    if (keyframe == nullptr) {
        goto_frame_core(0, target, Placements::Apply);
    } else {
        goto_keyframe(*keyframe);
        const ui32 built = keyframe->chunk.frame;
        // With a keyframe at 10 and target 12, frames 11 and 12 are applied. With target 10,
        // min(11, 10) walks frame 10 itself, but with Skip: the keyframe has already placed its
        // children, and only its scripts and sounds are still due.
        goto_frame_core(std::min(built + 1, target), target, built == target ? Placements::Skip : Placements::Apply);
    }
    m_children.finish_rebuild();
}

// Gives the last keyframe at or before the frame, or null. The early break relies on the keyframes
// being sorted by frame.
const Keyframe* Sprite::search_keyframe(ui32 frame) const {
    const Keyframe* nearest = nullptr;
    for (const Keyframe& keyframe : m_define->keyframes) {
        if (keyframe.chunk.frame > frame) {
            break;
        }
        nearest = &keyframe;
    }
    return nearest;
}

void Sprite::goto_keyframe(const Keyframe& keyframe) {
    vm().spend(keyframe.contents.size() * sizeof(FrameContent));
    for (const FrameContent& item : keyframe.contents) {
        const auto* place = std::get_if<PlaceObject>(&item);
        // Asked anew for each item, because placing a child can run code that unloads or removes
        // this sprite.
        if (can_play() && verify(place != nullptr, "(2669 == -1)")) {
            place_object(*place);
        }
    }
}

// Walks both ends of the range inclusively and handles each frame's items in their stored order,
// so on the last frame a script finds only the children placed ahead of it.
void Sprite::goto_frame_core(ui32 first, ui32 last, Placements placements) {
    if (!verify(m_define != nullptr, "m_define != nullptr")) {
        return;
    }
    // Placing a clip can run its constructor, which can jump in its turn.
    const VM::Nesting nesting(vm());
    for (ui32 frame = first; frame <= last; ++frame) {
        const Vector<FrameContent>& contents = m_define->frames[frame].contents;
        // The added 1 makes an empty frame cost something too, so a long run of empty frames is
        // still charged.
        vm().spend((contents.size() + 1) * sizeof(FrameContent));
        for (const FrameContent& item : contents) {
            if (!can_play()) {
                return;
            }
            verify(!std::holds_alternative<StrayChunk>(item), "(2381 == -1)");
            if (placements == Placements::Apply) {
                apply_placements(item);
            }
            if (frame == last) {
                run_script_or_sound(item);
            }
        }
    }
}

void Sprite::apply_placements(const FrameContent& item) {
    if (const auto* move = std::get_if<ChunkFrameContentMoveObject>(&item)) {
        move_object(*move);
    } else if (const auto* place = std::get_if<PlaceObject>(&item)) {
        place_object(*place);
    } else if (const auto* remove = std::get_if<ChunkFrameContentRemoveObject>(&item)) {
        m_children.remove_static_object(remove->slot);
    }
}

void Sprite::run_script_or_sound(const FrameContent& item) {
    if (const auto* script = std::get_if<ChunkFrameContentDoAction>(&item)) {
        ActionPlayer& player = content().get_action_player();
        if (script->once != 0) {
            player.run_once(*m_resource, *script, *this);
        } else {
            player.add_movie_action(*m_resource, script->action, *this, false);
        }
    } else if (const auto* sound = std::get_if<ChunkFrameContentSound>(&item)) {
        play_sound(content(), *sound);
    }
}

// Each mode settles which child stands in the slot, and the shared end then applies the placement
// to it. A created child has therefore already started when its placement arrives.
void Sprite::place_object(const PlaceObject& place) {
    const ChunkFrameContentPlaceObject& chunk = place.chunk;
    if (!m_children.check_slot(chunk.slot)) {
        return;
    }
    DisplayObject* object = m_children.get_static_object(chunk.slot);
    switch (chunk.mode) {
    case PlaceMode::Move:
        verify(object != nullptr, "move_obj");
        break;
    case PlaceMode::Replace:
        object = replace_object(place);
        break;
    case PlaceMode::Place:
        // The same placement id means the same child, which stays and only gets the new placement.
        // If the slot holds id 7, an item with id 7 updates that child, while id 9 removes it and
        // creates another.
        if (object != nullptr && object->placement_id() != chunk.placement_id) {
            m_children.remove_static_object(chunk.slot);
            object = nullptr;
        }
        object = object != nullptr ? object : create_object(place);
        break;
    default:
        report_assertion("(2438 == -1)");
        return;
    }
    if (object != nullptr) {
        apply_placement(*object, chunk.placement, *m_resource);
    }
}

// The old child leaves first so that its slot is free for the new one. Its transforms are still
// read after that, so removal must not destroy it at once. An empty slot is reported, yet the new
// child is created all the same.
DisplayObject* Sprite::replace_object(const PlaceObject& place) {
    const DisplayObject* replaced = m_children.get_static_object(place.chunk.slot);
    if (verify(replaced != nullptr, "obj")) {
        m_children.remove_static_object(place.chunk.slot);
    }
    DisplayObject* object = create_object(place);
    if (object != nullptr && replaced != nullptr) {
        inherit_transforms(*object, *replaced);
    }
    return object;
}

void Sprite::move_object(const ChunkFrameContentMoveObject& move) {
    DisplayObject* object = m_children.get_static_object(move.slot);
    if (verify(object != nullptr, "obj")) {
        apply_placement(*object, move.placement, *m_resource);
    }
}

DisplayObject* Sprite::create_object(const PlaceObject& place) {
    const ChunkFrameContentPlaceObject& chunk = place.chunk;
    // A child taken back skips the setup and start() below, so it keeps its state and its start
    // code does not run twice.
    if (DisplayObject* kept = m_children.take_back(chunk.slot, chunk.placement_id)) {
        return kept;
    }
    verify(m_resource->get_definition_kind(chunk.character) != ChunkId::Untested, "(2573 == -1)");
    DisplayObject* object = create_child(chunk.character, chunk.placement_id, chunk.slot);
    if (object == nullptr) {
        return nullptr;
    }

    set_up_child(*object, m_resource->get_optional_symbol(chunk.name), chunk.clip_slot - kDepthOffset,
                 chunk.blend_mode);
    // The clip actions index this sprite's movie, so they are stored together with m_resource.
    // They must be set before start(), as must the child's place in the list, so that code run
    // from there finds both.
    if (Sprite* sprite = object->as<Sprite>()) {
        sprite->m_clip_actions = {m_resource, place.actions};
        sprite->m_takes_mouse = chunk.has_mouse_events != 0;
        sprite->m_takes_keys = chunk.has_key_events != 0;
    }
    m_children.add_static_object(*object, chunk.slot);
    object->start();
    return object;
}

}  // namespace ostrel
