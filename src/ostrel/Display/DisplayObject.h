// The base of everything that a movie shows: its place in the tree, its transforms and the properties that scripts set.
#pragma once

#include <string_view>

#include "ostrel/Format/Resource.h"
#include "ostrel/Script/Any.h"

namespace ostrel {

class Content;
class Context;
class DisplayList;

enum DisplayType {
    TYPE_SHAPE,
    TYPE_STATIC_TEXT,
    TYPE_DYNAMIC_TEXT,
    TYPE_SPRITE,
    TYPE_BUTTON,
};

/// The placement id of objects made by a script or a button.
inline constexpr si32 kNoPlacement = -1;
/// The clip depth of an object that is not a mask.
inline constexpr si32 kNotAMask = -kDepthOffset;

/// Owned by its content's ObjectList. unload() takes an object off the stage, together with all below it; it is
/// destroyed at the next frame step, never while a script runs, and never later than its parent.
class DisplayObject : public WeakTarget {
public:
    /// Where a new object comes from and where it goes.
    struct Origin {
        Content* content = nullptr;
        Resource* resource = nullptr;
        DisplayObject* parent = nullptr;
        ui32 character = 0;
        si32 placement_id = kNoPlacement;
        si32 depth = 0;  ///< Negative on the timeline (slot - kDepthOffset), 0 and up when placed by a script.
    };

    virtual ~DisplayObject();

