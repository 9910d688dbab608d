// The game's handle on one display object of a movie.
#pragma once

#include "ostrel/Support/Geometry.h"

namespace ostrel {

class Content;
class Context;
class DisplayObject;
class Sprite;
class Symbol;

/// A plain pointer that is safe to use when null, or on an object of the wrong kind: getters then give zeros, and
/// setters do nothing. It does not keep its object alive, so take a fresh one for each use:
/// `DisplayObjectRef(content->get_root_object()).set_x(100);`
class DisplayObjectRef {
public:
    DisplayObjectRef() = default;
    DisplayObjectRef(std::nullptr_t) {}
    DisplayObjectRef(DisplayObject* object) : m_object(object) {}
    /// For callers to whom Sprite is an incomplete type.
    DisplayObjectRef(Sprite* sprite);

    bool is_null() const { return m_object == nullptr; }
    bool operator==(const DisplayObjectRef&) const = default;

    /// The same handle, or a null one when the object is of another kind.
    DisplayObjectRef as_sprite() const;
    DisplayObjectRef as_button() const;
    DisplayObjectRef as_dynamic_text() const;

    // Pixels, percent and degrees. Setting any of these takes the object out of its timeline's control for good.

    flt get_x() const;
    void set_x(flt x) const;
    flt get_y() const;
    void set_y(flt y) const;
    flt get_xscale() const;
    void set_xscale(flt percent) const;
    flt get_yscale() const;
    void set_yscale(flt percent) const;
    flt get_rotation() const;
    void set_rotation(flt degrees) const;
    flt get_alpha() const;
    void set_alpha(flt percent) const;
    flt get_width() const;
    void set_width(flt width) const;
    flt get_height() const;
    void set_height(flt height) const;
    ColorTransform get_color_transform() const;
    void set_color_transform(const ColorTransform& transform) const;

    // Any object. World values are those of the last render.

    bool get_visible() const;
    void set_visible(bool visible) const;
    flt get_z() const;
    void set_z(flt z) const;
    si32 get_depth() const;
    const char* get_name() const;
    Context* get_context() const;
    Content* get_content() const;
    const Matrix& get_matrix() const;
    const Matrix& get_world_matrix() const;
    ColorTransform get_world_color_transform() const;
    /// Null unless the parent is a sprite.
    DisplayObjectRef get_parent() const;
    DisplayObjectRef get_root() const;
    void swap_depths(si32 depth) const;
    /// Only what a script or the game has placed can be removed.
    void remove_movie_clip() const;
    bool hit_test_point(flt x, flt y) const;
    bool hit_test_object(DisplayObjectRef other) const;

    // Sprites. Frames count from 1.

    DisplayObjectRef find_child(const Symbol* name) const;
    DisplayObjectRef find_child(const char* name) const;
    /// Among all descendants.
    DisplayObjectRef find_object(const Symbol* name) const;
    DisplayObjectRef find_object(const char* name) const;
    DisplayObjectRef get_child_at_depth(si32 depth) const;
    /// Leaves the sprite playing or stopped as it was.
    void goto_frame(si32 frame) const;
    bool goto_label(const Symbol* label) const;
    bool goto_label(const char* label) const;
    void play() const;
    void stop() const;
    bool is_playing() const;
    /// Both wrap around, and stop.
    void next_frame() const;
    void prev_frame() const;
    si32 get_current_frame() const;
    si32 get_total_frames() const;
    si32 get_label_count() const;
    const char* get_label_name(si32 index) const;
    /// -1 when there is no such label.
    si32 get_label_frame(si32 index) const;
    /// Counts up with each call.
    si32 get_next_highest_depth() const;
    bool load_movie(const char* url) const;
    void unload_movie() const;
    si32 get_bytes_loaded() const;
    si32 get_bytes_total() const;
    DisplayObjectRef create_empty_movie_clip(const char* name, si32 depth) const;
    DisplayObjectRef duplicate_movie_clip(const char* name, si32 depth) const;
    DisplayObjectRef attach_movie(const char* definition_name, const char* name, si32 depth) const;

    // Dynamic texts.

    /// What is shown, so the bound variable when there is one.
    const char* get_text() const;
    void set_text(const char* characters) const;
    /// In bytes, of the field's own text.
    si32 get_text_length() const;
    /// Null when the field is not bound.
    const char* get_variable_name() const;
    void set_variable_name(const char* name) const;
    const char* get_font_name() const;
    /// Keeps the font when the movie has none of that name.
    void set_font_name(const char* name) const;
    /// 0xRRGGBB.
    ui32 get_text_color() const;
    void set_text_color(ui32 rgb) const;
    /// Of the field's box.
    flt get_text_width() const;
    void set_text_width(flt width) const;
    flt get_text_height() const;
    void set_text_height(flt height) const;
    /// These three mean nothing to the player, which hands them to the renderer.
    ui16 get_text_option() const;
    void set_text_option(ui16 option) const;
    ui8 get_text_flag_a() const;
    void set_text_flag_a(ui8 flag) const;
    ui8 get_text_flag_b() const;
    void set_text_flag_b(ui8 flag) const;

private:
    DisplayObject* m_object = nullptr;
};

}  // namespace ostrel
