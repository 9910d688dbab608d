// A movie clip: a timeline of frames that places children and runs scripts. Each content's root is one.
#pragma once

#include "ostrel/Display/InteractiveObject.h"
#include "ostrel/Display/LoadEventImpl.h"

namespace ostrel {

class Sprite final : public InteractiveObject {
public:
    static constexpr DisplayType kDisplayType = TYPE_SPRITE;
    /// The current frame before any has been shown.
    static constexpr si32 kNoFrame = -1;

    enum class When { Queued, Now };

    /// Without a definition the sprite is an empty clip.
    Sprite(const Origin& origin, const SpriteDefinition* definition);
    static Sprite* create_root(Content& content, Resource& resource);

    DisplayType type() const override { return kDisplayType; }
    void start() override;
    void update() override;
    void update_transform() override;
    void render(abstract::Renderer& renderer) override;
    void on_mouse_down() override;
    void on_mouse_move(flt x, flt y) override;
    void on_mouse_up() override;
    void on_key_down() override;
    void on_key_up() override;
    /// Whether any child is hit.
    bool hit_test(flt x, flt y) const override;
    void unload() override;
    void release() override;
    void mark_texts() const override;

    // The timeline. A jump applies the placements of the frames that it passes, but only the last one's scripts and
    // sounds, and leaves the sprite playing or stopped as it was.

    void play() { m_stopped = false; }
    void stop() { m_stopped = true; }
    bool is_playing() const { return !m_stopped; }
    /// From the last frame on to the first.
    void next_frame();
    void next_frame_and_stop();
    /// From the first frame back to the last.
    void prev_frame_and_stop();
    /// Counted from 1; a number outside the timeline means the first frame.
    void goto_frame(si32 number);
    /// False when there is no such label.
    bool goto_label(const Symbol* label);
    bool goto_label(const char* label);

    /// Counted from 0.
    si32 get_current_frame() const { return m_current_frame; }
    si32 get_total_frames() const { return m_total_frames; }
    si32 get_label_count() const { return m_define != nullptr ? static_cast<si32>(m_define->labels.size()) : 0; }
    /// Null when there is no such label.
    const char* get_label_name(si32 index) const;
    /// Counted from 1; -1 when there is no such label.
    si32 get_label_frame(si32 index) const;

    // Its children.

    DisplayObject* find_child(const Symbol* name) const { return m_children.find_by_name(name); }
    DisplayObject* get_instance_at_depth(si32 depth) const { return m_children.get_object(depth); }
    /// A target path: "/" at the start is the root, ".." the parent, and "/" or "." stand between names.
    DisplayObject* resolve_path(std::string_view path);
    /// Counts up with each call, whatever has been placed.
    si32 get_next_highest_depth() { return std::exchange(m_next_depth, wrapping_add(m_next_depth, 1)); }

    // Each of these replaces what stands at the depth. They give null for a negative depth and on a removed sprite.

    /// Null too when the movie has no sprite of that name.
    Sprite* attach_movie(const Symbol* definition_name, const Symbol* name, si32 depth);
    /// A new sibling at its first frame; null for a root.
    Sprite* duplicate_movie_clip(const Symbol* name, si32 depth);
    Sprite* create_empty_movie_clip(const Symbol* name, si32 depth);

    // Showing another movie.

    /// Unloads the sprite and asks the Loader; the movie takes over in the update after it has arrived.
    bool load_movie(const char* url, LoadListener* listener = nullptr);
    /// Hides the sprite at once; its next update empties it.
    void unload_movie();
    si32 get_bytes_loaded() const { return m_bytes_loaded; }
    si32 get_bytes_total() const { return m_bytes_total; }
    void set_load_progress(si32 loaded, si32 total);

    /// The actions that the sprite was placed with for that event.
    void do_clip_action(ClipEvent event, When when = When::Queued);
    /// Where its timeline and event code runs.
    FunFrame& frame_record() { return m_frame_record; }

private:
    /// With the movie that they index: the parent's, at the time of placing.
    struct ClipActions {
        Ptr<Resource> resource;
        std::span<const ChunkFrameContentPlaceObjectAction> actions;
    };

    enum class Placements { Apply, Skip };

    bool has_handler_for(ClipEvent /*event*/) const override { return true; }
    void raise(ClipEvent event);
    void render_children(abstract::Renderer& renderer);

    bool can_play() const { return !m_unloaded && !is_removed(); }
    const ChunkDefineSpriteLabel* get_label(si32 index) const;
    void rebuild(const Keyframe* keyframe, ui32 target);
    const Keyframe* search_keyframe(ui32 frame) const;
    void goto_keyframe(const Keyframe& keyframe);
    void goto_frame_core(ui32 first, ui32 last, Placements placements);
    void apply_placements(const FrameContent& item);
    void run_script_or_sound(const FrameContent& item);
    void place_object(const PlaceObject& place);
    DisplayObject* replace_object(const PlaceObject& place);
    void move_object(const ChunkFrameContentMoveObject& move);
    DisplayObject* create_object(const PlaceObject& place);

    Sprite* create_scripted_clip(InteractiveObject& parent, const SpriteDefinition* definition, const Symbol* name,
                                 si32 depth, const ClipActions& clip_actions);

    void become_empty();
    void take_over_loaded_movie();

    const SpriteDefinition* m_define;
    ClipActions m_clip_actions;
    FunFrame m_frame_record;
    Ptr<LoadEventImpl> m_current_load_event;  ///< Of the movie that is shown.
    Ptr<LoadEventImpl> m_pending_load_event;
    si32 m_bytes_loaded = 0;
    si32 m_bytes_total = 0;
    si32 m_next_depth = 0;
    si32 m_current_frame = 0;
    si32 m_total_frames = 0;  ///< Not before start(), so a class's constructor cannot jump.
    bool m_stopped = false;
    bool m_unloaded = false;  ///< unload_movie() has run, and the next update empties the sprite.
};

}  // namespace ostrel