    virtual DisplayType type() const = 0;
    /// This object when it is a T, else null.
    template <class T>
    T* as() {
        return type() == T::kDisplayType ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* as() const {
        return type() == T::kDisplayType ? static_cast<const T*>(this) : nullptr;
    }

    // The passes.

    /// Shows the first frame or state, once the object stands in its lists.
    virtual void start() {}
    /// Once in each movie frame.
    virtual void update() {}
    /// Brings the world matrix, the world colours and the bounds up to date.
    virtual void update_transform() = 0;
    virtual void render(abstract::Renderer& renderer) = 0;
    virtual void on_mouse_down() {}
    virtual void on_mouse_move(flt /*x*/, flt /*y*/) {}
    virtual void on_mouse_up() {}
    virtual void on_key_down() {}
    virtual void on_key_up() {}
    /// In world coordinates, as of the last render.
    virtual bool hit_test(flt x, flt y) const;
    bool hit_test_object(const DisplayObject& other) const { return m_bounds.overlaps(other.m_bounds); }

    virtual void unload();
    /// Cuts the ties to scripts and to the loader before the object is destroyed.
    virtual void release();
    void destroy();

    // Its place.

    Context& context() const { return *m_context; }
    Content& content() const { return *m_content; }
    VM& vm() const;
    const abstract::Alloc& alloc() const;
    /// Null in a sprite whose movie has been unloaded.
    Resource* resource() const { return m_resource.get(); }
    DisplayObject* parent() const { return m_parent; }
    /// What `_root` means here.
    DisplayObject& root();
    bool is_content_root() const { return m_parent == nullptr; }
    /// Of a sprite or a button; null for the other kinds.
    virtual DisplayList* children() { return nullptr; }
    /// Marks in use every symbol that the object holds, for a collection of the symbol table.
    virtual void mark_texts() const;
    bool is_removed() const { return m_removed; }
    /// Whether it was unloaded after the VM's count of unloads was `unloads`.
    bool unloaded_since(std::uint64_t unloads) const { return m_removed && m_unloaded_at > unloads; }

    /// The instance name, or null.
    const Symbol* name() const { return m_name; }
    /// The name of a sprite's or a button's definition, or null.
    const Symbol* definition_name() const { return m_definition_name; }
    /// Differs from that of every other object of the context.
    ui32 identity() const { return m_identity; }
    si32 depth() const { return m_depth; }
    /// The last depth that this object masks.
    si32 clip_depth() const { return m_clip_depth; }
    ui32 character() const { return m_character; }
    si32 placement_id() const { return m_placement_id; }

    /// Moves to that depth among its siblings and trades places with whatever is there. Only under a sprite.
    void swap_depths(si32 depth);
    /// Only what a script has placed can be removed.
    void remove_movie_clip();
    /// Only under a sprite, and only an object that has a name.
    void rename(const Symbol* name);

    /// Null until VM::script_object() has made it.
    const Any& get_script_object() const { return m_script_object; }
    void set_script_object(Any wrapper) { m_script_object = std::move(wrapper); }

    // Properties: pixels, percent and degrees. Setting a matrix or colour property detaches the object from its
    // timeline for good; NaN is ignored.

    bool is_timeline_controlled() const { return m_timeline_controlled; }
    void detach_from_timeline();

    flt get_x() const { return m_matrix.tx; }
    flt get_y() const { return m_matrix.ty; }
    /// In steps of 1/20 pixel.
    void set_x(flt x);
    void set_y(flt y);
    flt get_xscale() const;
    flt get_yscale() const;
    void set_xscale(flt percent);
    void set_yscale(flt percent);
    flt get_rotation() const;
    void set_rotation(flt degrees);
    flt get_alpha() const;
    void set_alpha(flt percent);
    flt get_width() const { return m_bounds.width(); }
    flt get_height() const { return m_bounds.height(); }
    /// An object without extent keeps its matrix.
    void set_width(flt width);
    void set_height(flt height);

    flt get_z() const { return m_z; }
    void set_z(flt z);
    bool get_visible() const { return m_visible; }
    void set_visible(bool visible) { m_visible = visible; }
    /// The mode's name; empty for a number that has none.
    const char* get_blend_mode() const;
    void set_blend_mode(BlendMode mode) { m_blend_mode = mode; }
    void set_blend_mode_by_name(std::string_view name);
    bool get_lockroot() const { return m_lockroot; }
    void set_lockroot(bool lockroot);

    const Matrix& get_matrix() const { return m_matrix; }
    void set_matrix(const Matrix& matrix);
    const ColorTransform& get_color_transform() const { return m_color; }
    void set_color_transform(const ColorTransform& transform);

    /// As of the last render.
    const Matrix& get_world_matrix() const { return m_world_matrix; }
    const ColorTransform& get_world_color_transform() const { return m_world_color; }
    const Rectangle& get_bounds() const { return m_bounds; }
    /// Holds until the bounds are next worked out.
    void set_bounds(const Rectangle& bounds) { m_bounds = bounds; }

protected:
    /// Joins the content's ObjectList.
    explicit DisplayObject(const Origin& origin);

    /// Hands the renderer the object's z, if it has one, for as long as it lives.
    class ZScope {
    public:
        ZScope(const DisplayObject& object, abstract::Renderer& renderer);
        ZScope(const ZScope&) = delete;
        ZScope& operator=(const ZScope&) = delete;
        ~ZScope();

    private:
        abstract::Renderer* m_renderer;  ///< Null without a z.
        flt m_z;
    };

    // The steps of update_transform().

    /// `inner` lies inside the object's own matrix. True when the area must be set anew.
    bool update_world(const Matrix* inner = nullptr);
    void set_area(const Rectangle& rectangle);
    void set_area(const Quad& quad);
    void merge_bounds_into_parent() const;
    void clear_dirty_flags();

    // For the kinds that have children.

    /// False under a removed object, and when the movie has too many objects or nests them too deeply.
    bool may_create_child() const;
    /// An object for a character of this object's movie, not yet in a display list; null when there is none.
    DisplayObject* create_child(ui32 character, si32 placement_id, ui16 slot);
    /// The timeline's way of setting a matrix and colours; a detached object ignores it.
    static void apply_placement(DisplayObject& child, const Placement& placement, const Resource& resource);
    /// Gives `child` the matrix and colours of the object that it replaces.
    static void inherit_transforms(DisplayObject& child, const DisplayObject& replaced);
    static void set_up_child(DisplayObject& child, const Symbol* name, si32 clip_depth, BlendMode mode);

    Ptr<Resource> m_resource;
    const Symbol* m_definition_name = nullptr;
    BlendMode m_blend_mode = BlendMode::Unset;
    bool m_timeline_controlled = true;
    bool m_pressed = false;  ///< A press began over the object.
    bool m_over = false;     ///< The pointer is over the object.

private:
    friend class DisplayList;
    friend class ObjectList;

    /// In world coordinates.
    struct Parallelogram {
        Position origin;
        Position first_edge;
        Position second_edge;
    };

    flt x_factor() const;
    flt y_factor() const;
    void set_x_axis(flt angle, flt factor);
    void set_y_axis(flt angle, flt factor);
    void set_translation(flt Matrix::*coordinate, flt value);
    void swap_depths_with(DisplayObject& other);

    Context* m_context;
    Content* m_content;
    DisplayObject* m_parent;
    WeakPtr<DisplayObject> m_root;        ///< Cached by root().
    DisplayObject* m_previous = nullptr;  ///< In the ObjectList.
    DisplayObject* m_next = nullptr;
    const Symbol* m_name = nullptr;
    Any m_script_object;

    Matrix m_matrix;
    Matrix m_world_matrix;
    ColorTransform m_color;
    ColorTransform m_world_color;
    Rectangle m_bounds;
    Parallelogram m_hit_area;
    flt m_rotation = 0;  ///< Radians; valid once the object is detached.
    flt m_z = 0;

    ui32 m_identity;
    ui32 m_nesting;  ///< The number of its ancestors.
    si32 m_depth;
    si32 m_clip_depth = kNotAMask;
    ui32 m_character;
    si32 m_placement_id;
    std::uint64_t m_unloaded_at = 0;  ///< The VM's count of unloads with this one; 0 while it is on stage.

    bool m_lockroot = false;
    bool m_removed = false;
    bool m_visible = true;
    bool m_matrix_dirty = true;
    bool m_color_dirty = true;
    bool m_has_z = false;
};

}  // namespace ostrel
